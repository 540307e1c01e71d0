// The wait for the bells in the real window sleeps until something happens,
// and still sees what happens: a blow from the interface, Escape pressed,
// the end-of-ringing time-out. A watchdog ends a wait that misses its wake;
// a test fails when the watchdog had to.
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/wiring.h"
#include "platform/qt/qt_platform.h"
#include "program/program.h"
#include "recording/interface.h"
#include "sim/simulated_interface.h"

using namespace tanvo;
using tanvo::test::SimulatedInterface;

namespace {

// Runs WaitSensor against a simulated serial interface, with the main window shown, and checks
// what ended the wait. Rig opens the program's port on the simulator and sets Running and
// Recording; each test then arranges its event, starts the simulator and calls Wait. Wait puts a
// ten-second watchdog around WaitSensor. If it fires, it sets barked and clears Running, so a
// missed wake becomes a failed check.
struct Rig {
    explicit Rig(SimulatedInterface::Kind kind) : sim(kind)
    {
        platform.answerMessage = [this](const forms::MsgBoxRequest& r) {
            messages.push_back(r.text);
            return forms::MsgResult::OK;
        };
        program = std::make_unique<Program>(platform, Paths{dir.path().toStdString()});
        WireForms(*program);
        platform.Attach(program->Form1);
        program->Form1.Show();
        program->MSComm1 = platform.CreateSerialPort();
        program->MSComm1->SetPortName(sim.PortText());
        program->MSComm1->Open();
        program->Running = true;
        program->Recording = true;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            barked = true;
            program->Running = false;
        });
    }
    uint8_t Wait()
    {
        watchdog.start(10000);
        const uint8_t bell = WaitSensor(*program);
        watchdog.stop();
        return bell;
    }

    QTemporaryDir dir;
    SimulatedInterface sim;
    platform::QtPlatform platform;
    std::unique_ptr<Program> program;
    std::vector<std::string> messages;
    QTimer watchdog;
    bool barked = false;
};

}  // namespace

class QtSensorWaitTest : public QObject {
    Q_OBJECT

private slots:
    void aBlowWakesTheWait();
    void theRestOfABoxMessageWakesTheWait();
    void escapeEndsTheWait();
    void theTimeOutEndsTheWait();
};

void QtSensorWaitTest::aBlowWakesTheWait()
{
    Rig r(SimulatedInterface::Kind::Mbi);
    r.sim.Blow(100, '3');
    r.sim.Start();
    QCOMPARE(r.Wait(), uint8_t{3});
    QVERIFY(!r.barked);
    QVERIFY(r.program->BlowSeen);
    // The blow carries the arrival time recorded by the port, not the time at which the wait got
    // round to reading it.
    QCOMPARE(r.program->BlowTime, static_cast<int32_t>(*r.program->MSComm1->LastInputArrival()));
    QVERIFY(r.messages.empty());
}

void QtSensorWaitTest::theRestOfABoxMessageWakesTheWait()
{
    Rig r(SimulatedInterface::Kind::OwnBox);
    r.program->TanvoIFB = true;
    // The message is split on purpose: the bell and one time byte come at 50, the other two at
    // 150. The wait has to keep the first part and wake again for the rest.
    r.sim.Bytes(50, {'5', 0x01});
    r.sim.Bytes(150, {0x02, 0x03});
    r.sim.Start();
    QCOMPARE(r.Wait(), uint8_t{5});
    QVERIFY(!r.barked);
    // The three time bytes are joined with the highest first: 0x01, 0x02, 0x03 give 0x010203,
    // which is 66051.
    QCOMPARE(r.program->BlowTime, 0x010203);
}

void QtSensorWaitTest::escapeEndsTheWait()
{
    Rig r(SimulatedInterface::Kind::Mbi);
    r.sim.Start();
    QWidget* main = r.platform.WindowOf(r.program->Form1);
    QVERIFY(QTest::qWaitForWindowActive(main));
    // Fires while Wait is running. The key goes to the widget with the focus, as a real key press
    // would, or to the main window if none has it.
    QTimer::singleShot(50, [main] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main, Qt::Key_Escape); });
    QCOMPARE(r.Wait(), uint8_t{0});
    QVERIFY(!r.barked);
    // The watchdog clears Running too, so this proves Escape worked only together with the check
    // on barked.
    QVERIFY(!r.program->Running);
}

void QtSensorWaitTest::theTimeOutEndsTheWait()
{
    Rig r(SimulatedInterface::Kind::Mbi);
    r.sim.Start();
    // Stands for a blow already heard. No bytes are scheduled, so the 300 ms pass in silence.
    r.program->BlowSeen = true;
    r.program->TimeOutMs = 300;
    QCOMPARE(r.Wait(), uint8_t{0});
    QVERIFY(!r.barked);
    QVERIFY(!r.program->Recording);
    // Unlike Escape, the time-out ends the recording but leaves the program running.
    QVERIFY(r.program->Running);
}

QTEST_MAIN(QtSensorWaitTest)
#include "qt_sensor_wait_test.moc"
