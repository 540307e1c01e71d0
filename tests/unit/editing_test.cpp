// The Edit menu's checks and deletes, and the edit dialog's add and delete
// of one blow.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/editing.h"
#include "data/ringing_data.h"
#include "fake/test_program.h"
#include "fit_fixture.h"

namespace tanvo::test {
namespace {

using forms::MsgResult;

// Every blow from row 1 to the first row without a blow at place 1, in row
// order; empty places are kept so that a hole in a row shows.
std::vector<BlowRecord> Blows(const Program& p)
{
    // The rows are laid end to end, NoOfBells to a row, so a blow's index is (row - 1) * NoOfBells
    // + place - 1. Empty places at the very end are dropped, which lets a part-filled last row be
    // compared by its blows alone. Rows after one with an empty first place are not seen; RowEmpty
    // covers those.
    std::vector<BlowRecord> all;
    for (int r = 1; r <= kMaxRingingRow && !p.RingingData(r, 1).Empty(); ++r)
        for (int q = 1; q <= p.NoOfBells; ++q) all.push_back(p.RingingData(r, q));
    while (!all.empty() && all.back().Empty()) all.pop_back();
    return all;
}

// Tests every place of the table and not just the bells in use, so a blow left behind beyond the
// ring is found too.
bool RowEmpty(const Program& p, int row)
{
    for (int q = 1; q <= kMaxPlaces; ++q)
        if (!p.RingingData(row, q).Empty()) return false;
    return true;
}

// Rounds on 8 bells from time 0, so that the fit leaves the times as they are.
void LoadRows(Program& p, int rows, int bells = 8)
{
    LoadEven(p, bells, rows, 200, 200);
    // The commands adjust the bar along with the number of rows, so it has to start out in step
    // with the data.
    p.Form1.VScroll.SetMax(rows);
}

// ---------------------------------------------------------------- Checks

struct CheckFixture : ::testing::Test {
    TestProgram t;
    Program& p = t.p();
    void Rows(const std::vector<Row>& rows) { Load(p, rows); }
    std::string Report() const { return p.Textboxholder.Text1.Text(); }
};

// The row printed is that of the earlier blow. Bell 4 strikes at 2750 and again at 4000, and the
// 1250 between is listed; from 4000 to 5300 it is 1300, which is long enough to be left out.
TEST_F(CheckFixture, DoubleListsShortIntervalsWithinAndAcrossRows)
{
    Rows({
        {"1233", {0, 250, 1000, 1900}},      // bell 3 twice in the row, 900 apart
        {"1234", {2000, 2250, 2500, 2750}},  // bell 4's next blow, in row 3, is 1250 later
        {"4123", {4000, 4250, 4500, 4750}},  // and this one's 1300 later
        {"4123", {5300, 6000, 6250, 6500}},
    });
    mnuCheckDouble_Click(p);
    EXPECT_TRUE(p.Textboxholder.Visible());
    EXPECT_EQ(p.Textboxholder.ActiveControl(), &p.Textboxholder.cmdClose);
    EXPECT_EQ(Report(), "Searching for double blows...\r\nRow, Bell, Interval\r\n"
                        "1    3     900\r\n"
                        "2    4     1250\r\n");
    EXPECT_EQ(t.platform.messages.at(0).title, "");
}

// Only an interval above 3000 ms is listed: bell 1 goes from 0 to 3001 and is, bell 2 goes from
// 250 to 3250 and is not. Bell 4 is absent from row 4, so its blow at 5600 in row 3 is measured to
// the one at 8601 in row 5, again 3001. A last blow with nothing after it gives no line.
TEST_F(CheckFixture, MissingListsLongIntervalsAndLooksBeyondTheNextRow)
{
    Rows({
        {"1234", {0, 250, 500, 750}},
        {"1234", {3001, 3250, 3400, 3600}},  // bell 1 3001 after row 1, bell 2 3000
        {"1234", {5000, 5250, 5400, 5600}},
        {"123", {7000, 7250, 7400}},         // bell 4 missing: its next blow is in row 5
        {"4123", {8601, 9000, 9250, 9400}},  // and none strikes again
    });
    mnuCheckMissing_Click(p);
    EXPECT_EQ(Report(), "Row, Bell, Interval(ms)\r\n"
                        "1    1     3001\r\n"
                        "3    4     3001\r\n");
}

TEST_F(CheckFixture, CancelLeavesTheWindowClosed)
{
    LoadRows(p, 4);
    for (auto check : {mnuCheckDouble_Click, mnuCheckMissing_Click}) {
        // One answer is queued for each command, as each asks once before it searches.
        t.platform.msgAnswers.push_back(MsgResult::Cancel);
        check(p);
        EXPECT_FALSE(p.Textboxholder.Visible());
        EXPECT_EQ(Report(), "");
    }
    EXPECT_EQ(t.platform.MessageTexts(),
              std::vector<std::string>(2, "This facility assumes data has been time sorted.\r\n"
                                          "Click OK to go ahead or Cancel to cancel"));
}

// ---------------------------------------------------------------- Deletes

struct DeleteFixture : ::testing::Test {
    TestProgram t;
    Program& p = t.p();
    std::vector<BlowRecord> before;
    // Twenty rows of eight make 160 blows; three are taken off the end, so the last row holds five
    // and the count is 157. The change list and method rows are filled with values that tell where
    // they came from, so a shift by the wrong number of rows shows.
    void SetUp() override
    {
        LoadRows(p, 20);
        p.RingingData(20, 6) = p.RingingData(20, 7) = p.RingingData(20, 8) = BlowRecord{};
        p.BlowCount = 157;
        for (int r = 1; r <= 20; ++r) {
            p.PNList(r) = "x" + std::to_string(r);
            for (int q = 1; q <= 8; ++q) p.MethodRows(r, q) = static_cast<char>('0' + q);
        }
        before = Blows(p);
    }
    void Answer(const std::string& text) { t.platform.inputAnswers.push_back(text); }
    // Undo must bring back the blows with their times as well as the row count, which a command
    // may have changed in more than one way.
    void ExpectUndoRestores()
    {
        ASSERT_TRUE(p.Form1.mnuUndo.Enabled());
        mnuUndo_Click(p);
        EXPECT_EQ(Blows(p), before);
        EXPECT_EQ(p.NoOfRows, 20);
    }
};

TEST_F(DeleteFixture, FromRowKeepsTheRowsBeforeItAndUndoPutsThemBack)
{
    Answer("9");
    mnuDelete_Click(p);
    EXPECT_EQ(p.NoOfRows, 8);
    EXPECT_EQ(p.Form1.VScroll.Max(), 8);
    // Rows 9 to 19 are eleven full rows and row 20 holds five blows: 93 go and 64 stay, the eight
    // full rows compared next.
    EXPECT_EQ(p.BlowCount, 157 - (11 * 8 + 5));
    EXPECT_EQ(Blows(p), std::vector<BlowRecord>(before.begin(), before.begin() + 64));
    for (int r = 9; r <= 20; ++r) EXPECT_TRUE(RowEmpty(p, r)) << r;
    EXPECT_EQ(t.platform.inputPrompts.at(0),
              "This facility deletes the last rows of the ringing data.\r\n\r\n"
              "Press Cancel to cancel, or else give the (odd) row number to delete from.");
    ExpectUndoRestores();
}

// Short ringing lets the bar run to its last row, as 8 rows gave 8 above. With 30 rows left the
// bar ends at 4, so that the last position still shows a screenful of rows and not row 30 alone.
TEST_F(DeleteFixture, FromRowLeavesScrollRoomForAScreenful)
{
    LoadRows(p, 40);
    Answer("31");
    mnuDelete_Click(p);
    EXPECT_EQ(p.NoOfRows, 30);
    EXPECT_EQ(p.Form1.VScroll.Max(), 4);
}

// Four rows of eight go, 32 blows, and old row 5 becomes row 1. The change list and method rows
// have to move by the same four rows, or they would no longer belong to the blows beside them; the
// four rows freed at the end are emptied in all three tables.
TEST_F(DeleteFixture, ToRowMovesTheLaterRowsUpAndUndoPutsThemBack)
{
    Answer("4");
    mnuDeleteTo_Click(p);
    EXPECT_EQ(p.NoOfRows, 16);
    EXPECT_EQ(p.BlowCount, 157 - 32);
    // The fit makes the times relative to the new first blow.
    std::vector<BlowRecord> expected(before.begin() + 32, before.end());
    const int32_t first = expected.front().time;
    for (BlowRecord& b : expected) b.time -= first;
    EXPECT_EQ(Blows(p), expected);
    for (int r = 17; r <= 20; ++r) {
        EXPECT_TRUE(RowEmpty(p, r)) << r;
        EXPECT_EQ(p.PNList(r), "");
        EXPECT_EQ(p.MethodRows(r, 1), '\0');
    }
    EXPECT_EQ(p.PNList(1), "x5");
    EXPECT_EQ(p.PNList(16), "x20");
    EXPECT_EQ(p.MethodRows(16, 8), '8');
    EXPECT_EQ(p.Form1.VScroll.Max(), 16);
    EXPECT_EQ(t.platform.inputPrompts.at(0),
              "This facility deletes the first rows of the ringing data.\r\n\r\n"
              "Press Cancel to cancel, or else give the (even) row number to delete to (inclusive).");
    ExpectUndoRestores();
}

struct BadRowCase {
    const char* name;
    void (*command)(Program&);
    std::string answer;
    std::string message;  // "" for none
    std::string title;
};

class DeleteAnswers : public DeleteFixture, public ::testing::WithParamInterface<BadRowCase> {};

// An answer that cannot be used ends the command before anything is touched. Undo stays disabled
// as well, so no copy is taken until the row has been accepted.
TEST_P(DeleteAnswers, EndTheCommandWithNothingChanged)
{
    const BadRowCase& c = GetParam();
    Answer(c.answer);
    c.command(p);
    if (c.message.empty()) {
        EXPECT_TRUE(t.platform.messages.empty());
    } else {
        ASSERT_EQ(t.platform.messages.size(), 1u);
        EXPECT_EQ(t.platform.messages[0].text, c.message);
        EXPECT_EQ(t.platform.messages[0].title, c.title);
    }
    EXPECT_EQ(Blows(p), before);
    EXPECT_EQ(p.NoOfRows, 20);
    EXPECT_EQ(p.BlowCount, 157);
    EXPECT_FALSE(p.Form1.mnuUndo.Enabled());
}

const std::string kFromRange = "Delete-from row must be a number from 1 to 20";
const std::string kToRange = "Delete-to row must be an even number from 2 to 20";

// An odd row inside the range gets the message about backstroke, while 0, -2 and 22 are even and
// get the one about the range. 40000 does not fit a 16-bit number but must still end in the plain
// range message. An empty answer is what Cancel returns, and it is passed over in silence.
INSTANTIATE_TEST_SUITE_P(
    Edit, DeleteAnswers,
    ::testing::Values(BadRowCase{"FromCancel", mnuDelete_Click, "", "", ""},
                      BadRowCase{"FromText", mnuDelete_Click, "nine", kFromRange, kProgramTitle},
                      BadRowCase{"FromTrailingText", mnuDelete_Click, "9 rows", kFromRange, kProgramTitle},
                      BadRowCase{"FromZero", mnuDelete_Click, "0", kFromRange, kProgramTitle},
                      BadRowCase{"FromNegative", mnuDelete_Click, "-3", kFromRange, kProgramTitle},
                      BadRowCase{"FromPastTheData", mnuDelete_Click, "21", kFromRange, kProgramTitle},
                      BadRowCase{"FromBeyond16Bits", mnuDelete_Click, "40000", kFromRange, kProgramTitle},
                      BadRowCase{"ToCancel", mnuDeleteTo_Click, "", "", ""},
                      BadRowCase{"ToOdd", mnuDeleteTo_Click, "3", "Delete-to row must be even (i.e.backstroke)", "4_6"},
                      BadRowCase{"ToText", mnuDeleteTo_Click, "four", kToRange, "4_6"},
                      BadRowCase{"ToZero", mnuDeleteTo_Click, "0", kToRange, "4_6"},
                      BadRowCase{"ToNegative", mnuDeleteTo_Click, "-2", kToRange, "4_6"},
                      BadRowCase{"ToPastTheData", mnuDeleteTo_Click, "22", kToRange, "4_6"}),
    [](const auto& info) { return std::string(info.param.name); });

// The answer may have spaces around it and is rounded before it is judged. 8.5 becomes 8, so seven
// rows stay. 4.5 becomes 4, which passes the test for an even row; rounded up to 5 it would be
// refused.
TEST_F(DeleteFixture, AnswersAreRoundedHalvesToEven)
{
    Answer(" 8.5 ");  // row 8
    mnuDelete_Click(p);
    EXPECT_EQ(p.NoOfRows, 7);
    mnuUndo_Click(p);
    Answer("4.5");  // row 4: even, so taken
    mnuDeleteTo_Click(p);
    EXPECT_EQ(p.NoOfRows, 16);
}

// The check for data comes before the question, so no row is asked for that could not exist.
TEST(Deletes, WithNoDataSayNoDataAndAskNothing)
{
    TestProgram t;
    for (auto command : {mnuDelete_Click, mnuDeleteTo_Click}) command(t.p());
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>(2, "No data in memory"));
    EXPECT_TRUE(t.platform.inputPrompts.empty());
}

// ---------------------------------------------------------------- Edit dialog

struct EditFixture : ::testing::Test {
    TestProgram t;
    Program& p = t.p();
    EditDialogForm& d = p.EditDialog;
    std::vector<BlowRecord> before;
    bool leftOpen = false;

    void Loaded(int rows)
    {
        LoadRows(p, rows);
        before = Blows(p);
    }

    // Fills the dialog as the diagram's Shift+right-click does, takes the undo
    // copy, and shows it; `act` works the dialog while it is shown.
    void Edit(int row, const std::function<void()>& act)
    {
        d.cmbChooseBell.Clear();
        d.cmbChoosePos.Clear();
        for (int j = 1; j <= p.NoOfBells; ++j) {
            d.cmbChooseBell.AddItem(BellChar(p, j));
            d.cmbChoosePos.AddItem(std::to_string(j));
        }
        d.txtEditRowNo.SetText(std::to_string(row));
        TakeUndoCopy(p);
        t.platform.onModal["EditDialog"] = [&](forms::Form&) {
            act();
            leftOpen = d.Visible();
        };
        d.Show(true);
    }
    // List indexes start at 0 and positions at 1. Making the choice also fills in the bell and
    // time of the blow at that position.
    void Choose(int pos) { d.cmbChoosePos.SetListIndex(pos - 1); }
    void Add(int row, int pos, const std::string& bell, const std::string& time)
    {
        Edit(row, [&] {
            // The position comes first because choosing it overwrites bell and time; set earlier,
            // the new values would be lost.
            Choose(pos);
            d.cmbChooseBell.SetText(bell);
            d.txtEditTime.SetText(time);
            d.optAdd.SetValue(true);
            d.OKButton.Press();
        });
    }
    void Delete(int row, int pos)
    {
        // No bell is typed here: choosing the position fills in the bell found there, which is
        // what a delete needs to match.
        Edit(row, [&] {
            Choose(pos);
            d.optDelete.SetValue(true);
            d.OKButton.Press();
        });
    }
    size_t Index(int row, int pos) const { return static_cast<size_t>((row - 1) * p.NoOfBells + pos - 1); }
};

// A row that is not a number, or lies beyond the table, has no blow to show. The bell box must
// then be emptied, not left with the 3 from the choice before, and no message appears.
TEST_F(EditFixture, ChoosingAPositionShowsItsBlow)
{
    Loaded(4);
    Edit(2, [&] {
        Choose(3);
        EXPECT_EQ(d.cmbChooseBell.Text(), "3");
        EXPECT_EQ(d.txtEditTime.Text(), std::to_string(p.RingingData(2, 3).time));
        d.txtEditRowNo.SetText("row");  // no number: row 0, no blow
        Choose(4);
        EXPECT_EQ(d.cmbChooseBell.Text(), "");
        d.txtEditRowNo.SetText("99999");  // beyond the table
        Choose(5);
        EXPECT_EQ(d.cmbChooseBell.Text(), "");
        d.CancelButton.Press();
    });
    EXPECT_FALSE(d.Visible());
    EXPECT_TRUE(t.platform.messages.empty());
}

TEST_F(EditFixture, AddingPushesEveryLaterBlowOnAndAFullLastRowStartsANewRow)
{
    Loaded(20);
    const int16_t scrollMax = static_cast<int16_t>(p.Form1.VScroll.Max());
    const int32_t time = p.RingingData(5, 3).time - 100;
    // The fraction shows that the time is rounded to whole milliseconds.
    Add(5, 3, "6", std::to_string(time) + ".4");
    EXPECT_FALSE(leftOpen);
    std::vector<BlowRecord> expected = before;
    // Row 5, place 3 is index 34. Each blow from there on moves one index further: the last of row
    // 5, index 39, becomes index 40, which is row 6, place 1. The 161st blow no longer fits twenty
    // rows of eight and opens row 21.
    expected.insert(expected.begin() + static_cast<long>(Index(5, 3)), BlowRecord{'6', time});
    EXPECT_EQ(Blows(p), expected);
    EXPECT_EQ(p.RingingData(6, 1), before[Index(5, 8)]);
    EXPECT_EQ(p.RingingData(21, 1), before.back());
    EXPECT_EQ(p.NoOfRows, 21);
    EXPECT_EQ(p.BlowCount, 161);
    EXPECT_EQ(p.Form1.VScroll.Max(), scrollMax + 1);
    EXPECT_TRUE(p.Form1.mnuUndo.Enabled());

    mnuUndo_Click(p);
    EXPECT_EQ(Blows(p), before);
    EXPECT_EQ(p.NoOfRows, 20);
    EXPECT_TRUE(RowEmpty(p, 21));
}

// Three rows of eight less one make 23 blows. The new one fills the hole at the end, so the count
// reaches 24 without a new row.
TEST_F(EditFixture, AddingToAPartLastRowKeepsTheRowCount)
{
    Loaded(3);
    p.RingingData(3, 8) = BlowRecord{};
    p.BlowCount = 23;
    before = Blows(p);
    Add(3, 8, "8", "2000");  // straight after the last blow
    EXPECT_EQ(p.NoOfRows, 3);
    EXPECT_EQ(p.BlowCount, 24);
    EXPECT_EQ(p.RingingData(3, 8), (BlowRecord{'8', 2000}));
    EXPECT_TRUE(RowEmpty(p, 4));
}

// When the last row is full, the place straight after its last blow is place 1 of the next row, so
// row 4 is accepted although the data end at row 3.
TEST_F(EditFixture, AddingAtTheStartOfTheRowAfterAFullLastRow)
{
    Loaded(3);
    Add(4, 1, "1", "5000");
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(p.RingingData(4, 1), (BlowRecord{'1', 5000}));
    EXPECT_EQ(p.NoOfRows, 4);
    EXPECT_EQ(p.BlowCount, 25);
}

// The last blow moves back as well, leaving place 8 of row 20 empty. The row still holds seven
// blows, so the row count stays.
TEST_F(EditFixture, DeletingMovesEveryLaterBlowBackAndUndoPutsItBack)
{
    Loaded(20);
    Delete(5, 3);
    EXPECT_FALSE(leftOpen);
    std::vector<BlowRecord> expected = before;
    expected.erase(expected.begin() + static_cast<long>(Index(5, 3)));
    EXPECT_EQ(Blows(p), expected);
    EXPECT_TRUE(p.RingingData(20, 8).Empty());
    EXPECT_EQ(p.NoOfRows, 20);
    EXPECT_EQ(p.BlowCount, 159);

    mnuUndo_Click(p);
    EXPECT_EQ(Blows(p), before);
}

// Twenty full rows and one blow make 161. Taking that blow leaves row 21 with nothing, so the row
// count and the bar both drop to 20, and undo has to bring the row back.
TEST_F(EditFixture, DeletingTheOnlyBlowOfTheLastRowEndsTheRow)
{
    Loaded(20);
    p.RingingData(21, 1) = {'1', 20000};
    p.NoOfRows = 21;
    p.BlowCount = 161;
    p.Form1.VScroll.SetMax(21);
    before = Blows(p);
    Delete(21, 1);
    EXPECT_EQ(p.NoOfRows, 20);
    EXPECT_EQ(p.Form1.VScroll.Max(), 20);
    EXPECT_EQ(p.BlowCount, 160);
    EXPECT_TRUE(RowEmpty(p, 21));
    mnuUndo_Click(p);
    EXPECT_EQ(Blows(p), before);
    EXPECT_EQ(p.NoOfRows, 21);
}

struct RefusedCase {
    const char* name;
    std::string row;
    int pos;  // 0: none chosen
    std::string bell;
    std::string time;
    int option;  // 0 none, 1 add, 2 delete
    std::string message;
    std::string title;
};

class EditRefusals : public EditFixture, public ::testing::WithParamInterface<RefusedCase> {};

// Four rows of eight less two leave 30 blows, the last at row 4, place 6. Each refusal gives one
// message, leaves the dialog open for another try and changes no blow.
TEST_P(EditRefusals, KeepTheDialogOpenWithNothingChanged)
{
    const RefusedCase& c = GetParam();
    Loaded(4);
    p.RingingData(4, 7) = p.RingingData(4, 8) = BlowRecord{};
    p.BlowCount = 30;
    before = Blows(p);
    Edit(1, [&] {
        // The option buttons keep their state from one showing to the next, so both are cleared
        // before the case sets its own.
        d.optAdd.SetValue(false);
        d.optDelete.SetValue(false);
        d.txtEditRowNo.SetText(c.row);
        if (c.pos > 0) Choose(c.pos);
        // Set after the position, which would otherwise replace the bell and time of the case with
        // those of the blow there.
        d.cmbChooseBell.SetText(c.bell);
        d.txtEditTime.SetText(c.time);
        if (c.option == 1) d.optAdd.SetValue(true);
        if (c.option == 2) d.optDelete.SetValue(true);
        d.OKButton.Press();
    });
    EXPECT_TRUE(leftOpen);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, c.message);
    EXPECT_EQ(t.platform.messages[0].title, c.title);
    EXPECT_EQ(Blows(p), before);
    EXPECT_EQ(p.BlowCount, 30);
    EXPECT_EQ(p.NoOfRows, 4);
}

const std::string kExists = "Bell already exists at that chosen position\r\n(Did you mean to delete rather than add?)";
const std::string kMismatch = "Incorrect bell/position combination for delete operation";
const std::string kOutside = "A blow can be added only within the ringing or straight after its last blow.";
const std::string kTitle = kProgramTitle;

// The last blow is at row 4, place 6, so the next free place is 7: adding at place 8 would leave a
// hole, and at row 5 would skip two places. A delete needs the bell text to match exactly, so "3 "
// with a trailing space is refused. 3e9 is a number but does not fit 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Edit, EditRefusals,
    ::testing::Values(
        RefusedCase{"NoBell", "2", 3, "", "100", 1, "Bell value must be given.", kTitle},
        RefusedCase{"NoPosition", "2", 0, "3", "100", 2, "Position in row must be given.", kTitle},
        RefusedCase{"DeleteWrongBell", "2", 3, "4", "", 2, kMismatch, kTitle},
        RefusedCase{"DeleteOtherCase", "2", 3, "3 ", "", 2, kMismatch, kTitle},
        RefusedCase{"DeleteEmptyPlace", "4", 8, "8", "", 2, kMismatch, kTitle},
        RefusedCase{"DeleteRowNoNumber", "two", 3, "3", "", 2, kMismatch, kTitle},
        RefusedCase{"DeleteRowBeyondTable", "1e9", 3, "3", "", 2, kMismatch, kTitle},
        RefusedCase{"AddWhereItIs", "2", 3, "3", "100", 1, kExists, kTitle},
        RefusedCase{"NoOption", "2", 3, "5", "100", 0, "No option selected", "Edit Options"},
        RefusedCase{"AddNoBellSymbol", "2", 3, "X", "100", 1, "Bell value must be one of the bells in the list.", kTitle},
        RefusedCase{"AddBellAboveStage", "2", 3, "9", "100", 1, "Bell value must be one of the bells in the list.", kTitle},
        RefusedCase{"AddRowZero", "0", 3, "5", "100", 1, kOutside, kTitle},
        RefusedCase{"AddRowNoNumber", "", 3, "5", "100", 1, kOutside, kTitle},
        RefusedCase{"AddPastTheLastBlow", "5", 1, "5", "100", 1, kOutside, kTitle},
        RefusedCase{"AddLeavingAHole", "4", 8, "8", "100", 1, kOutside, kTitle},
        RefusedCase{"AddNoTime", "2", 3, "5", "", 1, "Time must be given as a number of ms.", kTitle},
        RefusedCase{"AddTimeNoNumber", "2", 3, "5", "soon", 1, "Time must be given as a number of ms.", kTitle},
        RefusedCase{"AddTimeBeyond32Bits", "2", 3, "5", "3e9", 1, "Time must be given as a number of ms.", kTitle}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditFixture, AFullTableTakesNoFurtherBlow)
{
    LoadRows(p, kMaxFittedRow, 4);
    const core::Table2<BlowRecord> full = p.RingingData;
    // Bell 1 at place 2 is otherwise a valid addition, so the lack of room is the one thing left
    // to refuse. The last blow would have to move into a row beyond the table; the whole table is
    // compared to show that none moved.
    Add(kMaxFittedRow, 2, "1", "100");
    EXPECT_TRUE(leftOpen);
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"No room for another blow: the ringing fills the table."});
    EXPECT_EQ(p.RingingData, full);
}

// The undo copy is taken before the dialog opens, so Cancel leaves undo enabled even though there
// is nothing to put back. The chosen option is still there at the next showing.
TEST_F(EditFixture, CancelKeepsTheUndoCopyAndTheChoiceOfOption)
{
    Loaded(4);
    Edit(2, [&] {
        d.optDelete.SetValue(true);
        d.CancelButton.Press();
    });
    EXPECT_FALSE(leftOpen);
    EXPECT_TRUE(p.Form1.mnuUndo.Enabled());
    EXPECT_EQ(Blows(p), before);
    Edit(2, [&] { EXPECT_TRUE(d.optDelete.Value()); });
}

TEST_F(EditFixture, ClosingTheWindowIsCancel)
{
    Loaded(4);
    // Closes the dialog as the user would from the window itself, without either button; it must
    // end like Cancel, with the blows as they were and no message.
    Edit(2, [&] { d.UserClose(); });
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(Blows(p), before);
    EXPECT_TRUE(t.platform.messages.empty());
}

}  // namespace
}  // namespace tanvo::test
