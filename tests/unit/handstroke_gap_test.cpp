/*
 * Checks the figures worked out from ringing: the average handstroke gap, the striking errors and
 * the unevenness of the intervals. Made-up blows with times in milliseconds go into RingingData,
 * and calcHG turns them into the end row, AvHG, AvGap and GapRatio held in Program. The striking
 * tests skip that step and fill FittedPositions directly. Where an unevenness is expected, Analyse
 * runs before CalcUnevenness or the menu command. Failures are read from the messages on the fake
 * platform and from values preset beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/alpha_beta.h"
#include "analysis/handstroke_gap.h"
#include "analysis/unevenness.h"
#include "fake/test_program.h"
#include "program/program.h"

namespace tanvo {
namespace {

// Rounds on `bells` with 100 ms between blows and gap(r) before handstroke row r.
template <typename Gap>
void LoadRounds(Program& p, int bells, int rows, Gap gap)
{
    // At most 12 bells can be loaded, since each place takes its character from a string of
    // twelve.
    p.NoOfBells = static_cast<uint8_t>(bells);
    p.BlowCount = 0;
    int32_t t = 0;
    for (int r = 1; r <= rows; ++r) {
        // Odd rows are handstrokes, and row 1 has no gap before it. With four bells and a gap of
        // 200, row 1 runs from 0 to 300, row 2 from 400 to 700, and row 3 starts at 900.
        if (r > 1) t += (r % 2 != 0) ? gap(r) : 100;
        for (int q = 1; q <= bells; ++q) {
            if (q > 1) t += 100;
            p.RingingData(r, q) = {std::string("1234567890ET")[static_cast<size_t>(q - 1)], t};
            ++p.BlowCount;
        }
    }
    p.NoOfRows = static_cast<int16_t>(rows);
}

// Gaps of 200, 220, 240, 260 ... before rows 3, 5, 7, 9 ...: the average
// handstroke gap tells which of them were measured.
int32_t Rising(int row) { return 200 + 20 * ((row - 3) / 2); }

struct Averages {
    float avHG, avGap, gapRatio;
};
// Negative, so no average of these rising times can equal them, and all different, so a value
// stored in the wrong field shows as well.
constexpr Averages kUntouched{-1.0f, -2.0f, -3.0f};

// Puts the marker values and a known range in place before a calculation, so that a test can tell
// a field that was left alone from one that was written.
void Preset(Program& p, int16_t statsEnd)
{
    p.StatsStartRow = 1;
    p.StatsEndRow = statsEnd;
    p.AvHG = kUntouched.avHG;
    p.AvGap = kUntouched.avGap;
    p.GapRatio = kUntouched.gapRatio;
}

TEST(HandstrokeGap, RangeEndsOnTheLastCompleteBackstroke)
{
    struct Case {
        const char* name;
        int rows;          // complete rows
        bool partialNext;  // one blow of the row after
        int16_t statsEnd;
        float avHG;  // -1: the averages are left alone
    };
    // The end row comes from the ringing here, not from the preset 99, and is rounded down to an
    // even row. Three rows thus end at 2, which leaves no gap to measure. With six rows the gaps
    // are 200 and 220, hence 210. A single row has no complete backstroke, so even the end row
    // stays at 99.
    const std::vector<Case> cases = {
        {"one row", 1, false, 99, -1.0f},
        {"two rows: no gap to measure", 2, false, 2, -1.0f},
        {"three rows", 3, false, 2, -1.0f},
        {"six rows and a partial seventh: gaps before rows 3 and 5", 6, true, 6, 210.0f},
        {"seven rows, rounded down to six", 7, false, 6, 210.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestProgram t;
        Program& p = t.p();
        LoadRounds(p, 4, c.rows, Rising);
        if (c.partialNext) {
            // NoOfRows counts the unfinished row too, so the calculation has to find the last
            // complete row by itself. The time 9999 would spoil the averages at once if this blow
            // were used.
            p.RingingData(c.rows + 1, 1) = {'1', 9999};
            p.NoOfRows = static_cast<int16_t>(c.rows + 1);
        }
        Preset(p, 99);
        calcHG(p);
        EXPECT_EQ(p.StatsEndRow, c.statsEnd);
        EXPECT_FLOAT_EQ(p.AvHG, c.avHG);
        if (c.avHG > 0) {
            EXPECT_FLOAT_EQ(p.AvGap, 100.0f);
            EXPECT_FLOAT_EQ(p.GapRatio, 2.1f);
        } else {
            EXPECT_FLOAT_EQ(p.AvGap, kUntouched.avGap);
            EXPECT_FLOAT_EQ(p.GapRatio, kUntouched.gapRatio);
        }
        EXPECT_TRUE(t.platform.messages.empty());
    }
}

TEST(HandstrokeGap, AfterAFitTheRangeDialogDecidesTheEnd)
{
    struct Case {
        std::string endBox;
        int16_t statsEnd, expectedEnd;
        float avHG, avGap;  // avHG -1: untouched
    };
    // Ten rows, StatsStartRow 1. N = 3 gives H = 0; N = 5: H = 2 (1.5);
    // N = 7: H = 2 (2.5), and the gap before row 7 counts as an ordinary
    // interval: (24 x 100 + 240) / 25 = 105.6; N = 9 and N = 10: H = 4.
    const std::vector<Case> cases = {
        {"3", 3, 3, -1.0f, -2.0f},   {"5", 5, 5, 210.0f, 100.0f},  {"7", 7, 7, 210.0f, 105.6f},
        {"9", 9, 9, 230.0f, 100.0f}, {"End", 3, 10, 230.0f, 100.0f}, {"END", 5, 10, 230.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endBox);
        test::TestProgram t;
        Program& p = t.p();
        LoadRounds(p, 4, 10, Rising);
        // An enabled mnuSJ is how calcHG knows that a fit exists. The end row is then taken as
        // given, odd or even, and is no longer rounded down.
        p.Form1.mnuSJ.SetEnabled(true);
        // "End", in either letter case, stands for the last row, 10, and overrides the preset
        // StatsEndRow. The numeric cases preset the same row as the box shows.
        p.StatsDialog.txtStatsTo.SetText(c.endBox);
        Preset(p, c.statsEnd);
        calcHG(p);
        EXPECT_EQ(p.StatsEndRow, c.expectedEnd);
        EXPECT_FLOAT_EQ(p.AvHG, c.avHG);
        EXPECT_FLOAT_EQ(p.AvGap, c.avGap);
    }
}

TEST(HandstrokeGap, GapRatioOutsideItsLimitsBecomesTwo)
{
    struct Case {
        int32_t gap;
        float ratio;
    };
    // The ordinary interval is 100, so the ratio is the gap divided by 100. Ratios of 0.8 and 2.5
    // are kept, while 0.7 and 2.6 are replaced by 2. AvHG still holds the gap as measured, so only
    // the ratio is corrected.
    for (Case c : {Case{200, 2.0f}, Case{250, 2.5f}, Case{80, 0.8f}, Case{260, 2.0f}, Case{70, 2.0f}}) {
        test::TestProgram t;
        Program& p = t.p();
        LoadRounds(p, 4, 6, [&](int) { return c.gap; });
        calcHG(p);
        EXPECT_FLOAT_EQ(p.AvHG, static_cast<float>(c.gap));
        EXPECT_FLOAT_EQ(p.AvGap, 100.0f);
        EXPECT_EQ(p.GapRatio, c.ratio) << c.gap;
    }
}

TEST(HandstrokeGap, ErrorsAreReportedAndKeepWhatWasStored)
{
    {
        // No complete row at all: the search runs below row 0.
        test::TestProgram t;
        Program& p = t.p();
        LoadRounds(p, 4, 3, Rising);
        // Clearing the last place of every row leaves each one incomplete, whatever NoOfRows says.
        for (long r = 1; r <= 3; ++r) p.RingingData(r, 4) = {};
        Preset(p, 7);
        calcHG(p);
        ASSERT_EQ(t.platform.messages.size(), 1u);
        EXPECT_EQ(t.platform.messages[0].text, "Error calculating handstroke gap: Subscript out of range");
        EXPECT_EQ(t.platform.messages[0].title, "");
        EXPECT_FLOAT_EQ(p.AvHG, kUntouched.avHG);
    }
    {
        // Every blow of a pull struck at once: the other intervals average 0.
        // AvHG is stored before the ratio fails.
        test::TestProgram t;
        Program& p = t.p();
        LoadRounds(p, 4, 6, Rising);
        for (long r = 1; r <= 6; ++r)
            for (int q = 1; q <= 4; ++q) p.RingingData(r, q).time = 200 * ((r - 1) / 2);
        Preset(p, 7);
        calcHG(p);
        ASSERT_EQ(t.platform.messages.size(), 1u);
        EXPECT_EQ(t.platform.messages[0].text, "Error calculating handstroke gap: Division by zero");
        EXPECT_FLOAT_EQ(p.AvHG, 200.0f);
        EXPECT_FLOAT_EQ(p.AvGap, kUntouched.avGap);
        EXPECT_FLOAT_EQ(p.GapRatio, kUntouched.gapRatio);
    }
}

// Four bells; the striking errors (actual - ideal) are set directly.
void SetErrors(Program& p, const std::vector<std::vector<int32_t>>& errors)
{
    p.NoOfBells = 4;
    for (size_t r = 0; r < errors.size(); ++r)
        for (size_t q = 0; q < errors[r].size(); ++q)
            p.FittedPositions(static_cast<long>(r + 1), static_cast<long>(q + 1)) = {1000 + errors[r][q], 1000};
}

TEST(StrikingFigures, RmsAndMeanOverTheRange)
{
    struct Case {
        const char* name;
        std::vector<std::vector<int32_t>> errors;
        int16_t endRow;
        float rms, meanAbs;
    };
    // The single row has errors of 3 and -4 and still gives 0, which shows that the row count
    // decides and not the errors.
    const std::vector<Case> cases = {
        // squares 9 + 16 + 25 + 144 = 194 over 8 blows; |e| 24 over 8
        {"two rows", {{3, -4, 0, 0}, {0, 0, 5, -12}}, 2, std::sqrt(194.0f / 8), 3.0f},
        {"one row is too few", {{3, -4, 0, 0}}, 1, 0.0f, 0.0f},
        {"on the fit", {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, 3, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestProgram t;
        Program& p = t.p();
        SetErrors(p, c.errors);
        p.StatsStartRow = 1;
        p.StatsEndRow = c.endRow;
        EXPECT_FLOAT_EQ(CalcRMSStriking(p), c.rms);
        EXPECT_FLOAT_EQ(CalcMeanAbsStriking(p), c.meanAbs);
    }

    test::TestProgram t;
    Program& p = t.p();
    SetErrors(p, {{3, -4, 0, 0}, {0, 0, 5, -12}});
    EXPECT_FLOAT_EQ(calcRMSStrikingForRow(p, 1), 2.5f);  // sqrt(25 / 4)
    EXPECT_FLOAT_EQ(calcRMSStrikingForRow(p, 2), 6.5f);  // sqrt(169 / 4)
    EXPECT_TRUE(t.platform.messages.empty());
}

TEST(StrikingFigures, ErrorsGiveTheirFallbackValues)
{
    struct Case {
        const char* name;
        int16_t endRow;
        int32_t bigError;
        bool recording;
        std::vector<std::string> messages;
    };
    // An error of 50000 squares to 2,500,000,000, above the 32-bit limit of 2,147,483,647. During
    // continuous recording the message is held back, but the result is -1 all the same.
    const std::vector<Case> cases = {
        {"range beyond the fit", kMaxFittedRow + 1, 0, false, {"CalcRMSStriking Error: Subscript out of range"}},
        {"range beyond the fit while recording", kMaxFittedRow + 1, 0, true, {}},
        {"squares beyond 32 bits", 2, 50000, false, {"CalcRMSStriking Error: Overflow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestProgram t;
        Program& p = t.p();
        SetErrors(p, {{c.bigError, 0, 0, 0}, {0, 0, 0, 0}});
        p.StatsStartRow = 1;
        p.StatsEndRow = c.endRow;
        p.RecContinuous = c.recording;
        // Starts false so that the check below proves the error path turns redrawing on again.
        p.RedrawAllowed = false;
        EXPECT_EQ(CalcRMSStriking(p), -1.0f);
        EXPECT_EQ(t.platform.MessageTexts(), c.messages);
        for (const auto& m : t.platform.messages) EXPECT_EQ(m.title, "Tanvo4_6");
        EXPECT_TRUE(p.RedrawAllowed);
    }

    test::TestProgram t;
    Program& p = t.p();
    p.NoOfBells = 4;
    // The range starts on the last row the fit tables hold, so the first row can be read and the
    // second fails. The mean reports this only by returning -1, while the figure for one row
    // returns 0 and shows a message.
    p.StatsStartRow = kMaxFittedRow;
    p.StatsEndRow = kMaxFittedRow + 1;
    EXPECT_EQ(CalcMeanAbsStriking(p), -1.0f);
    EXPECT_TRUE(t.platform.messages.empty());
    EXPECT_EQ(calcRMSStrikingForRow(p, kMaxFittedRow + 1), 0.0f);
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"calcRMSStrikingForRow Error: Subscript out of range"});
}

TEST(Unevenness, ComparesTheIntervalsWithWhatTheAveragesGive)
{
    struct Case {
        const char* name;
        int32_t lastBlowLate;
        float unevenness;
    };
    // Four rows on four bells, the last blow 50 ms late: AvHG 200, AvGap
    // 1450 / 14; mean interval (200 + 1650) / 16 = 115.625; squared
    // deviations 2 x 84.375^2 + 13 x 15.625^2 + 34.375^2 = 18593.75, so the
    // spread is sqrt(18593.75 / 16) = 34.08973; the averages give u = 115.625
    // and sqrt((84.375^2 + 7 x 12.053571^2) / 8) = 31.89075.
    for (Case c : {Case{"even", 0, 0.0f}, Case{"one late blow", 50, 34.08973f - 31.89075f}}) {
        SCOPED_TRACE(c.name);
        test::TestProgram t;
        Program& p = t.p();
        LoadRounds(p, 4, 4, [](int) { return 200; });
        p.RingingData(4, 4).time += c.lastBlowLate;
        p.Alpha = 0.4f;
        p.Beta = 0.1f;
        p.MethodName = "Plain Bob";
        Analyse(p);
        EXPECT_NEAR(CalcUnevenness(p), c.unevenness, 1e-4);
        EXPECT_EQ(p.Form1.lblSorted.Caption(), "Plain Bob");
    }
}

// Even ringing: every interval the same and every handstroke gap the same.
// The spread of the intervals is then exactly what the averages give.
TEST(Unevenness, EvenRingingGivesExactlyZero)
{
    for (int bells = 4; bells <= 12; ++bells)
        for (int rows : {6, 24, 120})
            for (auto [interval, gap] : {std::pair{200, 400}, std::pair{217, 431}, std::pair{183, 183}}) {
                SCOPED_TRACE(std::to_string(bells) + " bells, " + std::to_string(rows) + " rows, " + std::to_string(interval) +
                             "/" + std::to_string(gap) + " ms");
                test::TestProgram t;
                Program& p = t.p();
                // Only the bells and the counts from this call are kept, as the loop below
                // replaces every time.
                LoadRounds(p, bells, rows, [](int) { return 0; });
                int32_t time = 1000;
                for (int r = 1; r <= rows; ++r)
                    for (int q = 1; q <= bells; ++q) {
                        // The very first blow stays at 1000, so the figures must not rely on
                        // ringing that starts at 0.
                        if (r > 1 || q > 1) time += q == 1 && r % 2 == 1 ? gap : interval;
                        p.RingingData(r, q).time = time;
                    }
                p.Alpha = 0.4f;
                p.Beta = 0.1f;
                Analyse(p);
                const float unevenness = CalcUnevenness(p);
                EXPECT_EQ(unevenness, 0.0f);
                // A negative zero compares equal to zero, so the sign needs a check of its own.
                EXPECT_FALSE(std::signbit(unevenness));
            }
}

TEST(Unevenness, TooFewRowsGiveZero)
{
    test::TestProgram t;
    Program& p = t.p();
    LoadRounds(p, 4, 2, Rising);
    p.MethodName = "Plain Bob";
    p.StatsStartRow = 1;
    p.StatsEndRow = 2;
    // Two rows contain no handstroke gap after the first, so the result is 0 and the caption is
    // left as it was.
    EXPECT_EQ(CalcUnevenness(p), 0.0f);
    EXPECT_NE(p.Form1.lblSorted.Caption(), "Plain Bob");  // not row-sorted again
}

TEST(GapsSD, ShowsTheUnevennessOrItsError)
{
    {
        test::TestProgram t;
        Program& p = t.p();
        LoadRounds(p, 4, 8, [](int) { return 200; });
        p.Alpha = 0.4f;
        Analyse(p);
        mnuGapsSD_Click(p);
        EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"Gaps SD is 0"});
    }
    {
        // 12 bells x 2732 rows: more blows than a 16-bit count holds, as
        // in a peal; the figure is still worked out.
        test::TestProgram t;
        Program& p = t.p();
        // 12 x 2732 is 32,784 blows, just over the 16-bit limit of 32,767, so a count or index of
        // that width would overflow.
        LoadRounds(p, 12, 2732, [](int) { return 200; });
        p.Alpha = 0.4f;
        Analyse(p);
        mnuGapsSD_Click(p);
        ASSERT_EQ(t.platform.messages.size(), 1u);
        const std::string& text = t.platform.messages[0].text;
        // The prefix must match at position 0; its 11 characters are then skipped to read the
        // number.
        ASSERT_EQ(text.rfind("Gaps SD is ", 0), 0u) << text;
        // The spread is summed in single precision over 32,784 intervals.
        EXPECT_NEAR(std::stod(text.substr(11)), 0.0, 0.01) << text;
    }
}

}  // namespace
}  // namespace tanvo
