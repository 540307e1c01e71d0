/*
 * Drives the diagram's key and mouse handlers directly, with no window, and checks the program
 * state they leave: bell lines, scroll bar, shading box, tables and messages. The fixture draws
 * once first, because clicks are turned into rows and bells through the row height, font and
 * fitted positions that the drawing and the loaded rounds supply. Dialogs are answered by hooks in
 * the test platform, which run while the dialog would be open, so what is expected inside a dialog
 * is checked there. Derived fixtures add what editing a blow and entering a call need before the
 * handler gets that far.
 */
#include "display/diagram_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "display/blue_lines.h"
#include "fake/test_program.h"
#include "touch_fixture.h"

namespace tanvo {
namespace {

using test::LoadRounds;

// Gathers the bells whose line is on into a set, so one comparison shows both lines missing and
// lines switched by mistake.
std::set<int> LinesShown(const Program& p)
{
    std::set<int> shown;
    for (int b = 1; b <= 12; ++b)
        if (p.ShowBellLine(b)) shown.insert(b);
    return shown;
}

// Rounds on twelve, twelve rows, drawn once with row 1 at the top: the
// drawing sets the row height and the font the pointer is measured with.
class DiagramInput : public testing::Test {
protected:
    // The drawing comes after the rounds and the picture width, and the row height is read only
    // after it. The assertion stops a test whose pointer positions would come from a row too low
    // to aim at.
    void SetUp() override
    {
        LoadRounds(p, 12, 12);
        p.Form1.Picture1.SetScaleWidth(4000);
        p.Form1.VScroll.SetMax(12);
        p.Form1.VScroll.SetValue(1);
        DrawBlueLines(p);
        rh = p.RowHeight;
        ASSERT_GT(rh, 10);
    }
    // Takes a key code, not a character: 97 is keypad 1, not "a". In shift, 1 is Shift and 2 is
    // Ctrl, added together when both are held.
    void Key(int code, int shift = 0)
    {
        int16_t k = static_cast<int16_t>(code);
        Form_KeyDown(p, k, static_cast<int16_t>(shift));
    }
    // The middle of a row on screen (0 is the first row shown).
    float RowY(int band) const { return static_cast<float>(rh) * (static_cast<float>(band) + 0.5f); }
    // Two units right of the symbol's left edge, so that rounding the pointer cannot carry it off
    // the symbol.
    float BlowX(int row, int place) { return static_cast<float>(p.FittedPositions(row, place).actual + 2); }
    std::vector<std::string> Messages() { return t.platform.MessageTexts(); }

    test::TestProgram t;
    // Bound to the program inside t, so t must stay declared before it: members are initialised in
    // the order of declaration.
    Program& p = t.p();
    // The drawn height, copied in SetUp. A test that changes p.RowHeight afterwards does not
    // change what RowY returns.
    int rh = 0;
};

// ---- keys ----

struct ScrollCase {
    int code;
    bool numLock;
    int shift;
    int from;
    int expected;
};

// A page moves by the lead length, here 20, and an arrow by 1. Both stop at the ends of the bar:
// 95 and a page down would be 115 and becomes 100, 15 and a page up would be -5 and becomes 1.
TEST_F(DiagramInput, NavigationKeysScrollWithinTheBar)
{
    p.Form1.VScroll.SetMax(100);
    p.LeadLength = 20;
    const ScrollCase cases[] = {
        {40, true, 0, 50, 51},  {40, true, 2, 50, 51},  {40, true, 0, 100, 100},  // Down, with Ctrl too
        {38, true, 0, 50, 49},  {38, true, 0, 1, 1},                              // Up
        {34, true, 0, 50, 70},  {34, true, 0, 95, 100}, {34, true, 0, 80, 100},   // Page Down
        {33, true, 0, 50, 30},  {33, true, 0, 15, 1},   {33, true, 0, 20, 1},     // Page Up
        {98, false, 0, 50, 51}, {104, false, 0, 50, 49},                          // keypad 2 and 8
        {99, false, 0, 95, 100}, {105, false, 0, 15, 1},                          // keypad 3 and 9
        {98, true, 0, 50, 50},  {105, true, 0, 50, 50},                           // Num Lock on: digits
    };
    // Num Lock and the starting value are set afresh for each case, so no case depends on where
    // the one before it ended.
    for (const ScrollCase& c : cases) {
        t.platform.numLock = c.numLock;
        p.Form1.VScroll.SetValue(c.from);
        Key(c.code, c.shift);
        EXPECT_EQ(p.Form1.VScroll.Value(), c.expected) << c.code << " from " << c.from;
    }
}

// The set holds the lines that are on after one press from none; an empty set means that the key
// must be ignored.
struct BellKeyCase {
    int code;
    bool numLock;
    std::set<int> switched;
};

// A keypad digit lies 48 above its character: 97 less 48 is 49, the code of "1". That shift may be
// applied to the keypad's own codes alone, or F6 would pass for "E" (117 less 48 is 69). Codes
// that fit no character must also pass without a message.
TEST_F(DiagramInput, BellKeysSwitchTheirLines)
{
    const BellKeyCase cases[] = {
        {'1', true, {1}},    {'9', true, {9}},   {'0', true, {10}},   {'O', true, {10}},
        {'E', true, {11}},   {'T', true, {12}},  {'Z', true, {}},
        {97, true, {1}},     {96, true, {10}},   {105, true, {9}},    // keypad with Num Lock on
        {101, true, {5}},    {101, false, {}},   {116, true, {}},     // keypad 5 and F5 are no bell letters
        {117, true, {}},     {117, false, {}},   {127, true, {}},     // nor F6 ("E" less 48), F16 ("O")
        {132, true, {}},     {149, true, {}},    {164, true, {}},     // F21 ("T"), "e" and "t" less 48
        {97, false, {}},     {96, false, {}},                          // and off
        {27, true, {}},      {13, true, {}},     {300, true, {}},     // no character, or below "0" less 48
        {-5, true, {}},
    };
    // The lines are cleared before each press, since a bell key toggles and a line left on would
    // be switched off by a later case.
    for (const BellKeyCase& c : cases) {
        p.ShowBellLine.Fill(false);
        t.platform.numLock = c.numLock;
        Key(c.code);
        EXPECT_EQ(LinesShown(p), c.switched) << c.code << (c.numLock ? " num lock on" : " num lock off");
    }
    EXPECT_TRUE(Messages().empty());
}

// On eight bells the keys for 9 to 12 have no line to switch. Each is pressed alone and with shift
// value 4, and neither may switch a line, bring up the frame or report an error.
TEST_F(DiagramInput, BellsAboveTheRingDoNothing)
{
    LoadRounds(p, 8, 12);
    for (int code : {'9', '0', 'E', 'T'}) {
        Key(code);
        Key(code, 4);
    }
    EXPECT_TRUE(LinesShown(p).empty());
    EXPECT_FALSE(p.Form1.Frame1.Visible());
    EXPECT_TRUE(Messages().empty());
}

// Each bell key sets ShowCorrected anew from its own shift state, so a plain 4 after a shifted 3
// clears it for the whole drawing. The shading box stays enabled as long as at least one line is
// on.
TEST_F(DiagramInput, ShiftAloneDrawsThroughTheFittedPositions)
{
    Key('3', 1);
    EXPECT_EQ(LinesShown(p), std::set<int>{3});
    EXPECT_TRUE(p.ShowCorrected);
    EXPECT_TRUE(p.Form1.chkShading.Enabled());

    Key('4');
    EXPECT_FALSE(p.ShowCorrected);
    Key('5', 3);  // Shift with Ctrl is not Shift alone
    EXPECT_FALSE(p.ShowCorrected);
    EXPECT_EQ(LinesShown(p), (std::set<int>{3, 4, 5}));

    for (int code : {'3', '4'}) Key(code);
    EXPECT_TRUE(p.Form1.chkShading.Enabled());
    Key('5');
    EXPECT_TRUE(LinesShown(p).empty());
    EXPECT_FALSE(p.Form1.chkShading.Enabled());
}

// The A key goes by AllLinesOn, not by the lines themselves: it flips that flag and gives all
// twelve lines its value. ShowCorrected is taken from Shift only when the lines go on; switching
// them off leaves it alone.
TEST_F(DiagramInput, AKeyKeepsItsOwnStateApartFromTheLines)
{
    Key('2');
    Key('A', 1);  // first A: all on, whatever was shown
    EXPECT_EQ(LinesShown(p).size(), 12u);
    EXPECT_TRUE(p.AllLinesOn);
    EXPECT_TRUE(p.ShowCorrected);
    EXPECT_TRUE(p.Form1.chkShading.Enabled());

    Key('A');
    EXPECT_TRUE(LinesShown(p).empty());
    EXPECT_FALSE(p.Form1.chkShading.Enabled());
    EXPECT_TRUE(p.ShowCorrected);  // left as it was

    // Had either press been taken, the flag would have flipped back and all twelve lines would
    // show.
    Key('A', 2);  // Ctrl+A is the menu's
    Key('A', 4);
    EXPECT_TRUE(LinesShown(p).empty());
    EXPECT_FALSE(p.AllLinesOn);

    // Lines switched by other means: the next A still switches all on.
    p.ShowBellLine.Fill(true);
    // AllLinesOn is still false from the second A, so this press sets it and fills the lines
    // again, although all of them were already on.
    Key('A');
    EXPECT_EQ(LinesShown(p).size(), 12u);
    EXPECT_FALSE(p.ShowCorrected);
}

// The first S comes with no line shown and the box disabled, so it must not tick. Key 1 enables
// the box, after which a plain S toggles it and a shifted S does nothing.
TEST_F(DiagramInput, SKeyTogglesShadingOnlyWhileEnabled)
{
    forms::CheckBox& shading = p.Form1.chkShading;
    Key('S');
    EXPECT_FALSE(shading.Ticked());
    Key('1');
    Key('S');
    EXPECT_TRUE(shading.Ticked());
    Key('S', 1);
    EXPECT_TRUE(shading.Ticked());
    Key('S');
    EXPECT_FALSE(shading.Ticked());
}

// Shift is held to show that Escape stops the loop whatever the modifier, and that the press is
// not then taken for a bell key.
TEST_F(DiagramInput, EscapeStopsTheLoopAndSwitchesNothing)
{
    p.Running = true;
    Key(27, 1);
    EXPECT_FALSE(p.Running);
    EXPECT_TRUE(LinesShown(p).empty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DiagramInput, ErrorAfterTheBellIsFoundIsReported)
{
    // A bell count past the table: switching a line fails once the bell is known.
    p.NoOfBells = 13;
    // The exact list also proves that the error is reported once. It is an assertion because the
    // next check reads the first message.
    Key('1');
    ASSERT_EQ(Messages(), std::vector<std::string>{"Keyboard processing error: Subscript out of range"});
    EXPECT_EQ(t.platform.messages[0].title, "");

    // Before a bell is found the failing statements are passed over.
    t.platform.messages.clear();
    // A names no single bell, so an error on its path is not reported by the key handler, and the
    // lines and the shading box must still be set.
    Key('A');
    EXPECT_EQ(LinesShown(p).size(), 12u);
    EXPECT_TRUE(p.Form1.chkShading.Enabled());
    // Messages from elsewhere are tolerated here; only the key handler's own wording is refused.
    for (const std::string& m : Messages()) EXPECT_EQ(m.find("Keyboard"), std::string::npos) << m;
}

// ---- mouse ----

TEST_F(DiagramInput, ClickSwitchesTheBellUnderThePointer)
{
    // Place 1 holds a different bell in each of rows 1 to 3.
    p.RingingData(2, 1).bell = '5';
    p.RingingData(3, 1).bell = '7';
    // y is in row heights from the top of the picture, so the cases hold whatever height the
    // drawing chose.
    struct Case {
        float y;
        int bell;
    };
    // Half a row rounds to even: 0.5 stays on row 1, 1.5 goes to row 3.
    const Case cases[] = {{0.5f, 1}, {1, 1}, {1.5f, 5}, {2, 7}, {2.5f, 7}};
    // Half a row is taken off before rounding: y of 1 gives 0.5, which rounds to 0 and stays on
    // row 1, while y of 2 gives 1.5, which rounds to 2 and lands on row 3. That is why a y of 1.5
    // rows, exactly 1 after the subtraction, finds bell 5 on row 2.
    for (const Case& c : cases) {
        p.ShowBellLine.Fill(false);
        Picture1_MouseDown(p, 1, 0, BlowX(1, 1), c.y * static_cast<float>(rh));
        EXPECT_EQ(LinesShown(p), std::set<int>{c.bell}) << c.y;
    }

    // The first row shown follows the bar.
    p.ShowBellLine.Fill(false);
    // With the bar at 2 the top band is row 2, whose first place now holds bell 5. Shift on a left
    // click selects the fitted positions, as it does with a bell key.
    p.Form1.VScroll.SetValue(2);
    Picture1_MouseDown(p, 1, 1, BlowX(1, 1), RowY(0));
    EXPECT_EQ(LinesShown(p), std::set<int>{5});
    EXPECT_TRUE(p.ShowCorrected);
    EXPECT_TRUE(p.Form1.chkShading.Enabled());
    EXPECT_TRUE(Messages().empty());
}

// A symbol covers its left edge up to that edge plus the width of an "E", both ends included. A
// pointer 0.4 left of the edge rounds onto it and counts; a whole unit outside either end does
// not.
TEST_F(DiagramInput, BellIsFoundWithinTheWidthOfItsSymbol)
{
    // Measured after the drawing, because the width depends on the font the drawing has set. More
    // than 2 is needed for BlowX to land inside a symbol.
    const double w = p.Form1.Picture1.TextWidth("E");
    ASSERT_GT(w, 2);
    const float left = static_cast<float>(p.FittedPositions(1, 4).actual);
    struct Case {
        float x;
        std::set<int> shown;
    };
    // The pointer is rounded to a whole unit before it is compared.
    const float edge = left + static_cast<float>(std::floor(w));
    const Case cases[] = {{left, {4}}, {left - 0.4f, {4}}, {edge, {4}}, {left - 1, {}}, {edge + 1, {}}};
    for (const Case& c : cases) {
        p.ShowBellLine.Fill(false);
        Picture1_MouseDown(p, 1, 0, c.x, RowY(0));
        EXPECT_EQ(LinesShown(p), c.shown) << c.x - left;
    }

    // Overlapping symbols: the later place wins.
    p.ShowBellLine.Fill(false);
    // Place 5 now begins one unit right of place 4, so a pointer at left + 1 lies within both
    // symbols.
    p.FittedPositions(1, 5).actual = p.FittedPositions(1, 4).actual + 1;
    Picture1_MouseDown(p, 1, 0, left + 1, RowY(0));
    EXPECT_EQ(LinesShown(p), std::set<int>{5});
}

TEST_F(DiagramInput, OtherButtonsAndModifiersSwitchNoLine)
{
    // Should a playback dialog open after all, it is cancelled at once, so the test fails on
    // formsShown and does not go on to play.
    t.platform.onModal["RingDialog"] = [&](forms::Form&) { p.RingCancelled = true; };
    for (auto [button, shift] : {std::pair{1, 3}, {2, 2}, {2, 4}, {4, 0}}) Picture1_MouseDown(p, button, shift, BlowX(1, 2), RowY(0));
    EXPECT_TRUE(LinesShown(p).empty());
    EXPECT_TRUE(t.platform.formsShown.empty());
    EXPECT_TRUE(Messages().empty());
}

// Bell 1's line alone decides. It is off while 3 is on, so all go on; it is then on while 5 is
// off, so all go off.
TEST_F(DiagramInput, DoubleClickFollowsBellOneAlone)
{
    p.ShowBellLine(3) = true;
    Picture1_DblClick(p);
    EXPECT_EQ(LinesShown(p).size(), 12u);
    EXPECT_TRUE(p.Form1.chkShading.Enabled());

    p.ShowBellLine(5) = false;
    Picture1_DblClick(p);
    EXPECT_TRUE(LinesShown(p).empty());
    EXPECT_FALSE(p.Form1.chkShading.Enabled());
}

// A click whose row or x cannot be worked out. firstRow goes into the scroll bar and rowHeight
// replaces the drawn height, so y can be chosen in round numbers.
struct BadClick {
    const char* what;
    int firstRow;
    float x, y;
    int16_t rowHeight;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Failures then show the case's name and not its raw bytes.
void PrintTo(const BadClick& c, std::ostream* os) { *os << c.what; }

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class BadClicks : public DiagramInput, public testing::WithParamInterface<BadClick> {};

// Every button and modifier that does something must end in the same single message, and none may
// open a dialog on a row it could not find.
TEST_P(BadClicks, EndInTheHandlersMessage)
{
    const BadClick& c = GetParam();
    // The maximum is raised before the value is set, since the fixture's bar ends at 12 and the
    // first case starts at row 6492.
    p.Form1.VScroll.SetMax(6600);
    p.Form1.VScroll.SetValue(c.firstRow);
    p.RowHeight = c.rowHeight;
    // A method name and the time-sorted caption are needed so that call and edit clicks are not
    // turned away with their own messages before the bad position matters.
    p.MethodName = "Plain Bob";
    p.Form1.lblSorted.SetCaption("Time-sorted");
    for (auto [button, shift] : {std::pair{1, 0}, {1, 1}, {2, 0}, {2, 1}, {1, 2}, {1, 4}}) {
        t.platform.messages.clear();
        Picture1_MouseDown(p, button, shift, c.x, c.y);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << button << " " << shift;
    }
    EXPECT_TRUE(t.platform.formsShown.empty());
}

// In the first case 3450 / 300 less a half is 11, and 6492 + 11 gives row 6503, outside the table.
// A y of -450 gives -2 and so row -1. The x of 3e10 does not fit a 32-bit whole number, and a row
// height of 0 cannot be divided by.
INSTANTIATE_TEST_SUITE_P(
    DiagramInput, BadClicks,
    testing::Values(BadClick{"row 6503", 6492, 900, 300.0f * 11 + 150, 300, "picture1_mousedown error: Subscript out of range"},
                    BadClick{"far below", 1, 900, 300.0f * 7000, 300, "picture1_mousedown error: Subscript out of range"},
                    BadClick{"above row 0", 1, 900, -450, 300, "picture1_mousedown error: Subscript out of range"},
                    BadClick{"x past a whole number", 1, 3e10f, 150, 300, "picture1_mousedown error: Overflow"},
                    BadClick{"no row height", 1, 900, 150, 0, "picture1_mousedown error: Division by zero"}));

// The bar at 12 and the fourth band give row 15, past the twelve rows but still within the table,
// so nothing is found and nothing is reported. An x of 0 is tried too, because a blank position of
// 0 would match it.
TEST_F(DiagramInput, ClickPastTheDataFindsNoBell)
{
    p.Form1.VScroll.SetValue(12);
    Picture1_MouseDown(p, 1, 0, 0, RowY(3));
    Picture1_MouseDown(p, 1, 0, BlowX(1, 1), RowY(3));
    EXPECT_TRUE(LinesShown(p).empty());
    EXPECT_TRUE(Messages().empty());
}

// Only the row count is cleared, so it is the count that must refuse the click, once for each of
// the five and before any dialog opens.
TEST_F(DiagramInput, NoDataRefusesEveryClick)
{
    p.NoOfRows = 0;
    for (auto [button, shift] : {std::pair{1, 0}, {2, 0}, {2, 1}, {1, 2}, {1, 4}}) Picture1_MouseDown(p, button, shift, 900, 150);
    EXPECT_EQ(Messages(), std::vector<std::string>(5, "No data in memory"));
    EXPECT_EQ(t.platform.messages[0].title, "Tanvo4_6");
    EXPECT_TRUE(t.platform.formsShown.empty());
}

// ---- playback ----

TEST_F(DiagramInput, RightClickOffersPlaybackFromTheRow)
{
    // Left set, as after an earlier cancelled playback, to prove that the handler clears it before
    // the dialog is shown.
    p.RingCancelled = true;
    p.RingDialog.txtToRow.SetText("9");
    bool clearedBeforeShow = false;
    std::string from;
    // Returning without setting RingCancelled counts as accepting the dialog, so playback follows.
    t.platform.onModal["RingDialog"] = [&](forms::Form&) {
        clearedBeforeShow = !p.RingCancelled;
        from = p.RingDialog.txtFromRow.Text();
        EXPECT_EQ(p.RingDialog.txtToRow.Text(), "");
        EXPECT_TRUE(p.RingDialog.optRingTanvo.Enabled());
    };
    // Playback waits on the clock: let it run, and stop it at its first yield.
    t.platform.tick = 5;
    // Kept once true, since the hook clears Running and a later yield would otherwise wipe out the
    // evidence that playback had begun.
    bool played = false;
    t.platform.onDoEvents = [&] {
        played = played || p.Running;
        p.Running = false;
    };
    // The bar at 3 and the third band, number 2, give row 5, the row expected in the dialog.
    p.Form1.VScroll.SetValue(3);
    Picture1_MouseDown(p, 2, 0, 100, RowY(2));
    EXPECT_TRUE(clearedBeforeShow);
    EXPECT_EQ(from, "5");
    EXPECT_TRUE(played);
    EXPECT_TRUE(Messages().empty());
}

// The dialog is still offered in diagram mode, but with the optRingTanvo choice disabled, and
// cancelling it must leave Running false.
TEST_F(DiagramInput, CancelledPlaybackPlaysNothing)
{
    p.DiagramMode = true;
    t.platform.onModal["RingDialog"] = [&](forms::Form&) {
        EXPECT_FALSE(p.RingDialog.optRingTanvo.Enabled());
        p.RingCancelled = true;
    };
    Picture1_MouseDown(p, 2, 0, 100, RowY(0));
    EXPECT_FALSE(p.Running);
}

// ---- editing a blow ----

class EditAtPointer : public DiagramInput {
protected:
    // The base set-up runs first because it draws and measures the row height. The rounds on six
    // then replace the twelve, and the caption is set because editing is refused without it.
    void SetUp() override
    {
        DiagramInput::SetUp();
        LoadRounds(p, 6, 12);
        p.Form1.lblSorted.SetCaption("Time-sorted");
    }
    // The x at which the pointer stands for time t of the row.
    float XForTime(int row, int32_t t)
    {
        // Undoes the handler's conversion of x to time: the margin and half the width of an "A",
        // halved as whole numbers, are added to the time since the row's first blow.
        const int32_t halfA = static_cast<int32_t>(std::lround(p.Form1.Picture1.TextWidth("A"))) / 2;
        return static_cast<float>(t - p.CorrectedData(row, 1).time + kLeftMargin + halfA);
    }
    // Row r is band r - 1 only while the bar stands at 1, where the fixture leaves it.
    void ShiftRightClick(int row, int32_t t) { Picture1_MouseDown(p, 2, 1, XForTime(row, t), RowY(row - 1)); }
    EditDialogForm& d = p.EditDialog;
};

// The marked undo record shows that a refused click leaves the undo table as it was; taking the
// copy too early would overwrite it.
TEST_F(EditAtPointer, RefusesDataThatAreNotTimeSorted)
{
    p.Form1.lblSorted.SetCaption("Row-sorted");
    p.UndoData(1, 1) = {'6', 77};
    ShiftRightClick(2, p.RingingData(2, 3).time);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Please Time-sort before editing data"});
    EXPECT_EQ(t.platform.messages[0].title, "Tanvo4_6");
    EXPECT_EQ(p.UndoData(1, 1), (BlowRecord{'6', 77}));
    EXPECT_FALSE(p.Form1.mnuUndo.Enabled());
    EXPECT_TRUE(t.platform.formsShown.empty());
}

// position and bell are what the dialog should offer. An empty bell means that no blow is near
// enough, and an empty position that the row has no place left.
struct Proposal {
    const char* what;
    int place;       // the blow the pointer is measured from
    int32_t offset;  // ms after it
    const char* position;
    const char* bell;
};

void PrintTo(const Proposal& c, std::ostream* os) { *os << c.what; }

class EditProposals : public EditAtPointer, public testing::WithParamInterface<Proposal> {};

TEST_P(EditProposals, ProposeThePlaceUnderThePointer)
{
    const Proposal& c = GetParam();
    const int row = 4;
    p.RingingData(row, 3).bell = 'e';  // proposed as it is written
    const int32_t tm = p.RingingData(row, c.place).time + c.offset;
    // Old text must be replaced even when the proposal is empty, or a new blow would be offered
    // with the bell of an earlier edit.
    d.cmbChooseBell.SetText("stale");
    bool shown = false;
    // The checks run only if the dialog opens, so shown guards against passing without making
    // them.
    t.platform.onModal["EditDialog"] = [&](forms::Form&) {
        shown = true;
        EXPECT_EQ(d.txtEditRowNo.Text(), "4");
        EXPECT_EQ(d.txtEditTime.Text(), std::to_string(tm));
        EXPECT_EQ(d.cmbChoosePos.Text(), c.position);
        EXPECT_EQ(d.cmbChooseBell.Text(), c.bell);
        EXPECT_EQ(d.cmbChooseBell.Items(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
        EXPECT_EQ(d.cmbChoosePos.Items(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    };
    ShiftRightClick(row, tm);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Messages().empty()) << Messages()[0];
}

// Times within 40 ms of a blow pick that blow, and those 60 ms away mean a new one: 60 after the
// third blow proposes place 4 with no bell. After the sixth blow on six bells there is no seventh
// place, so both fields stay empty.
INSTANTIATE_TEST_SUITE_P(DiagramInput, EditProposals,
                         testing::Values(Proposal{"on a blow", 3, 30, "3", "e"}, Proposal{"just before a blow", 3, -30, "3", "e"},
                                         Proposal{"after a blow", 3, 60, "4", ""},
                                         Proposal{"before the first blow", 1, -60, "1", ""},
                                         Proposal{"near the first blow", 1, -40, "1", "1"},
                                         Proposal{"after the last blow", 6, 60, "", ""}));

// At 60 ms after the third blow place 4 is proposed. The added blow goes in there with the
// pointer's time, and the bell 4 that stood there moves on to place 5.
TEST_F(EditAtPointer, AddedBlowTakesThePointersTime)
{
    // Choosing the proposed position shows that blow; the new blow still goes
    // where the pointer was.
    const int32_t tm = p.RingingData(4, 3).time + 60;
    t.platform.onModal["EditDialog"] = [&](forms::Form&) {
        d.optAdd.SetValue(true);
        d.cmbChooseBell.SetText("2");
        d.OKButton.Press();
    };
    ShiftRightClick(4, tm);
    EXPECT_EQ(p.RingingData(4, 4), (BlowRecord{'2', tm}));
    EXPECT_EQ(p.RingingData(4, 5).bell, '4');
}

TEST_F(EditAtPointer, TakesTheUndoCopyBeforeTheDialog)
{
    p.UndoData(20, 5) = {'5', 1};  // past the data: emptied
    p.NoOfRows = 11;               // the copy runs two rows past the data
    bool copied = false;
    t.platform.onModal["EditDialog"] = [&](forms::Form&) {
        // Row 13 is the second row past the count of 11; it holds no blow, so its copy must be
        // empty. The stale record on row 20 must be gone as well.
        copied = p.UndoData(13, 1).Empty() && p.UndoData(20, 5).Empty() && p.Form1.mnuUndo.Enabled();
        // Row 12 is beyond the count but still holds blows, so comparing it proves that the copy
        // runs past the data.
        for (int r = 1; r <= 12; ++r)
            for (int q = 1; q <= 6; ++q) copied = copied && p.UndoData(r, q) == p.RingingData(r, q);
    };
    // Capitals show that the sort caption is compared without regard to case.
    p.Form1.lblSorted.SetCaption("TIME-SORTED");
    ShiftRightClick(2, p.RingingData(2, 2).time);
    EXPECT_TRUE(copied);
}

// ---- calls ----

class CallAtRow : public DiagramInput {
protected:
    // The change in PNList(16) leads from row 16 to row 17, so its lead-end mark makes row 17 a
    // place where a call belongs.
    void SetUp() override
    {
        DiagramInput::SetUp();
        LoadRounds(p, 8, 40);
        p.Form1.VScroll.SetMax(40);
        p.MethodName = "Plain Bob";
        p.Stage = 8;
        p.PNList(16) = "12L";
    }
    // The row is scrolled to the top so that the first band always hits it.
    void CtrlClick(int row)
    {
        p.Form1.VScroll.SetValue(row);
        Picture1_MouseDown(p, 1, 2, 900, RowY(0));
    }
    CallDialogForm& d = p.CallDialog;
};

// Each click gives only its own refusal, and no dialog opens. Diagram mode lifts the ban on row 1.
TEST_F(CallAtRow, RefusesWithoutAMethodOrOnRowOne)
{
    p.MethodName.clear();
    CtrlClick(17);
    p.MethodName = "Plain Bob";
    CtrlClick(1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"No method selected", "Cannot insert a call on row 1"}));
    EXPECT_TRUE(t.platform.formsShown.empty());

    p.DiagramMode = true;
    CtrlClick(1);
    EXPECT_EQ(t.platform.formsShown, std::vector<std::string>{"CallDialog"});
}

// Everything set here is left over from an earlier call. The exact list of items proves that the
// old entry was removed and that the four choices are not added twice.
TEST_F(CallAtRow, ShowsTheDialogFreshForTheRow)
{
    p.CallAllowed = true;
    d.cmbBob.SetText("14");
    d.cmbOther.AddItem("old");
    d.cmbOther.SetText("Go again");
    bool seen = false;
    t.platform.onModal["CallDialog"] = [&](forms::Form&) {
        seen = true;
        EXPECT_FALSE(p.CallAllowed);
        EXPECT_EQ(p.Stage, 8);
        EXPECT_EQ(d.lblAtRow.Caption(), "Call at row 17");
        EXPECT_EQ(d.cmbBob.Text(), "");
        EXPECT_EQ(d.cmbOther.Text(), "");
        EXPECT_EQ(d.cmbOther.Items(), (std::vector<std::string>{"Rounds!", "Go again", "Change Method", "Work out touch"}));
        EXPECT_FALSE(d.cmdAllow.Visible());  // a lead end
        EXPECT_TRUE(d.cmbBob.Enabled());
    };
    CtrlClick(17);
    EXPECT_TRUE(seen);
}

// No change was stored for row 12, so the call lists stay disabled until the user allows a call;
// the list of other choices is usable at once.
TEST_F(CallAtRow, ElsewhereTheCallMustBeAllowed)
{
    bool seen = false;
    t.platform.onModal["CallDialog"] = [&](forms::Form&) {
        seen = true;
        EXPECT_TRUE(d.cmdAllow.Visible());
        EXPECT_FALSE(d.cmbBob.Enabled());
        EXPECT_FALSE(d.cmbSingle.Enabled());
        EXPECT_FALSE(d.cmbNormal.Enabled());
        EXPECT_TRUE(d.cmbOther.Enabled());
        d.cmbBob.SetEnabled(false);  // as Quit leaves them
        d.cmbOther.SetEnabled(false);
    };
    CtrlClick(12);
    EXPECT_TRUE(seen);
    // All four lists must be enabled again once the dialog closes, or the next call would open
    // with them dead.
    for (forms::ComboBox* c : {&d.cmbBob, &d.cmbSingle, &d.cmbNormal, &d.cmbOther}) EXPECT_TRUE(c->Enabled()) << c->Name();
}

struct Belongs {
    const char* method;
    int stage;
    const char* change;  // the change that led to the row
    bool belongs;
};

void PrintTo(const Belongs& c, std::ostream* os) { *os << c.method << " " << c.stage << " '" << c.change << "'"; }

class CallBelongs : public CallAtRow, public testing::WithParamInterface<Belongs> {};

// The change that leads to row 10 is stored at index 9, one below the row it produces.
TEST_P(CallBelongs, AtLeadEndsSixEndsAndEarlierCalls)
{
    const Belongs& c = GetParam();
    p.MethodName = c.method;
    p.Stage = static_cast<uint8_t>(c.stage);
    p.PNList(9) = c.change;
    EXPECT_EQ(CallBelongsAt(p, 10), c.belongs);
}

// For most methods an L in either case marks a lead end. Stedman, Erin and Cloisters go by the
// change itself: on seven bells Stedman takes "7" but not "3" or "3L", on five it takes "3". A
// change ending in B or S is an earlier call and belongs in both kinds. Bastow Little Bob is
// turned down on seven bells but not on eight.
INSTANTIATE_TEST_SUITE_P(
    DiagramInput, CallBelongs,
    testing::Values(Belongs{"Plain Bob", 8, "12L", true}, Belongs{"Plain Bob", 8, "12l", true}, Belongs{"Plain Bob", 8, "x", false},
                    Belongs{"Plain Bob", 8, "", false}, Belongs{"Plain Bob", 8, "14B", true}, Belongs{"Plain Bob", 8, "1234S", true},
                    Belongs{"Stedman", 7, "7", true}, Belongs{"stedman", 7, "3", false}, Belongs{"Stedman", 7, "3L", false},
                    Belongs{"Stedman", 7, "3B", true}, Belongs{"Stedman", 5, "3", true}, Belongs{"Stedman", 6, "3", false},
                    Belongs{"Erin", 12, "t", true}, Belongs{"Cloisters", 9, "9", true},
                    Belongs{"Bastow Little Bob", 7, "12L", false}, Belongs{"Bastow Little Bob", 8, "12L", true},
                    Belongs{"Grandsire", 7, "7", false}));

// The lists are tried in the order bob, single, normal, other, and the first enabled one wins. All
// four keep their text throughout, so a disabled list's text must be ignored. The other choice is
// returned apart from a call, and with every list disabled both are empty.
TEST(CallChoice, FirstEnabledListGivesTheChoice)
{
    test::TestProgram t;
    CallDialogForm& d = t.p().CallDialog;
    d.cmbBob.SetText("14");
    d.cmbSingle.SetText("1234");
    d.cmbNormal.SetText("12");
    d.cmbOther.SetText("Rounds!");
    struct Case {
        bool bob, single, normal, other;
        const char* call;
        const char* otherChoice;
    };
    const Case cases[] = {
        {true, true, true, true, "14", ""},          {false, true, false, false, "1234", ""},
        {false, false, true, true, "12", ""},        {false, false, false, true, "", "Rounds!"},
        {false, false, false, false, "", ""},
    };
    for (const Case& c : cases) {
        d.cmbBob.SetEnabled(c.bob);
        d.cmbSingle.SetEnabled(c.single);
        d.cmbNormal.SetEnabled(c.normal);
        d.cmbOther.SetEnabled(c.other);
        const CallChoice choice = TakeCallChoice(d);
        EXPECT_EQ(choice.call, c.call);
        EXPECT_EQ(choice.other, c.otherChoice);
    }
}

}  // namespace
}  // namespace tanvo
