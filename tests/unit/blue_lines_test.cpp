/*
 * Fills a test program with rows of blows and fitted positions, has DrawBlueLines draw them on a
 * fake picture box, and compares the drawing operations the box recorded with coordinates worked
 * out by hand. The usual course is Ring for plain rounds, then changes to a few cells or settings,
 * then Draw, then a filter such as Ops, Boxes or Labels over the recorded list. Some tests let a
 * tick box or scroll bar do the redrawing instead, so their settings must be in place before the
 * control is touched. Parameterised suites cover the lead marks, the fault shading and the errors
 * that end in a message.
 */
#include "display/blue_lines.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/hawkear.h"
#include "data/ringing_data.h"
#include "fake/test_program.h"
#include "fit_fixture.h"

namespace tanvo {
namespace {

using forms::DrawOp;
using forms::RGB;

constexpr forms::Color kYellow = RGB(255, 255, 0);
constexpr forms::Color kSilver = RGB(192, 192, 192);
// Green has two uses in the picture: the text of fitted symbols and the boxes of late blows. Tests
// therefore pick by operation kind as well as by colour.
constexpr forms::Color kGreen = RGB(0, 255, 0);
constexpr forms::Color kRed = RGB(255, 0, 0);
constexpr forms::Color kGrey = RGB(128, 128, 128);

// The picture as the program sets it up: 4000 ms across, 9135 x 10978 twips,
// which the fake metrics make 18 units a band at 12 points and 39 bands more
// than the first; "1" is 10 px of 609 wide, so half a character is 33 units.
class BlueLines : public ::testing::Test {
protected:
    void SetUp() override { pic().SetScaleWidth(4000); }

    Program& p() { return t.p(); }
    forms::PictureBox& pic() { return t.p().Form1.Picture1; }

    // Rounds on n bells: place q at 850 + 250 (q - 1), fitted and struck alike.
    void Ring(int bells, int rows)
    {
        p().NoOfBells = static_cast<uint8_t>(bells);
        p().NoOfRows = static_cast<int16_t>(rows);
        for (int r = 1; r <= rows; ++r)
            for (int q = 1; q <= bells; ++q) {
                // The times start again at 300 in each row, so they are no real touch. Fitted rows
                // are drawn from FittedPositions: place 3 is expected at 850 + 500 = 1350, not at
                // its time of 900.
                p().RingingData(r, q) = {BellSymbol(p(), q), 300 * q};
                p().FittedPositions(r, q) = {850 + 250 * (q - 1), 850 + 250 * (q - 1)};
            }
    }

    void Draw() { DrawBlueLines(p()); }

    // Returns copies in drawing order, so a result outlives the next Draw and front() is the first
    // one drawn. It goes through t.program because p() is not const and can't be called from here.
    std::vector<DrawOp> Ops(DrawOp::Kind kind) const
    {
        std::vector<DrawOp> out;
        for (const DrawOp& op : t.program->Form1.Picture1.Ops())
            if (op.kind == kind) out.push_back(op);
        return out;
    }
    // Separates the bands behind marked rows (yellow, silver) from the fault shading (green, red),
    // which are filled boxes too.
    std::vector<DrawOp> Boxes(forms::Color c) const
    {
        std::vector<DrawOp> out;
        for (const DrawOp& op : Ops(DrawOp::Kind::FilledBox))
            if (op.color == c) out.push_back(op);
        return out;
    }
    // Row labels: the texts printed at the left edge.
    std::vector<DrawOp> Labels() const
    {
        std::vector<DrawOp> out;
        // The exact comparison with 0 is enough to leave out the bell symbols, since Ring puts the
        // first place at 850.
        for (const DrawOp& op : Ops(DrawOp::Kind::Text))
            if (op.x1 == 0) out.push_back(op);
        return out;
    }
    std::vector<std::string> Messages() { return t.platform.MessageTexts(); }

    // Holds both the program and the fake platform that collects messages. Googletest builds a new
    // fixture for each test, so no setting carries over from one test to the next.
    test::TestProgram t;
};

// The line drawn beforehand is a witness: a clear would leave no operations and a drawing would
// leave more than one, so exactly one means the picture was not touched.
TEST_F(BlueLines, OneRowDrawsNothingNotEvenAClear)
{
    Ring(6, 1);
    pic().Line(0, 0, 10, 10);
    Draw();
    ASSERT_EQ(pic().Ops().size(), 1u);
    EXPECT_TRUE(Messages().empty());
}

// The picture is 10978 / 15 = 731 units high, which holds 40 whole bands of 18. RowsOnScreen
// counts the bands after the first, hence 39 beside 40 labels, the last at 39 x 18 = 702.
TEST_F(BlueLines, FullWindowOfBandsAtTwelvePoints)
{
    Ring(6, 100);
    Draw();
    EXPECT_EQ(p().RowHeight, 18);
    EXPECT_EQ(p().RowsOnScreen, 39);
    EXPECT_FLOAT_EQ(p().DiagramFontSize, 12);
    std::vector<DrawOp> labels = Labels();
    ASSERT_EQ(labels.size(), 40u);
    EXPECT_EQ(labels.front().text, "1 ");
    EXPECT_EQ(labels.back().text, "40 ");
    EXPECT_DOUBLE_EQ(labels.back().y1, 39 * 18);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(BlueLines, BandsAndFontShrinkSoThatALeadFits)
{
    Ring(8, 100);
    p().LeadLength = 32;
    pic().SetHeight(300 * forms::kTwipsPerPixel);
    // The first drawing leaves its smaller font in the program, so the second starts from 8 points
    // instead of 12. Both must settle on the same sizes, or the picture would change with every
    // redraw.
    for (int drawing = 1; drawing <= 2; ++drawing) {
        SCOPED_TRACE(drawing);
        Draw();
        // A lead of 32 needs 33 bands, one more than its length, and 300 / 33 is cut to 9 in whole
        // numbers.
        EXPECT_EQ(p().RowHeight, 300 / 33);
        EXPECT_EQ(p().RowsOnScreen, 32);
        // 8 points is 12 units high, 0.75 of which just fits a 9-unit band.
        EXPECT_FLOAT_EQ(p().DiagramFontSize, 8);
        std::vector<DrawOp> labels = Labels();
        ASSERT_EQ(labels.size(), 33u);
        EXPECT_DOUBLE_EQ(labels.back().y1, 32 * 9);
        EXPECT_DOUBLE_EQ(labels.back().font.size, 6.5);
    }
}

// A lead of 400 asks for 401 bands in 731 units, which leaves 1 unit each. This is the near side
// of the limit; a lead of 1000 leaves 0 and is among the error cases below.
TEST_F(BlueLines, BandsTooThinForAnyFontStopAtOnePoint)
{
    Ring(6, 800);
    p().LeadLength = 400;
    Draw();
    EXPECT_EQ(p().RowHeight, 1);
    EXPECT_FLOAT_EQ(p().DiagramFontSize, 1);
    EXPECT_TRUE(Messages().empty());
}

// A notation entry's last letter, and the expected band across row 6. Entry 5 marks the row after
// it, while M marks the row of its own number, so its case uses entry 6. R counts only in diagrams
// mode. At most one of the two colour flags may be set, as the test picks its list by yellow
// alone.
struct MarkCase {
    int entry;  // PNList index
    const char* text;
    bool diagramMode;
    bool yellow, silver;
};

class BlueLinesMarks : public BlueLines, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(BlueLinesMarks, BoxAcrossRowSix)
{
    const MarkCase& c = GetParam();
    Ring(6, 30);
    p().DiagramMode = c.diagramMode;
    p().PNList(c.entry) = c.text;
    // Row 6's last blow is struck 100 ms after its fitted 2100, so the right edge shows that the
    // box follows the struck position: 2200 plus one character of about 65.7.
    p().FittedPositions(6, 6).actual = 2200;
    Draw();

    std::vector<DrawOp> yellow = Boxes(kYellow), silver = Boxes(kSilver);
    ASSERT_EQ(yellow.size(), c.yellow ? 1u : 0u);
    ASSERT_EQ(silver.size(), c.silver ? 1u : 0u);
    // With neither flag set this runs over the empty silver list, so the edges are checked only
    // where a box is expected.
    for (const DrawOp& box : c.yellow ? yellow : silver) {
        // Row 6 is band 5 with row 1 at the top; "T" is 10 px of 609 wide.
        EXPECT_DOUBLE_EQ(box.x1, 850);
        EXPECT_NEAR(box.x2, 2200 + 10 * 4000.0 / 609, 1e-9);
        EXPECT_DOUBLE_EQ(box.y1, 5 * 18);
        EXPECT_DOUBLE_EQ(box.y2, 6 * 18);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlueLinesMarks,
                         ::testing::Values(MarkCase{5, "x1x1L", false, true, false},  // plain lead end
                                           MarkCase{5, "14l", false, true, false},    // case ignored
                                           MarkCase{5, "14B", false, false, true},    // bob
                                           MarkCase{5, "1234S", false, false, true},  // single
                                           MarkCase{6, "x16M", false, true, false},   // method starts
                                           MarkCase{5, "12R", true, true, false},     // diagrams mode
                                           MarkCase{5, "12R", false, false, false},
                                           MarkCase{5, "L4", false, false, false}));  // not last

TEST_F(BlueLines, LeadEndPlacesOfTheMarkerBell)
{
    Ring(8, 30);
    p().Stage = 8;
    p().ShowLeadEndPlaces = true;
    p().PNList(5) = "12L";
    // Row 6 becomes 18345672: the tenor is in place 2 and the treble in place 1, which are the two
    // texts expected below.
    std::swap(p().RingingData(6, 2), p().RingingData(6, 8));

    struct Case {
        const char* leadHead;
        const char* place;
        forms::Color colour;
    };
    // The tenor marks the places unless the treble is out of the lead head's front.
    for (Case c : {Case{"13527486", "2", RGB(0, 0, 255)}, Case{"2413", "1", kRed}}) {
        SCOPED_TRACE(c.leadHead);
        p().LeadHead = c.leadHead;
        Draw();
        std::vector<DrawOp> marks;
        // The mark stands 200 ms to the right of the last place, 2600 + 200 = 2800. No symbol of
        // these rows is there, so x alone picks out the marks.
        for (const DrawOp& op : Ops(DrawOp::Kind::Text))
            if (op.x1 == 200 + 850 + 7 * 250) marks.push_back(op);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0].text, c.place);
        EXPECT_EQ(marks[0].color, c.colour);
        EXPECT_DOUBLE_EQ(marks[0].y1, 5 * 18);
    }
}

TEST_F(BlueLines, DiagramsModeShowsRowZeroInAYellowBand)
{
    Ring(6, 30);
    p().DiagramMode = true;
    // The minimum comes down before the value is set, so that 0 is within the bar's range by then.
    p().Form1.VScroll.SetMin(0);
    p().Form1.VScroll.SetValue(0);
    // Ring fills from row 1 on, so row 0 needs its own blows and positions. No notation entry is
    // set: the band and the R come from the row being row 0.
    for (int q = 1; q <= 6; ++q) {
        p().RingingData(0, q) = {BellSymbol(p(), q), 300 * (q - 1)};
        p().FittedPositions(0, q) = {850 + 300 * (q - 1), 850 + 300 * (q - 1)};
    }
    Draw();
    std::vector<DrawOp> yellow = Boxes(kYellow);
    ASSERT_EQ(yellow.size(), 1u);
    EXPECT_DOUBLE_EQ(yellow[0].y1, 0);
    EXPECT_DOUBLE_EQ(yellow[0].y2, 18);
    EXPECT_EQ(Labels().front().text, "0R");
}

// The threshold of 50 is inclusive on both sides: 50 and -50 give a box, 49 and -49 none. Late is
// green and early is red; the colour is not looked at when no box is expected.
struct ShadeCase {
    int late;  // struck less fitted, ms
    bool box;
    forms::Color colour;
};

class BlueLinesShading : public BlueLines, public ::testing::WithParamInterface<ShadeCase> {};

TEST_P(BlueLinesShading, FaultBoxOverTheRowsBand)
{
    const ShadeCase& c = GetParam();
    Ring(6, 30);
    p().FaultThreshold = 50;
    p().ShowBellLine(3) = true;
    p().FittedPositions(4, 3).actual += c.late;
    p().Form1.chkShading.SetTicked(true);  // its click redraws

    std::vector<DrawOp> boxes = Ops(DrawOp::Kind::FilledBox);
    ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
    if (c.box) {
        EXPECT_EQ(boxes[0].color, c.colour);
        // A box may be recorded with its edges in either order, so width and left edge are taken
        // without regard to it. Fitted place 3 is 1350, plus 33 for half a character: 60 late
        // covers 1383 to 1443, 50 early covers 1333 to 1383.
        EXPECT_DOUBLE_EQ(std::abs(boxes[0].x2 - boxes[0].x1), std::abs(c.late));
        EXPECT_DOUBLE_EQ(std::min(boxes[0].x1, boxes[0].x2), 850 + 500 + std::min(c.late, 0) + 33);
        EXPECT_DOUBLE_EQ(boxes[0].y1, 3 * 18);
        EXPECT_DOUBLE_EQ(boxes[0].y2, 4 * 18);
    }
    EXPECT_TRUE(p().Form1.lblEarly.Visible());
    EXPECT_TRUE(p().Form1.lblLate.Visible());

    p().Form1.chkShading.SetTicked(false);
    EXPECT_TRUE(Ops(DrawOp::Kind::FilledBox).empty());
    EXPECT_FALSE(p().Form1.lblEarly.Visible());
    EXPECT_FALSE(p().Form1.lblLate.Visible());
}

INSTANTIATE_TEST_SUITE_P(Cases, BlueLinesShading,
                         ::testing::Values(ShadeCase{60, true, kGreen}, ShadeCase{49, false, {}},
                                           ShadeCase{-49, false, {}}, ShadeCase{-50, true, kRed},
                                           ShadeCase{50, true, kGreen}));

// Row 10 has no row after it for a bell line to run to, yet its fault must still be shaded. This
// guards against tying the shading to the joining of two rows.
TEST_F(BlueLines, ShadingTheLastRowShown)
{
    Ring(6, 10);
    p().FaultThreshold = 50;
    p().ShowBellLine(1) = true;
    p().FittedPositions(10, 1).actual += 80;
    p().Form1.chkShading.SetTicked(true);
    std::vector<DrawOp> green = Boxes(kGreen);
    ASSERT_EQ(green.size(), 1u);
    EXPECT_DOUBLE_EQ(green[0].y1, 9 * 18);
}

TEST_F(BlueLines, BellLineJoinsTheBellsPlacesRowByRow)
{
    Ring(6, 30);
    p().ShowBellLine(2) = true;
    // Bell 2 moves to third place in row 2; its fit says second.
    std::swap(p().RingingData(2, 2), p().RingingData(2, 3));
    p().FittedPositions(2, 2) = {850 + 250, 850 + 300};
    p().FittedPositions(2, 3) = {850 + 500, 850 + 520};

    Draw();
    std::vector<DrawOp> lines = Ops(DrawOp::Kind::Line);
    // Thirty rows have 29 joins. Each line runs from the middle of one band to the middle of the
    // next, so the first goes from y 9 to 27.
    ASSERT_EQ(lines.size(), 29u);
    EXPECT_EQ(lines[0].color, RGB(255, 105, 180));
    EXPECT_DOUBLE_EQ(lines[0].x1, 850 + 250 + 33);
    EXPECT_DOUBLE_EQ(lines[0].y1, 9);
    EXPECT_DOUBLE_EQ(lines[0].x2, 850 + 500 + 33);
    EXPECT_DOUBLE_EQ(lines[0].y2, 18 + 9);

    // With ShowCorrected the line goes to the fitted position of the place bell 2 rang in, 850 +
    // 520 + 33 = 1403. Place 2 has a different fitted value, 1150, so taking the wrong place would
    // show.
    p().ShowCorrected = true;
    Draw();
    EXPECT_DOUBLE_EQ(Ops(DrawOp::Kind::Line)[0].x2, 850 + 520 + 33);
}

TEST_F(BlueLines, TenthBellIsBlackWhetherZeroOrO)
{
    for (bool lowndes : {false, true}) {
        SCOPED_TRACE(lowndes);
        // Must be set before Ring, because BellSymbol takes the program and the rows keep the
        // symbol it gives for the tenth bell.
        p().LowndesData = lowndes;
        Ring(10, 30);
        p().ShowBellLine(10) = true;
        Draw();
        std::vector<DrawOp> lines = Ops(DrawOp::Kind::Line);
        ASSERT_EQ(lines.size(), 29u);
        EXPECT_EQ(lines[0].color, forms::kBlack);
        EXPECT_DOUBLE_EQ(lines[0].x1, 850 + 9 * 250 + 33);
    }
}

TEST_F(BlueLines, BellMissingFromARowBreaksItsLine)
{
    Ring(6, 12);
    p().RingingData(12, 6) = {};  // incomplete last row
    p().ShowBellLine(6) = true;
    p().ShowBellLine(1) = true;
    Draw();
    int tenor = 0, treble = 0;
    for (const DrawOp& op : Ops(DrawOp::Kind::Line)) {
        if (op.color == BellColour('6')) ++tenor;
        if (op.color == BellColour('1')) ++treble;
    }
    // Twelve rows have 11 joins. The treble has them all; the tenor lacks the one into row 12,
    // where its blow is empty.
    EXPECT_EQ(tenor, 10);
    EXPECT_EQ(treble, 11);
    EXPECT_TRUE(Messages().empty());
}

// Rows the Hawkear filter leaves unfitted: 5 bells (only the first pull is
// laid out), and 4 bells with an odd last row.
TEST_F(BlueLines, RowsWithoutAFitShowNoFittedSymbols)
{
    struct Case {
        int bells, rows, firstUnfitted;
    };
    for (const Case& c : {Case{5, 6, 3}, Case{4, 7, 7}}) {
        SCOPED_TRACE(std::to_string(c.bells) + " bells");
        // Each case gets a program of its own instead of the fixture's, so rows and ticks of the
        // first case can't reach the second.
        test::TestProgram q;
        Program& pr = q.p();
        q.p().Form1.Picture1.SetScaleWidth(4000);
        FillHawkearGains(pr);
        test::LoadEven(pr, c.bells, c.rows, 150, 300);
        PrepSFAnalyse(pr);
        pr.ShowBellLine(2) = true;
        pr.Form1.chkShading.SetTicked(true);
        DrawBlueLines(pr);
        const double firstUnfittedBand = (c.firstUnfitted - 1) * pr.RowHeight;
        int lines = 0, struckInUnfitted = 0;
        for (const DrawOp& op : pr.Form1.Picture1.Ops()) {
            if (op.kind == DrawOp::Kind::Line) {
                ++lines;
                EXPECT_LT(op.y2, firstUnfittedBand) << "a line runs into a row without a fit";
            }
            if (op.kind == DrawOp::Kind::FilledBox) {
                EXPECT_LT(op.y1, firstUnfittedBand) << "shading of an unfitted row";
            }
            // What passes this filter is symbol text in rows without a fit: row numbers at x 0 and
            // the rows above are skipped. All of it must be struck symbols, which are counted
            // below.
            if (op.kind != DrawOp::Kind::Text || op.y1 < firstUnfittedBand || op.x1 == 0) continue;
            EXPECT_NE(op.color, kGreen) << "fitted symbol " << op.text << " at y " << op.y1;
            // The struck symbols keep clear of the row numbers, spaced as struck.
            EXPECT_GE(op.x1, 850) << op.text;
            if (op.text == "2") {
                // Without a fit the row is laid out from its own times: the first blow at 850 and
                // bell 2 one gap of 150 later.
                EXPECT_DOUBLE_EQ(op.x1, 1000);
            }
            ++struckInUnfitted;
        }
        // The fitted rows number firstUnfitted - 1 and have one join fewer: 1 line for five bells,
        // 5 for four. Struck symbols are still drawn for every unfitted row, 4 x 5 = 20 and 1 x 4
        // = 4.
        EXPECT_EQ(lines, c.firstUnfitted - 2);
        EXPECT_EQ(struckInUnfitted, (c.rows - c.firstUnfitted + 1) * c.bells);
    }
}

TEST_F(BlueLines, ScrolledToTheLastRows)
{
    Ring(6, 50);
    p().Form1.VScroll.SetValue(30);  // not DataReady: no drawing of its own
    EXPECT_TRUE(pic().Ops().empty());
    p().ShowBellLine(4) = true;
    Draw();
    std::vector<DrawOp> labels = Labels();
    // Rows 30 to 50 are 21 labels and 20 joins. The window has room for 40 bands, so the drawing
    // must stop at the last row, not at the bottom of the picture.
    ASSERT_EQ(labels.size(), 21u);
    EXPECT_EQ(labels.front().text, "30 ");
    EXPECT_EQ(labels.back().text, "50 ");
    EXPECT_EQ(Ops(DrawOp::Kind::Line).size(), 20u);
}

TEST_F(BlueLines, RowTextsMarksFontsAndSymbols)
{
    Ring(4, 8);
    p().PNList(1) = "x14C";
    p().PNList(2) = "14L";
    p().PNList(3) = "x";  // no mark
    p().PNList(5) = "14b";
    p().FittedPositions(2, 1) = {900, 870};
    Draw();

    std::vector<DrawOp> labels = Labels();
    ASSERT_EQ(labels.size(), 8u);
    std::vector<std::string> texts;
    for (const DrawOp& op : labels) texts.push_back(op.text);
    // A row shows the letter of the entry before it, in the case it was written, or a space if
    // there is none. C in entry 1 is the exception that also marks row 1 itself.
    EXPECT_EQ(texts, (std::vector<std::string>{"1C", "2C", "3L", "4 ", "5 ", "6b", "7 ", "8 "}));
    EXPECT_TRUE(labels[0].font.bold);
    EXPECT_EQ(labels[0].color, forms::kBlack);
    EXPECT_FALSE(labels[1].font.bold);
    EXPECT_EQ(labels[1].color, kGrey);
    EXPECT_DOUBLE_EQ(labels[1].font.size, 10.5);

    // Row 2's treble: green where the fit puts it, then black where it struck.
    std::vector<DrawOp> row2;
    for (const DrawOp& op : Ops(DrawOp::Kind::Text))
        if (op.y1 == 18 && op.x1 != 0) row2.push_back(op);
    // The four fitted symbols are drawn before the four struck ones, so index 0 is the treble's
    // fit and index 4 its blow. Struck symbols on top stay readable where the two coincide.
    ASSERT_EQ(row2.size(), 8u);
    EXPECT_EQ(row2[0].text, "1");
    EXPECT_DOUBLE_EQ(row2[0].x1, 870);
    EXPECT_EQ(row2[0].color, kGreen);
    EXPECT_DOUBLE_EQ(row2[4].x1, 900);
    EXPECT_EQ(row2[4].color, forms::kBlack);
    EXPECT_DOUBLE_EQ(row2[4].font.size, 12);
    EXPECT_FALSE(row2[4].font.bold);
}

// Rows 3 and 5 follow empty entries and repeat the last letter seen, L and then R. Outside
// diagrams mode an empty entry gives a space, as in the test before.
TEST_F(BlueLines, DiagramsModeMarksCarryOverEmptyEntries)
{
    Ring(4, 5);
    p().DiagramMode = true;
    p().PNList(1) = "14L";
    p().PNList(3) = "x1R";
    Draw();
    std::vector<std::string> texts;
    for (const DrawOp& op : Labels()) texts.push_back(op.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"1 ", "2L", "3L", "4R", "5R"}));
}

TEST_F(BlueLines, PictureTakesTheFocusButNotWhileRecording)
{
    Ring(6, 30);
    p().Textboxholder.Show();
    pic().SetVisible(false);
    Draw();
    EXPECT_FALSE(p().Textboxholder.Visible());
    EXPECT_TRUE(pic().Visible());
    EXPECT_TRUE(pic().Enabled());
    EXPECT_EQ(p().Form1.ActiveControl(), &pic());

    p().RecTouch = true;
    Draw();
    EXPECT_FALSE(pic().Enabled());
}

// One way to make the drawing fail. The set-up is a plain function pointer, so its lambdas can't
// capture anything. keepsLastDrawing marks errors that must arise before the picture is cleared,
// leaving the previous drawing whole.
struct ErrorCase {
    const char* what;
    void (*setUp)(Program&);
    const char* message;
    bool keepsLastDrawing;
};

class BlueLinesErrors : public BlueLines, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(BlueLinesErrors, EndInAMessage)
{
    const ErrorCase& c = GetParam();
    Ring(6, 30);
    p().ShowBellLine(2) = true;
    // An odd colour marks the earlier drawing, so it can be recognised afterwards if it was kept.
    pic().Line(1, 2, 3, 4, RGB(1, 2, 3));
    c.setUp(p());
    Draw();
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, c.message);
    EXPECT_EQ(t.platform.messages[0].title, "");
    if (c.keepsLastDrawing) {
        ASSERT_EQ(pic().Ops().size(), 1u);
        EXPECT_EQ(pic().Ops()[0].color, RGB(1, 2, 3));
    }
}

// The limits are those of signed 16-bit positions (32767) and 8-bit halves (255). A width of 40000
// makes a character about 657 units, so half is 328. A height 40 times as large makes the 18-unit
// band 720, so half is 360.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlueLinesErrors,
    ::testing::Values(
        ErrorCase{"position beyond 16 bits", [](Program& p) { p.FittedPositions(3, 2).actual = 40000; },
                  "DrawBlueLines error: Overflow", false},
        ErrorCase{"negative position beyond 16 bits", [](Program& p) { p.FittedPositions(3, 2).ideal = -40000; },
                  "DrawBlueLines error: Overflow", false},
        ErrorCase{"half band beyond 8 bits", [](Program& p) { p.Form1.Picture1.SetScaleHeight(40 * 10978.0 / 15); },
                  "DrawBlueLines error: Overflow", true},
        ErrorCase{"half character beyond 8 bits", [](Program& p) { p.Form1.Picture1.SetScaleWidth(40000); },
                  "DrawBlueLines error: Overflow", true},
        ErrorCase{"no room for a band", [](Program& p) { p.LeadLength = 1000; },
                  "DrawBlueLines error: Division by zero", true},
        ErrorCase{"rows beyond the fit",
                  [](Program& p) {
                      p.NoOfRows = 6510;
                      // Both settings are needed: the row count lets the drawing run to 6510, and
                      // the scroll value brings those rows into the window, so a row past the
                      // table is reached.
                      p.Form1.VScroll.SetValue(6480);
                  },
                  "DrawBlueLines error: Subscript out of range", false}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) {
        // Googletest takes no spaces in a parameter name, so only letters and digits are kept. The
        // descriptions must still differ after that. The cast is needed because isalnum is
        // undefined for negative char values.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

// A drag turns AutoRedraw off and the final change turns it on again, even when no data is ready.
// Only the drawing itself waits for DataReady.
TEST_F(BlueLines, ScrollBarsRedrawOnlyWhileDataReady)
{
    Ring(6, 100);
    forms::ScrollBar& vs = p().Form1.VScroll;

    vs.UserScroll(10);
    EXPECT_FALSE(pic().AutoRedraw());
    EXPECT_TRUE(pic().Ops().empty());
    vs.UserChange(10);
    EXPECT_TRUE(pic().AutoRedraw());
    EXPECT_TRUE(pic().Ops().empty());

    p().DataReady = true;
    vs.UserScroll(20);
    EXPECT_FALSE(pic().AutoRedraw());
    EXPECT_EQ(Labels().front().text, "20 ");
    vs.UserChange(25);
    EXPECT_TRUE(pic().AutoRedraw());
    EXPECT_EQ(Labels().front().text, "25 ");
}

TEST_F(BlueLines, ZoomBarSetsTheWidthInMilliseconds)
{
    Ring(6, 100);
    forms::ScrollBar& hs = p().Form1.HScroll;
    p().DataReady = true;

    hs.UserScroll(3000);  // dragging
    EXPECT_DOUBLE_EQ(pic().ScaleWidth(), 3000);
    EXPECT_FALSE(pic().AutoRedraw());
    EXPECT_FALSE(pic().Ops().empty());

    p().ShowBellLine(1) = true;
    hs.UserChange(2960);  // a click on the track
    EXPECT_DOUBLE_EQ(pic().ScaleWidth(), 2960);
    EXPECT_TRUE(pic().AutoRedraw());
    // Half a character follows the zoom: "1" is 10 px of 609 across.
    EXPECT_DOUBLE_EQ(Ops(DrawOp::Kind::Line)[0].x1, 850 + 24);

    hs.SetValue(4000);  // as after an open
    EXPECT_DOUBLE_EQ(pic().ScaleWidth(), 4000);
    EXPECT_DOUBLE_EQ(Ops(DrawOp::Kind::Line)[0].x1, 850 + 33);
}

}  // namespace
}  // namespace tanvo
