#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/alpha_beta.h"
#include "analysis/fit.h"
#include "fake/test_program.h"
#include "fit_fixture.h"
#include "program/program.h"

namespace tanvo {
namespace {

using test::FitControlsEnabled;
using test::Load;
using test::LoadEven;
using test::Row;

void SetRoundsMethod(Program& p, int rows)
{
    p.MethodKnown = true;
    for (long r = 1; r <= rows; ++r)
        for (int q = 1; q <= p.NoOfBells; ++q) p.MethodRows(r, q) = std::string("1234567890ET")[static_cast<size_t>(q - 1)];
}

// Six rows on four bells, struck 1000 ms after the clock's zero. Row 3 is
// struck 2134 against a method of rounds; row 4's first blow (1185) comes
// before row 3's last (1190).
const std::vector<Row> kTouch = {
    {"1234", {0, 110, 190, 300}},    {"1234", {400, 520, 590, 700}},   {"2134", {880, 1010, 1100, 1190}},
    {"1234", {1185, 1400, 1500, 1610}}, {"1234", {1800, 1905, 2000, 2090}}, {"1234", {2210, 2300, 2400, 2500}},
};

TEST(AlphaBeta, FitsTheTouchAsWorkedByHand)
{
    test::TestProgram t;
    Program& p = t.p();
    Load(p, kTouch, 1000);
    SetRoundsMethod(p, 6);
    p.Alpha = 0.5f;
    p.Beta = 0.25f;

    Analyse(p);

    // Handstroke gap: S = (880-700) + (1800-1610) = 370 over H = 2, AvHG 185;
    // the other 21 intervals span 2500 - 370 = 2130, AvGap = 101.428571...;
    // GapRatio = 1.8239436; I0 = 700 / 7 = 100; G = round(182.39) = 182.
    EXPECT_FLOAT_EQ(p.AvHG, 185.0f);
    EXPECT_FLOAT_EQ(p.AvGap, 2130.0f / 21.0f);
    EXPECT_EQ(p.StatsEndRow, 6);

    // f = round(0.5 (I + f) + 0.5 t); I = round(0.25 dt + 0.75 I), by row:
    //  row 1: f 0, 100, 195, 295          I 100 -> 95 -> 99 (98.75)
    //  row 2: f 397, 508, 601, 698 (698.5) I 99 (99.25), 104, 96 (95.5), 100 (99.5)
    //  row 3: f 880, 995, 1102 (1101.5), 1198; G 182 (181.5); I 108 (107.5), 104, 100 (100.5)
    //         off the method: times 880 + k AvGap = 880, 981, 1083, 1184
    //  row 4: early: f 1298, 1398 by prediction, then 1499, 1604 (1604.5); I 100, 102 (102.5)
    //  row 5: f 1793, 1900, 2002 (2001.5), 2096 (2096.5); G 184; I 103, 101, 98
    //  row 6: f 2202, 2303, 2402 (2401.5), 2501; I 104 (103.5), 100 (100.5), 100, 100
    const std::vector<std::vector<test::ExpectedBlow>> expected = {
        {{'1', 0, 850, 850}, {'2', 100, 960, 950}, {'3', 195, 1040, 1045}, {'4', 295, 1150, 1145}},
        {{'1', 397, 853, 850}, {'2', 508, 973, 961}, {'3', 601, 1043, 1054}, {'4', 698, 1153, 1151}},
        {{'1', 880, 850, 951}, {'2', 981, 980, 850}, {'3', 1083, 1070, 1053}, {'4', 1184, 1160, 1154}},
        {{'1', 1298, 737, 850}, {'2', 1398, 952, 950}, {'3', 1499, 1052, 1051}, {'4', 1604, 1162, 1156}},
        {{'1', 1793, 857, 850}, {'2', 1900, 962, 957}, {'3', 2002, 1057, 1059}, {'4', 2096, 1147, 1153}},
        {{'1', 2202, 858, 850}, {'2', 2303, 948, 951}, {'3', 2402, 1048, 1050}, {'4', 2501, 1148, 1149}},
    };
    test::ExpectFit(p, expected, kTouch);
    EXPECT_EQ(p.FittedPositions(7, 1), FittedPosition{});
    EXPECT_TRUE(FitControlsEnabled(p));
    EXPECT_TRUE(t.platform.messages.empty());
}

TEST(AlphaBeta, EvenRoundsHaveNoErrors)
{
    for (int bells : {4, 7, 12}) {
        SCOPED_TRACE(bells);
        test::TestProgram t;
        Program& p = t.p();
        LoadEven(p, bells, 8, 180, 360, 5000);
        p.Alpha = 0.4f;
        p.Beta = 0.1f;
        Analyse(p);
        EXPECT_FLOAT_EQ(p.GapRatio, 2.0f);
        for (long r = 1; r <= 8; ++r) {
            for (int q = 1; q <= bells; ++q) {
                EXPECT_EQ(p.CorrectedData(r, q).time, p.RingingData(r, q).time) << r << "," << q;
                EXPECT_EQ(p.FittedPositions(r, q).actual, p.FittedPositions(r, q).ideal) << r << "," << q;
            }
        }
        EXPECT_EQ(p.RingingData(1, 1).time, 0);
    }
}

TEST(AlphaBeta, AlphaOneFollowsTheStruckTimesExceptAfterAnEarlyBlow)
{
    test::TestProgram t;
    Program& p = t.p();
    Load(p, kTouch);
    p.Alpha = 1.0f;
    p.Beta = 0.25f;
    Analyse(p);
    for (long r = 1; r <= 6; ++r) {
        for (int q = 1; q <= 4; ++q) {
            if ((r == 1 && q <= 2) || (r == 4 && q <= 2)) continue;
            EXPECT_EQ(p.CorrectedData(r, q).time, p.RingingData(r, q).time) << r << "," << q;
        }
    }
    // Row 1 place 2 is t + I0. The interval follows the struck times alone
    // (as in the worked touch), 100 at the end of row 3, so row 4's first two
    // blows are predicted from 1190 by it.
    EXPECT_EQ(p.CorrectedData(1, 2).time, 100);
    EXPECT_EQ(p.CorrectedData(4, 1).time, 1290);
    EXPECT_EQ(p.CorrectedData(4, 2).time, 1390);
}

TEST(AlphaBeta, AlphaZeroLeavesTheFitOnItsOwnIntervals)
{
    // With beta 0 as well nothing struck moves the fit: one interval I0 = 100
    // between blows and G = 2 x 100 before each handstroke, whatever the times.
    test::TestProgram t;
    Program& p = t.p();
    Load(p, {{"1234", {0, 130, 170, 300}},
             {"1234", {420, 480, 610, 700}},
             {"1234", {880, 1040, 1090, 1230}},
             {"1234", {1300, 1390, 1520, 1580}}});
    p.Alpha = 0.0f;
    p.Beta = 0.0f;
    Analyse(p);
    // calcHG: S = 880 - 700 = 180, the other 14 intervals 1580 - 180 = 1400:
    // ratio 1.8, so G = 180.
    const int32_t fitted[4][4] = {{0, 100, 200, 300}, {400, 500, 600, 700}, {880, 980, 1080, 1180}, {1280, 1380, 1480, 1580}};
    for (long r = 1; r <= 4; ++r)
        for (int q = 1; q <= 4; ++q) EXPECT_EQ(p.CorrectedData(r, q).time, fitted[r - 1][q - 1]) << r << "," << q;
}

TEST(AlphaBeta, FirstRowJudgesOnlyTheDifferingPlacesAgainstTheMethod)
{
    test::TestProgram t;
    Program& p = t.p();
    LoadEven(p, 4, 4, 100, 200);
    p.RingingData(1, 1).bell = '2';
    p.RingingData(1, 2).bell = '1';
    SetRoundsMethod(p, 4);
    p.Alpha = 0.4f;
    p.Beta = 0.1f;
    Analyse(p);
    EXPECT_EQ(p.CorrectedData(1, 1), (BlowRecord{'1', 0}));
    EXPECT_EQ(p.CorrectedData(1, 2), (BlowRecord{'2', 100}));
    EXPECT_EQ(p.FittedPositions(1, 1), (FittedPosition{850, 950}));
    EXPECT_EQ(p.FittedPositions(1, 2), (FittedPosition{950, 850}));
    EXPECT_EQ(p.FittedPositions(1, 3), (FittedPosition{1050, 1050}));
    EXPECT_EQ(p.CorrectedData(1, 3), (BlowRecord{'3', 200}));
}

TEST(AlphaBeta, IncompleteSecondRowFitsOnlyTheFirst)
{
    test::TestProgram t;
    Program& p = t.p();
    Load(p, {{"1234", {0, 100, 200, 300}}, {"12", {400, 500}}});
    p.Alpha = 0.4f;
    p.Beta = 0.1f;
    Analyse(p);
    EXPECT_EQ(p.NoOfRows, 2);
    // Row 2's last place is empty, so I0 = (0 - 0) / 7 = 0 and no gap ratio has
    // been measured: f = 0, 0, round(0.4 x 200) = 80, then with I = 10
    // round(0.6 x 90 + 0.4 x 300) = 174.
    EXPECT_EQ(p.FittedPositions(1, 4), (FittedPosition{1150, 1024}));
    EXPECT_EQ(p.FittedPositions(2, 1), FittedPosition{});
    EXPECT_EQ(p.CorrectedData(2, 1), (BlowRecord{'1', 0}));
    EXPECT_TRUE(FitControlsEnabled(p));
}

TEST(AlphaBeta, NoOfRowsIsTheRowWhereTheBlowsEnd)
{
    struct Case {
        int32_t blowCount;
        int16_t rows;
    };
    // Five whole rows and one blow of a sixth: 21 blows end in row 6.
    for (Case c : {Case{21, 6}, Case{20, 5}, Case{14, 4}, Case{0, 1}}) {
        test::TestProgram t;
        Program& p = t.p();
        LoadEven(p, 4, 5, 100, 200, 700);
        p.RingingData(6, 1) = {'1', 2800};
        p.BlowCount = c.blowCount;
        p.NoOfRows = 0;
        p.Alpha = 0.4f;
        Analyse(p);
        EXPECT_EQ(p.NoOfRows, c.rows) << c.blowCount;
    }
}

TEST(AlphaBeta, DiagramsModeKeepsTheTimesAndTakesAGapRatioOfTwo)
{
    test::TestProgram t;
    Program& p = t.p();
    LoadEven(p, 4, 6, 100, 250, 1000);
    p.NoOfRows = 6;
    p.DiagramMode = true;
    p.Alpha = 0.4f;
    Analyse(p);
    EXPECT_FLOAT_EQ(p.GapRatio, 2.0f);
    EXPECT_EQ(p.RingingData(1, 1).time, 1000);
    EXPECT_EQ(p.CorrectedData(1, 1).time, 1000);
    EXPECT_TRUE(FitControlsEnabled(p));
}

TEST(AlphaBeta, ErrorsEndTheFitWithTheirMessage)
{
    struct Case {
        const char* name;
        int bells;
        int rows;
        int32_t extraBlows;  // beyond the rows loaded
        std::string message;
        std::string title;
        int16_t noOfRows;  // after the fit
    };
    const std::vector<Case> cases = {
        {"three bells", 3, 4, 0, "Cannot analyse this data: wrong format", "Analysis error", 4},
        {"thirteen bells", 13, 4, 0, "Cannot analyse this data: wrong format", "Analysis error", 4},
        {"more blows than the table holds", 4, 6502, 1, "Analyse Error: Subscript out of range", "Tanvo4_6", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestProgram t;
        Program& p = t.p();
        const int loaded = c.bells > 12 ? 12 : c.bells;
        LoadEven(p, loaded, c.rows, 100, 200);
        p.NoOfBells = static_cast<uint8_t>(c.bells);
        p.BlowCount += c.extraBlows;
        p.NoOfRows = 0;  // the fit counts them
        p.Alpha = 0.4f;
        Analyse(p);
        ASSERT_EQ(t.platform.messages.size(), 1u);
        EXPECT_EQ(t.platform.messages[0].text, c.message);
        EXPECT_EQ(t.platform.messages[0].title, c.title);
        EXPECT_EQ(p.NoOfRows, c.noOfRows);
        EXPECT_FALSE(FitControlsEnabled(p));
    }
}

TEST(AlphaBeta, OverflowIsReported)
{
    test::TestProgram t;
    Program& p = t.p();
    LoadEven(p, 4, 4, 100, 200);
    p.RingingData(1, 1).time = -2000000000;
    p.RingingData(3, 2).time = 2000000000;
    Analyse(p);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, "Analyse Error: Overflow");
    EXPECT_FALSE(FitControlsEnabled(p));
}

TEST(AnalyseAndDisplay, FitsAndShowsTheRows)
{
    test::TestProgram t;
    Program& p = t.p();
    LoadEven(p, 6, 4, 100, 200);
    p.RingingData(1, 1).bell = '2';
    p.RingingData(1, 2).bell = '1';
    p.StatsStartRow = 3;
    p.ShowBellLine(2) = true;
    p.Form1.chkShading.SetEnabled(true);

    p.SettingsDialog.optKF.SetValue(true);
    mnuA_D_Click(p);  // the Hawkear filter keeps row 1's struck bell
    EXPECT_EQ(p.CorrectedData(1, 1).bell, '2');

    p.SettingsDialog.optAB.SetValue(true);
    mnuA_D_Click(p);  // alpha-beta gives the first blow to bell 1
    EXPECT_EQ(p.CorrectedData(1, 1).bell, '1');

    EXPECT_EQ(p.StatsStartRow, 1);
    EXPECT_FALSE(p.ShowBellLine(2));
    EXPECT_FALSE(p.Form1.chkShading.Enabled());
    EXPECT_TRUE(p.DataReady);
    EXPECT_EQ(p.Form1.VScroll.Value(), 1);
    EXPECT_EQ(p.Form1.HScroll.Value(), 4000);
    EXPECT_TRUE(FitControlsEnabled(p));
}

TEST(AnalyseAndDisplay, RefusesWhatItCannotAnalyse)
{
    struct Case {
        const char* name;
        bool diagrams;
        bool recording;
        std::vector<std::string> messages;
    };
    for (const Case& c : {Case{"one row", false, false, {"Too few rows to analyse"}},
                          Case{"one row while recording", false, true, {}},
                          Case{"diagrams", true, false, {"No striking errors for Diagrams!"}}}) {
        SCOPED_TRACE(c.name);
        test::TestProgram t;
        Program& p = t.p();
        LoadEven(p, 4, c.diagrams ? 4 : 1, 100, 200);
        p.DiagramMode = c.diagrams;
        p.RecTouch = c.recording;
        mnuA_D_Click(p);
        EXPECT_EQ(t.platform.MessageTexts(), c.messages);
        for (const auto& m : t.platform.messages) EXPECT_EQ(m.title, "");
        EXPECT_FALSE(p.DataReady);
        EXPECT_FALSE(p.Form1.mnuSJ.Enabled());
    }
}

TEST(AnalyseAndDisplay, ReportsItsOwnErrors)
{
    test::TestProgram t;
    Program& p = t.p();
    LoadEven(p, 4, 4, 100, 200);
    p.NoOfBells = 13;  // more bell lines than there are
    mnuA_D_Click(p);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, "Analyse and Display menu Error: Subscript out of range");
    EXPECT_EQ(t.platform.messages[0].title, "");
}

}  // namespace
}  // namespace tanvo
