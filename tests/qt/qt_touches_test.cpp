// Calls and touch collections on the real windows, worked as a ringer works
// them: Ctrl+M, then Ctrl+click on the diagram and a call picked in the call
// dialog with the mouse or typed; File, "Load touch script...", a title
// clicked, the start row typed and Done.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <functional>

#include "rung_tower.h"
#include "started_program.h"

using namespace tanvo;

class QtTouchesTest : public QObject {
    Q_OBJECT

private slots:
    void callsArePickedInTheCallDialog();
    void aTouchIsReplayedFromTheTouchWindow();
};

void QtTouchesTest::callsArePickedInTheCallDialog()
{
    Tower s;
    Program& p = *s.program;
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
    // Ctrl+M: the method is found and the touch followed; "Save touch?" is answered No.
    QTest::keyClick(KeyTarget(s.window()), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(p.MethodName, std::string("Plain Bob"));
    QCOMPARE(p.PNList(27), std::string("14B"));
    QCOMPARE(p.PNList(15), std::string("12L"));
    QCOMPARE(s.messages.size(), size_t(1));
    QCOMPARE(s.messages[0].text, std::string("Save touch?"));
    s.messages.clear();

    // At a lead end: the bob picked from its list with the mouse, then Done.
    CallDialogForm& d = p.CallDialog;
    bool seen = false;
    {
        OnShow step("CallDialog", [&](QWidget* dialog) {
            seen = true;
            QCOMPARE(s.widget<QLabel>(d.lblAtRow)->text(), QString("Call at row 16"));
            QVERIFY(!s.widget<QPushButton>(d.cmdAllow)->isVisible());
            QCOMPARE(s.widget<QComboBox>(d.cmbOther)->count(), 4);
            ChooseItem(s.widget<QComboBox>(d.cmbBob), "14");
            QVERIFY(!s.widget<QComboBox>(d.cmbSingle)->isEnabled());
            QVERIFY(!s.widget<QComboBox>(d.cmbOther)->isEnabled());
            QTest::mouseClick(s.widget<QPushButton>(d.cmdDoneChooseCall), Qt::LeftButton);
            QVERIFY(!dialog->isVisible());
        });
        s.CtrlClickRow(16);
    }
    QVERIFY(seen);
    QCOMPARE(p.PNList(15), std::string("14B"));
    QVERIFY(s.messages.empty());
    for (forms::ComboBox* c : {&d.cmbBob, &d.cmbSingle, &d.cmbNormal, &d.cmbOther}) QVERIFY(c->Enabled());

    // Within a lead: ALLOW, then a single typed into its list and Enter.
    seen = false;
    {
        OnShow step("CallDialog", [&](QWidget*) {
            seen = true;
            auto* allow = s.widget<QPushButton>(d.cmdAllow);
            QVERIFY(allow->isVisible());
            QVERIFY(!s.widget<QComboBox>(d.cmbBob)->isEnabled());
            QTest::mouseClick(allow, Qt::LeftButton);
            QComboBox* single = s.widget<QComboBox>(d.cmbSingle);
            QVERIFY(single->isEnabled());
            GiveFocus(single);
            QTest::keyClicks(single, "1234");
            QVERIFY(!s.widget<QComboBox>(d.cmbBob)->isEnabled());
            QTest::keyClick(single, Qt::Key_Return);
        });
        s.CtrlClickRow(20);
    }
    QVERIFY(seen);
    QCOMPARE(p.PNList(19), std::string("1234S"));

    // Closing the window (after a Done last time) makes no call.
    const std::string before = p.PNList(39);
    {
        OnShow step("CallDialog", [&](QWidget* dialog) { dialog->close(); });
        s.CtrlClickRow(40);
    }
    QCOMPARE(p.PNList(39), before);
    QVERIFY(s.messages.empty());

    // Nor does Quit.
    {
        OnShow step("CallDialog", [&](QWidget*) { QTest::mouseClick(s.widget<QPushButton>(d.cmdQuit), Qt::LeftButton); });
        s.CtrlClickRow(40);
    }
    QCOMPARE(p.PNList(39), before);
    QVERIFY(s.messages.empty());
}

void QtTouchesTest::aTouchIsReplayedFromTheTouchWindow()
{
    Tower s;
    Program& p = *s.program;
    const std::string collection = s.dir.path().toStdString() + "/touches.tvc";
    std::ofstream(collection, std::ios::binary) << "\r\nTitle: Plain course\r\nPlain Bob,6 -----\r\nEnd\r\n"
                                                << "\r\nTitle: The touch\r\nPlain Bob,6 -BS-BS\r\nEnd\r\n";
    s.platform.answerFileDialog = [&](const forms::FileDialogRequest&) -> std::optional<std::string> { return collection; };
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
    ClickMenuItem(s.window(), "File", "Load touch script...");

    TouchDialogForm& d = p.TouchDialog;
    QWidget* dialog = s.platform.WindowOf(d);
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto* done = s.widget<QPushButton>(d.cmdDoneTouchSelect);
    QVERIFY(!done->isEnabled());
    auto* titles = s.widget<QListWidget>(d.lstTitles);
    QCOMPARE(titles->count(), 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, titles->visualItemRect(titles->item(1)).center());
    QVERIFY(done->isEnabled());
    auto* start = s.widget<QLineEdit>(d.txtStartRow);
    QTest::mouseClick(start, Qt::LeftButton);
    QTest::keyClicks(start, "5");
    QTest::mouseClick(done, Qt::LeftButton);

    QVERIFY(!dialog->isVisible());
    QVERIFY(s.messages.empty());
    for (long r : {27L, 63L}) QCOMPARE(p.PNList(r), std::string("14B"));
    for (long r : {39L, 75L}) QCOMPARE(p.PNList(r), std::string("1234S"));
    QCOMPARE(s.window()->windowTitle(), QString("Tanvo 4_6 The touch"));
}

QTEST_MAIN(QtTouchesTest)
#include "qt_touches_test.moc"
