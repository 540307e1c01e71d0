// Playing rows of the diagram back, and the ring dialog.
#include "playback/playback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake/test_program.h"
#include "display/blue_lines.h"
#include "fit_fixture.h"
#include "playback/ring_dialog.h"

namespace tanvo::test {
namespace {

using forms::DrawOp;

// Records when each sound starts, on the fake clock, and what the diagram
// last printed then (the final redraw clears the symbols).
class TimedSound : public FakeSoundControl {
public:
    // Both references must outlive this object, because each sound reads the clock and the picture
    // afresh. Bench meets that by keeping the platform and the form in the same TestProgram.
    TimedSound(FakePlatform& platform, const forms::PictureBox& pic) : platform_(platform), pic_(pic) {}
    int32_t PlayStaticSound(int32_t index, int32_t loop) override
    {
        // Takes the clock's value straight from the field, since asking for the time would itself
        // move the clock by a tick and shift the blows that follow.
        times.push_back(platform_.now);
        // The operation is copied at the moment of the sound, so a symbol has to be printed before
        // its blow sounds. An empty picture gives a default DrawOp, which keeps this list the same
        // length as times.
        printed.push_back(pic_.Ops().empty() ? DrawOp{} : pic_.Ops().back());
        return FakeSoundControl::PlayStaticSound(index, loop);
    }
    std::vector<uint32_t> times;
    std::vector<DrawOp> printed;

private:
    FakePlatform& platform_;
    const forms::PictureBox& pic_;
};

// The clock moves 1 ms at every reading, so a blow sounds at the first
// reading past its due time; each row's first blow is due at the reading
// that starts the row. Each row lists its waits, the last one the wait
// after its last blow. Gives the expected start time of every sound.
std::vector<uint32_t> Schedule(uint32_t clock, const std::vector<std::vector<int>>& rows, int pauseAfterRow = -1,
                               int pause = 0)
{
    // With clock 1000 and a row of waits 200 and 210, the first blow is due and sounds at 1001,
    // the second is due at 1201 and sounds at 1202, and the row ends at 1412. The comparisons are
    // of plain values, so the schedule holds only while the clock does not wrap.
    std::vector<uint32_t> times;
    uint32_t now = clock;
    for (size_t r = 0; r < rows.size(); ++r) {
        uint32_t due = ++now;
        for (size_t k = 0; k < rows[r].size(); ++k) {
            times.push_back(now);
            // The due time grows by the waits alone, so the 1 ms by which a blow sounds late is
            // not carried into the next one.
            due += static_cast<uint32_t>(rows[r][k]);
            // The second operand covers a wait of 0: the due time has then already passed, but
            // finding that out still takes one clock reading.
            now = std::max(due + 1, now + 1);
        }
        // pauseAfterRow counts from 0, and the default of -1 matches no row. The pause is added to
        // the end of the row's last wait, not put in place of it.
        if (static_cast<int>(r) == pauseAfterRow) now = std::max(due + static_cast<uint32_t>(pause) + 1, now + 1);
    }
    return times;
}

// A program ready to play: its own sound control on the fake clock.
struct Bench {
    Bench()
    {
        // ESound1 takes ownership in the next statement; sound stays as a plain pointer for the
        // tests to look through, valid until the program replaces or destroys its sound control.
        sound = new TimedSound(t.platform, p().Form1.Picture1);
        p().ESound1.reset(sound);
        t.platform.tick = 1;
        p().RowHeight = 20;
        p().RowsOnScreen = 30;
        p().Running = true;
        // Escape after a generous number of blows, whatever a test does.
        t.platform.onDoEvents = [this] {
            // The lambda holds this Bench's address, so a Bench must stay where it was built. A
            // test that sets its own onDoEvents replaces this limit and has to end by itself.
            if (t.platform.doEventsCount > 500) p().Running = false;
        };
    }

    Program& p() { return t.p(); }

    // Rows as struck, with the fit drawing each blow at 850 + its time.
    void Ring(const std::vector<Row>& rows)
    {
        // Load comes first because the loops below take their bounds from the row and bell counts
        // of the loaded touch.
        Load(p(), rows);
        for (int r = 1; r <= p().NoOfRows; ++r)
            for (int q = 1; q <= p().NoOfBells; ++q) {
                // A blow at 800 ms lands at 1650. Both positions get the same x and the corrected
                // blow equals the struck one, so the two ways of playing differ only where a test
                // changes the fit afterwards.
                const int32_t x = 850 + p().RingingData(r, q).time;
                p().FittedPositions(r, q) = {x, x};
                p().CorrectedData(r, q) = p().RingingData(r, q);
            }
    }

    // Sound numbers (1 to 12) of the sounds played, with H or B for the copy.
    std::vector<std::string> Played() const
    {
        std::vector<std::string> out;
        for (int32_t index : sound->played) {
            // A sound found in neither table adds no entry, so a wrong index shows up as a list
            // that is too short or out of step.
            for (int i = 1; i <= 12; ++i) {
                if (t.program->HandSounds(i) == index) out.push_back("H" + std::to_string(i));
                if (t.program->BackSounds(i) == index) out.push_back("B" + std::to_string(i));
            }
        }
        return out;
    }

    // The symbol printed for each sound.
    std::vector<DrawOp> Symbols() const
    {
        for (const DrawOp& op : sound->printed) {
            // These checks run in any test that asks for the symbols. They are EXPECTs because a
            // fatal ASSERT can only be used in a function that returns void.
            EXPECT_EQ(op.kind, DrawOp::Kind::Text);
            EXPECT_TRUE(op.font.bold);
        }
        return sound->printed;
    }

    // Not the opposite of ControlsDisabled: when just some of the eight controls are switched,
    // both functions return false, so a half-done change fails either check.
    bool ControlsEnabled()
    {
        MainForm& f = p().Form1;
        return f.VScroll.Enabled() && f.HScroll.Enabled() && f.mnuSettings.Enabled() && f.mnuEdit.Enabled() &&
               f.mnuFile.Enabled() && f.mnuTools.Enabled() && f.chkShading.Enabled() && f.Picture1.Enabled();
    }

    bool ControlsDisabled()
    {
        MainForm& f = p().Form1;
        return !f.VScroll.Enabled() && !f.HScroll.Enabled() && !f.mnuSettings.Enabled() && !f.mnuEdit.Enabled() &&
               !f.mnuFile.Enabled() && !f.mnuTools.Enabled() && !f.chkShading.Enabled() && !f.Picture1.Enabled();
    }

    // Declared before sound and built before the constructor's body runs, which already uses the
    // platform and the form.
    TestProgram t;
    TimedSound* sound = nullptr;
};

// Gives each test one Bench whose members it can use directly. Tests that run several cases build
// a local Bench for each, so that sounds, messages and clock start afresh.
class Playback : public ::testing::Test, public Bench {};

TEST_F(Playback, StruckRowsSoundInOrderAtTheirGapsAndEndWithASecondsPause)
{
    // Waits are the differences between neighbouring times, and across rows from the last blow to
    // the next first one: 800 - 600 gives the 200 that ends row 1.
    Ring({{"1234", {0, 200, 410, 600}}, {"2134", {800, 1000, 1230, 1400}}});
    std::vector<bool> disabled;
    t.platform.onDoEvents = [&] { disabled.push_back(ControlsDisabled()); };
    // Read before playing starts, because Schedule expects the clock as it stands before the first
    // reading.
    const uint32_t start = t.platform.now;
    RingRows(p(), 1);

    // Four bells take sounds 9 to 12; handstroke copies on row 1, backstroke on row 2.
    EXPECT_EQ(Played(), (std::vector<std::string>{"H9", "H10", "H11", "H12", "B10", "B9", "B11", "B12"}));
    EXPECT_EQ(sound->times, Schedule(start, {{200, 210, 190, 200}, {200, 230, 170, 1000}}));
    // The last row's last blow is followed by 1000 ms before the diagram comes back.
    EXPECT_EQ(t.platform.now - sound->times.back(), 1000u + 1);
    // A yield after each blow but the last of a row.
    EXPECT_EQ(t.platform.doEventsCount, 6);
    // Comparing whole vectors checks the number of yields as well as the state at each of them.
    EXPECT_EQ(disabled, std::vector<bool>(6, true));
    EXPECT_TRUE(ControlsEnabled());
    EXPECT_FALSE(p().Form1.Picture1.DrawFont().bold);
    EXPECT_TRUE(t.platform.messages.empty());
    EXPECT_EQ(sound->sounds.front(), t.folder.File("dong1.wav")) << "tower bells by default";
}

// The wait for a blow sleeps to shortly before it and polls the clock only
// for the last stretch, so that playing leaves the processor alone; the
// sounds start where a wait polling all the way starts them.
TEST_F(Playback, EachWaitSleepsAndPollsOnlyItsLastFewMilliseconds)
{
    // The waits add up to 2400 ms. At 1 ms a reading, polling all the way would take about that
    // many readings, against the 80 allowed at the end.
    Ring({{"1234", {0, 200, 410, 600}}, {"2134", {800, 1000, 1230, 1400}}});
    const uint32_t start = t.platform.now;
    RingRows(p(), 1);
    EXPECT_EQ(sound->times, Schedule(start, {{200, 210, 190, 200}, {200, 230, 170, 1000}}));
    // One sleep a wait, each to a few milliseconds before the blow after it.
    ASSERT_EQ(t.platform.sleptUntil.size(), 8u);
    // Wait k ends at sound k + 1, so the eighth wait, the closing pause, has no sound to be
    // compared with. For a blow that sounds at 1202 the sleep must end between 1194 and 1201.
    for (size_t k = 0; k + 1 < sound->times.size(); ++k) {
        EXPECT_LT(t.platform.sleptUntil[k], sound->times[k + 1]) << k;
        EXPECT_GE(t.platform.sleptUntil[k] + 8, sound->times[k + 1]) << k;
    }
    // Eight waits of 170 ms to 1 s, a handful of clock readings each.
    EXPECT_LE(t.platform.clockReadings, 8 * 10);
}

TEST_F(Playback, StruckSymbolsPrintBlackAtTheirActualPlaceRowByRow)
{
    Ring({{"1234", {0, 200, 400, 600}}, {"2134", {800, 1000, 1200, 1400}}, {"1234", {1700, 1900, 2100, 2300}}});
    // Row 1 is the top line, so a row's y is its distance from row 1 times the row height of 20:
    // row 2 prints at 20 and row 3 at 40.
    p().Form1.VScroll.SetValue(1);
    RingRows(p(), 2);
    const std::vector<DrawOp> s = Symbols();
    ASSERT_EQ(s.size(), 8u);
    std::string text;
    // One string shows both the order of the bells and that playing began with row 2, leaving out
    // row 1.
    for (const DrawOp& op : s) text += op.text;
    EXPECT_EQ(text, "21341234");
    EXPECT_EQ(s[0].x1, 850 + 800);
    EXPECT_EQ(s[3].x1, 850 + 1400);
    EXPECT_EQ(s[0].y1, 20) << "row 2 is the second line of the diagram";
    EXPECT_EQ(s[4].y1, 40);
    for (const DrawOp& op : s) EXPECT_EQ(op.color, forms::kBlack);
}

TEST_F(Playback, AsTanvoPlaysTheFittedTimesAndBellsInGreen)
{
    Ring({{"1234", {0, 200, 400, 600}}, {"1234", {800, 1000, 1200, 1400}}});
    // The fit: its own times and order, and its own places on the diagram.
    const std::vector<Row> fitted = {{"2143", {0, 250, 500, 750}}, {"1243", {1000, 1100, 1300, 1600}}};
    for (int r = 1; r <= 2; ++r)
        for (int q = 1; q <= 4; ++q) {
            // Order and times both differ from the striking, so neither the sounds nor the waits
            // below can come from the struck rows. Row 1 ends with a wait of 1000 - 750 = 250.
            p().CorrectedData(r, q) = {fitted[r - 1].bells[q - 1], fitted[r - 1].times[q - 1]};
            // Places 1 to 4 go to 1000, 1100, 1200 and 1300, away from the struck positions. They
            // have to rise along the row, because a row out of order is spaced differently.
            p().FittedPositions(r, q).ideal = 900 + 100 * q;
        }
    p().RingDialog.optRingTanvo.SetValue(true);
    const uint32_t start = t.platform.now;
    RingRows(p(), 1);

    EXPECT_EQ(Played(), (std::vector<std::string>{"H10", "H9", "H12", "H11", "B9", "B10", "B12", "B11"}));
    EXPECT_EQ(sound->times, Schedule(start, {{250, 250, 250, 250}, {100, 200, 300, 1000}}));
    const std::vector<DrawOp> s = Symbols();
    ASSERT_EQ(s.size(), 8u);
    for (size_t i = 0; i < s.size(); ++i) {
        // The remainder turns the running number of a symbol into its place: symbol 5 is place 2
        // of the second row, at 1100.
        EXPECT_EQ(s[i].x1, 900 + 100 * static_cast<double>(i % 4 + 1));
        EXPECT_EQ(s[i].color, forms::RGB(0, 255, 0));
    }
}

TEST_F(Playback, AsTanvoSpacesARowOutOfOrderEvenlyFromTheMargin)
{
    Ring({{"1234", {0, 200, 400, 600}}});
    // Fitted times 0 to 700 over 3 intervals: 233 apart, truncated.
    for (int q = 1; q <= 4; ++q) p().CorrectedData(1, q) = {"1234"[q - 1], q == 4 ? 700 : 100 * (q - 1)};
    // Place 2 now lies to the right of place 3, while places 1 and 4 keep 850 and 1450. That one
    // reversal is enough for the whole row to be spaced afresh.
    p().FittedPositions(1, 2).ideal = 2000;
    p().FittedPositions(1, 3).ideal = 1500;
    p().RingDialog.optRingTanvo.SetValue(true);
    RingRows(p(), 1);
    const std::vector<DrawOp> s = Symbols();
    ASSERT_EQ(s.size(), 4u);
    // The symbols stand at 850, 1083, 1316 and 1549. The truncated step is what is multiplied, so
    // the last one falls 1 short of 850 + 700.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(s[k].x1, 850 + 233 * k);
}

// The Hawkear filter can leave the last row unfitted (every position 0, no
// corrected blows): either way of playing gives it as struck, where the
// diagram draws it.
TEST_F(Playback, ARowWithoutAFitPlaysAsStruckWhereTheDiagramDrawsIt)
{
    // Rows 1 and 2 have a fit equal to their striking, so the same expectations serve for both
    // ways of playing.
    for (const bool asTanvo : {false, true}) {
        SCOPED_TRACE(asTanvo ? "As Tanvo" : "As rung");
        Bench b;
        b.Ring({{"1234", {0, 200, 400, 600}}, {"2134", {800, 1000, 1200, 1400}}, {"2143", {1700, 1900, 2100, 2300}}});
        for (int q = 1; q <= 4; ++q) {
            b.p().FittedPositions(3, q) = {};
            b.p().CorrectedData(3, q) = {};
        }
        b.p().RingDialog.optRingTanvo.SetValue(asTanvo);
        const uint32_t start = b.t.platform.now;
        RingRows(b.p(), 1);

        // The 300 after row 2 is 1700 - 1400, which needs the struck time of row 3. Its corrected
        // time of 0 would put the row before the one just played.
        EXPECT_EQ(b.sound->times, Schedule(start, {{200, 200, 200, 200}, {200, 200, 200, 300}, {200, 200, 200, 1000}}));
        const std::vector<DrawOp> s = b.Symbols();
        ASSERT_EQ(s.size(), 12u);
        std::string text;
        // Symbols 8 to 11 belong to row 3, and i - 7 turns them into places 1 to 4.
        for (size_t i = 8; i < 12; ++i) {
            text += s[i].text;
            EXPECT_EQ(s[i].x1, StruckX(b.p(), 3, static_cast<int>(i) - 7));
            EXPECT_EQ(s[i].color, forms::kBlack);
        }
        EXPECT_EQ(text, "2143");
        // The two ends are also given as numbers, so that the check does not rest on StruckX
        // alone: the row begins at 850, and its last blow is 2300 - 1700 = 600 further on.
        EXPECT_EQ(s[8].x1, 850);
        EXPECT_EQ(s[11].x1, 850 + 600);
    }
}

TEST_F(Playback, TimeStretchRoundsHalvesToEvenAndSparesTheFinalPause)
{
    struct Case {
        int stretch;
        int gap;
        int wait;
    };
    // 201 at 150% is 301.5 and goes up to 302, while 203 is 304.5 and goes down to 304, the even
    // neighbour in both cases. 16383 at 200% gives 32766, just inside a signed 16-bit number.
    for (const Case& c : {Case{150, 201, 302}, Case{150, 203, 304}, Case{100, 201, 201}, Case{200, 16383, 32766},
                          Case{110, 300, 330}}) {
        SCOPED_TRACE(c.stretch);
        Bench b;
        // The gap under test lies between places 2 and 3; the row ends 1000 ms after its last blow.
        b.Ring({{"1234", {0, 100, 100 + c.gap, 200 + c.gap}}});
        b.p().RingDialog.HScroll1.SetValue(c.stretch);
        RingRows(b.p(), 1);
        ASSERT_EQ(b.sound->times.size(), 4u);
        // Both blows sound 1 ms past their due time, so the difference is exactly the wait. The
        // gap after the first blow would measure 1 ms more, as that blow sounds at its due time.
        EXPECT_EQ(b.sound->times[2] - b.sound->times[1], static_cast<uint32_t>(c.wait));
        // The expectation is the same for every stretch; a stretched pause would last 2000 ms at
        // 200%.
        EXPECT_EQ(b.t.platform.now - b.sound->times[3], 1000u + 1);
        EXPECT_TRUE(b.t.platform.messages.empty());
    }
}

TEST_F(Playback, ANextRowThatStartsEarlyIsNoWaitAtAll)
{
    // Row 2 starts 50 ms before row 1's last blow.
    Ring({{"1234", {0, 200, 400, 600}}, {"1234", {550, 750, 950, 1150}}});
    const uint32_t start = t.platform.now;
    RingRows(p(), 1);
    // The gap of 550 - 600 = -50 counts as a wait of 0. Row 2 then counts from its own first blow,
    // so the 50 ms are not made up and its second blow still comes 200 ms after the first.
    EXPECT_EQ(sound->times, Schedule(start, {{200, 200, 200, 0}, {200, 200, 200, 1000}}));
}

TEST(PlaybackClock, TimingHoldsWhereTheClockWraps)
{
    std::vector<std::vector<uint32_t>> intervals;
    // The second start lies 256 ms before the 32-bit clock returns to 0, so the wrap falls between
    // the second and third blows. The first start is the plain run to compare with.
    for (uint32_t start : {1000u, 0xFFFFFF00u}) {
        Bench b;
        b.Ring({{"1234", {0, 200, 400, 600}}, {"1234", {800, 1000, 1200, 1400}}});
        b.t.platform.now = start;
        RingRows(b.p(), 1);
        ASSERT_EQ(b.sound->times.size(), 8u);
        std::vector<uint32_t> d;
        // Unsigned subtraction gives the right interval across the wrap: from 0xFFFFFFF0 to 0x10
        // is 32. Schedule cannot be used here, since it compares clock values directly.
        for (size_t i = 1; i < b.sound->times.size(); ++i) d.push_back(b.sound->times[i] - b.sound->times[i - 1]);
        intervals.push_back(d);
    }
    EXPECT_EQ(intervals[1], intervals[0]);
}

TEST_F(Playback, RepeatPlaysTheRangeAgainAfterAPauseUntilEscape)
{
    std::vector<Row> rows;
    for (int r = 1; r <= 10; ++r) {
        const int32_t t0 = 1000 * (r - 1);
        rows.push_back({"1234", {t0, t0 + 200, t0 + 400, t0 + 600}});
    }
    Ring(rows);
    RingDialogForm& d = p().RingDialog;
    d.txtFromRow.SetText("5");
    // Ticking Repeat copies the start row into the finish box, so the finish row can only be set
    // after this.
    d.chkRepeat.SetValue(1);
    EXPECT_EQ(d.txtToRow.Text(), "5");
    d.txtToRow.SetText("8");
    // Escape during the second blow of the second pass through row 5.
    t.platform.onDoEvents = [&] {
        EXPECT_TRUE(ControlsDisabled()) << "after the redraw too";
        // A row yields three times, after each blow but its last, so the four rows of the first
        // pass take 12 yields. The 14th follows the second blow of the next pass.
        if (t.platform.doEventsCount == 4 * 3 + 2) p().Running = false;
    };
    const uint32_t start = t.platform.now;
    RingRows(p(), 5);

    std::vector<std::string> expected;
    // Odd rows are handstrokes and even rows backstrokes by their number in the touch, so the
    // second pass starts on row 5's handstroke again.
    for (int r : {5, 6, 7, 8})
        for (const char* s : {"9", "10", "11", "12"}) expected.push_back((r % 2 ? "H" : "B") + std::string(s));
    expected.push_back("H9");
    expected.push_back("H10");
    EXPECT_EQ(Played(), expected);
    // Row 8 keeps its wait of 8000 - 7600 = 400 up to row 9, although row 9 is not played; the
    // pause of 1500 ms comes on top of it.
    std::vector<std::vector<int>> waits(4, {200, 200, 200, 400});
    waits.push_back({200, 200});
    // The 3 is row 8's index within the rows played, counted from 0.
    EXPECT_EQ(sound->times, Schedule(start, waits, 3, 1500));
    EXPECT_TRUE(ControlsEnabled());
    EXPECT_EQ(p().Form1.VScroll.Value(), 1) << "no scrolling while repeating";
}

TEST_F(Playback, EscapeStopsAfterTheBlowItFollows)
{
    Ring({{"1234", {0, 200, 400, 600}}, {"1234", {800, 1000, 1200, 1400}}});
    t.platform.onDoEvents = [&] {
        EXPECT_TRUE(ControlsDisabled());
        // The flag is cleared in the yield after the second blow, and the third must then stay
        // silent. Stopping this way is no error, so the controls return without a message.
        if (t.platform.doEventsCount == 2) p().Running = false;
    };
    RingRows(p(), 1);
    EXPECT_EQ(Played(), (std::vector<std::string>{"H9", "H10"}));
    EXPECT_TRUE(ControlsEnabled());
    EXPECT_TRUE(t.platform.messages.empty());
}

TEST(PlaybackScrolling, WithoutRepeatThePageTurnsWhenPlayingPassesTheScreen)
{
    struct Case {
        // The largest value the scroll bar can take, and so the last row that can become the top
        // line.
        int max;
        int firstShown;  // at row 41
        int line;        // row 41's line on the diagram
    };
    // Past the last shown row the page moves on by a screen and a row; near
    // the end it stops at the bar's maximum, and the line follows.
    for (const Case& c : {Case{45, 41, 0}, Case{40, 40, 1}}) {
        SCOPED_TRACE(c.max);
        Bench b;
        std::vector<Row> rows;
        for (int r = 1; r <= 42; ++r) {
            const int32_t t0 = 1000 * (r - 1);
            rows.push_back({"1234", {t0, t0 + 200, t0 + 400, t0 + 600}});
        }
        b.Ring(rows);
        MainForm& f = b.p().Form1;
        f.VScroll.SetMax(c.max);
        b.p().DataReady = true;
        // The drawing has to be in place before playing, because turning the page depends on the
        // number of rows on screen. Here that is 39, not the 30 set by Bench, and the row height
        // is read only after this for the same reason.
        DrawBlueLines(b.p());
        ASSERT_EQ(b.p().RowsOnScreen, 39);
        const int rh = b.p().RowHeight;
        std::vector<int> firstShown;
        b.t.platform.onDoEvents = [&] {
            EXPECT_TRUE(b.ControlsDisabled()) << "the redraws that turn the page leave the diagram disabled";
            // Yields 1, 4, 7 and so on follow the first blow of a row, which leaves one entry for
            // each of the 42 rows, with row r at index r - 1.
            if ((b.t.platform.doEventsCount - 1) % 3 == 0) firstShown.push_back(f.VScroll.Value());
        };
        RingRows(b.p(), 1);
        ASSERT_EQ(firstShown.size(), 42u);
        EXPECT_EQ(firstShown[38], 1) << "row 39";
        EXPECT_EQ(firstShown[39], 1) << "row 40";
        EXPECT_EQ(firstShown[40], c.firstShown);
        const std::vector<DrawOp> s = b.Symbols();
        ASSERT_EQ(s.size(), 42u * 4);
        // A row has four symbols, so index 39 * 4 is the first symbol of row 40.
        EXPECT_EQ(s[39 * 4].y1, 39 * rh);
        EXPECT_EQ(s[40 * 4].y1, c.line * rh);
        EXPECT_EQ(s[41 * 4].y1, (c.line + 1) * rh);
    }
}

TEST_F(Playback, ErrorsEndPlaybackWithTheirMessage)
{
    struct Case {
        const char* what;
        std::vector<Row> rows;
        int stretch;
        // The number of blows heard before the error. The wait after a blow is worked out before
        // that blow sounds, so a gap that is too long also silences the blow in front of it: a bad
        // gap after blow 2 leaves one sound.
        int sounds;
        const char* message;
    };
    // The two gaps that overflow are 20000 ms at 200%, which makes 40000, and 40000 - 600 = 39400
    // between the rows; both are above 32767.
    const std::vector<Case> cases = {
        // "T" on four bells would be sound 16.
        {"bell beyond the ring", {{"12T4", {0, 200, 400, 600}}}, 100, 2, "Subscript out of range"},
        {"stretched gap beyond 16 bits", {{"1234", {0, 200, 20200, 20400}}}, 200, 1, "Overflow"},
        {"next-row gap beyond 16 bits", {{"1234", {0, 200, 400, 600}}, {"1234", {40000, 40200, 40400, 40600}}}, 100, 3,
         "Overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b;
        b.Ring(c.rows);
        b.p().RingDialog.HScroll1.SetValue(c.stretch);
        RingRows(b.p(), 1);
        EXPECT_EQ(b.t.platform.MessageTexts(),
                  std::vector<std::string>{std::string("Sorry, there is a problem playing sounds: ") + c.message});
        EXPECT_EQ(b.t.platform.messages.front().title, kProgramTitle);
        EXPECT_EQ(static_cast<int>(b.sound->played.size()), c.sounds);
        // An error has to give back the controls and the plain font just as a normal end does, or
        // the window would stay locked.
        EXPECT_TRUE(b.ControlsEnabled());
        EXPECT_FALSE(b.p().Form1.Picture1.DrawFont().bold);
    }
}

TEST_F(Playback, LoadsTheSetChosenInTheRingDialog)
{
    Ring({{"1234", {0, 200, 400, 600}}});
    p().RingDialog.optRingXyl.SetValue(true);
    RingRows(p(), 1);
    // Twelve handstroke and twelve backstroke copies. The assertion also guards the indexing
    // below, where the sound numbers count from 1 and the vector from 0.
    ASSERT_EQ(sound->sounds.size(), 24u);
    EXPECT_EQ(sound->sounds[static_cast<size_t>(p().HandSounds(12) - 1)], t.folder.File("xylo12.wav"));
    EXPECT_EQ(sound->sounds[static_cast<size_t>(p().BackSounds(9) - 1)], t.folder.File("xylo9.wav"));
    EXPECT_EQ(Played().front(), "H9");
}

class RingDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Rows first to first + RowsOnScreen count as on screen, both ends included, so 10 and 30
        // are the outermost rows accepted.
        p().RowsOnScreen = 20;
        p().Form1.VScroll.SetValue(10);  // rows 10 to 30 on screen
    }
    Program& p() { return t.p(); }
    RingDialogForm& d() { return t.p().RingDialog; }
    bool RowBoxesEnabled()
    {
        return d().txtFromRow.Enabled() && d().lblFromRow.Enabled() && d().txtToRow.Enabled() && d().lblToRow.Enabled();
    }
    // As with the playback controls, a mixture of enabled and disabled boxes makes both this and
    // RowBoxesEnabled false.
    bool RowBoxesDisabled()
    {
        return !d().txtFromRow.Enabled() && !d().lblFromRow.Enabled() && !d().txtToRow.Enabled() &&
               !d().lblToRow.Enabled();
    }
    TestProgram t;
};

TEST_F(RingDialog, ShowingItUnticksRepeatAndDisablesTheRowBoxes)
{
    EXPECT_TRUE(RowBoxesDisabled()) << "as loaded";
    // Ticked beforehand, so that showing the dialog has something to undo.
    d().chkRepeat.SetValue(1);
    EXPECT_TRUE(RowBoxesEnabled());
    bool disabledWhenShown = false;
    // The handler runs while the dialog is up. The flag starts false, so the test also fails if
    // the dialog is never shown.
    t.platform.onModal["RingDialog"] = [&](forms::Form&) {
        disabledWhenShown = RowBoxesDisabled() && !d().chkRepeat.Ticked();
    };
    d().Show(true);
    EXPECT_TRUE(disabledWhenShown);
}

TEST_F(RingDialog, RepeatCopiesTheStartRowIntoTheFinishBox)
{
    d().txtFromRow.SetText("12");
    d().txtToRow.SetText("");
    d().chkRepeat.SetValue(1);
    EXPECT_EQ(d().txtToRow.Text(), "12");
    d().chkRepeat.SetValue(0);
    EXPECT_TRUE(RowBoxesDisabled());

    d().txtFromRow.SetText("");
    d().txtToRow.SetText("15");
    // Repeat was unticked above, so this is a fresh tick and the copying has its chance to run; 15
    // must survive it.
    d().chkRepeat.SetValue(1);
    EXPECT_EQ(d().txtToRow.Text(), "15") << "an empty start row is not copied";
}

TEST_F(RingDialog, TimeStretchLabelFollowsTheBar)
{
    d().HScroll1.SetValue(150);
    EXPECT_EQ(d().lblTimeStretch.Caption(), "Time Stretch = 150%");
    // The value was first set from code and is now moved as a user would move it; the label has to
    // follow both.
    d().HScroll1.UserScroll(120);
    EXPECT_EQ(d().lblTimeStretch.Caption(), "Time Stretch = 120%");
}

TEST_F(RingDialog, RowBoxesAreCheckedWhenLeft)
{
    struct Case {
        const char* from;
        const char* to;  // nullptr: leave the From box
        const char* message;
        const char* title;
    };
    // An equal finish row is accepted, so "later" refuses only an earlier one. An empty finish box
    // gets the order message, not the one about the screen, and 14.5x passes on its leading
    // number.
    const std::vector<Case> cases = {
        {"10", nullptr, nullptr, nullptr},
        {"30", nullptr, nullptr, nullptr},
        {"9", nullptr, "Start row must be on screen", "Ring start row problem"},
        {"31", nullptr, "Start row must be on screen", "Ring start row problem"},
        {"", nullptr, "Start row must be on screen", "Ring start row problem"},
        {"abc", nullptr, "Start row must be on screen", "Ring start row problem"},
        {"12", "30", nullptr, nullptr},
        {"12", "12", nullptr, nullptr},
        {"12", "31", "Finish row must be on screen", "Ring finish row problem"},
        {"12", "11", "Finish row must be later than start row", "Ring row problem"},
        {"12", "", "Finish row must be later than start row", "Ring row problem"},
        {"12", "14.5x", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + (c.to ? c.to : "-"));
        // The cases share one dialog and one platform, so the messages of the case before must go,
        // and each case sets the texts it depends on.
        t.platform.messages.clear();
        d().txtFromRow.SetText(c.from);
        forms::TextBox& box = c.to ? d().txtToRow : d().txtFromRow;
        if (c.to) box.SetText(c.to);
        // RunValidate tells whether the box may be left; a refusal must come with exactly one
        // message.
        const bool left = box.RunValidate();
        EXPECT_EQ(left, c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(t.platform.messages.size(), 1u);
            EXPECT_EQ(t.platform.messages[0].text, c.message);
            EXPECT_EQ(t.platform.messages[0].title, c.title);
        } else {
            EXPECT_TRUE(t.platform.messages.empty());
        }
    }
}

TEST_F(RingDialog, PlayRefusesARepeatThatEndsBeforeItStarts)
{
    // Starts as true, so the final check passes only if the handler ran and Play cleared the flag.
    bool cancelled = true;
    t.platform.onModal["RingDialog"] = [&](forms::Form&) {
        d().txtFromRow.SetText("20");
        d().chkRepeat.SetValue(1);
        // Set after Repeat is ticked, because ticking has just copied 20 into this box.
        d().txtToRow.SetText("15");
        d().cmdPlay.Click();
        EXPECT_TRUE(d().Visible());
        // A refused Play keeps the dialog open and puts the focus on the start row, so the same
        // dialog can be corrected and played.
        EXPECT_EQ(d().ActiveControl(), &d().txtFromRow);
        d().txtToRow.SetText("25");
        d().cmdPlay.Click();
        EXPECT_FALSE(d().Visible());
        cancelled = p().RingCancelled;
    };
    d().Show(true);
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"Finish row must be later than start row"});
    EXPECT_EQ(t.platform.messages[0].title, "Ring row problem");
    EXPECT_FALSE(cancelled);
}

TEST_F(RingDialog, PlayWithoutRepeatIgnoresTheFinishBox)
{
    // Shown without being modal, so the test can work the buttons directly and needs no onModal
    // handler.
    d().Show(false);
    d().txtFromRow.SetText("20");
    d().txtToRow.SetText("3");
    d().cmdPlay.Click();
    EXPECT_FALSE(d().Visible());
    EXPECT_TRUE(t.platform.messages.empty());
}

TEST_F(RingDialog, CancelAndClosingTheWindowBothCancel)
{
    d().Show(false);
    d().cmdCancel.Click();
    EXPECT_TRUE(p().RingCancelled);
    EXPECT_FALSE(d().Visible());

    // Cleared between the two halves; otherwise the flag left by the Cancel button would satisfy
    // the check on closing the window.
    p().RingCancelled = false;
    d().Show(false);
    d().UserClose();
    EXPECT_TRUE(p().RingCancelled);
    EXPECT_FALSE(d().Visible());
}

}  // namespace
}  // namespace tanvo::test
