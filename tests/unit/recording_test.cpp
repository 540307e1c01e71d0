// Recording touches from the bell sensors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "analysis/fit.h"
#include "fit_fixture.h"
#include "recording/recording.h"
#include "recording_support.h"
#include "rung_touch_fixture.h"

namespace tanvo::test {
namespace {

using forms::MsgResult;

// The opening of the report when reads fail once a recording is under way. The tests add a further
// line for what became of the touch. A port already gone at the start has another second line, so
// that test spells its text out.
const std::string kReadProblem = "Problem reading input from COM port\nPlease consult documentation re USB/RS232 adaptors";

// A band ringing rounds on n bells, a blow every gap ms from time `from`.
void RingRounds(ScriptedPort& port, uint32_t from, int bells, int rows, int gap, bool ownBox = false, int32_t counter = 1000)
{
    // Bells 10, 11 and 12 are '0', 'E' and 'T', found at index b = 9, 10 and 11, so bells must not
    // go above 12.
    const std::string symbols = "1234567890ET";
    int k = 0;
    for (int r = 0; r < rows; ++r)
        for (int b = 0; b < bells; ++b, ++k) {
            // k runs on across the rows, so the blows are evenly spaced with no pause between
            // rows: on 6 bells at 200 ms, row 2 starts at from + 1200. The box's counter takes the
            // same steps from its own start, which need not match the clock.
            uint32_t at = from + static_cast<uint32_t>(k * gap);
            if (ownBox)
                port.BoxBlow(at, symbols[static_cast<size_t>(b)], counter + k * gap);
            else
                port.MbiBlow(at, symbols[static_cast<size_t>(b)]);
        }
}

// The times of every blow in the rows, in order of time.
std::vector<int32_t> RowTimes(Program& p)
{
    // Read from the sorted rows and not from DingArray, so it shows what the rows hold. A place
    // left empty by a lost blow is skipped, which makes the size of the result the number of blows
    // kept.
    std::vector<int32_t> times;
    for (int r = 1; r <= p.NoOfRows; ++r)
        for (int q = 1; q <= p.NoOfBells; ++q)
            if (!p.RingingData(r, q).Empty()) times.push_back(p.RingingData(r, q).time);
    // The callers subtract neighbouring times, so the order has to be that of time, however the
    // rows hold their blows.
    std::sort(times.begin(), times.end());
    return times;
}

// The rig as most tests here need it: the Multi Bell Interface ticked in the settings, matching
// the port's default device. A test that records from the own box sets both TanvoIFB, for what the
// program expects, and the port's device, for what answers the probes.
struct RecordRig : InterfaceRig {
    RecordRig() { p().SettingsDialog.chkMBI.SetTicked(true); }
    std::vector<BlowRecord> Blows()
    {
        // DingArray counts from 1, the copy from 0: blow 72 is DingArray(72) here and element 71
        // in the result. The copy stays as it was when the program later changes the list.
        std::vector<BlowRecord> blows;
        for (int i = 1; i <= p().BlowCount; ++i) blows.push_back(p().DingArray(i));
        return blows;
    }
    bool MenusEnabled()
    {
        MainForm& f = p().Form1;
        return f.mnuFile.Enabled() && f.mnuTools.Enabled() && f.mnuSettings.Enabled() && f.mnuEdit.Enabled();
    }
    // Not the opposite of MenusEnabled: with some menus on and others off both return false, so
    // each check demands that all four agree.
    bool MenusDisabled()
    {
        MainForm& f = p().Form1;
        return !f.mnuFile.Enabled() && !f.mnuTools.Enabled() && !f.mnuSettings.Enabled() && !f.mnuEdit.Enabled();
    }
};

// Chooses the menu item itself, where the other tests call the click handler directly, so this one
// also covers the way from the menu to the recording.
TEST(RecordTouch, TimeOutEndsTheTouchWithEveryBlowInOrder)
{
    RecordRig rig;
    Program& p = rig.p();
    uint32_t t0 = rig.Now() + 1000;
    RingRounds(*rig.port, t0, 6, 12, 200);
    bool lockedWhileRecording = true;
    // The blow list as the recording left it: the statistics' unevenness
    // sorts the rows by time and back, which refills it from the rows.
    std::vector<BlowRecord> recorded;
    // Called from inside the recording, once for each yield, and so the only way to see the form
    // before mnuRecB returns. It must not wait or yield itself.
    rig.eachYield = [&] {
        MainForm& f = p.Form1;
        if (recorded.empty() && f.frmstats.picStats.Visible()) recorded = rig.Blows();
        // The analysed touch is drawn with its statistics; the menus stay locked.
        const bool viewHidden =
            !recorded.empty() || (!f.VScroll.Visible() && !f.HScroll.Visible() && !f.chkShading.Visible() && !f.Picture1.Visible());
        // Gathered into one flag that stays false after a single bad yield. A check on every yield
        // would repeat one failure thousands of times.
        lockedWhileRecording = lockedWhileRecording && rig.MenusDisabled() && viewHidden;
    };

    rig.p().Form1.mnuRecB.Choose();

    EXPECT_FALSE(rig.ranAway);
    EXPECT_TRUE(lockedWhileRecording);
    ASSERT_EQ(p.BlowCount, 72);
    ASSERT_EQ(recorded.size(), 72u);
    EXPECT_EQ(recorded[0].bell, '1');
    // The port gives no arrival stamps here and the clock ticks at every reading, so a blow may be
    // timed a few ms after it was due. The tests that turn stamps on ask for exact intervals.
    EXPECT_NEAR(recorded[0].time, t0, 5);
    EXPECT_EQ(recorded[71].bell, '6');
    EXPECT_NEAR(recorded[71].time, t0 + 71 * 200, 5);
    EXPECT_TRUE(p.DingArray(73).Empty());
    // The time-out: more than 2 s after the last blow, less than 3.
    EXPECT_GT(rig.Now(), t0 + 71 * 200 + 2000);
    // With the rig's TimeOutMs of 2000 and the last blow at t0 + 14200, the recording has to end
    // between t0 + 16200 and t0 + 17200.
    EXPECT_LT(rig.Now(), t0 + 71 * 200 + 3000);
    EXPECT_TRUE(rig.MenusEnabled());
    EXPECT_FALSE(p.RecTouch);
    EXPECT_FALSE(p.Form1.lblWaiting.Visible());
    EXPECT_TRUE(p.Form1.VScroll.Visible());
    EXPECT_TRUE(p.Running) << "a time-out is no Escape";
    EXPECT_TRUE(rig.platform().messages.empty());
}

TEST(RecordTouch, OnlyTouchesOfMoreThan9RowsOnMoreThan3BellsAreSaved)
{
    struct Case {
        int bells, rows;
        bool saved;
    };
    // The cases stand on both sides of each limit: 9 rows against 10 on six bells, and 3 bells
    // against 4. The 12 rows on three bells show that length alone does not get a touch saved.
    for (const Case& c : {Case{6, 9, false}, Case{6, 10, true}, Case{3, 12, false}, Case{4, 10, true}}) {
        SCOPED_TRACE(std::to_string(c.bells) + " bells, " + std::to_string(c.rows) + " rows");
        RecordRig rig;
        // Turned off first, so that the last check proves the recording turned it on, also for the
        // touches that were not saved automatically.
        rig.p().Form1.mnuSave.SetEnabled(false);
        RingRounds(*rig.port, rig.Now() + 100, c.bells, c.rows, 150);
        // Taken before the recording, since a save moves FileSeq on by one and names the file
        // after the new value.
        const int16_t fileSeq = rig.p().FileSeq;
        mnuRecB_Click(rig.p());
        EXPECT_EQ(rig.p().NoOfRows, c.rows);
        EXPECT_EQ(rig.p().FileSeq, fileSeq + (c.saved ? 1 : 0));
        EXPECT_EQ(std::filesystem::exists(rig.t.folder.File("Tanvo_26_12_27_" + std::to_string(fileSeq + 1) + ".tnv")), c.saved);
        EXPECT_TRUE(rig.p().Form1.mnuSave.Enabled());
    }
}

TEST(RecordTouch, StatusShowsWaitingThenRecording)
{
    RecordRig rig;
    RingRounds(*rig.port, rig.Now() + 500, 4, 2, 200);
    std::vector<std::string> captions;
    rig.eachYield = [&] {
        const std::string& c = rig.p().Form1.lblWaiting.Caption();
        // The caption is the same over many yields, so only changes are noted. A return to
        // "Waiting..." after the time-out would show up as a third entry.
        if (captions.empty() || captions.back() != c) captions.push_back(c);
    };
    mnuRecB_Click(rig.p());
    EXPECT_EQ(captions, (std::vector<std::string>{"Waiting...", "Recording..."}));
}

TEST(RecordTouch, EscapeBeforeTheFirstBlowStoresNothing)
{
    RecordRig rig;
    // A mark left from before: a count of 55 afterwards shows that the recording neither cleared
    // nor counted anything.
    rig.p().BlowCount = 55;
    // A second before the first scripted blow. Were Escape passed over, the 16 blows would be
    // recorded and the count would change.
    rig.escapeAt = rig.Now() + 5000;
    RingRounds(*rig.port, rig.Now() + 6000, 4, 4, 200);
    mnuRecB_Click(rig.p());
    EXPECT_EQ(rig.p().BlowCount, 55);
    EXPECT_TRUE(rig.p().DingArray(1).Empty());
    EXPECT_FALSE(rig.p().Form1.Picture1.Visible()) << "the diagram stays hidden after Escape";
    EXPECT_TRUE(rig.MenusEnabled());
}

TEST(RecordTouch, FailedCheckEndsAtOnce)
{
    RecordRig rig;
    // The port stays open but answers no probe, so the interface check fails with no read error.
    // Unlike after Escape, the diagram comes back, and unlike after a time-out, Running ends
    // false.
    rig.port->device = Device::Silent;
    mnuRecB_Click(rig.p());
    EXPECT_EQ(rig.platform().MessageTexts(), (std::vector<std::string>{"Problem with interface box"}));
    EXPECT_TRUE(rig.MenusEnabled());
    EXPECT_TRUE(rig.p().Form1.Picture1.Visible());
    EXPECT_FALSE(rig.p().RecTouch);
    EXPECT_FALSE(rig.p().Running);
}

TEST(RecordTouch, OwnBoxCounterWrapIsUndoneOnce)
{
    RecordRig rig;
    rig.p().TanvoIFB = true;
    rig.port->device = Device::OwnBox;
    uint32_t t0 = rig.Now() + 100;
    // The counter runs with the clock: 16,776,000 to 5,000 across the wrap
    // is 6,216 ms, within the time-out.
    rig.p().TimeOutMs = 10000;
    rig.port->BoxBlow(t0, '1', 16776000);
    rig.port->BoxBlow(t0 + 6216, '2', 5000);
    rig.port->BoxBlow(t0 + 6416, '3', 5200);
    rig.port->BoxBlow(t0 + 6616, '4', 5400);
    mnuRecB_Click(rig.p());
    std::vector<int32_t> times;
    for (const BlowRecord& b : rig.Blows()) times.push_back(b.time);
    // Three counter bytes wrap at 16,777,216, so the second blow is 5000 + 16,777,216 =
    // 16,782,216. The third and fourth get that same amount added once: adding it again for each
    // blow would put them hours late.
    EXPECT_EQ(times, (std::vector<int32_t>{16776000, 16782216, 16782416, 16782616}));
}

TEST(RecordTouch, ClockPassingTwoToThe31WithinATouchKeepsItsIntervals)
{
    RecordRig rig;
    Program& p = rig.p();
    // The first blow comes at 4900 ms before the crossing and blow k at k * 200 after that, so k =
    // 24 falls before it and k = 25 after it. The crossing thus lies within row 5, where a signed
    // reading of the clock turns negative.
    rig.platform().now = 0x80000000u - 5000;  // 24.8 days on the clock
    // The rig took its start time when it was built. Without this the jump of the clock would look
    // like a wait beyond limitMs, and the first yield would stop the recording.
    rig.startTime = rig.Now();
    const uint32_t t0 = rig.Now() + 100;
    RingRounds(*rig.port, t0, 6, 12, 200);
    mnuRecB_Click(p);
    EXPECT_FALSE(rig.ranAway);
    // The text after << is worked out only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(rig.platform().messages.empty()) << rig.platform().MessageTexts().front();
    ASSERT_EQ(p.NoOfRows, 12);
    // The fit leaves the times relative to the first blow: every interval
    // as it was rung, across the crossing.
    for (int r = 1; r <= 12; ++r)
        for (int q = 1; q <= 6; ++q) {
            // The place of the blow in the whole touch, from 0: row 5, place 2 gives 4 * 6 + 1 =
            // 25, expected at 5000 ms.
            const int k = (r - 1) * 6 + q - 1;
            EXPECT_NEAR(p.RingingData(r, q).time, k * 200, 3) << "row " << r << " place " << q;
        }
}

// The own box's line with one fault in the middle of a touch of 240 blows.
TEST(RecordTouch, OneBadByteOnTheBoxLineCostsAtMostTheBlowItTouches)
{
    enum class Fault { StrayZero, StrayBellSymbol, LostCounterByte, DoubledCounterByte, CounterRestart };
    struct Case {
        const char* what;
        Fault fault;
        int at;          // the blow it touches, from 0
        int kept;        // blows recorded
        int dropped;     // bytes said to be dropped
    };
    // A stray byte in front of a whole message costs itself alone: 1 dropped, 240 kept. A damaged
    // message goes as a whole: 3 bytes when one of its four was lost, 5 when one was doubled, and
    // its blow with it. The restart leaves every message whole. The stray '5' is the hardest case
    // of its kind, for blow 100 is bell 5's own and the symbol comes twice running.
    const Case cases[] = {
        {"a stray 0x00 after row 10", Fault::StrayZero, 80, 240, 1},
        {"a stray bell symbol", Fault::StrayBellSymbol, 100, 240, 1},
        {"a lost counter byte", Fault::LostCounterByte, 120, 239, 3},
        {"a doubled counter byte", Fault::DoubledCounterByte, 150, 239, 5},
        {"the box's counter restarting", Fault::CounterRestart, 120, 240, 0},
    };
    const std::string rounds = "12345678";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordRig rig;
        Program& p = rig.p();
        p.TanvoIFB = true;
        rig.port->device = Device::OwnBox;
        rig.port->stamps = true;
        const uint32_t t0 = rig.Now() + 100;
        int32_t counter = 70000;
        for (int k = 0; k < 240; ++k) {
            // The blow before had 70000 + 119 * 200 = 93800, so the counter drops to 3 while only
            // 200 ms pass. The two values no longer tell the interval; the arrival stamps still
            // do.
            if (c.at == k && c.fault == Fault::CounterRestart) counter = 3;
            const uint32_t at = t0 + static_cast<uint32_t>(k) * 200;
            // The same four bytes as BoxBlow sends, bell first and then the counter from its high
            // byte down, built here so that a fault can be put in before they are scripted.
            std::vector<uint8_t> m = {static_cast<uint8_t>(rounds[static_cast<size_t>(k % 8)]),
                                      static_cast<uint8_t>(counter >> 16), static_cast<uint8_t>(counter >> 8),
                                      static_cast<uint8_t>(counter)};
            if (k == c.at) {
                switch (c.fault) {
                case Fault::StrayZero: m.insert(m.begin(), 0x00); break;
                case Fault::StrayBellSymbol: m.insert(m.begin(), '5'); break;
                case Fault::LostCounterByte: m.pop_back(); break;
                // Doubles the counter's middle byte. At blow 150 the counter is 100000, or 01 86
                // A0 in hex, so the line carries '7', 01, 86, 86, A0.
                case Fault::DoubledCounterByte: m.insert(m.begin() + 2, m[2]); break;
                case Fault::CounterRestart: break;
                }
            }
            rig.port->At(at, m);
            // Moves on for a damaged message too, as the box's clock would, so the next whole
            // message stands 400 after the last one kept.
            counter += 200;
        }
        mnuRecB_Click(p);
        EXPECT_FALSE(rig.ranAway);
        EXPECT_EQ(p.BlowCount, c.kept);
        const std::vector<std::string> messages = rig.platform().MessageTexts();
        if (c.dropped == 0) {
            EXPECT_TRUE(messages.empty()) << messages.front();
        } else {
            EXPECT_EQ(messages, (std::vector<std::string>{
                                    std::to_string(c.dropped) + (c.dropped == 1 ? " byte" : " bytes") +
                                    " from the Tanvo interface box made no whole blow message and " +
                                    (c.dropped == 1 ? "was" : "were") + " dropped."}));
        }
        // The touch's time runs on evenly across the fault: every interval
        // kept, a lost blow leaving one gap of two.
        const std::vector<int32_t> times = RowTimes(p);
        ASSERT_EQ(times.size(), static_cast<size_t>(c.kept));
        int gaps = 0;
        for (size_t i = 1; i < times.size(); ++i) {
            const int32_t d = times[i] - times[i - 1];
            if (d == 400) ++gaps;
            else EXPECT_EQ(d, 200) << "after blow " << i;
        }
        // With 239 blows kept there are 238 intervals: 237 of 200 and one of 400. With all 240
        // kept there must be no gap.
        EXPECT_EQ(gaps, 240 - c.kept);
    }
}

// The window held up mid-touch (a long repaint, a slow disk) while the port
// stamps what comes: the bytes that waited keep their own times, so every
// blow of either interface is kept, at the interval it was rung.
TEST(RecordTouch, BusyWindowCostsNoBlow)
{
    struct Case {
        bool ownBox;
        uint32_t holdMs;
    };
    // The longer hold equals the rig's time-out of 2000 ms. Blows are waiting at the port by then,
    // so the hold must not be taken for silence that ends the touch.
    for (const Case& c : {Case{true, 1000}, Case{true, 2000}, Case{false, 1000}, Case{false, 2000}}) {
        SCOPED_TRACE(std::string(c.ownBox ? "own box" : "Multi Bell Interface") + ", held " + std::to_string(c.holdMs) + " ms");
        RecordRig rig;
        Program& p = rig.p();
        p.TanvoIFB = c.ownBox;
        rig.port->device = c.ownBox ? Device::OwnBox : Device::Mbi;
        rig.port->stamps = true;
        RingRounds(*rig.port, rig.Now() + 100, 6, 30, 220, c.ownBox);
        bool held = false;
        rig.eachYield = [&] {
            // Blow 90 of 180 in the list marks the middle of the touch. The flag lets the clock
            // jump once only, since the condition stays true at every later yield. A jump of 2000
            // ms makes about nine blows due together.
            if (!held && !p.DingArray(90).Empty()) {
                held = true;
                rig.platform().now += c.holdMs;
            }
        };
        mnuRecB_Click(p);
        EXPECT_FALSE(rig.ranAway);
        EXPECT_TRUE(held);
        EXPECT_EQ(p.BlowCount, 180);
        EXPECT_TRUE(rig.platform().messages.empty()) << rig.platform().MessageTexts().front();
        const std::vector<int32_t> times = RowTimes(p);
        ASSERT_EQ(times.size(), 180u);
        // Exact, although the clock leapt while the blows waited: timed by when they were read,
        // those held up would bunch together after one long gap.
        for (size_t i = 1; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], 220) << "after blow " << i;
    }
}

// The adaptor pulled out just after the box's last message, which had to
// wait at the port behind others: the blows it holds are all kept.
TEST(RecordTouch, VanishedPortKeepsEveryMessageTheBoxSent)
{
    struct Case {
        const char* what;
        int heldAfter;      // the window is held up for a second once this blow is taken
        bool lastTogether;  // the last two messages come as one piece
    };
    const Case cases[] = {
        {"the window busy for the last three blows", 97, false},
        {"the window busy for the last two, which came together", 98, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordRig rig;
        Program& p = rig.p();
        p.FileSeq = 1;
        p.TanvoIFB = true;
        rig.port->device = Device::OwnBox;
        rig.port->stamps = true;
        const uint32_t t0 = rig.Now() + 100;
        for (int k = 0; k < 100; ++k) {
            // Blow 99 may arrive along with blow 98, as eight bytes at one time, while its counter
            // still says 200 ms later. Only the arrival changes, not when the blow was rung.
            const uint32_t at = t0 + static_cast<uint32_t>(k == 99 && c.lastTogether ? 98 : k) * 200;
            rig.port->BoxBlow(at, "12345"[k % 5], 5000 + k * 200);
        }
        // 50 ms after the last message is due. In the first case the hold starts near t0 + 19200
        // and ends past t0 + 20200, so the loss at t0 + 19850 falls inside it, with three messages
        // waiting. The port hands these over before its reads fail.
        rig.port->failAt = t0 + 99 * 200 + 50;
        bool held = false;
        rig.eachYield = [&] {
            if (!held && !p.DingArray(c.heldAfter).Empty()) {
                held = true;
                rig.platform().now += 1000;
            }
        };
        mnuRecB_Click(p);
        EXPECT_FALSE(rig.ranAway);
        EXPECT_EQ(p.BlowCount, 100);
        EXPECT_EQ(rig.platform().MessageTexts(),
                  (std::vector<std::string>{kReadProblem + "\nThe touch so far (100 blows) was kept and saved as " +
                                            rig.t.folder.File("Tanvo_26_12_27_2.tnv")}));
        EXPECT_EQ(p.NoOfRows, 20);
        EXPECT_EQ(RowTimes(p).size(), 100u);
    }
}

TEST(RecordTouch, InputBeyondThePortsQueueIsSaidOnceAtTheEnd)
{
    RecordRig rig;
    const uint32_t t0 = rig.Now() + 100;
    RingRounds(*rig.port, t0, 6, 12, 200);
    // The port overran twice during the touch.
    rig.eachYield = [&] {
        // Added to what is there, so an amount not yet taken is not lost; taking it sets the
        // port's count back to 0. The script loses no bytes, which is why all 72 blows are still
        // expected beside the total of 140000.
        if (rig.Now() == t0 + 1000 || rig.Now() == t0 + 3000) rig.port->overrun += 70000;
    };
    mnuRecB_Click(rig.p());
    EXPECT_EQ(rig.p().BlowCount, 72);
    EXPECT_EQ(rig.platform().MessageTexts(),
              (std::vector<std::string>{"The COM port received far more than a bell interface sends: 140000 bytes that did not "
                                        "fit its input queue were dropped."}));
}

// A blow in the wrong row ends the deal while recording, without its
// message: the blows after it are kept in the raw blow list, and said so.
TEST(RecordTouch, BlowsAfterAWrongRowAreKeptInTheRawBlowList)
{
    RecordRig rig;
    Program& p = rig.p();
    p.FileSeq = 1;
    // A Multi Bell Interface's stream as the serial fuzz target found it:
    // 77 bell symbols among stray bytes, bell 12 ("t") in a six-bell touch.
    const std::string stream = std::string("12345612345612") + "\x13" + "45612345?" + std::string(1, '\0') +
                               "X\xfd,1234561234561234561234561St5561234561234561St5cty1583400051";
    uint32_t at = rig.Now() + 100;
    // The string knows its length, so the loop also sends the zero byte in the middle. The longest
    // run without a bell is five bytes, making 1200 ms between two blows, which stays under the
    // time-out.
    for (char c : stream) {
        rig.port->At(at, {static_cast<uint8_t>(c)});
        at += 200;
    }
    mnuRecB_Click(p);
    EXPECT_FALSE(rig.ranAway);
    const std::string raw = rig.t.folder.File("DingArray_26_12_27_2.tnv");
    const std::vector<std::string> messages = rig.platform().MessageTexts();
    ASSERT_EQ(messages.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this asks how the
    // message begins and leaves the row number open.
    EXPECT_EQ(messages[0].rfind("Too many blows in wrong row at row ", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("all 77 blows are saved as " + raw + "."), std::string::npos) << messages[0];
    // Records of five bytes, one more of them than there are blows: 78 * 5 = 390.
    EXPECT_EQ(std::filesystem::file_size(raw), 78u * 5);
}

TEST(RecordTouch, BytesThatAreNoBellLeaveTheTouchWhole)
{
    RecordRig rig;
    uint32_t t0 = rig.Now() + 100;
    rig.port->MbiBlow(t0, '1');
    // None of these stands for a bell. They must neither become blows nor shift the time of the
    // blow after them, and for this interface they raise no message, where the own box's dropped
    // bytes are counted and reported.
    rig.port->At(t0 + 100, {',', 0x00, 'Z', 0xFD});
    rig.port->MbiBlow(t0 + 200, '2');
    mnuRecB_Click(rig.p());
    std::vector<BlowRecord> blows = rig.Blows();
    ASSERT_EQ(blows.size(), 2u);
    EXPECT_EQ(blows[0].bell, '1');
    EXPECT_EQ(blows[1].bell, '2');
    EXPECT_NEAR(blows[1].time, t0 + 200, 5);
    EXPECT_TRUE(rig.platform().messages.empty());
}

TEST(RecordTouch, VanishedPortKeepsAndSavesTheTouchSoFar)
{
    struct Case {
        int blows;
        std::string saved;  // too short for the automatic save: the raw blow list
    };
    // On six bells 31 blows make 5 whole rows, under the ten needed for the automatic save, while
    // 66 make 11. The two cases therefore end in files of different kinds.
    for (const Case& c : {Case{31, "DingArray_26_12_27_2.tnv"}, Case{66, "Tanvo_26_12_27_2.tnv"}}) {
        SCOPED_TRACE(c.blows);
        RecordRig rig;
        rig.p().FileSeq = 1;
        uint32_t t0 = rig.Now() + 100;
        RingRounds(*rig.port, t0, 6, 20, 200);
        // Between two blows: for 31 the last comes at t0 + 6000, the port goes at t0 + 6050, and
        // the blow due at t0 + 6200 never arrives.
        rig.port->failAt = t0 + static_cast<uint32_t>(c.blows - 1) * 200 + 50;
        mnuRecB_Click(rig.p());
        EXPECT_FALSE(rig.ranAway);
        EXPECT_EQ(rig.p().BlowCount, c.blows);
        const std::string path = rig.t.folder.File(c.saved);
        EXPECT_EQ(rig.platform().MessageTexts(),
                  (std::vector<std::string>{kReadProblem + "\nThe touch so far (" + std::to_string(c.blows) +
                                            " blows) was kept and saved as " + path}));
        EXPECT_EQ(std::filesystem::file_size(path), static_cast<uintmax_t>(c.blows + 1) * 5);
        // Whole rows only, by integer division: 31 blows give 5 and the odd one begins no counted
        // row.
        EXPECT_EQ(rig.p().NoOfRows, c.blows / 6) << "the touch goes on to be sorted like one that timed out";
        EXPECT_TRUE(rig.MenusEnabled());
    }
}

TEST(RecordTouch, PortLostBeforeTheFirstBlowEndsLikeATouchWithNoBlows)
{
    RecordRig rig;
    Program& p = rig.p();
    // An earlier file's counts, which the bell count must not take for the touch's.
    LoadEven(p, 8, 40, 200, 400);
    const int16_t fileSeq = p.FileSeq;
    // The probe is answered within a few ms, so the check passes and the loss falls in the wait
    // for the first blow. Gone any sooner, the port would bring the other message, on what to
    // check.
    rig.port->failAt = rig.Now() + 500;  // after the interface check
    mnuRecB_Click(p);
    EXPECT_FALSE(rig.ranAway);
    EXPECT_EQ(rig.platform().MessageTexts(),
              (std::vector<std::string>{kReadProblem + "\nNo blow of this touch had come: nothing was recorded."}));
    // Set to 0 here, whereas Escape before the first blow leaves the earlier count standing.
    EXPECT_EQ(p.BlowCount, 0);
    EXPECT_EQ(p.NoOfRows, 0);
    EXPECT_EQ(p.FileSeq, fileSeq) << "nothing to save";
    EXPECT_TRUE(rig.MenusEnabled());
}

TEST(RecordTouch, PortGoneBeforeTheRecordingSaysWhatToCheckAndShowsTheDiagramAgain)
{
    struct Case {
        bool mbiCheck, ownBox;
    };
    // The probing ticked, not ticked, and the own box: whichever way the recording starts, the
    // first failing read must lead to the same message and the same way back.
    for (const Case& c : {Case{true, false}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(std::to_string(c.mbiCheck) + std::to_string(c.ownBox));
        RecordRig rig;
        Program& p = rig.p();
        p.SettingsDialog.chkMBI.SetTicked(c.mbiCheck);
        p.TanvoIFB = c.ownBox;
        LoadEven(p, 6, 30, 200, 400);
        mnuA_D_Click(p);
        // Makes sure there was a drawing to begin with, or the later check that it is drawn again
        // would prove little.
        ASSERT_FALSE(p.Form1.Picture1.Ops().empty());
        // Gone already at the first reading, so the failure comes before the earlier touch is
        // given up, and its 30 rows must still be there afterwards.
        rig.port->failAt = rig.Now();
        mnuRecB_Click(p);
        const std::vector<std::string> messages = rig.platform().MessageTexts();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Problem reading input from COM port\nCheck that the bell interface is plugged in "
                               "and that Settings names the port it is on (COM3).");
        EXPECT_TRUE(p.Form1.Picture1.Visible());
        EXPECT_FALSE(p.Form1.Picture1.Ops().empty()) << "the diagram is drawn again";
        EXPECT_EQ(p.NoOfRows, 30);
        EXPECT_TRUE(rig.MenusEnabled());
        EXPECT_FALSE(p.RecTouch);
    }
}

// Touches longer than the blow list or the rows: every blow recorded is
// saved, the rows that fit are sorted and shown, and one message says what
// was kept where.
TEST(RecordTouch, LongTouchesKeepEveryBlowAndSayWhere)
{
    struct Case {
        int bells;
        int sent;   // blows rung
        int blows;  // blows recorded
        int rows;   // rows shown
    };
    // Six bells ring 39,600 blows, of which rows 1 to 6502 hold 39,012: the list has room but the
    // rows do not. On twelve bells it is the other way round, and on four both limits are met, so
    // the message needs both its parts.
    const Case cases[] = {
        {12, kDingArraySize + 10, kDingArraySize, kMaxRingingRow},  // the list is full, the rows hold it
        {4, kDingArraySize + 10, kDingArraySize, kMaxRingingRow},   // both full
        {6, 6 * 6600, 6 * 6600, kMaxRingingRow},                    // the rows are full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bells) + " bells");
        RecordRig rig;
        Program& p = rig.p();
        p.FileSeq = 1;
        const std::string rounds = std::string("1234567890ET").substr(0, static_cast<size_t>(c.bells));
        // All blows arrive at one moment. Rung 200 ms apart, 39,600 of them would take over two
        // hours of the fake clock, far beyond the rig's limit of 30 minutes.
        std::vector<uint8_t> flood;
        for (int i = 0; i < c.sent; ++i) flood.push_back(static_cast<uint8_t>(rounds[static_cast<size_t>(i % c.bells)]));
        rig.port->At(rig.Now() + 200, flood);  // after the probe's flush
        mnuRecB_Click(p);
        EXPECT_FALSE(rig.ranAway);
        const bool listFull = c.blows == kDingArraySize;
        const bool rowsFull = c.blows > c.bells * kMaxRingingRow;
        EXPECT_EQ(p.NoOfRows, c.rows);
        // When the rows are full the list ends up holding only their blows, so the raw file is the
        // one place that keeps them all.
        EXPECT_EQ(p.BlowCount, rowsFull ? c.rows * c.bells : c.blows) << "the blows the rows hold";
        const std::string raw = rig.t.folder.File("DingArray_26_12_27_2.tnv");
        // The raw blow list takes a sequence number of its own. From FileSeq 1 it becomes number 2
        // and the touch number 3; with no raw list the touch is number 2.
        const std::string saved = rig.t.folder.File(rowsFull ? "Tanvo_26_12_27_3.tnv" : "Tanvo_26_12_27_2.tnv");
        std::string expected;
        if (listFull) expected = "The blow list is full at " + std::to_string(kDingArraySize) + " blows: the recording stopped there.\n";
        if (rowsFull)
            expected += "The touch is longer than the rows hold: rows 1 to 6502 (" + std::to_string(c.bells * kMaxRingingRow) +
                        " blows) are shown and saved as " + saved + "; all " + std::to_string(c.blows) + " blows are saved as " +
                        raw + ".";
        else
            expected += "The touch is saved as " + saved + ".";
        EXPECT_EQ(rig.platform().MessageTexts(), (std::vector<std::string>{expected}));
        EXPECT_EQ(std::filesystem::file_size(saved), static_cast<uintmax_t>(c.bells * kMaxRingingRow + 1) * 5);
        if (rowsFull) {
            EXPECT_EQ(std::filesystem::file_size(raw), static_cast<uintmax_t>(c.blows + 1) * 5);
        } else {
            EXPECT_FALSE(std::filesystem::exists(raw));
        }
    }
}

TEST(RecordContinuously, EscapeBeforeTheFirstBlowAsksNothing)
{
    RecordRig rig;
    // Nothing is scripted, so Escape falls in the first wait, and with no blow taken there is no
    // touch to ask about.
    rig.escapeAt = rig.Now() + 3000;
    mnuRecC_Click(rig.p());
    EXPECT_TRUE(rig.platform().messages.empty());
    EXPECT_TRUE(rig.MenusEnabled());
    EXPECT_FALSE(rig.p().RecContinuous);
}

TEST(RecordContinuously, EscapeDuringATouchAsksWhetherToSaveIt)
{
    for (MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
        RecordRig rig;
        uint32_t t0 = rig.Now() + 100;
        RingRounds(*rig.port, t0, 6, 4, 200);  // a first touch, ended by the time-out
        RingRounds(*rig.port, t0 + 8000, 6, 4, 200);
        // Blow 11 of the second touch comes at t0 + 10000 and blow 12 at t0 + 10200; Escape at t0
        // + 10050 lies between. The first touch ended by itself about t0 + 6600, before the second
        // began.
        rig.escapeAt = t0 + 8000 + 10 * 200 + 50;
        rig.platform().msgAnswers = {answer};
        int16_t fileSeq = rig.p().FileSeq;
        mnuRecC_Click(rig.p());
        ASSERT_EQ(rig.platform().messages.size(), 1u);
        const forms::MsgBoxRequest& q = rig.platform().messages[0];
        EXPECT_EQ(q.text, "Do you wish to save this touch?");
        EXPECT_EQ(q.title, "User interrupted recording process");
        EXPECT_EQ(q.buttons, forms::MsgButtons::YesNo);
        EXPECT_EQ(q.icon, forms::MsgIcon::Exclamation);
        // Four rows are too few for the automatic save, so the first touch leaves FileSeq alone
        // and a change can come only from the answer Yes.
        EXPECT_EQ(rig.p().FileSeq, fileSeq + (answer == MsgResult::Yes ? 1 : 0));
        EXPECT_EQ(std::filesystem::exists(rig.t.folder.File("Tanvo_26_12_27_" + std::to_string(fileSeq + 1) + ".tnv")),
                  answer == MsgResult::Yes);
        EXPECT_TRUE(rig.MenusEnabled());
    }
}

TEST(RecordContinuously, RecordsTouchAfterTouchUntilThePortGoes)
{
    RecordRig rig;
    uint32_t t0 = rig.Now() + 100;
    RingRounds(*rig.port, t0, 4, 3, 200);
    RingRounds(*rig.port, t0 + 6000, 4, 3, 200);
    // The second touch's last blow is at t0 + 8200 and its time-out about t0 + 10200, so the port
    // goes during the third wait, with no blow to keep.
    rig.port->failAt = t0 + 12000;
    int touches = 0;
    rig.eachYield = [&] {
        static std::string last;
        // Counts the changes to "Waiting...", not the yields at which it shows: two waits that
        // ended in touches and the one the port cut short make 3.
        if (rig.p().Form1.lblWaiting.Caption() == "Waiting..." && last != "Waiting...") ++touches;
        last = rig.p().Form1.lblWaiting.Caption();
    };
    mnuRecC_Click(rig.p());
    EXPECT_FALSE(rig.ranAway);
    EXPECT_EQ(touches, 3);
    EXPECT_EQ(rig.platform().MessageTexts(),
              (std::vector<std::string>{kReadProblem + "\nNo blow of this touch had come: nothing was recorded."}))
        << "one report of the read error, then the recording stops";
    EXPECT_FALSE(rig.p().Running);
    EXPECT_TRUE(rig.MenusEnabled());
}

// Touch after touch worked out as it is rung, whose touch information
// cannot be written: the recording goes on, and says so at its end.
TEST(RecordContinuously, TouchInformationNotSavedIsSaidAtTheEnd)
{
    RecordRig rig;
    Program& p = rig.p();
    WriteTestLibrary(rig.t.folder.File("CCCBR_lib"));
    DefaultFitSettings(p);
    p.FileSeq = 0;
    // A folder where each touch's information would go.
    for (const char* seq : {"1", "2"}) std::filesystem::create_directory(rig.t.folder.File(std::string("Plain Bob_26_12_27_") + seq + ".tvt"));
    const std::vector<std::string> touch = TouchRows({"Plain Bob Minor", 6, "ppppp"});
    uint32_t t0 = rig.Now() + 100;
    for (int k = 0; k < 2; ++k, t0 += 100000)
        for (size_t r = 0; r < touch.size(); ++r)
            for (size_t q = 0; q < 6; ++q) rig.port->MbiBlow(t0 + static_cast<uint32_t>((r * 6 + q) * 200), touch[r][q]);
    // By now t0 has moved on 100 s for each of the two touches, so Escape falls in the wait for a
    // third and brings no question. The single message expected below depends on that.
    rig.escapeAt = t0 + 5000;
    size_t shownWhileRinging = 0;
    rig.eachYield = [&] {
        // Shown messages stay in the list, so one raised between the touches is also caught, at
        // the yields of the second touch.
        if (p.Form1.lblWaiting.Caption() == "Recording...") shownWhileRinging += rig.platform().messages.size();
    };
    mnuRecC_Click(p);
    EXPECT_FALSE(rig.ranAway);
    EXPECT_EQ(shownWhileRinging, 0u);
    for (const char* seq : {"1", "2"}) EXPECT_TRUE(std::filesystem::exists(rig.t.folder.File(std::string("Plain Bob_26_12_27_") + seq + ".tnv")));
    ASSERT_EQ(rig.platform().messages.size(), 1u);
    const std::string& said = rig.platform().messages[0].text;
    EXPECT_EQ(said.rfind("Touch information not saved: ", 0), 0u) << said;
    // The second report follows on a new line of the same message: one for each touch, gathered
    // until the recording ends.
    EXPECT_NE(said.find("\nTouch information not saved: "), std::string::npos) << said;
}

TEST(RecordContinuously, PortLostMidTouchSavesTheTouchSoFar)
{
    RecordRig rig;
    Program& p = rig.p();
    p.FileSeq = 1;
    uint32_t t0 = rig.Now() + 100;
    RingRounds(*rig.port, t0, 4, 12, 200);  // analysed and saved as touch 2
    RingRounds(*rig.port, t0 + 15000, 4, 12, 200);
    // The second touch's blow 22 comes 4200 ms after its start and the port goes 50 ms later, in
    // the middle of row 6. The first touch was over by about t0 + 11400.
    rig.port->failAt = t0 + 15000 + 21 * 200 + 50;
    mnuRecC_Click(p);
    EXPECT_FALSE(rig.ranAway);
    const std::string path = rig.t.folder.File("DingArray_26_12_27_3.tnv");
    EXPECT_EQ(rig.platform().MessageTexts(), (std::vector<std::string>{kReadProblem + "\nThe touch so far (22 blows) was saved as " + path}));
    EXPECT_EQ(std::filesystem::file_size(path), 23u * 5);
    // The cut-off touch is only saved, not shown: its message says "saved" where a single
    // recording says "kept and saved", and the rows are those of the first touch again.
    EXPECT_EQ(p.NoOfRows, 12) << "back to the last analysed touch";
}

}  // namespace
}  // namespace tanvo::test
