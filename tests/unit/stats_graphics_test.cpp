/*
 * Draws the judgment displays into fake windows and checks positions, captions and messages: the
 * bar frame per bell, the row graph, the overall-figures window and the clicks that link them.
 * LoadRounds fills the Program with plain rounds, SetError moves single blows off their fit, and a
 * draw call then reads StatsStartRow to StatsEndRow and the settings dialog. Results are read back
 * from the labels, from the picture's recorded drawing operations or from the platform's message
 * list. The draws share state through the Program, so a test sets its rows, errors and flags
 * first. The last test takes the same path through the menus with a real file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/handstroke_gap.h"
#include "core/format.h"
#include "core/numbers.h"
#include "display/stats_graphics.h"
#include "fake/test_program.h"
#include "touch_fixture.h"

namespace tanvo {
namespace {

using test::LoadRounds;
using test::SetError;

// Counts the raises of a window or control.
struct RaiseCounter : forms::FormView, forms::ControlView {
    // Repaints are ignored, so the count changes on a raise alone.
    void Refresh(forms::Form&) override {}
    void Refresh(forms::Control&) override {}
    void Raise(forms::Form&) override { ++raises; }
    void Raise(forms::Control&) override { ++raises; }
    // Window and control raises add to the same number, so a test that must tell them apart needs
    // one counter for each.
    int raises = 0;
};

// Cuts at each CR LF and keeps empty pieces, so blank lines hold their place in the fixed indices
// used below: "a\r\n\r\nb" gives "a", "", "b". The text after the last break is added too, so an
// empty text gives one empty line.
std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

// Starts each test with six bells and ten rows, few enough to work out the bar heights by hand.
class StatsFrameDrawing : public testing::Test {
protected:
    void SetUp() override
    {
        LoadRounds(p, 6, 10);
        p.SJMode = true;  // as the judgments command draws it
    }
    // The order of these members matters: p refers into t and s into p, and members are
    // initialised in the order they are declared.
    test::TestProgram t;
    Program& p = t.p();
    StatsFrame& s = p.Form1.frmstats;
};

// Odd rows are handstrokes and even rows backstrokes, and a positive error is late. Bell k has
// index k - 1 in the label arrays.
TEST_F(StatsFrameDrawing, BarsOfEachBell)
{
    SetError(p, 1, 1, 100);  // bell 1: two late handstroke faults
    SetError(p, 2, 3, -60);  // bell 3: one early backstroke fault
    SetError(p, 5, 6, 20);   // bell 6: no fault
    DrawStatsFrame(p);

    EXPECT_EQ(p.TotalFaults, 2);
    // Bell 1: RMS sqrt(100² / 10) = 31.6 ms at 22 twips per ms, standing on 3135.
    EXPECT_EQ(s.lblRMS(0).Height(), 696);
    // Twips grow downwards, so a bar that stands on a base line has its top at the base less its
    // height.
    EXPECT_EQ(s.lblRMS(0).Top(), 3135 - 696);
    EXPECT_EQ(s.lblRMS(0).ToolTip(), "32");
    EXPECT_EQ(s.lblLH(0).Height(), 440);  // 20 faults per 100 rows
    EXPECT_EQ(s.lblLH(0).Top(), 5400 - 440);
    // One fault in 10 rows is 10 per 100 rows, and at 22 twips each that is 220. Early bars hang
    // down from 5400, where late bars stand on it.
    EXPECT_EQ(s.lblEB(2).Height(), 220);
    EXPECT_EQ(s.lblEB(2).Top(), 5400);
    EXPECT_EQ(s.lblLB(2).Height(), 0);
    // An error below the threshold is no fault but still counts in the RMS: 20 / sqrt(10) = 6.3,
    // shown as 6.
    EXPECT_EQ(s.lblRMS(5).ToolTip(), "6");
    EXPECT_EQ(s.lblRMS(1).Height(), 0);
    EXPECT_EQ(s.lblRMS(1).ToolTip(), "0");
    // The frame has twelve columns, and those beyond the number of bells must be hidden in every
    // label array.
    for (int i = 0; i < 12; ++i) {
        for (const BellLabels* labels : {&s.lblRMS, &s.lblLH, &s.lblLB, &s.lblEH, &s.lblEB, &s.label24})
            EXPECT_EQ((*labels)(i).Visible(), i < 6) << i;
    }

    EXPECT_EQ(s.lblRMSAll.Top(), core::CLng(3130 - 22.0 * CalcRMSStriking(p)));
    EXPECT_EQ(s.lblRMSAll.Width(), 6 * 480);
    // The 50 ms line lies at 3130 - 22 x 50 = 2030, on the scale of the RMS bars, and spans one
    // 480-twip column per bell. Drawing leaves it hidden; a click on the frame shows it.
    EXPECT_EQ(s.lbl50.Top(), 2030);
    EXPECT_EQ(s.lbl50.Width(), 6 * 480);
    EXPECT_FALSE(s.lbl50.Visible());
    EXPECT_EQ(s.lblRMSGraph.Caption(), "RMS value of striking errors (ms) by bell (alpha-beta filter)");
    EXPECT_EQ(s.lblFaultsGraph.Caption(), "Faults per 100 rows (50ms threshold)");
    EXPECT_EQ(s.frame.Caption(), "Bell statistics for rows 1 to 10");
    EXPECT_TRUE(t.platform.messages.empty());
}

// The eight-bell draw comes first so that columns 7 and 8 have been shown, and the second draw has
// to hide them again.
TEST_F(StatsFrameDrawing, FewerBellsHideTheOtherColumns)
{
    LoadRounds(p, 8, 10);
    DrawStatsFrame(p);
    LoadRounds(p, 6, 10);
    DrawStatsFrame(p);
    EXPECT_TRUE(s.lblEB(5).Visible());
    EXPECT_FALSE(s.lblEB(6).Visible());
    EXPECT_FALSE(s.label24(7).Visible());
}

TEST_F(StatsFrameDrawing, HawkearCaptionAndThresholdText)
{
    p.SettingsDialog.optKF.SetValue(true);
    p.SettingsDialog.txtErrorThresh.SetText("35");
    DrawStatsFrame(p);
    EXPECT_EQ(s.lblRMSGraph.Caption(), "RMS value of striking errors (ms) by bell (Hawkear filter)");
    EXPECT_EQ(s.lblFaultsGraph.Caption(), "Faults per 100 rows (35ms threshold)");
}

TEST_F(StatsFrameDrawing, ShownOnlyWithComparativeGraphicsAndNotWhilePrinting)
{
    struct Case {
        bool graphics, printing, visible;
    };
    for (Case c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        // Hidden and disabled before each case, so a visible or enabled frame is the work of this
        // draw and not left from the case before.
        s.frame.SetVisible(false);
        s.frame.SetEnabled(false);
        p.SettingsDialog.chkShowGraphics.SetTicked(c.graphics);
        p.PrintingStats = c.printing;
        DrawStatsFrame(p);
        EXPECT_EQ(s.frame.Visible(), c.visible) << c.graphics << c.printing;
        EXPECT_TRUE(s.frame.Enabled());
    }
}

// Rows 7 to 6 make a count of 6 - 7 + 1 = 0, which the figures per row divide by.
TEST_F(StatsFrameDrawing, NoRowsEndsInItsMessageWithTheEmptyTitle)
{
    p.StatsStartRow = 7;
    p.StatsEndRow = 6;
    DrawStatsFrame(p);
    ASSERT_FALSE(t.platform.messages.empty());
    const forms::MsgBoxRequest& last = t.platform.messages.back();
    EXPECT_EQ(last.text, "DrawStatsFrame Error: Division by zero");
    EXPECT_EQ(last.title, "");
}

// Steps follow 1, 2, 5, 10 and so on, changing where the labels would crowd: 39 rows at step 2
// give about 19 labels, 40 rows at step 5 give 8. Counts of zero or less still give 1, so the step
// is never zero.
TEST(RowGraph, LabelStep)
{
    const std::pair<int, int> cases[] = {{19, 1}, {20, 2}, {39, 2}, {40, 5}, {99, 5}, {100, 10}, {600, 50},
                                         {1000, 100}, {6500, 500}, {1, 1}, {0, 1}, {-1, 1}};
    for (auto [rows, step] : cases) EXPECT_EQ(RowLabelStep(rows), step) << rows;
}

// Loads 120 rows, more than the ranges drawn below, so a test can choose its range freely.
class RowGraphDrawing : public testing::Test {
protected:
    void SetUp() override { LoadRounds(p, 6, 120); }
    // The row numbers written under the x axis, with their x.
    std::vector<std::pair<std::string, double>> RowLabels() const
    {
        std::vector<std::pair<std::string, double>> labels;
        for (const forms::DrawOp& op : pic.Ops())
            if (op.kind == forms::DrawOp::Kind::Text && op.y1 == 2760) labels.emplace_back(op.text, op.x1);
        return labels;
    }
    // Picks out the curve by drawing order and height: lines before the first row label are passed
    // over, and so are the tick marks, which start at y 2660. Test data must therefore keep the
    // curve's points off 2660, or those segments are dropped as well.
    std::vector<forms::DrawOp> GraphLines() const
    {
        std::vector<forms::DrawOp> lines;
        bool afterLabels = false;
        for (const forms::DrawOp& op : pic.Ops()) {
            if (op.kind == forms::DrawOp::Kind::Text && op.y1 == 2760) afterLabels = true;
            else if (afterLabels && op.kind == forms::DrawOp::Kind::Line && op.y1 != 2660) lines.push_back(op);
        }
        return lines;
    }
    test::TestProgram t;
    Program& p = t.p();
    forms::PictureBox& pic = p.Form1.frmstats.picStats;
};

// Row 10 is a multiple of the step but only one row from the start label 9, so it gets no label.
// That leaves 9 and then 20 to 100, ten in all.
TEST_F(RowGraphDrawing, LabelsEveryStepButNotCloseAfterTheStart)
{
    p.StatsStartRow = 9;
    p.StatsEndRow = 108;  // 100 rows: a label every 10
    DrawErrorVRowPicture(p);
    auto labels = RowLabels();
    ASSERT_EQ(labels.size(), 10u);
    EXPECT_EQ(labels[0].first, "9");
    // Labels are centred on their row's x by taking off half the text width. The first row stands
    // at x 480.
    EXPECT_EQ(labels[0].second, 480 - core::CLng(pic.TextWidth("9")) / 2);
    EXPECT_EQ(labels[1].first, "20");
    EXPECT_EQ(labels[9].first, "100");
    // x(20) = (20 - 9) * 6000 / 99 + 480, truncated
    EXPECT_EQ(labels[1].second, 1146 - core::CLng(pic.TextWidth("20")) / 2);
    int ticks = 0;
    for (const forms::DrawOp& op : pic.Ops())
        if (op.kind == forms::DrawOp::Kind::Line && op.y1 == 2660 && op.y2 == 2760) {
            ++ticks;
            if (ticks == 1) {
                EXPECT_EQ(op.x1, 1146);
            }
        }
    // The start label has no tick, so there is one tick fewer than labels.
    EXPECT_EQ(ticks, 9);
    EXPECT_TRUE(t.platform.messages.empty());
}

TEST_F(RowGraphDrawing, PlotsEveryRowYieldingAfterEach)
{
    p.StatsStartRow = 1;
    p.StatsEndRow = 12;
    // Set-up may have yielded already, so only the difference made by this draw is compared.
    const int before = t.platform.doEventsCount;
    DrawErrorVRowPicture(p);
    auto lines = GraphLines();
    // Each segment joins two neighbouring rows, so 12 rows give 11. They share the 6000 twips from
    // 480 to 6480.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0].x1, 480);
    EXPECT_EQ(lines[0].x2, 6000 / 11 + 480);
    EXPECT_EQ(lines[10].x2, 6480);
    EXPECT_EQ(t.platform.doEventsCount - before, 11);
}

TEST_F(RowGraphDrawing, SixRowMovingAverageInWholeTwips)
{
    // Row r struck r ms off the fit by every bell (row 3 by 2 ms): its RMS is
    // that error, at y = 2760 - 22 x error.
    p.StatsStartRow = 1;
    p.StatsEndRow = 12;
    // A steady rise would give whole-number means throughout. Row 3 breaks it, so the means have
    // fractions and show that they are cut, not rounded: the first six heights add up to 16120,
    // and 16120 / 6 = 2686.7 becomes 2686.
    for (int row = 1; row <= 12; ++row)
        for (int bell = 1; bell <= 6; ++bell) SetError(p, row, bell, row == 3 ? 2 : row);
    DrawErrorVRowPicture(p);
    auto lines = GraphLines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0].x1, 480);
    EXPECT_EQ(lines[0].y1, 2738);
    const int means[] = {2727, 2723, 2710, 2698, 2686,  // growing window: (2738 + 2716 + 2716) / 3 = 2723.3
                         2664, 2642, 2617, 2595, 2573, 2551};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].y2, means[i]) << "point " << i + 1;
        // The curve is unbroken: a segment begins where the one before it ended.
        if (i > 0) {
            EXPECT_EQ(lines[i].y1, lines[i - 1].y2);
        }
    }
}

// The setting is read at each draw, so ticking it between two draws moves the same picture box.
TEST_F(RowGraphDrawing, PlacedByTheGraphicsSetting)
{
    p.StatsEndRow = 20;
    DrawErrorVRowPicture(p);
    EXPECT_EQ(pic.Left(), 680);
    EXPECT_EQ(pic.Top(), 6250);
    EXPECT_TRUE(pic.Visible());
    p.SettingsDialog.chkShowGraphics.SetTicked(true);
    DrawErrorVRowPicture(p);
    EXPECT_EQ(pic.Left(), 516);
    EXPECT_EQ(pic.Top(), 6950);
    EXPECT_EQ(pic.Width(), 6852);
    EXPECT_EQ(pic.Height(), 3300);
}

// The x scale divides by the number of rows less one. Four rows divide by 3, and the sixth plotted
// row lands at 5 x 6000 / 3 + 480 = 10480, beyond the axis end at 6480. One row divides by zero,
// after the start label has been written.
TEST_F(RowGraphDrawing, ShortRangesStillPlotSixRowsAndOneRowEndsInTheMessage)
{
    p.StatsStartRow = 1;
    p.StatsEndRow = 4;
    DrawErrorVRowPicture(p);
    auto lines = GraphLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4].x2, 5 * 6000 / 3 + 480);
    EXPECT_TRUE(t.platform.messages.empty());

    p.StatsEndRow = 1;
    DrawErrorVRowPicture(p);
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"DrawErrorVRowPicture Error: Division by zero"});
    // A single label also shows that the second draw cleared the picture of the first draw's
    // labels.
    EXPECT_EQ(RowLabels().size(), 1u);  // what was drawn stays
}

// TotalFaults is set by hand because these tests call DrawStatsForm without the bar frame's draw
// before it.
class StatsText : public testing::Test {
protected:
    void SetUp() override
    {
        LoadRounds(p, 8, 24);
        p.TotalFaults = 1;
        p.MethodName = "Plain Bob";
    }
    test::TestProgram t;
    Program& p = t.p();
};

// The peal is 2520 pairs of rows. Two rows of 8 bells are 16 blows with 15 gaps between them, and
// 2519 handstroke gaps separate the pairs. The 8,567,600 ms are 142.8 minutes, shown as 2 hours 22
// because part minutes are dropped.
TEST_F(StatsText, LinesOfTheOverallFigures)
{
    // A fixed date on the fake platform keeps the last line the same on any day.
    t.platform.today = {2026, 12, 27};
    DrawStatsForm(p);
    EXPECT_EQ(p.FormStats.Caption(), "Overall statistics for rows 1 to 24");
    auto lines = Split(p.FormStats.lblStats.Caption());
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "Average gap = 200 ms");
    EXPECT_EQ(lines[1], "Average Handstroke gap = 400 ms");
    EXPECT_EQ(lines[2], "Ratio = 2.00");
    // 200 x 2520 x 15 + 400 x 2519 = 8,567,600 ms
    EXPECT_EQ(lines[3], "Peal time (5040) = 2 hrs 22 mins.");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "RMS value of striking errors = 0 ms");
    // 191 of 192 blows: 99.48 %
    EXPECT_EQ(lines[6], "Good blows as % of total blows = 99%");
    EXPECT_EQ(lines[7], "(Alpha-beta analysis algorithm)");
    EXPECT_EQ(lines[8], "(Error threshold: 50 ms)");
    // Only the start of this line is compared; the figure itself is left open.
    EXPECT_EQ(lines[9].rfind("Unevenness = ", 0), 0u);
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(lines[11], "Plain Bob");
    EXPECT_EQ(lines[12], core::ShortDate(2026, 12, 27));
    EXPECT_TRUE(p.FormStats.Visible());
    EXPECT_FALSE(p.FormStats.Modal());
    EXPECT_TRUE(t.platform.messages.empty());
}

TEST_F(StatsText, HalfAPercentRoundsUp)
{
    // Blows are counted from the row range times the bells, 25 x 8, although set-up loaded 24
    // rows.
    p.StatsEndRow = 25;  // 200 blows, 199 good: 99.5 %
    DrawStatsForm(p);
    EXPECT_EQ(Split(p.FormStats.lblStats.Caption())[6], "Good blows as % of total blows = 100%");
}

TEST_F(StatsText, WarningOnlyWithoutTouchInformation)
{
    DrawStatsForm(p);
    EXPECT_TRUE(p.FormStats.lblWarning.Visible());
    EXPECT_EQ(p.FormStats.lblWarning.Caption(), "Touch analysis incomplete");
    // The warning is still showing from the first draw, so the second one has to hide it.
    p.HaveTouchInfo = true;
    DrawStatsForm(p);
    EXPECT_FALSE(p.FormStats.lblWarning.Visible());
}

TEST_F(StatsText, NoRowsEndsInItsMessage)
{
    p.StatsStartRow = 7;
    p.StatsEndRow = 6;
    DrawStatsForm(p);
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"DrawStatsForm Error: Division by zero"});
    // The division fails before the window is shown, so the user gets the message alone.
    EXPECT_FALSE(p.FormStats.Visible());
}

TEST(StatsDisplays, ClickOnTheFrameTogglesThe50msLineAndRaisesOnlyAVisibleWindow)
{
    test::TestProgram t;
    Program& p = t.p();
    RaiseCounter view;
    p.FormStats.SetView(&view);
    forms::Frame& frame = p.Form1.frmstats.frame;

    // With the statistics window hidden, the click still toggles the line but neither raises nor
    // opens the window.
    frame.MouseDown(1, 0, 100, 100);
    EXPECT_TRUE(p.Form1.frmstats.lbl50.Visible());
    EXPECT_EQ(view.raises, 0);
    EXPECT_FALSE(p.FormStats.Visible());

    p.FormStats.Show(false);
    // Another button, shift state and position give the same toggle.
    frame.MouseDown(2, 1, 0, 0);
    EXPECT_FALSE(p.Form1.frmstats.lbl50.Visible());
    EXPECT_EQ(view.raises, 1);
    // The view is a local declared after t and so is destroyed first. Detaching it keeps the form
    // from holding a pointer to a dead object.
    p.FormStats.SetView(nullptr);
}

TEST(StatsDisplays, OkOrClosingTheWindowPutsTheDiagramBack)
{
    for (bool close : {false, true}) {
        test::TestProgram t;
        Program& p = t.p();
        LoadRounds(p, 6, 12);
        p.SettingsDialog.chkShowGraphics.SetTicked(true);
        p.SJMode = true;
        DrawStatsFrame(p);
        DrawErrorVRowPicture(p);
        DrawStatsForm(p);
        // Disabled by hand so that the check below sees closing enable the diagram again.
        p.Form1.Picture1.SetEnabled(false);
        // Without this, the hidden checks below could pass on a frame that was never shown.
        ASSERT_TRUE(p.Form1.frmstats.Visible());

        if (close) p.FormStats.UserClose();
        else p.FormStats.cmdOK.Press();
        EXPECT_FALSE(p.FormStats.Visible()) << close;
        EXPECT_FALSE(p.Form1.frmstats.Visible());
        EXPECT_FALSE(p.Form1.frmstats.picStats.Visible());
        EXPECT_TRUE(p.Form1.Picture1.Visible());
        EXPECT_TRUE(p.Form1.Picture1.Enabled());
    }
}

}  // namespace
}  // namespace tanvo

namespace tanvo {
namespace {

// Runs the open and judgments commands as a user would, with the file dialog's answer queued
// beforehand.
TEST(StatsDisplays, BundledExampleIsJudgedEndToEnd)
{
    test::TestProgram t;
    Program& p = t.p();
    // What the settings dialog's OK leaves without a settings file.
    p.Alpha = 0.4f;
    p.Beta = 0.1f;
    p.FaultThreshold = 50;
    t.platform.fileAnswers.push_back(std::string(TANVO_EXAMPLES) + "/example.tnv");
    p.Form1.mnuOpenT.Choose();
    ASSERT_TRUE(p.Form1.mnuSJ.Enabled()) << testing::PrintToString(t.platform.MessageTexts());
    const size_t openMessages = t.platform.messages.size();
    // Judging stops at the last even row, so that a handstroke row without its backstroke is left
    // out: 241 rows would give 240.
    const int16_t lastEven = static_cast<int16_t>(p.NoOfRows - p.NoOfRows % 2);

    p.Form1.mnuSJ.Choose();
    // Opening the file adds messages of its own, so the count must merely not grow. The streamed
    // text is evaluated only on failure, so back() is not reached on a pass.
    EXPECT_EQ(t.platform.messages.size(), openMessages) << t.platform.MessageTexts().back();
    EXPECT_EQ(p.Form1.frmstats.frame.Caption(), "Bell statistics for rows 1 to " + std::to_string(lastEven));
    EXPECT_TRUE(p.FormStats.Visible());
    for (int k = 1; k <= p.NoOfBells; ++k) EXPECT_GT(p.Form1.frmstats.lblRMS(k - 1).Height(), 0) << k;
    EXPECT_GT(p.TotalFaults, 0);
    // The flag is on only while the judgments command runs, and it must be off again afterwards.
    EXPECT_FALSE(p.SJMode);
}

}  // namespace
}  // namespace tanvo
