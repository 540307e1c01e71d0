/*
 * These tests drive the striking analysis through a fake program: load rounds, plant errors in
 * chosen blows, run a calculation or a menu command, then read back the figures, captions, bar
 * sizes and messages. Two routes are covered, the analysis of a single bell and the judgment of
 * the whole ring, which runs the single-bell analysis silently. Both take their row range from the
 * same modal dialog, so a test that lets the dialog open installs its answer beforehand. The last
 * part checks that dialog by itself, its boxes as they lose the focus and its buttons. Range,
 * flags and fault counts live in the shared program object, and several tests check what a refused
 * run leaves there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "analysis/stats_dialog.h"
#include "analysis/striking_errors.h"
#include "analysis/striking_judgments.h"
#include "core/text.h"
#include "display/diagram_input.h"
#include "fake/test_program.h"
#include "touch_fixture.h"

namespace tanvo {
namespace {

using test::LoadRounds;
using test::SetError;

int Count(const std::vector<std::string>& v, const std::string& s) { return static_cast<int>(std::count(v.begin(), v.end(), s)); }

// The range dialog answered with these boxes and this button.
void AnswerRange(test::TestProgram& t, std::string from, std::string to, bool quit = false)
{
    // The handler runs later, when the dialog opens, so it holds its own copies of the texts,
    // while the program is held by reference and must outlive it. It stays installed and answers
    // each later showing until another handler replaces it.
    t.platform.onModal["StatsDialog"] = [&t, from, to, quit](forms::Form&) {
        t.p().StatsDialog.txtStatsFrom.UserEdit(from);
        t.p().StatsDialog.txtStatsTo.UserEdit(to);
        (quit ? t.p().StatsDialog.cmdQuit : t.p().StatsDialog.OKButton).Press();
    };
}

class PerBellAnalysis : public testing::Test {
protected:
    void SetUp() override
    {
        LoadRounds(p, 6, 10);
        p.PrintingStats = true;  // no range dialog, no frame
        p.StatsDialog.txtStatsTo.SetText("10");  // a range chosen before: calcHG keeps it
    }
    test::TestProgram t;
    // Bound from t, so it must stay declared after it: members are initialised in the order of
    // declaration.
    Program& p = t.p();
};

// Each blow adds its error divided by the threshold, fraction dropped. Late at hand: 49 gives 0,
// 50 gives 1, 120 gives 2, in all 3. Early at hand: 50 gives 1 and 149 gives 2, again 3.
// FaultyBlows counts blows instead, so 120 is one there: 50, 120, -50, -149 and -60 make 5.
TEST_F(PerBellAnalysis, CountsFaultsInWholeThresholds)
{
    // Bell 2 at handstroke: late 49, 50, 120 and early 50, 149; at backstroke once early by 60.
    const int hand[] = {49, 50, 120, -50, -149};
    // Odd rows are handstrokes, so 1 + 2 * i puts the five errors in rows 1, 3, 5, 7 and 9. The
    // third argument is a place, which in rounds is also the bell.
    for (int i = 0; i < 5; ++i) SetError(p, 1 + 2 * i, 2, hand[i]);
    SetError(p, 2, 2, -60);
    SetError(p, 3, 3, 500);  // another bell's blow counts nowhere here

    calcStrikingErrors(p, 2);

    EXPECT_EQ(p.LateHandFaults, 3);
    EXPECT_EQ(p.EarlyHandFaults, 3);
    EXPECT_EQ(p.LateBackFaults, 0);
    EXPECT_EQ(p.EarlyBackFaults, 1);
    EXPECT_EQ(p.FaultyBlows, 5);
    // sqrt((49² + 50² + 120² + 50² + 149² + 60²) / 10 blows)
    EXPECT_NEAR(p.BellRMS, 68.9942, 1e-3);

    StrikingErrorsFrame& f = p.Form1.Frame1;
    EXPECT_EQ(f.frame.Caption(), "Striking for bell 2");
    EXPECT_EQ(f.lblStrikingErrors.Caption(),
              "Analysis for rows 1 to 10\r\n(Error threshold for a 'fault' is 50 ms)\r\n"
              "(Alpha-beta analysis algorithm)\r\n\r\nRMS value of striking errors = 69.0 ms");
    // 22 twips per ms, standing on 3090; 3 faults in 10 rows = 30 per 100 rows = 660 twips.
    EXPECT_EQ(f.lblRMS.Height(), 1518);
    // A label is placed by its top edge, so a bar that stands on a base line needs its top moved
    // up by its own height: 68.99 ms * 22 rounds to 1518.
    EXPECT_EQ(f.lblRMS.Top(), 3090 - 1518);
    EXPECT_EQ(f.lblLateHand.Height(), 660);
    // Late bars grow upwards from the line at 1755 and early bars hang down from it, so an early
    // bar keeps its top at 1755 whatever its height.
    EXPECT_EQ(f.lblLateHand.Top(), 1755 - 660);
    EXPECT_EQ(f.lblEarlyHand.Height(), 660);
    EXPECT_EQ(f.lblEarlyHand.Top(), 1755);
    // One fault in 10 rows is 10 per 100 rows, and 10 * 22 = 220.
    EXPECT_EQ(f.lblEarlyBack.Height(), 220);
    EXPECT_EQ(f.lblLateBack.Height(), 0);
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(t.platform.messages.empty());
}

// Over 100 rows the count is already the rate: 7 faults * 22 twips = 154. Each 60 ms error is one
// whole threshold of 50.
TEST_F(PerBellAnalysis, SevenFaultsInAHundredRowsMakeA154TwipBar)
{
    LoadRounds(p, 6, 100);
    for (int i = 0; i < 7; ++i) SetError(p, 1 + 2 * i, 4, 60);
    calcStrikingErrors(p, 4);
    EXPECT_EQ(p.LateHandFaults, 7);
    EXPECT_EQ(p.Form1.Frame1.lblLateHand.Height(), 154);
    EXPECT_EQ(p.Form1.Frame1.lblLateHand.Top(), 1755 - 154);
}

// Place 2 is found before place 5, so the 10 ms error stands for the row. Had the 300 ms blow
// counted, there would be 6 late faults and a far larger RMS.
TEST_F(PerBellAnalysis, OnlyTheFirstPlaceOfABellCounts)
{
    p.RingingData(3, 5).bell = '2';  // bell 2 struck twice in row 3
    SetError(p, 3, 2, 10);
    SetError(p, 3, 5, 300);
    calcStrikingErrors(p, 2);
    EXPECT_EQ(p.LateHandFaults, 0);
    EXPECT_NEAR(p.BellRMS, std::sqrt(100.0 / 10), 1e-5);
}

// Bell 8 does not ring in a six, so there are no blows to average. The result must be zero rather
// than a division error, and the 90 ms planted on bell 1 must not leak in.
TEST_F(PerBellAnalysis, BellAbsentFromTheRangeHasNothing)
{
    SetError(p, 1, 1, 90);
    calcStrikingErrors(p, 8);
    EXPECT_EQ(p.BellRMS, 0.0f);
    EXPECT_EQ(p.FaultyBlows, 0);
    EXPECT_EQ(p.Form1.Frame1.lblRMS.Height(), 0);
    EXPECT_EQ(p.Form1.Frame1.lblLateHand.Height(), 0);
    EXPECT_TRUE(core::EndsWithNoCase(p.Form1.Frame1.lblStrikingErrors.Caption(), "\r\nRMS value of striking errors = 0.0 ms"));
}

TEST_F(PerBellAnalysis, HawkearWordWhenThatFilterIsChosen)
{
    p.SettingsDialog.optKF.SetValue(true);
    calcStrikingErrors(p, 1);
    EXPECT_NE(p.Form1.Frame1.lblStrikingErrors.Caption().find("(Hawkear analysis algorithm)"), std::string::npos);
}

// The check on the end row comes before the figures are cleared and the caption is set, so a
// refused run for bell 2 still shows bell 1's result.
TEST_F(PerBellAnalysis, EndRowBelowFourKeepsTheLastFigures)
{
    SetError(p, 1, 1, 90);
    calcStrikingErrors(p, 1);
    ASSERT_EQ(p.LateHandFaults, 1);
    p.StatsEndRow = 3;
    calcStrikingErrors(p, 2);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, "Insufficient ringing data for calculations");
    EXPECT_EQ(t.platform.messages[0].title, "Calculate Striking Errors");
    EXPECT_EQ(p.LateHandFaults, 1);
    EXPECT_EQ(p.Form1.Frame1.frame.Caption(), "Striking for bell 1");
}

TEST_F(PerBellAnalysis, ErrorsEndInTheirMessage)
{
    struct Case {
        const char* what;
        void (*setUp)(Program&);
        const char* message;
    };
    // Rows 7 to 6 make 6 - 7 + 1 = 0 rows to divide by, and the end row of 6 still passes the
    // minimum of four. 40000 squared is 1,600,000,000, which fits in a signed 32-bit number, but
    // two of them make 3,200,000,000, beyond 2,147,483,647.
    const Case cases[] = {
        {"range of no rows", [](Program& q) { q.StatsStartRow = 7, q.StatsEndRow = 6; },
         "calcStrikingErrors Error: Division by zero"},
        {"sum of squares beyond 32 bits", [](Program& q) { SetError(q, 1, 1, 40000), SetError(q, 3, 1, 40000); },
         "calcStrikingErrors Error: Overflow"},
        {"no threshold", [](Program& q) { q.FaultThreshold = 0; }, "calcStrikingErrors Error: Division by zero"},
    };
    for (const Case& c : cases) {
        // A new program for each case keeps the message list and the changed settings of one case
        // out of the next, so the whole list can be compared with a single message.
        test::TestProgram fresh;
        Program& q = fresh.p();
        LoadRounds(q, 6, 10);
        q.PrintingStats = true;
        q.StatsDialog.txtStatsTo.SetText("10");
        c.setUp(q);
        calcStrikingErrors(q, 1);
        EXPECT_EQ(fresh.platform.MessageTexts(), std::vector<std::string>{c.message}) << c.what;
    }
}

TEST_F(PerBellAnalysis, StaysSilentWhileRecordingOrPrinting)
{
    // Each flag is set alone, to show that any one of the three is enough to suppress the dialog,
    // the frame and the locking of the menus. No answer is installed because no dialog may open,
    // and the range of 3 to 8 must come through unchanged.
    for (int flag = 0; flag < 3; ++flag) {
        test::TestProgram fresh;
        Program& q = fresh.p();
        LoadRounds(q, 6, 10);
        q.StatsStartRow = 3;
        q.StatsEndRow = 8;
        q.StatsDialog.txtStatsTo.SetText("8");
        (flag == 0 ? q.RecContinuous : flag == 1 ? q.RecTouch : q.PrintingStats) = true;
        calcStrikingErrors(q, 1);
        EXPECT_EQ(Count(fresh.platform.formsShown, "StatsDialog"), 0) << flag;
        EXPECT_FALSE(q.Form1.Frame1.Visible()) << flag;
        EXPECT_EQ(q.StatsStartRow, 3);
        EXPECT_EQ(q.StatsEndRow, 8);
        EXPECT_TRUE(q.Form1.mnuTools.Enabled());
    }
}

class AltAnalysis : public testing::Test {
protected:
    void SetUp() override { LoadRounds(p, 8, 12); }
    test::TestProgram t;
    Program& p = t.p();
};

// While the frame is open the menus, picture, scroll bar and shading box are disabled and the
// focus is on the close button. Closing the frame must undo each of these, or the main window
// would stay locked.
TEST_F(AltAnalysis, AsksTheRangeAndLocksTheWindowUntilClose)
{
    AnswerRange(t, "3", "end");
    SetError(p, 3, 5, 75);
    calcStrikingErrors(p, 5);

    EXPECT_EQ(Count(t.platform.formsShown, "StatsDialog"), 1);
    EXPECT_EQ(p.StatsStartRow, 3);
    EXPECT_EQ(p.StatsEndRow, 12);  // "end" is NoOfRows itself here
    EXPECT_EQ(p.LateHandFaults, 1);
    MainForm& m = p.Form1;
    EXPECT_TRUE(m.Frame1.Visible());
    EXPECT_EQ(m.ActiveControl(), &m.Frame1.cmdCloseFrame);
    for (forms::MenuItem* menu : {&m.mnuSettings, &m.mnuEdit, &m.mnuTools, &m.mnuFile}) EXPECT_FALSE(menu->Enabled());
    EXPECT_FALSE(m.Picture1.Enabled());
    EXPECT_FALSE(m.VScroll.Enabled());
    EXPECT_FALSE(m.chkShading.Enabled());

    m.Frame1.cmdCloseFrame.Press();
    EXPECT_FALSE(m.Frame1.Visible());
    for (forms::MenuItem* menu : {&m.mnuSettings, &m.mnuEdit, &m.mnuTools, &m.mnuFile}) EXPECT_TRUE(menu->Enabled());
    EXPECT_TRUE(m.Picture1.Enabled());
    EXPECT_TRUE(m.VScroll.Enabled());
    EXPECT_TRUE(m.chkShading.Enabled());
}

// Quit sets StatsCancelled, but the single-bell analysis goes on with the boxes' values, here 5 to
// 10. The judgment of the whole ring treats the same button differently and stops.
TEST_F(AltAnalysis, QuitStillAnalysesOverWhatTheBoxesHold)
{
    AnswerRange(t, "5", "10", /*quit=*/true);
    calcStrikingErrors(p, 1);
    EXPECT_TRUE(p.StatsCancelled);
    EXPECT_EQ(p.StatsStartRow, 5);
    EXPECT_EQ(p.StatsEndRow, 10);
    EXPECT_TRUE(p.Form1.Frame1.Visible());
}

// 70000 is beyond 32767, the largest signed 16-bit number. The error is reported before the frame
// is shown, so the window is not left behind an open frame.
TEST_F(AltAnalysis, OverflowingBoxEndsInTheMessage)
{
    t.platform.onModal["StatsDialog"] = [&](forms::Form&) { p.StatsDialog.txtStatsTo.UserEdit("70000"); };
    calcStrikingErrors(p, 1);
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"calcStrikingErrors Error: Overflow"});
    EXPECT_FALSE(p.Form1.Frame1.Visible());
}

TEST_F(AltAnalysis, AltWithABellKeyAnalysesThatBell)
{
    AnswerRange(t, "1", "End");
    struct Case {
        int16_t key;
        // Alt is 4 and Shift adds 1, so 5 is both together. The analysis answers to exactly 4.
        int16_t shift;
        const char* caption;  // nullptr: nothing analysed
    };
    const Case cases[] = {
        {'3', 4, "Striking for bell 3"}, {'T', 4, nullptr},  // bell 12 of 8
        {'3', 5, nullptr},                                    // Alt with Shift
        {'3', 0, nullptr},           {'0', 4, nullptr},       // bell 10 of 8
        {'8', 4, "Striking for bell 8"},
    };
    for (const Case& c : cases) {
        // A caption that no analysis writes, so a key that is ignored shows as "-" and not as the
        // result of the case before.
        p.Form1.Frame1.frame.SetCaption("-");
        int16_t key = c.key;
        Form_KeyDown(p, key, c.shift);
        EXPECT_EQ(p.Form1.Frame1.frame.Caption(), c.caption ? c.caption : "-") << c.key << " " << c.shift;
    }
}

TEST_F(AltAnalysis, AltClickAnalysesTheBellUnderThePointer)
{
    p.RowHeight = 300;
    p.Form1.VScroll.SetMax(12);
    // Row 3 is at the top of the picture. The click at 450 with rows 300 high falls in the second
    // band, 300 to 600, which is row 4.
    p.Form1.VScroll.SetValue(3);
    AnswerRange(t, "1", "End");
    // Row 4 is the second row shown; bell 6 of rounds stands at place 6.
    const float rowY = 300 + 150;
    const float x = static_cast<float>(p.FittedPositions(4, 6).actual + 4);
    Picture1_MouseDown(p, 1, 4, x, rowY);
    EXPECT_EQ(p.Form1.Frame1.frame.Caption(), "Striking for bell 6");
    EXPECT_TRUE(p.Form1.Frame1.Visible());

    Picture1_MouseDown(p, 1, 4, x + 150, rowY);  // between two bells
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"Please ensure you click on a bell and not in a space."});

    // The message about the space is still in the list, hence the look at the last one below.
    p.NoOfRows = 0;
    Picture1_MouseDown(p, 1, 4, x, rowY);
    EXPECT_EQ(t.platform.MessageTexts().back(), "No data in memory");
}

// A click 7000 row heights down asks for a row past the end of the tables, which stop at 6502. The
// mouse handler must turn the failed subscript into its own message.
TEST_F(AltAnalysis, ClickBelowTheTablesEndsInTheHandlersMessage)
{
    p.RowHeight = 300;
    Picture1_MouseDown(p, 1, 4, 900, 300.0f * 7000);
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"picture1_mousedown error: Subscript out of range"});
}

class StrikingJudgments : public testing::Test {
protected:
    void SetUp() override { LoadRounds(p, 6, 12); }
    test::TestProgram t;
    Program& p = t.p();
};

TEST_F(StrikingJudgments, DiagramsModeRefusesAtOnce)
{
    p.DiagramMode = true;
    // Start row 3 serves as a mark: the refusal comes before the dialog and before the range is
    // touched, so it must still be 3 afterwards.
    p.StatsStartRow = 3;
    p.Form1.mnuSJ.Choose();
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"Striking is perfect for Diagrams!"});
    EXPECT_EQ(t.platform.messages[0].title, "Tanvo4_6");
    EXPECT_EQ(Count(t.platform.formsShown, "StatsDialog"), 0);
    EXPECT_EQ(p.StatsStartRow, 3);
}

// Unlike the single-bell analysis, the judgment stops on Quit: the 3 in the box is not taken over,
// no message appears and the mode flag is off again.
TEST_F(StrikingJudgments, QuitEndsSilently)
{
    AnswerRange(t, "3", "8", /*quit=*/true);
    p.Form1.mnuSJ.Choose();
    EXPECT_TRUE(t.platform.messages.empty());
    EXPECT_EQ(p.StatsStartRow, 1);
    EXPECT_FALSE(p.SJMode);
    EXPECT_FALSE(p.FormStats.Visible());
}

// The refusal for two rows must leave the program ready for another attempt, so the second run
// uses the same program with a range of exactly four rows, the smallest one accepted.
TEST_F(StrikingJudgments, JudgesFourRowsButNotTwo)
{
    AnswerRange(t, "1", "2");
    p.Form1.mnuSJ.Choose();
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"Statistics not valid for less than 4 rows"});
    EXPECT_FALSE(p.FormStats.Visible());
    EXPECT_FALSE(p.SJMode);

    t.platform.messages.clear();
    AnswerRange(t, "1", "4");
    p.Form1.mnuSJ.Choose();
    EXPECT_TRUE(t.platform.messages.empty()) << t.platform.MessageTexts()[0];
    EXPECT_EQ(p.Form1.frmstats.frame.Caption(), "Bell statistics for rows 1 to 4");
    EXPECT_TRUE(p.FormStats.Visible());
    EXPECT_TRUE(p.Form1.frmstats.picStats.Visible());
    EXPECT_TRUE(p.Form1.lblEarly.Visible());
    EXPECT_TRUE(p.Form1.lblLate.Visible());
    // The per-bell runs were silent: one range dialog, no frame, nothing locked.
    EXPECT_EQ(Count(t.platform.formsShown, "StatsDialog"), 2);
    EXPECT_FALSE(p.Form1.Frame1.Visible());
    EXPECT_TRUE(p.Form1.mnuTools.Enabled());
    EXPECT_FALSE(p.SJMode);
}

// 6499 to 6502 is four rows, the smallest valid range, placed against the end of the tables. A
// step that read one row further would end in an error message instead of a result.
TEST(StrikingJudgmentsAtTheTablesEnd, FourRowsEndingAtTheLastRowAreJudged)
{
    test::TestProgram t;
    Program& p = t.p();
    LoadRounds(p, 12, kMaxRingingRow);
    AnswerRange(t, "6499", "End");
    p.Form1.mnuSJ.Choose();
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{});
    EXPECT_EQ(p.Form1.frmstats.frame.Caption(), "Bell statistics for rows 6499 to 6502");
}

TEST_F(StrikingJudgments, EndInAnyCaseMeansTheEndOfTheData)
{
    for (const char* end : {"end", "End", "END"}) {
        t.platform.messages.clear();
        p.StatsEndRow = 12;
        AnswerRange(t, "1", end);
        p.Form1.mnuSJ.Choose();
        EXPECT_TRUE(t.platform.messages.empty()) << end;
        EXPECT_EQ(p.Form1.frmstats.frame.Caption(), "Bell statistics for rows 1 to 12") << end;
    }
}

TEST_F(StrikingJudgments, BellsNotNumberedFromOneAreRefused)
{
    // Bells 3 to 8 of the tower rung as a six, not renumbered.
    for (int row = 1; row <= 12; ++row)
        for (int place = 1; place <= 6; ++place) p.RingingData(row, place).bell = BellSymbol(p, place + 2);
    AnswerRange(t, "1", "12");
    p.Form1.mnuSJ.Choose();
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"Bells not consecutive: statistics not valid"});
    EXPECT_FALSE(p.FormStats.Visible());
}

// Bells 11 and 12 are rewritten in lower case. If the symbols were compared exactly, these two
// would seem to be missing and the data would be refused as not consecutive.
TEST_F(StrikingJudgments, BellSymbolsMatchWithoutRegardToCase)
{
    LoadRounds(p, 12, 12);
    for (int row = 1; row <= 12; ++row) {
        p.RingingData(row, 11).bell = 'e';
        p.RingingData(row, 12).bell = 't';
    }
    AnswerRange(t, "1", "12");
    p.Form1.mnuSJ.Choose();
    EXPECT_FALSE(t.platform.Shown("Bells not consecutive: statistics not valid"));
    EXPECT_TRUE(p.FormStats.Visible());
}

TEST_F(StrikingJudgments, OverflowingBoxEndsInTheMessage)
{
    AnswerRange(t, "1", "12");
    // This replaces the answer installed just above and presses no button. 40001 is over the
    // 16-bit limit of 32767, and the mode flag must be cleared on this error path too.
    t.platform.onModal["StatsDialog"] = [&](forms::Form&) { p.StatsDialog.txtStatsFrom.UserEdit("40001"); };
    p.Form1.mnuSJ.Choose();
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"Calculate statistics error: Overflow"});
    EXPECT_FALSE(p.SJMode);
}

// The judgment silences its single-bell runs. That silence must end with it, so the key press
// opens the dialog a second time and shows the frame.
TEST_F(StrikingJudgments, AltAnalysisAfterAJudgmentAsksAgain)
{
    AnswerRange(t, "1", "12");
    p.Form1.mnuSJ.Choose();
    ASSERT_TRUE(p.FormStats.Visible());
    int16_t key = '2';
    Form_KeyDown(p, key, 4);
    EXPECT_EQ(Count(t.platform.formsShown, "StatsDialog"), 2);
    EXPECT_TRUE(p.Form1.Frame1.Visible());
}

// The range dialog's checks when a box is left: each failing check shows its
// message, and any failure keeps the focus in the box.
struct BoxCase {
    const char* from;
    const char* to;  // nullptr: check the start box
    std::vector<std::string> messages;
};

// GoogleTest finds this by its name and the argument's type, and uses it to print a failing case
// as, say, "to 22".
void PrintTo(const BoxCase& c, std::ostream* os) { *os << (c.to ? "to " : "from ") << (c.to ? c.to : c.from); }

class RangeBoxes : public testing::TestWithParam<BoxCase> {};

TEST_P(RangeBoxes, CheckWhenLeft)
{
    const BoxCase& c = GetParam();
    test::TestProgram t;
    Program& p = t.p();
    // With 21 rows, "END" stands for an odd row and so fails the check for a backstroke, which an
    // even length would not show.
    LoadRounds(p, 6, 21);  // an odd end of the data
    p.StatsDialog.txtStatsFrom.UserEdit(c.from);
    if (c.to) p.StatsDialog.txtStatsTo.UserEdit(c.to);
    forms::TextBox& box = c.to ? p.StatsDialog.txtStatsTo : p.StatsDialog.txtStatsFrom;
    // True means the focus may leave the box. The start box is filled first because the end box is
    // compared with it.
    const bool left = box.RunValidate();
    EXPECT_EQ(t.platform.MessageTexts(), c.messages);
    EXPECT_EQ(left, c.messages.empty());
    for (const auto& m : t.platform.messages) EXPECT_EQ(m.title, "Tanvo4_6");
}

// Checks add up rather than stop at the first failure: 24 is even and also past row 21, so it
// gives two messages. Text that is no number counts as 0, hence the same pair for "abc" as for
// "0". Huge values do not overflow here as they do in the calculations: they fail as out of range,
// and 5000000000, though even, gets no message about odd rows.
INSTANTIATE_TEST_SUITE_P(
    Messages, RangeBoxes,
    testing::Values(
        BoxCase{"1", nullptr, {}}, BoxCase{"21", nullptr, {}}, BoxCase{"2", nullptr, {"Start row must be odd value (i.e. handstroke)"}},
        BoxCase{"2.5", nullptr, {"Start row must be odd value (i.e. handstroke)"}},  // 2.5 rounds to 2
        BoxCase{"0", nullptr, {"Start row must be odd value (i.e. handstroke)", "Start row must be 1 or more."}},
        BoxCase{"abc", nullptr, {"Start row must be odd value (i.e. handstroke)", "Start row must be 1 or more."}},
        BoxCase{"-3", nullptr, {"Start row must be 1 or more."}},
        BoxCase{"23", nullptr, {"Start row cannot be more than end row."}},
        BoxCase{"24", nullptr, {"Start row must be odd value (i.e. handstroke)", "Start row cannot be more than end row."}},
        BoxCase{"5000000000", nullptr, {"Start row cannot be more than end row."}},
        BoxCase{"1", "20", {}}, BoxCase{"1", "7", {"End row must be even value (i.e. backstroke)"}},
        BoxCase{"1", "END", {"End row must be even value (i.e. backstroke)"}},  // END is row 21
        BoxCase{"1", "22", {"End row must be 21 or less."}},
        BoxCase{"1", "23", {"End row must be even value (i.e. backstroke)", "End row must be 21 or less."}},
        BoxCase{"11", "10", {"End row must be greater than start row!"}},
        BoxCase{"1", "70000", {"End row must be 21 or less."}},
        BoxCase{"1", "-70000", {"End row must be greater than start row!"}},
        BoxCase{"1", "x", {"End row must be greater than start row!"}}));

// The three showings run in this order on one program: OK in the middle proves that the flag left
// by Quit is cleared, and closing the window afterwards proves that it counts as cancelling.
TEST(RangeDialog, ButtonsHideItAndTellHowItWasLeft)
{
    test::TestProgram t;
    Program& p = t.p();
    EXPECT_EQ(p.StatsDialog.Caption(), "Statistics");
    EXPECT_TRUE(p.StatsDialog.OKButton.IsDefault());
    EXPECT_TRUE(p.StatsDialog.cmdQuit.IsCancel());
    t.platform.onModal["StatsDialog"] = [&](forms::Form&) { p.StatsDialog.cmdQuit.Press(); };
    p.StatsDialog.Show(true);
    EXPECT_TRUE(p.StatsCancelled);
    t.platform.onModal["StatsDialog"] = [&](forms::Form&) { p.StatsDialog.OKButton.Press(); };
    p.StatsDialog.Show(true);
    EXPECT_FALSE(p.StatsCancelled);
    t.platform.onModal["StatsDialog"] = [&](forms::Form&) { p.StatsDialog.UserClose(); };
    p.StatsDialog.Show(true);
    EXPECT_TRUE(p.StatsCancelled);
    EXPECT_FALSE(p.StatsDialog.Visible());
}

}  // namespace
}  // namespace tanvo
