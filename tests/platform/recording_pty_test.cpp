// Recording through the real serial-port control from a simulated bell
// interface on a pseudo-terminal, on the real millisecond clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include "app/wiring.h"
#include "data/ringing_data.h"
#include "fake/test_program.h"
#include "platform/clock.h"
#include "platform/serial/qt_serial_port.h"
#include "program/program.h"
#include "recording/interface.h"
#include "recording/recording.h"
#include "sim/simulated_interface.h"

namespace tanvo::test {
namespace {

using Kind = SimulatedInterface::Kind;
using forms::MsgResult;

// Only the clock is real; dialogs, printers and the yield hook remain scripted. The now and tick
// fields of the base have no effect here.
class RealClockPlatform : public FakePlatform {
public:
    uint32_t TimeGetTime() override { return platform::MonotonicMilliseconds(); }
};

// A whole program joined to a simulated interface by a pseudo-terminal. A test queues blows, calls
// sim.Start and then chooses a recording menu, which runs until the time-out or until the yield
// hook clears Running.
struct PtyRig {
    explicit PtyRig(Kind kind, bool open = true) : sim(kind)
    {
        program = std::make_unique<Program>(platform, Paths{folder.Path()});
        WireForms(*program);
        // The real control takes the place of the one the program had, and must do so before the
        // port is named and opened.
        program->MSComm1 = platform::MakeSerialPort();
        program->TimeOutMs = 1000;
        program->FaultThreshold = 50;  // as the settings dialog's OK leaves it
        // With this ticked the program sends a probe to the interface before it records.
        program->SettingsDialog.chkMBI.SetTicked(true);
        program->TanvoIFB = kind == Kind::OwnBox;
        if (open) {
            program->MSComm1->SetPortName(sim.PortText());
            program->MSComm1->Open();
        }
        platform.onDoEvents = [this] {
            const uint32_t now = platform::MonotonicMilliseconds();
            // Stands for the Escape key, timed from the simulator's start and not from the rig's
            // creation.
            if (escapeAfterMs && now - sim.StartTime() >= *escapeAfterMs) p().Running = false;
            if (now - begun > 60000) {  // a recording that never ends has gone wrong
                // Stopping the recording lets the test fail on ranAway instead of hanging.
                ranAway = true;
                p().Running = false;
            }
            if (eachYield) eachYield();
        };
    }
    Program& p() { return *program; }
    // Rounds on n bells, a blow every gap ms from `from` ms after Start.
    void Rounds(int bells, int rows, uint32_t gap, uint32_t from = 300)
    {
        // Blow k falls at from + k * gap. With 6 bells and a gap of 40, blow 6 is bell 1 again,
        // 240 ms after the first. The string has symbols for 12 bells at most.
        for (int k = 0; k < bells * rows; ++k)
            sim.Blow(from + static_cast<uint32_t>(k) * gap, "1234567890ET"[k % bells]);
    }
    std::string Row(int r)
    {
        std::string s;
        for (int q = 1; q <= p().NoOfBells; ++q) s += p().RingingData(r, q).bell;
        return s;
    }

    // Members are destroyed from the last to the first, so the program goes before the folder, the
    // platform and the simulator it uses. Keep this order.
    SimulatedInterface sim;
    RealClockPlatform platform;
    TempFolder folder;
    std::unique_ptr<Program> program;
    // Set before the constructor's body runs, so the 60-second limit also covers building the
    // program.
    uint32_t begun = platform::MonotonicMilliseconds();
    std::optional<uint32_t> escapeAfterMs;
    bool ranAway = false;
    std::function<void()> eachYield;
};

// Each blow stamped close to its sending. A pty hands its input over in a
// kernel worker thread, which a loaded machine (ctest -j on every core) can
// hold back by tens of milliseconds for one blow now and then; a stamp
// taken when the program reads the byte is late by the whole time the
// window was busy, and the stamps of a good reader sit within a
// millisecond or two of their sending.
void ExpectStampedAsSent(const std::vector<int32_t>& stamps, const std::vector<uint32_t>& sent)
{
    ASSERT_EQ(stamps.size(), sent.size());
    std::vector<double> off;
    for (size_t k = 0; k < stamps.size(); ++k) {
        off.push_back(std::abs(static_cast<double>(stamps[k]) - static_cast<double>(sent[k])));
        EXPECT_LE(off.back(), 100.0) << "blow " << k + 1;
    }
    std::nth_element(off.begin(), off.begin() + static_cast<std::ptrdiff_t>(off.size() / 2), off.end());
    EXPECT_LE(off[off.size() / 2], 5.0) << "the median blow's stamp is this far from its sending";
}

class RecordingPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A build without the control returns null, and the tests are skipped, not failed.
        if (!platform::MakeSerialPort()) GTEST_SKIP() << "no serial-port control on this build";
    }
};

TEST_F(RecordingPty, SingleTouchEndsAtTheTimeOutSortedIntoRows)
{
    PtyRig rig(Kind::Mbi);
    rig.Rounds(6, 12, 40);
    // The blow list as the recording left it: the statistics' unevenness
    // sorts the rows by time and back, which refills it from the rows.
    std::vector<int32_t> stamps;
    rig.eachYield = [&] {
        Program& q = rig.p();
        if (stamps.empty() && q.Form1.frmstats.picStats.Visible())
            for (int k = 1; k <= q.BlowCount; ++k) stamps.push_back(q.DingArray(k).time);
    };
    rig.sim.Start();
    rig.p().Form1.mnuRecB.Choose();
    ASSERT_FALSE(rig.ranAway);
    Program& p = rig.p();
    EXPECT_EQ(rig.sim.Received(), (std::vector<uint8_t>{MbiProtocol::kProbe}));
    ASSERT_EQ(p.BlowCount, 72);
    EXPECT_EQ(p.NoOfBells, 6);
    EXPECT_EQ(p.NoOfRows, 12);
    for (int r = 1; r <= 12; ++r) EXPECT_EQ(rig.Row(r), "123456") << r;
    // The stamps as they came (the fit has made the rows relative; the
    // blow list held the stamps until the statistics); the benchmark
    // measures the real spread.
    std::vector<uint32_t> sent = rig.sim.SendTimes();
    ASSERT_EQ(sent.size(), 72u);
    ASSERT_EQ(stamps.size(), 72u);
    ExpectStampedAsSent(stamps, sent);
    // Ended by the time-out, not held open.
    EXPECT_LT(platform::MonotonicMilliseconds() - sent.back(), 5000u);
    EXPECT_TRUE(rig.platform.messages.empty());
    EXPECT_TRUE(p.Form1.mnuFile.Enabled());
}

TEST_F(RecordingPty, EscapeBeforeTheFirstBlowStopsWithNothingRecorded)
{
    PtyRig rig(Kind::Mbi);
    rig.sim.Start();
    rig.escapeAfterMs = 300;
    // A marker left from an earlier touch: it must survive, as a recording stopped before any blow
    // may not disturb the data already there.
    rig.p().BlowCount = 9;
    rig.p().Form1.mnuRecB.Choose();
    EXPECT_FALSE(rig.ranAway);
    EXPECT_EQ(rig.p().BlowCount, 9);
    EXPECT_TRUE(rig.platform.messages.empty());
}

TEST_F(RecordingPty, EscapeDuringAContinuousRecordingAsksAndSaves)
{
    PtyRig rig(Kind::Mbi);
    // This comes to 4240 ms. The first touch's last blow is at 300 + 47 * 30 = 1710, so the
    // silence of 2530 ms is well past the 1000 ms time-out and separates the two touches.
    const uint32_t second = 300 + 48 * 30 + 2500;
    rig.Rounds(4, 12, 30);          // a first touch, analysed
    rig.Rounds(4, 6, 30, second);   // the second, cut short by Escape
    // At 4540 ms, when ten of the second touch's 24 blows have been due and the eleventh is just
    // falling due.
    rig.escapeAfterMs = second + 10 * 30;
    // The one question expected is about the interrupted touch; the first is saved without asking.
    rig.platform.msgAnswers = {MsgResult::Yes};
    const int16_t fileSeq = rig.p().FileSeq;
    rig.sim.Start();
    rig.p().Form1.mnuRecC.Choose();
    ASSERT_FALSE(rig.ranAway);
    ASSERT_EQ(rig.platform.messages.size(), 1u);
    EXPECT_EQ(rig.platform.messages[0].text, "Do you wish to save this touch?");
    EXPECT_EQ(rig.p().FileSeq, fileSeq + 2) << "the first touch and the interrupted one were both saved";
    // Back to the last analysed touch.
    EXPECT_EQ(rig.p().NoOfRows, 12);
    EXPECT_EQ(rig.Row(12), "1234");
}

// The own box's 4-byte messages arrive in pieces of 1 to 5 bytes; one wrap
// of its counter is undone.
TEST_F(RecordingPty, OwnBoxMessagesInPiecesAndACounterWrap)
{
    PtyRig rig(Kind::OwnBox);
    // 200 counts below the wrap. In steps of 50, blows 0 to 3 lie below 2^24 and blow 4 reaches it
    // exactly, so its message carries 0.
    const int32_t top = (1 << 24) - 200;
    std::vector<uint8_t> stream;
    for (int k = 0; k < 20; ++k) {
        const int32_t c = (top + k * 50) & 0xFFFFFF;
        // A message is the bell's character followed by the 24-bit count, highest byte first.
        stream.insert(stream.end(), {static_cast<uint8_t>("1234"[k % 4]), static_cast<uint8_t>(c >> 16),
                                     static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
    }
    uint32_t at = 300;
    size_t pos = 0;
    // Pieces of 1, 2, 3, 4, 5, 1 and so on cut the 80 bytes at changing places within the
    // messages, so the reader has to keep a part message until the rest arrives 60 ms later.
    for (int size = 1; pos < stream.size(); size = size % 5 + 1, at += 60) {
        const size_t n = std::min<size_t>(static_cast<size_t>(size), stream.size() - pos);
        rig.sim.Bytes(at, {stream.begin() + static_cast<long>(pos), stream.begin() + static_cast<long>(pos + n)});
        pos += n;
    }
    rig.sim.Start();
    rig.p().Form1.mnuRecB.Choose();
    ASSERT_FALSE(rig.ranAway);
    EXPECT_EQ(rig.sim.Received(), (std::vector<uint8_t>{InterfaceBoxProtocol::kProbe}));
    ASSERT_EQ(rig.p().BlowCount, 20);
    for (int k = 0; k < 20; ++k) {
        // The times come from the box's own counter, so the slow delivery in pieces leaves no mark
        // on them.
        EXPECT_EQ(rig.p().DingArray(k + 1).time, top + k * 50) << k;  // 2^24 added back past the wrap
        EXPECT_EQ(rig.p().DingArray(k + 1).bell, "1234"[k % 4]);
    }
    EXPECT_EQ(rig.p().NoOfRows, 5);
}

// The window held up mid-touch (a long repaint, a slow disk) while the
// port's reader goes on stamping: every blow of either interface is kept,
// with its time.
struct BusyWindowCase {
    Kind kind;
    uint32_t holdMs;
};

void PrintTo(const BusyWindowCase& c, std::ostream* os)
{
    *os << (c.kind == Kind::OwnBox ? "own box" : "Multi Bell Interface") << ", held " << c.holdMs << " ms";
}

class RecordingPtyBusyWindow : public RecordingPty, public ::testing::WithParamInterface<BusyWindowCase> {};

TEST_P(RecordingPtyBusyWindow, KeepsEveryBlowWithItsTime)
{
    const BusyWindowCase c = GetParam();
    PtyRig rig(c.kind);
    constexpr int kBlows = 180;
    constexpr uint32_t kGap = 120;
    rig.Rounds(6, kBlows / 6, kGap);
    std::vector<int32_t> stamps;
    bool held = false;
    rig.eachYield = [&] {
        Program& q = rig.p();
        if (!held && !q.DingArray(kBlows / 2).Empty()) {
            held = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(c.holdMs));
        }
        if (stamps.empty() && q.Form1.frmstats.picStats.Visible())
            for (int k = 1; k <= q.BlowCount; ++k) stamps.push_back(q.DingArray(k).time);
    };
    rig.sim.Start();
    rig.p().Form1.mnuRecB.Choose();
    ASSERT_FALSE(rig.ranAway);
    ASSERT_TRUE(held);
    EXPECT_EQ(rig.p().BlowCount, kBlows);
    EXPECT_TRUE(rig.platform.messages.empty()) << rig.platform.MessageTexts().front();
    ASSERT_EQ(stamps.size(), static_cast<size_t>(kBlows));
    const std::vector<uint32_t> sent = rig.sim.SendTimes();
    ASSERT_EQ(sent.size(), static_cast<size_t>(kBlows));
    if (c.kind == Kind::OwnBox) {
        for (int k = 0; k < kBlows; ++k)  // the box's counter
            EXPECT_EQ(stamps[static_cast<size_t>(k)], static_cast<int32_t>(300 + k * kGap + 1000)) << k;
    } else {
        ExpectStampedAsSent(stamps, sent);
    }
}

INSTANTIATE_TEST_SUITE_P(HeldUp, RecordingPtyBusyWindow,
                         ::testing::Values(BusyWindowCase{Kind::OwnBox, 1000}, BusyWindowCase{Kind::OwnBox, 2000},
                                           BusyWindowCase{Kind::Mbi, 1000}, BusyWindowCase{Kind::Mbi, 2000}),
                         [](const ::testing::TestParamInfo<BusyWindowCase>& info) {
                             return std::string(info.param.kind == Kind::OwnBox ? "OwnBox" : "Mbi") +
                                    std::to_string(info.param.holdMs) + "ms";
                         });

TEST_F(RecordingPty, MissingBellSensorAsksToRenumber)
{
    PtyRig rig(Kind::Mbi);
    // Runs on through all the rows, which keeps the blows 40 ms apart across row ends.
    int k = 0;
    for (int r = 0; r < 12; ++r)
        for (char b : std::string("12356")) rig.sim.Blow(300 + static_cast<uint32_t>(k++) * 40, b);
    // The answers are taken in order: OK to the report of the silent sensor, then Yes to the
    // renumbering.
    rig.platform.msgAnswers = {MsgResult::OK, MsgResult::Yes};
    rig.sim.Start();
    rig.p().Form1.mnuRecB.Choose();
    ASSERT_FALSE(rig.ranAway);
    EXPECT_EQ(rig.platform.MessageTexts(),
              (std::vector<std::string>{"Bell sensor 4 not working?",
                                        "Do you want Tanvo to renumber the bells to make them consecutive, then save?"}));
    EXPECT_EQ(rig.p().NoOfBells, 5);
    // Bells 5 and 6 have moved down to 4 and 5 to close the gap.
    EXPECT_EQ(rig.Row(1), "12345");
    EXPECT_TRUE(rig.p().Form1.mnuTools.Enabled());
}

TEST_F(RecordingPty, VanishedPortKeepsTheTouchAndReportsIt)
{
    PtyRig rig(Kind::Mbi);
    rig.Rounds(6, 20, 30);
    // At 2260 ms, between the blow due at 2250 and the one due at 2280. That leaves 66 blows, 11
    // full rows of 6, so no part row blurs the result.
    rig.sim.VanishAt(300 + 65 * 30 + 10);
    rig.sim.Start();
    rig.p().Form1.mnuRecB.Choose();
    ASSERT_FALSE(rig.ranAway);
    EXPECT_EQ(rig.p().BlowCount, 66);
    EXPECT_EQ(rig.p().NoOfRows, 11);
    EXPECT_EQ(rig.Row(11), "123456");
    // Saved automatically, as a touch that timed out would be, and the one
    // message says so.
    EXPECT_EQ(rig.platform.MessageTexts(),
              (std::vector<std::string>{"Problem reading input from COM port\nPlease consult documentation re USB/RS232 "
                                        "adaptors\nThe touch so far (66 blows) was kept and saved as " +
                                        rig.folder.File("Tanvo_26_12_27_1.tnv")}));
    // The file name in the message is built on the fake platform's fixed date, so it does not
    // change with the day the test runs.
    EXPECT_TRUE(std::filesystem::exists(rig.p().DataFileName));
    EXPECT_TRUE(rig.p().Form1.mnuFile.Enabled());
}

// The adaptor pulled out while the window is busy: the own box's last
// messages wait at the port behind each other, and all are kept.
TEST_F(RecordingPty, VanishedPortKeepsEveryMessageOfTheOwnBox)
{
    PtyRig rig(Kind::OwnBox);
    rig.Rounds(5, 20, 100);
    rig.sim.VanishAt(300 + 99 * 100 + 50);
    bool held = false;
    rig.eachYield = [&] {
        if (!held && !rig.p().DingArray(97).Empty()) {
            held = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        }
    };
    rig.sim.Start();
    rig.p().Form1.mnuRecB.Choose();
    ASSERT_FALSE(rig.ranAway);
    EXPECT_TRUE(held);
    EXPECT_EQ(rig.p().BlowCount, 100);
    EXPECT_EQ(rig.p().NoOfRows, 20);
    EXPECT_EQ(rig.platform.MessageTexts(),
              (std::vector<std::string>{"Problem reading input from COM port\nPlease consult documentation re USB/RS232 "
                                        "adaptors\nThe touch so far (100 blows) was kept and saved as " +
                                        rig.folder.File("Tanvo_26_12_27_1.tnv")}));
}

TEST_F(RecordingPty, PortGoneBeforeTheRecordingIsFoundByTheCheck)
{
    for (bool probe : {true, false}) {
        SCOPED_TRACE(probe ? "with the interface probe" : "without a probe");
        PtyRig rig(Kind::Mbi);
        // Both ways in are tried, since without the probe no byte is sent that could reveal the
        // loss.
        rig.p().SettingsDialog.chkMBI.SetTicked(probe);
        rig.sim.VanishAt(0);
        rig.sim.Start();
        // Until the port's reader has seen the hang-up.
        for (bool gone = false; !gone && platform::MonotonicMilliseconds() - rig.begun < 5000;) {
            try {
                // Raises once the port is gone. Going on before that would make the outcome depend
                // on how quickly the hang-up is noticed; the loop gives up after 5 seconds.
                rig.p().MSComm1->InBufferCount();
            } catch (const std::exception&) {
                gone = true;
            }
        }
        rig.p().Form1.mnuRecB.Choose();
        ASSERT_FALSE(rig.ranAway);
        EXPECT_EQ(rig.platform.MessageTexts(),
                  (std::vector<std::string>{"Problem reading input from COM port\nCheck that the bell interface is plugged "
                                            "in and that Settings names the port it is on (" +
                                            rig.sim.PortText() + ")."}));
        // The failed start must leave the main window usable, with its picture showing and the
        // File menu enabled.
        EXPECT_TRUE(rig.p().Form1.Picture1.Visible());
        EXPECT_TRUE(rig.p().Form1.mnuFile.Enabled());
    }
}

TEST_F(RecordingPty, ComPortSearchFindsTheOnePortThatAnswers)
{
    SimulatedInterface silent(Kind::Silent), mbi(Kind::Mbi), other(Kind::Silent);
    // The rig's own port stays closed and off the list, as the search opens the ports it tries.
    PtyRig rig(Kind::Silent, false);
    rig.platform.serialPortNames = {silent.PortText(), mbi.PortText(), other.PortText()};
    rig.p().Form1.mnuTestIface.Choose();
    EXPECT_EQ(rig.platform.MessageTexts().front(), "Interface found on " + mbi.PortText());
    EXPECT_EQ(rig.p().SettingsDialog.cmbCOMport.Text(), mbi.PortText());
    // The port after the one that answered has been probed too, so the search does not stop at the
    // first find. Each port gets a single probe.
    for (SimulatedInterface* s : {&silent, &mbi, &other})
        EXPECT_EQ(s->Received(), (std::vector<uint8_t>{MbiProtocol::kProbe}));
}

}  // namespace
}  // namespace tanvo::test
