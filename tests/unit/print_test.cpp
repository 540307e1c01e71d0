// The printed report and the Print command with its dialog, on a recording
// printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analysis/hawkear.h"
#include "core/text.h"
#include "fake/test_program.h"
#include "fit_fixture.h"
#include "print/print.h"
#include "program/program.h"
#include "touch_fixture.h"

namespace tanvo {
namespace {

using forms::DrawOp;
using test::FakePrinter;

// Shading uses the light pair: light green for a late blow, light red for an early one. The full
// colours serve the treble's line (red), the other bells' lines and the RMS bars (blue), and
// late-fault bars and fitted symbols (green).
constexpr forms::Color kLightGreen = forms::RGB(64, 255, 64);
constexpr forms::Color kLightRed = forms::RGB(255, 64, 64);
constexpr forms::Color kGreen = forms::RGB(0, 255, 0);
constexpr forms::Color kBlue = forms::RGB(0, 0, 255);
constexpr forms::Color kRed = forms::RGB(255, 0, 0);

// Six bells in rounds, fitted exactly, on an installed printer with every
// line shown and the summary page off.
struct Report {
    // The printer has to be installed under the very name that printer() looks up. A caller that
    // loads its own rows passes 0, as the test of rows without a fit does.
    explicit Report(int rows = 20)
    {
        t.platform.printerNames = {"Office laser"};
        test::LoadRounds(p(), 6, rows);
        p().DataFileName = "/home/ringer/sunday.tnv";
        for (int b = 1; b <= 6; ++b) p().ShowBellLine(b) = true;
        // With the summary page off, sheets()[0] is the first page of rows. A test that ticks it
        // finds the rows from sheets()[1] on.
        p().PrintDialog.chkPrintStats.SetTicked(false);
    }
    Program& p() { return t.p(); }
    FakePrinter& printer() { return *t.platform.Printer("Office laser"); }
    const std::vector<std::vector<DrawOp>>& sheets() { return printer().sheets; }
    // The default of 72 is the largest page length the dialog's fields accept, so a range of up to
    // 72 rows comes out as one sheet.
    void Print(int16_t from, int16_t to, int16_t first = 72, int16_t others = 72) { TanvoPrint(p(), from, to, first, others); }
    test::TestProgram t;
};

// Keeps the drawing order, which tests rely on when they pick a segment by index. The pointers
// lead into the sheet itself, so they are valid only while the printer's sheets stay unchanged.
std::vector<const DrawOp*> OpsOf(const std::vector<DrawOp>& sheet, DrawOp::Kind kind)
{
    std::vector<const DrawOp*> found;
    for (const DrawOp& op : sheet)
        if (op.kind == kind) found.push_back(&op);
    return found;
}

// Matches the whole text, blanks included: " 5 " finds a row number, "5" a bell symbol. Of equal
// texts the first drawn is returned, and null if there is none, so a test must check the result
// before reading from it.
const DrawOp* TextOp(const std::vector<DrawOp>& sheet, const std::string& text)
{
    for (const DrawOp& op : sheet)
        if (op.kind == DrawOp::Kind::Text && op.text == text) return &op;
    return nullptr;
}

// The row numbers printed on a sheet (the 6-point texts that are numbers).
std::vector<int> RowNumbers(const std::vector<DrawOp>& sheet)
{
    std::vector<int> rows;
    // A row number is drawn with a leading blank, as in " 5 ", which std::stoi skips. The length
    // check keeps a lone blank away from std::stoi, which throws when it finds no digits.
    for (const DrawOp* op : OpsOf(sheet, DrawOp::Kind::Text))
        if (op->font.size == 6 && op->text.size() > 1 && op->text.front() == ' ') rows.push_back(std::stoi(op->text));
    return rows;
}

// The top of the first row on a page of rows: the y of the first row number.
double RowsTop(const std::vector<DrawOp>& sheet)
{
    // Takes the first 6-point text without looking at its content. A sheet without one gives -1,
    // which cannot pass for a position near the top of the rows.
    for (const DrawOp* op : OpsOf(sheet, DrawOp::Kind::Text))
        if (op->font.size == 6) return op->y1;
    return -1;
}

// The first page holds `first` rows; each full page after it adds `others` new rows below the
// repeated one. The pairs in `pages` are the first and last row numbers on each sheet, both
// inclusive.
struct Split {
    int from, to, first, others;
    std::vector<std::pair<int, int>> pages;
};

TEST(PrintedReport, PagesRepeatTheLastRowAndTheLastTakesWhatIsLeft)
{
    // With 72 and 40 for rows 1 to 170, page 2 runs from 72 to 72 + 40 = 112. Another 40 would end
    // at 152, but the 58 rows still left go together on page 3. In the fourth case the last page
    // has a single new row, 50, under the repeated 49.
    const Split cases[] = {
        {1, 200, 72, 64, {{1, 72}, {72, 136}, {136, 200}}},
        {1, 170, 72, 40, {{1, 72}, {72, 112}, {112, 170}}},
        {1, 50, 72, 72, {{1, 50}}},
        {1, 50, 49, 72, {{1, 49}, {49, 50}}},
        {5, 300, 66, 64, {{5, 70}, {70, 134}, {134, 198}, {198, 262}, {262, 300}}},
    };
    for (const Split& c : cases) {
        // 300 rows cover the highest end row in the table. A fresh report for each case keeps the
        // sheets and the document count of one case out of the next.
        Report r(300);
        r.Print(static_cast<int16_t>(c.from), static_cast<int16_t>(c.to), static_cast<int16_t>(c.first),
                static_cast<int16_t>(c.others));
        SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to) + " by " + std::to_string(c.first) + "/" +
                     std::to_string(c.others));
        EXPECT_TRUE(r.t.platform.messages.empty());
        // Has to stop the test on a mismatch, because the loop below indexes the sheets by the
        // expected pages.
        ASSERT_EQ(r.sheets().size(), c.pages.size()) << "no blank sheet after the last page";
        for (size_t i = 0; i < c.pages.size(); ++i) {
            const std::vector<int> rows = RowNumbers(r.sheets()[i]);
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(rows.front(), c.pages[i].first) << "page " << i + 1;
            EXPECT_EQ(rows.back(), c.pages[i].second) << "page " << i + 1;
            // Together with the two end checks this shows up skipped or doubled rows. Page 72 to
            // 136 must have 136 - 72 + 1 = 65 numbers: 64 new rows and the repeated one.
            EXPECT_EQ(static_cast<int>(rows.size()), c.pages[i].second - c.pages[i].first + 1);
        }
        EXPECT_EQ(r.printer().documents, 1);
    }
}

TEST(PrintedReport, SummaryPageComesFirstOnlyWhenTicked)
{
    Report r;
    r.Print(1, 20);
    ASSERT_EQ(r.sheets().size(), 1u);
    EXPECT_FALSE(TextOp(r.sheets()[0], "Overall statistics for rows 1 to 20:"));

    Report s;
    s.p().PrintDialog.chkPrintStats.SetTicked(true);
    s.Print(1, 20);
    ASSERT_EQ(s.sheets().size(), 2u);
    EXPECT_TRUE(TextOp(s.sheets()[0], "Overall statistics for rows 1 to 20:"));
    // The summary sheet carries no rows, so the numbering has to begin on the second sheet.
    EXPECT_TRUE(RowNumbers(s.sheets()[0]).empty());
    EXPECT_EQ(RowNumbers(s.sheets()[1]).front(), 1);
}

TEST(PrintedReport, SummaryPageChartsAndFigures)
{
    Report r;
    Program& p = r.p();
    p.PrintDialog.chkPrintStats.SetTicked(true);
    // Bell 3 strikes 60 ms late on every handstroke: one fault (50 ms) each.
    for (int row = 1; row <= 20; row += 2) test::SetError(p, row, 3, 60);
    r.Print(1, 20);
    ASSERT_FALSE(r.sheets().empty());
    const std::vector<DrawOp>& page = r.sheets()[0];
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(r.t.platform.messages.empty()) << r.t.platform.MessageTexts().front();
    // The summary must leave nothing behind: the flag is down again and the statistics dialog is
    // not on the screen once the report is done.
    EXPECT_FALSE(p.PrintingStats);
    EXPECT_FALSE(p.StatsDialog.Visible());

    const DrawOp* header = TextOp(page, "/home/ringer/sunday.tnv");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->font.name, "Courier");
    EXPECT_NEAR(header->x1 + (header->x2 - header->x1) / 2, 1.3 * 4000 / 2, 1.0) << "centred";
    const double top = header->y1 + 3 * (header->y2 - header->y1);  // below two empty lines
    // Boxes are compared for exact equality below, so the chart origin has to be the same whole
    // number that the report rounds to.
    const int t = static_cast<int>(std::lround(top));

    // The RMS bar of bell 3: sqrt(10 x 60^2 / 20) = 42.43 ms, 22 twips a ms.
    const int rmsTop = static_cast<int>(std::nearbyint(3130 - 22 * 42.4264));
    // For the RMS bar, 22 x 42.4264 = 933.38, and 3130 - 933.38 = 2196.62 rounds to 2197. Each
    // flag needs one box that matches in colour and position at once; other bars on the page are
    // passed over.
    bool rmsBar = false, lateBar = false;
    for (const DrawOp* op : OpsOf(page, DrawOp::Kind::FilledBox)) {
        if (op->color == kBlue && op->x1 == 620 + 720 && op->y1 == t + rmsTop && op->y2 == t + 3130) rmsBar = true;
        // 10 faults in 20 rows, 50 per 100 rows, 25 twips each, above the zero line.
        if (op->color == kGreen && op->x1 == 620 + 720 && op->x2 == 720 + 720 && op->y1 == t + 6020 - 1250) lateBar = true;
    }
    EXPECT_TRUE(rmsBar);
    EXPECT_TRUE(lateBar);
    EXPECT_TRUE(TextOp(page, "Faults per 100 rows (50ms threshold)"));
    EXPECT_TRUE(TextOp(page, "RMS values of striking errors (ms) by bell "));
    EXPECT_TRUE(TextOp(page, " 120 "));
    EXPECT_TRUE(TextOp(page, "-60 "));

    // The errors are ten of 60 ms among 20 x 6 = 120 blows, so the overall RMS is sqrt(10 x 3600 /
    // 120) = 17.3 ms, far below the 42.4 ms of bell 3 alone. The ratio is 400 / 200, and 110 of
    // 120 blows are good, 91.7%.
    const char* lines[] = {
        "Overall statistics for rows 1 to 20:",
        "Average gap = 200.0 ms",
        "Average Handstroke gap = 400.0 ms",
        "Ratio = 2.00",
        // 200 x 2520 x 11 + 400 x 2519 ms = 109 minutes.
        "Peal time (5040) = 1 hrs 49 mins.",
        "RMS value of striking errors = 17.3 ms",
        // 10 faulty blows of 120.
        "Good blows as % of total blows = 91.7%",
        "Analysis was produced using Alpha-Beta algorithm.",
    };
    // Starting one unit above t + 10000 lets the first line stand exactly there. From then on each
    // line must be lower than the one before, so the order of the table is checked too.
    double lastY = t + 10000 - 1;
    for (const char* line : lines) {
        const DrawOp* op = TextOp(page, line);
        ASSERT_TRUE(op) << line;
        EXPECT_EQ(op->x1, 400);
        EXPECT_GT(op->y1, lastY) << line;
        lastY = op->y1;
    }

    p.SettingsDialog.optKF.SetValue(true);
    // Without this, sheets()[0] would still be the summary of the first report, which names the
    // other algorithm.
    r.printer().sheets.clear();
    r.Print(1, 20);
    EXPECT_TRUE(TextOp(r.sheets()[0], "Analysis was produced using Hawkear algorithm."));
}

TEST(PrintedReport, LinesOfShownBellsRedForTheTreble)
{
    Report r;
    // Leaves bells 1 and 2 shown, so the treble's colour can be set against that of another bell.
    for (int b = 3; b <= 6; ++b) r.p().ShowBellLine(b) = false;
    test::SetError(r.p(), 2, 2, 30);
    r.Print(1, 4);
    const auto lines = OpsOf(r.sheets()[0], DrawOp::Kind::Line);
    // The segments come bell by bell: 0 to 2 are the treble's and 3 to 5 are bell 2's. Four rows
    // give three segments each. The indexing below depends on this count.
    ASSERT_EQ(lines.size(), 6u) << "three segments for each of two bells";
    EXPECT_EQ(lines[0]->color, kRed);
    // Both start half a symbol right of the blow.
    EXPECT_EQ(lines[0]->x1 - kLeftMargin, lines[3]->x1 - (kLeftMargin + 200));
    EXPECT_GT(lines[0]->x1 - kLeftMargin, 0);
    EXPECT_EQ(lines[3]->color, kBlue);
    // Bell 2 from row 1 to its late blow in row 2, a row lower.
    EXPECT_EQ(lines[3]->x2 - lines[3]->x1, 30);
    EXPECT_GT(lines[3]->y2, lines[3]->y1);
    EXPECT_EQ(lines[4]->x1, lines[3]->x2) << "runs on from there";
    for (const DrawOp* line : lines) EXPECT_EQ(line->drawWidth, 5);
}

TEST(PrintedReport, ShadingOnlyAboveTheThreshold)
{
    struct Case {
        int error;
        bool shading;
        // Empty means that no box may be drawn, whether because the error is within the threshold
        // or because shading is off.
        std::optional<forms::Color> colour;
    };
    // The threshold itself is not shaded: 50 and -50 leave the row plain, 51 and -51 do not. The
    // 80 ms case is well beyond it and proves that the tick box decides.
    const Case cases[] = {
        {50, true, std::nullopt}, {51, true, kLightGreen}, {-51, true, kLightRed}, {-50, true, std::nullopt},
        {80, false, std::nullopt},
    };
    for (const Case& c : cases) {
        Report r;
        r.p().Form1.chkShading.SetTicked(c.shading);
        test::SetError(r.p(), 3, 4, c.error);
        r.Print(1, 4);
        const auto boxes = OpsOf(r.sheets()[0], DrawOp::Kind::FilledBox);
        SCOPED_TRACE(c.error);
        if (!c.colour) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]->color, *c.colour);
        // The box is as wide as the error, at one unit a millisecond. Absolute values are used
        // because the box may be drawn from either side.
        EXPECT_EQ(std::abs(boxes[0]->x2 - boxes[0]->x1), std::abs(c.error));
        // The third row's full height.
        const double h = boxes[0]->y2 - boxes[0]->y1;
        // The height of the box serves as the row pitch: row 3 starts two rows below the top of
        // row 1.
        EXPECT_NEAR(boxes[0]->y1, RowsTop(r.sheets()[0]) + 2 * h, 1.0);
    }
    // The last row of a page is shaded too.
    Report last;
    last.p().Form1.chkShading.SetTicked(true);
    test::SetError(last.p(), 4, 1, -90);
    last.Print(1, 4);
    EXPECT_EQ(OpsOf(last.sheets()[0], DrawOp::Kind::FilledBox).size(), 1u);
}

TEST(PrintedReport, MarksAndRulesNeverOnAPageFirstRow)
{
    Report r(40);
    Program& p = r.p();
    // The last letter of an entry is the mark that gets printed, as a text of its own. The figures
    // before it do not appear in the checks.
    p.PNList(1) = "x16R";
    p.PNList(4) = "16M";   // the method starts at row 4: mark on row 5
    p.PNList(9) = "14B";   // a bob at row 9: mark on row 10
    p.PNList(19) = "12S";  // mark on row 20, the last of page 1 and the first of page 2
    // Lengths of 20 and 30 give pages 1 to 20 and 20 to 40, which puts row 20, with its mark, on
    // both sheets.
    r.Print(1, 40, 20, 30);
    ASSERT_EQ(r.sheets().size(), 2u);
    const auto& page1 = r.sheets()[0];
    for (const char* mark : {"R", "M", "B"}) EXPECT_TRUE(TextOp(page1, mark)) << mark;
    EXPECT_TRUE(TextOp(r.sheets()[1], "S"));

    std::vector<double> rules;
    // A rule is told from a bell's line by being black, level and starting at x 850. Bell lines
    // are red or blue.
    for (const DrawOp* op : OpsOf(page1, DrawOp::Kind::Line))
        if (op->color == forms::kBlack && op->x1 == 850 && op->y1 == op->y2) rules.push_back(op->y1);
    ASSERT_EQ(rules.size(), 3u) << "rows 5, 10 and 20; row 1 has an R but no rule";
    const double top = RowsTop(page1);
    // "M" rules the top of the row before it (row 4, three rows down); "B"
    // and "S" the top of their own rows (rows 10 and 20).
    const double pitch = (rules[1] - rules[0]) / 6;
    EXPECT_GT(pitch, 0);
    EXPECT_DOUBLE_EQ(rules[0], top + 3 * pitch);
    EXPECT_DOUBLE_EQ(rules[2], top + 19 * pitch);
    // After the "M" rule the row's symbols stand on its own line again.
    const DrawOp* number = TextOp(page1, " 5 ");
    ASSERT_TRUE(number);
    const DrawOp* symbol = nullptr;
    // Comparing addresses works because the operations lie in one vector in drawing order. The
    // first 9.5-point text after the number " 5 " is the first symbol of row 5.
    for (const DrawOp& op : page1)
        if (&op > number && op.kind == DrawOp::Kind::Text && op.font.size == 9.5) {
            symbol = &op;
            break;
        }
    ASSERT_TRUE(symbol);
    EXPECT_DOUBLE_EQ(symbol->y1, number->y1);
    // Row 20 was ruled at the foot of page 1. Here it is the first row, so it keeps its "S" but
    // gets no rule, and no later row has a mark that could add one.
    for (const DrawOp* op : OpsOf(r.sheets()[1], DrawOp::Kind::Line))
        EXPECT_FALSE(op->color == forms::kBlack && op->x1 == 850) << "no rule on the first row of a page";
}

TEST(PrintedReport, DiagramsModeMarksRowZero)
{
    Report r;
    // This mode is what makes row 0 printable. The same range without it ends in "Subscript out of
    // range", as the test of errors shows.
    r.p().DiagramMode = true;
    r.p().PNList(0) = "x16R";
    r.Print(0, 10);
    EXPECT_TRUE(r.t.platform.messages.empty());
    EXPECT_EQ(RowNumbers(r.sheets()[0]).front(), 0);
    EXPECT_TRUE(TextOp(r.sheets()[0], "R"));
}

TEST(PrintedReport, FittedSymbolsInGreenWhenAskedFor)
{
    for (bool fitted : {true, false}) {
        Report r;
        r.p().PrintDialog.chkPrintShb.SetTicked(fitted);
        // Moves only the struck blow. The fitted symbol of bell 2 must stay at 200 units from the
        // margin in both rows, while the black one follows the blow.
        test::SetError(r.p(), 1, 2, 40);
        r.Print(1, 2);
        int green = 0, black = 0;
        for (const DrawOp* op : OpsOf(r.sheets()[0], DrawOp::Kind::Text)) {
            // Leaves the symbols of bell 2. The number of row 2 has blanks around it and does not
            // match.
            if (op->text != "2") continue;
            if (op->color == kGreen) {
                ++green;
                EXPECT_EQ(op->x1, kLeftMargin + 200);
            } else if (op->color == forms::kBlack && op->font.size == 9.5) {
                ++black;
            }
        }
        EXPECT_EQ(green, fitted ? 2 : 0);
        EXPECT_EQ(black, 2);
    }
}

// Rows the Hawkear filter leaves unfitted: 5 bells (only the first pull is
// laid out), and 4 bells with an odd last row. A call marked in such a row
// rules it too.
TEST(PrintedReport, RowsWithoutAFitShowNoFittedSymbols)
{
    // `firstUnfitted` is the first row number without a fit; from there to the last row none has
    // one.
    struct Case {
        int bells, rows, firstUnfitted;
    };
    for (const Case& c : {Case{5, 6, 3}, Case{4, 7, 7}}) {
        SCOPED_TRACE(std::to_string(c.bells) + " bells");
        Report r(0);
        Program& p = r.p();
        // The order counts: the gains and the rows must be in place before PrepSFAnalyse runs the
        // filter over them.
        FillHawkearGains(p);
        test::LoadEven(p, c.bells, c.rows, 150, 300);
        PrepSFAnalyse(p);
        r.t.platform.messages.clear();  // 5 bells: the filter says it cannot fit them
        // A call in the entry before a row is marked on that row, so the rule falls on the first
        // row without a fit.
        p.PNList(c.firstUnfitted - 1) = "14B";
        p.PrintDialog.chkPrintShb.SetTicked(true);
        p.Form1.chkShading.SetTicked(true);
        r.Print(1, static_cast<int16_t>(c.rows));
        ASSERT_TRUE(r.t.platform.messages.empty()) << r.t.platform.MessageTexts().front();
        ASSERT_EQ(r.sheets().size(), 1u);
        const std::vector<DrawOp>& page = r.sheets()[0];

        std::vector<double> rowTops;
        // Picks the same texts as RowNumbers but keeps their heights. Row 1 is at index 0, so row
        // n is at n - 1.
        for (const DrawOp* op : OpsOf(page, DrawOp::Kind::Text))
            if (op->font.size == 6 && op->text.size() > 1 && op->text.front() == ' ') rowTops.push_back(op->y1);
        ASSERT_EQ(static_cast<int>(rowTops.size()), c.rows);
        const double unfittedTop = rowTops[c.firstUnfitted - 1];

        int lines = 0, rules = 0;
        for (const DrawOp* op : OpsOf(page, DrawOp::Kind::Line)) {
            // Sorts out the single rule of the call, which is allowed in an unfitted row, from the
            // bell lines, which are not.
            if (op->color == forms::kBlack && op->y1 == op->y2) {
                ++rules;
                EXPECT_GT(op->x2, kLeftMargin) << "the rule runs back over the row numbers";
                continue;
            }
            ++lines;
            EXPECT_LT(op->y2, unfittedTop) << "a line runs into a row without a fit";
        }
        EXPECT_EQ(rules, 1);
        // There are firstUnfitted - 1 fitted rows and one segment fewer for each bell: 5 x 1 = 5
        // lines on five bells, 4 x 5 = 20 on four.
        EXPECT_EQ(lines, c.bells * (c.firstUnfitted - 2));
        for (const DrawOp* op : OpsOf(page, DrawOp::Kind::FilledBox)) EXPECT_LT(op->y1, unfittedTop);

        int struck = 0;
        for (const DrawOp* op : OpsOf(page, DrawOp::Kind::Text)) {
            // Looks at the bell symbols from the first unfitted row down; the rows above may well
            // have green ones.
            if (op->font.size != 9.5 || op->y1 < unfittedTop) continue;
            EXPECT_NE(op->color, kGreen) << "fitted symbol " << op->text << " at y " << op->y1;
            // Struck symbols keep clear of the row numbers, spaced as struck.
            EXPECT_GE(op->x1, kLeftMargin) << op->text;
            if (op->text == "2") {
                EXPECT_EQ(op->x1, kLeftMargin + 150);
            }
            ++struck;
        }
        // The struck symbols must still be there in full: four rows of 5 make 20 in the first
        // case, one row of 4 in the second.
        EXPECT_EQ(struck, (c.rows - c.firstUnfitted + 1) * c.bells);
    }
}

TEST(PrintedReport, HeaderNamesTheDataFileNotItsTouchFile)
{
    Report r;
    r.p().DataFileName = "/home/ringer/sunday.TVT";
    r.Print(1, 10);
    EXPECT_TRUE(TextOp(r.sheets()[0], "/home/ringer/sunday.tnv"));
    // Printing changes the program's own file name as well, not just the text in the header.
    EXPECT_EQ(r.p().DataFileName, "/home/ringer/sunday.tnv");
}

TEST(PrintedReport, MissingBlowKeepsTheLastPosition)
{
    Report r;
    for (int b = 2; b <= 6; ++b) r.p().ShowBellLine(b) = false;
    // An empty record stands for a blow that was not recorded. Segment 1 runs from row 2 to this
    // row; it must still be drawn, straight down, so that the line keeps its three segments.
    r.p().RingingData(3, 1) = BlowRecord{};
    r.Print(1, 4);
    EXPECT_TRUE(r.t.platform.messages.empty());
    const auto lines = OpsOf(r.sheets()[0], DrawOp::Kind::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]->x2, lines[1]->x1) << "to the position found last";
}

TEST(PrintedReport, ErrorsEndTheReportWithOneMessage)
{
    const std::string printerError = "Printer error.\r\nIf printing to PDF check file is not already open";
    {
        Report r;
        // With the summary on, the error breaks into a report that uses PrintingStats, and the
        // flag must be down afterwards all the same.
        r.p().PrintDialog.chkPrintStats.SetTicked(true);
        r.printer().onNewPage = [] { core::Raise(core::errPrinter); };
        r.Print(1, 20);
        ASSERT_EQ(r.t.platform.messages.size(), 1u);
        EXPECT_EQ(r.t.platform.messages[0].text, printerError);
        EXPECT_EQ(r.t.platform.messages[0].title, "");
        EXPECT_FALSE(r.p().PrintingStats);
        // The count reaches 1 for a report that is finished; a broken one adds nothing.
        EXPECT_EQ(r.printer().documents, 0);
    }
    {
        Report r;
        r.t.platform.printerNames.clear();
        r.Print(1, 20);
        EXPECT_EQ(r.t.platform.MessageTexts(), std::vector<std::string>{printerError});
    }
    struct Case {
        int16_t from, to;
        bool diagrams;
    };
    // The first range lies beyond the rows that can be held, the second starts at row 0 outside
    // diagram mode. Both must end in the same single message.
    for (const Case& c : {Case{6495, 6510, false}, Case{0, 10, false}}) {
        Report r;
        r.p().DiagramMode = c.diagrams;
        r.Print(c.from, c.to);
        EXPECT_EQ(r.t.platform.MessageTexts(), std::vector<std::string>{"Print error: Subscript out of range"}) << c.from;
    }
}

// The Print command and the dialog.

struct Proposal {
    bool touchInfo;
    std::string startRow;
    int16_t leadLength;
    std::string first, others;
};

TEST(PrintCommand, ProposesPageLengthsOfWholeLeads)
{
    // With the method starting at row 3 and leads of 32, page 1 takes the 2 rows before it and two
    // leads, 2 + 64 = 66, and the others 64. Row 39 leaves room for one lead, 38 + 32 = 70, but
    // row 40 falls back to 72 and 72. So do a lead length of 0 and missing touch information.
    const Proposal cases[] = {
        {false, "3", 32, "72", "72"}, {true, "3", 32, "66", "64"}, {true, "40", 32, "72", "72"},
        {true, "39", 32, "70", "64"}, {true, "1", 24, "72", "72"}, {true, "1", 20, "60", "60"},
        {true, "3", 80, "2", "80"},   {true, "3", 0, "72", "72"},
    };
    for (const Proposal& c : cases) {
        test::TestProgram t;
        Program& p = t.p();
        p.HaveTouchInfo = c.touchInfo;
        p.SetMethodDialog.txtStartRow.SetText(c.startRow);
        p.LeadLength = c.leadLength;
        // No data is loaded here, so the test enables the item itself. Choosing it also checks
        // that the menu item leads to the command.
        p.Form1.mnuPrint.SetEnabled(true);
        p.Form1.mnuPrint.Choose();
        SCOPED_TRACE(c.startRow + " / " + std::to_string(c.leadLength));
        EXPECT_EQ(p.PrintDialog.txtPageLength1.Text(), c.first);
        EXPECT_EQ(p.PrintDialog.txtPageLengthOthers.Text(), c.others);
        EXPECT_EQ(t.platform.formsShown, std::vector<std::string>{"PrintDialog"});
    }
}

TEST(PrintCommand, MethodStartAtRowZeroIsAnError)
{
    test::TestProgram t;
    Program& p = t.p();
    p.HaveTouchInfo = true;
    p.SetMethodDialog.txtStartRow.SetText("0");
    mnuPrint_Click(p);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, "Print menu error: Overflow");
    EXPECT_EQ(t.platform.messages[0].title, "");
    // The lengths are worked out before the dialog is shown, so an error there keeps it from
    // opening.
    EXPECT_TRUE(t.platform.formsShown.empty());
}

TEST(PrintCommand, PrinterMustBeChosenEveryTime)
{
    Report r(30);
    Program& p = r.p();
    PrintDialogForm& d = p.PrintDialog;
    r.t.platform.printerNames = {"Office laser", "Vestry inkjet"};
    // Counts the openings of the dialog, since the handler below runs once for each, and makes the
    // second one choose a different printer.
    int okPresses = 0;
    r.t.platform.onModal["PrintDialog"] = [&](forms::Form&) {
        EXPECT_EQ(d.lstPrinters.Items(), r.t.platform.printerNames);
        // This holds on the second opening too: the printer chosen before is not kept.
        EXPECT_EQ(d.lstPrinters.ListIndex(), -1);
        d.txtEndRow.SetText("end");
        d.OKButton.Press();
        EXPECT_TRUE(d.Visible()) << "kept open without a printer";
        if (okPresses++ == 0) d.lstPrinters.SetListIndex(1);
        else d.lstPrinters.SetListIndex(0);
        d.OKButton.Press();
    };
    mnuPrint_Click(p);
    // Checked before the second command, which presses OK without a printer again and so adds
    // another message.
    EXPECT_EQ(r.t.platform.MessageTexts(), std::vector<std::string>{"Please select a printer from the list"});
    EXPECT_EQ(r.t.platform.messages[0].title, "Tanvo4_6");
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(r.t.platform.printerSelections, std::vector<std::string>{"Vestry inkjet"});
    const auto& sheets = r.t.platform.Printer("Vestry inkjet")->sheets;
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(RowNumbers(sheets[0]).back(), 30) << "END is the last row";

    mnuPrint_Click(p);
    EXPECT_EQ(d.txtEndRow.Text(), "end") << "values stay as last left";
    EXPECT_EQ(r.t.platform.printerSelections.back(), "Office laser");
}

TEST(PrintCommand, OKRefusesNumbersBeyondARow)
{
    Report r;
    PrintDialogForm& d = r.p().PrintDialog;
    // The dialog is opened directly here and not by the Print command, so the list has to be
    // filled by hand.
    d.lstPrinters.AddItem("Office laser");
    d.lstPrinters.SetListIndex(0);
    // Row numbers are 16-bit, with 32767 as the highest. Calling the OK handler directly skips the
    // check made on leaving the field, so the conversion itself has to refuse the value.
    d.txtStartRow.SetText("40000");
    d.Show(true);
    PrintDialog_OKButton_Click(r.p());
    EXPECT_EQ(r.t.platform.MessageTexts(), std::vector<std::string>{"Print error: Overflow"});
    EXPECT_TRUE(r.sheets().empty());
}

TEST(PrintCommand, CancelPrintsNothing)
{
    Report r;
    r.t.platform.onModal["PrintDialog"] = [&](forms::Form&) {
        // A printer is chosen first, so that an empty result comes from Cancel and not from a
        // missing choice.
        r.p().PrintDialog.lstPrinters.SetListIndex(0);
        r.p().PrintDialog.CancelButton.Press();
    };
    mnuPrint_Click(r.p());
    EXPECT_TRUE(r.sheets().empty());
    EXPECT_TRUE(r.t.platform.messages.empty());
}

// An empty `startRow` leaves the dialog's own value in place. The end row is judged against the
// start row, so its cases set one.
struct Check {
    const char* box;
    std::string text;
    std::string startRow;
    bool accepted;
};

TEST(PrintDialog, FieldsAreCheckedWhenLeft)
{
    // The report has 20 rows, so 21 is refused as a start. The end must be greater than the start:
    // 6 after 5 passes, 5 does not. END counts in upper or lower case but not with a blank after
    // it. Text that is no number passes in the start row but not in a page length, which must lie
    // between 1 and 72.
    const Check cases[] = {
        {"txtStartRow", "0", "", true},          {"txtStartRow", "20", "", true},
        {"txtStartRow", "21", "", false},        {"txtStartRow", "-1", "", false},
        {"txtStartRow", "abc", "", true},        {"txtEndRow", "END", "5", true},
        {"txtEndRow", "eNd", "5", true},         {"txtEndRow", "END ", "5", false},
        {"txtEndRow", "6", "5", true},           {"txtEndRow", "5", "5", false},
        {"txtEndRow", "4", "5", false},          {"txtPageLength1", "72", "", true},
        {"txtPageLength1", "73", "", false},     {"txtPageLength1", "0", "", false},
        {"txtPageLengthOthers", "1", "", true},  {"txtPageLengthOthers", "72.5", "", false},
        {"txtPageLengthOthers", "x", "", false},
    };
    const std::map<std::string, std::pair<std::string, std::string>> messages = {
        {"txtStartRow", {"Invalid start row value", "Start Row Problem"}},
        {"txtEndRow", {"Invalid end row or end row less than start row", "End row problem"}},
        {"txtPageLength1", {"Page length 1 must be 72 rows or less", "Page length problem"}},
        {"txtPageLengthOthers", {"Page length others must be 72 rows or less", "Page length problem"}},
    };
    for (const Check& c : cases) {
        Report r;
        PrintDialogForm& d = r.p().PrintDialog;
        if (!c.startRow.empty()) d.txtStartRow.SetText(c.startRow);
        // The cast is unchecked, so each name in the table must be that of a text box. An unknown
        // name gives null, which the next line catches.
        auto* box = static_cast<forms::TextBox*>(d.Find(c.box));
        ASSERT_TRUE(box);
        box->UserEdit(c.text);
        SCOPED_TRACE(std::string(c.box) + " '" + c.text + "'");
        EXPECT_EQ(box->RunValidate(), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(r.t.platform.messages.empty());
        } else {
            ASSERT_EQ(r.t.platform.messages.size(), 1u);
            EXPECT_EQ(r.t.platform.messages[0].text, messages.at(c.box).first);
            EXPECT_EQ(r.t.platform.messages[0].title, messages.at(c.box).second);
        }
    }
}

}  // namespace
}  // namespace tanvo
