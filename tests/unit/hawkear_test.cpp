/*
 * Runs PrepSFAnalyse on touches with known striking times and checks what it leaves behind:
 * corrected times, fitted positions, messages and whether the fit controls are enabled. The gain
 * tables must be filled by FillHawkearGains before a touch is fitted. Rows 1 and 2 are laid on an
 * even grid; from row 3 the fit goes on by pulls of two rows, carrying a, b and g from one pull to
 * the next. Results are read back by row and place, both counted from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/hawkear.h"
#include "fake/test_program.h"
#include "fit_fixture.h"
#include "program/program.h"

namespace tanvo {
namespace {

using test::FitControlsEnabled;
using test::Load;
using test::LoadEven;
using test::Row;

// t must stand above p, because members are initialised in declaration order and p refers into t.
// The gains are filled for this Program alone, so tests that make a fresh TestProgram call
// FillHawkearGains themselves.
struct HawkearTest : ::testing::Test {
    test::TestProgram t;
    Program& p = t.p();
    HawkearTest() { FillHawkearGains(p); }
};

TEST_F(HawkearTest, GainsFollowTheirLines)
{
    // Gain row 1 corrects a, row 2 b and row 3 g, with one column for each blow of a pull: four
    // bells give 2 x 4 = 8 columns. The table counts from 1 and this array from 0, hence the - 1
    // on both indices.
    const double check4[3][8] = {
        {0.082424939, 0.077445075, 0.072465204, 0.067485332, 0.062505461, 0.057525598, 0.052545726, 0.047565859},
        {-0.0049798689, -0.0013694179, 0.0022410331, 0.0058514839, 0.0094619347, 0.013072386, 0.016682837, 0.020293288},
        {0.033003375, 0.0256353, 0.018267225, 0.010899149, 0.003531073, -0.0038370029, -0.011205079, -0.018573154},
    };
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 8; ++j) EXPECT_NEAR(p.HawkearGains4(i, j), check4[i - 1][j - 1], 1e-8) << i << "," << j;

    struct Ends {
        const core::Table2<float>& table;
        double first[3], last[3];
    };
    const Ends ends[] = {
        {p.HawkearGains6, {0.072624423, -0.0054208185, 0.026672605}, {0.012995416, 0.014190203, -0.014761936}},
        {p.HawkearGains8, {0.069428414, -0.0050401236, 0.022427026}, {-0.0061734412, 0.010508878, -0.012020864}},
        {p.HawkearGains10, {0.066575631, -0.0043542376, 0.019446572}, {-0.01615488, 0.0079943193, -0.010133167}},
        {p.HawkearGains12, {0.062962055, -0.0036412035, 0.017294226}, {-0.020785622, 0.0061987396, -0.0088230679}},
    };
    // The tables hold floats, whose spacing near 0.07 is about 7.5e-9, so rounding moves a value
    // by less than 4e-9, inside the 1e-8 allowed.
    for (const Ends& e : ends) {
        const long last = e.table.ColUpper();
        for (int i = 1; i <= 3; ++i) {
            EXPECT_NEAR(e.table(i, 1), e.first[i - 1], 1e-8) << last << " row " << i;
            EXPECT_NEAR(e.table(i, last), e.last[i - 1], 1e-8) << last << " row " << i;
        }
    }
}

TEST_F(HawkearTest, FitsTheTouchAsWorkedByHand)
{
    // Row 2 is struck 1243 and row 5 2134 against a method of rounds; row 4's
    // first blow (1190) comes before row 3's last (1200).
    const std::vector<Row> touch = {
        {"1234", {0, 100, 200, 300}},       {"1243", {400, 500, 600, 700}},   {"1234", {900, 1000, 1130, 1200}},
        {"1234", {1190, 1400, 1500, 1600}}, {"2134", {1800, 1900, 2000, 2100}}, {"1234", {2200, 2300, 2400, 2500}},
    };
    Load(p, touch, 5000);
    p.MethodKnown = true;
    for (long r = 1; r <= 6; ++r)
        for (int q = 1; q <= 4; ++q) p.MethodRows(r, q) = static_cast<char>('0' + q);

    PrepSFAnalyse(p);

    // I0 = 700 / 7 = 100; calcHG: gaps 200 and 200, the other intervals 100,
    // so the filter starts from a = 0, b = 100, g = 200.
    //
    // Pull 2 (rows 3, 4): a = 7 x 100 + 0 + 200 = 900;
    //   e = 0, 0, 30, 0, -110, 0, 0, 0
    //   Da = round(30 x 0.0724652) = 2, then round(2 - 110 x 0.0625055) = -5
    //   Db = 30 x 0.00224103 - 110 x 0.00946193 = -0.973582
    //   Dg = 30 x 0.0182672 - 110 x 0.00353107 = 0.159599
    //   a = 895, b = 99.026418, g = 200.159599
    //   row 3: 895, 994.03, 1093.05, 1192.08; row 4: 1291.11, 1390.13, 1489.16, 1588.18
    // Pull 3 (rows 5, 6): a = round(7 x 99.026418 + 895 + 200.159599) = round(1788.34) = 1788;
    //   e = 12, 13, 14, 15, 16, 17, 18, 19 (each t - (a + k b), rounded)
    //   Da after each blow: 1, 2, 3, 4, 5, 6, 7, 8
    //   Db = 1.101071, so b = 100.127489
    //   row 5: 1796, 1896.13, 1996.25, 2096.38; row 6: 2196.51, 2296.64, 2396.76, 2496.89
    //   row 5 is off the method: times 1796 + k x AvGap (100)
    const std::vector<std::vector<test::ExpectedBlow>> expected = {
        {{'1', 0, 850, 850}, {'2', 100, 950, 950}, {'3', 200, 1050, 1050}, {'4', 300, 1150, 1150}},
        // The method's bells and times from s2 = 400; bell 4 struck third is
        // put at the fourth place's x and bell 3 at the third's.
        {{'1', 400, 850, 850}, {'2', 500, 950, 950}, {'3', 600, 1050, 1150}, {'4', 700, 1150, 1050}},
        {{'1', 895, 855, 850}, {'2', 994, 955, 949}, {'3', 1093, 1085, 1048}, {'4', 1192, 1155, 1147}},
        {{'1', 1291, 749, 850}, {'2', 1390, 959, 949}, {'3', 1489, 1059, 1048}, {'4', 1588, 1159, 1147}},
        {{'1', 1796, 854, 950}, {'2', 1896, 954, 850}, {'3', 1996, 1054, 1050}, {'4', 2096, 1154, 1150}},
        {{'1', 2197, 853, 850}, {'2', 2297, 953, 950}, {'3', 2397, 1053, 1050}, {'4', 2497, 1153, 1150}},
    };
    // An expected blow reads bell, corrected time, actual x, ideal x. The actual x is the ideal x
    // plus how late the blow was: row 3's third blow came at 1130 against 1093, 37 late, so 1048 +
    // 37 = 1085. In row 5 bell 2 struck first, at 1800 against its due 1896, so 950 - 96 = 854.
    test::ExpectFit(p, expected, touch);
    EXPECT_EQ(p.NoOfRows, 6);
    EXPECT_TRUE(FitControlsEnabled(p));
    EXPECT_TRUE(t.platform.messages.empty());
}

TEST_F(HawkearTest, EvenRoundsHaveNoErrors)
{
    for (int bells : {4, 6, 8, 10, 12}) {
        SCOPED_TRACE(bells);
        test::TestProgram fresh;
        Program& q = fresh.p();
        FillHawkearGains(q);
        LoadEven(q, bells, 10, 170, 340);
        PrepSFAnalyse(q);
        for (long r = 1; r <= 10; ++r) {
            for (int place = 1; place <= bells; ++place) {
                EXPECT_EQ(q.CorrectedData(r, place).time, q.RingingData(r, place).time) << r << "," << place;
                EXPECT_EQ(q.FittedPositions(r, place).actual, q.FittedPositions(r, place).ideal) << r << "," << place;
            }
        }
        // Actual equals ideal in an unfitted row too, where both are 0, so this shows that the fit
        // really reached the last row.
        EXPECT_NE(q.FittedPositions(10, bells).ideal, 0);
        EXPECT_TRUE(fresh.platform.messages.empty());
    }
}

TEST_F(HawkearTest, TwoRowsAreLaidOnTheFirstGrid)
{
    Load(p, {{"1234", {0, 110, 190, 300}}, {"1234", {400, 500, 600, 700}}});
    PrepSFAnalyse(p);
    // I0 = 700 / 7 = 100: row 1's blows are +10 and -10 off the grid at places 2 and 3.
    EXPECT_EQ(p.FittedPositions(1, 2), (FittedPosition{960, 950}));
    EXPECT_EQ(p.FittedPositions(1, 3), (FittedPosition{1040, 1050}));
    EXPECT_EQ(p.FittedPositions(1, 4), (FittedPosition{1150, 1150}));
    // The corrected time is the grid's 200, not the struck 190; the difference of 10 shows in the
    // position instead, 1040 against 1050.
    EXPECT_EQ(p.CorrectedData(1, 3).time, 200);
    EXPECT_EQ(p.FittedPositions(2, 4), (FittedPosition{1150, 1150}));
    EXPECT_EQ(p.CorrectedData(2, 1).time, 400);
    EXPECT_EQ(p.FittedPositions(3, 1), FittedPosition{});
    EXPECT_TRUE(FitControlsEnabled(p));
}

TEST_F(HawkearTest, AnIncompletePullEndsTheFit)
{
    LoadEven(p, 4, 6, 100, 200);
    // Blanking the last blow and lowering BlowCount from 24 to 23 keeps the count true to the
    // data. The third pull then has seven of its eight blows.
    p.RingingData(6, 4) = {};
    --p.BlowCount;
    PrepSFAnalyse(p);
    // Sixteen blows have 15 intervals of 100, plus 100 more for the longer gap before row 3, which
    // makes 1600: the pull before the broken one is still fitted.
    EXPECT_EQ(p.CorrectedData(4, 4).time, 1600);
    // Row 5 is complete but goes unfitted along with row 6, because a pull is fitted as a whole.
    for (long r : {5, 6}) {
        for (int q = 1; q <= 4; ++q) {
            EXPECT_EQ(p.CorrectedData(r, q).time, 0) << r << "," << q;
            EXPECT_EQ(p.FittedPositions(r, q), FittedPosition{}) << r << "," << q;
        }
    }
    EXPECT_EQ(p.CorrectedData(5, 1).bell, '1');
    EXPECT_TRUE(FitControlsEnabled(p));
}

TEST_F(HawkearTest, ATouchAsLongAsTheTablesIsFittedToItsLastRow)
{
    LoadEven(p, 12, kMaxRingingRow, 100, 200);
    PrepSFAnalyse(p);
    EXPECT_TRUE(t.platform.messages.empty());
    EXPECT_EQ(p.CorrectedData(kMaxRingingRow, 12).time, p.RingingData(kMaxRingingRow, 12).time);
    // Place 12 lies eleven gaps of 100 beyond the first place's 850, hence 1950.
    EXPECT_EQ(p.FittedPositions(kMaxRingingRow, 12), (FittedPosition{1950, 1950}));
    EXPECT_TRUE(FitControlsEnabled(p));
}

TEST_F(HawkearTest, OddBellsGetOnlyTheFirstPull)
{
    LoadEven(p, 5, 6, 100, 200);
    PrepSFAnalyse(p);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, "Cannot run Hawkear Filter on  5 bells ringing.");
    EXPECT_EQ(t.platform.messages[0].title, "Tanvo4_6");
    // The first pull is laid on the grid without the filter, so it is kept in spite of the
    // message: place 5 is at 850 + 4 x 100 = 1250. Row 3 would need the filter and stays blank.
    EXPECT_EQ(p.FittedPositions(2, 5), (FittedPosition{1250, 1250}));
    EXPECT_EQ(p.FittedPositions(3, 1), FittedPosition{});
    EXPECT_TRUE(FitControlsEnabled(p));
}

TEST_F(HawkearTest, ErrorsAreReportedWhereTheyArise)
{
    struct Case {
        const char* name;
        int bells;
        int rows;
        long lateRow;  // its first blow struck 40 s late; 0 for none
        int32_t extraBlows;
        std::string message;
        std::string title;
        bool enabled;
    };
    // What decides the controls is where the failure comes. An overflow in row 2 falls in the
    // first pull and leaves them disabled; in row 3 the first pull is already fitted, so they end
    // enabled. The two overflow messages differ in wording, and the texts are compared exactly.
    const std::vector<Case> cases = {
        {"three bells", 3, 4, 0, 0, "Cannot analyse this data: wrong format", "Analysis error", false},
        {"fourteen bells", 14, 4, 0, 0, "Cannot analyse this data: wrong format", "Analysis error", false},
        {"second row far off the grid", 4, 4, 2, 0, "SF Analyse error: Overflow", "Tanvo4_6", false},
        {"later row far off its fit", 4, 6, 3, 0, "SFAnalyse Error: Overflow", "Tanvo4_6", true},
        {"more blows than the table holds", 4, 6502, 0, 1, "SF Analyse error: Subscript out of range", "Tanvo4_6", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestProgram fresh;
        Program& q = fresh.p();
        FillHawkearGains(q);
        // Fourteen bells are loaded as twelve and NoOfBells is overwritten afterwards, so the
        // number is out of range but the loaded rows are not.
        LoadEven(q, c.bells > 12 ? 12 : c.bells, c.rows, 100, 200);
        q.NoOfBells = static_cast<uint8_t>(c.bells);
        q.BlowCount += c.extraBlows;
        if (c.lateRow) q.RingingData(c.lateRow, 1).time += 40000;
        PrepSFAnalyse(q);
        ASSERT_EQ(fresh.platform.messages.size(), 1u);
        EXPECT_EQ(fresh.platform.messages[0].text, c.message);
        EXPECT_EQ(fresh.platform.messages[0].title, c.title);
        EXPECT_EQ(FitControlsEnabled(q), c.enabled);
    }
}

}  // namespace
}  // namespace tanvo
