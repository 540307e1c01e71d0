// Calls put into the method rows: each kind of method and call, the other
// choices, the refusals and failures, and the diagram re-timed in diagrams
// mode.
#include <gtest/gtest.h>

#include "analysis/handstroke_gap.h"
#include "called_touch_fixture.h"
#include "fake/test_program.h"
#include "method_library_fixture.h"
#include "methods/methods.h"
#include "program/program.h"
#include "touch/calls.h"

namespace tanvo {
namespace {

// Each test rings a touch made by the fixture into a test program, sets its method, puts a call in
// through ImplementCall, and checks the method rows and the change list against rows worked out
// apart from the program. CallsOn holds the program and the steps shared by the tests; tables of
// cases make a new one for each case, so no call sees the rows left by another. Rows count from 1,
// and a change is listed at the row it is made from, so a call given for row 28 is found at entry
// 27.
const test::CallPlaces kMinorCalls = test::AtLeadEnd({"14"}, {"1234"}, 12);
// The changes before the comma are rung out and back, 3 1 5 3 1 3 1 3 5 1 3, and the 1 after it
// makes the twelfth. The ninth, at the second six end, is the 5 that the five-bell case below
// calls as a plain six end.
const test::ExtraMethod kStedmanDoubles{"Stedman Doubles", 5, "3.1.5.3.1.3,1", "53412"};

// A program with a library of the methods rung.
struct CallsOn {
    test::TestProgram t;
    Program& p() { return t.p(); }
    CallsOn()
    {
        std::vector<test::ExtraMethod> methods = test::RungMethods();
        methods.push_back(kStedmanDoubles);
        test::WriteTestLibrary(t.folder.File("CCCBR_lib"), methods);
    }
    // The touch rung, with its method set from the row given as detection sets it.
    void Ring(const test::CalledTouch& touch, const std::string& method, int stage, int startRow = 5)
    {
        test::OpenTouch(t, touch.Bells(), test::Strike(touch.Rows()));
        SetMethodDialogForm& d = p().SetMethodDialog;
        p().MethodName = method;
        d.cmbNoOfChBells.SetText(std::to_string(stage));
        d.txtStartRow.SetText(std::to_string(startRow));
        d.ChkStartRounds.SetValue(1);
        cmdDoneMethodChoose_Click(p());
        ASSERT_TRUE(p().MethodKnown);
        t.platform.messages.clear();
    }
    // A call as the call dialog leaves it: the chosen list holds its text.
    void Call(forms::ComboBox CallDialogForm::*list, const std::string& text, int16_t row)
    {
        (p().CallDialog.*list).SetText(text);
        ImplementCall(p(), text, "", row);
    }
    std::string MethodRow(long r) { return test::MethodRow(p(), r); }
    void ExpectRowsAre(const std::vector<std::string>& rows, size_t upTo)
    {
        for (size_t r = 0; r < upTo; ++r) ASSERT_EQ(MethodRow(static_cast<long>(r + 1)), rows[r]) << "row " << r + 1;
    }
    // Every fit measures the handstroke gap first (a refit after a call
    // leaves the rows before the call as they are); a marker there shows
    // whether one ran.
    void MarkFit() { p().AvHG = -999; }
    bool Refitted() { return p().AvHG != -999; }
};

// The steps are inherited, so a test uses them directly, while CallsOn can still be made by itself
// inside a loop, where a gtest fixture could not.
struct Calls : ::testing::Test, CallsOn {};

TEST_F(Calls, BobsAndSinglesAtTheLeadHeadsFollowTheTouchToRounds)
{
    // Four rounds and leads of 12 changes put the lead ends at rows 15, 27, 39, 51, 63 and 75.
    // With "pbspbs" the bobs fall at 27 and 63 and the singles at 39 and 75; the plain leads need
    // no call.
    const test::CalledTouch touch = test::CalledTouch(6).Rounds(4).Ring("Plain Bob Minor", "pbspbs", kMinorCalls).Rounds(70);
    Ring(touch, "Plain Bob", 6);
    const std::vector<std::string>& rows = touch.Rows();
    // Lead ends at rows 15, 27, ...; a call at the lead head after each.
    Call(&CallDialogForm::cmbBob, "14", 28);
    EXPECT_EQ(p().PNList(27), "14B");
    EXPECT_EQ(p().PNList(39), "12L");  // the leads after keep their plain lead ends
    // Only 39 rows can match yet: the touch has a single at row 39 and the program still has a
    // plain lead end there.
    ExpectRowsAre(rows, 39);
    // A call that has been put in empties all three lists, not just the one it was chosen from.
    for (forms::ComboBox* c : {&p().CallDialog.cmbBob, &p().CallDialog.cmbSingle, &p().CallDialog.cmbNormal}) EXPECT_EQ(c->Text(), "");
    Call(&CallDialogForm::cmbSingle, "1234", 40);
    EXPECT_EQ(p().PNList(39), "1234S");
    Call(&CallDialogForm::cmbBob, "14", 64);
    // The last single brings the bells round: rounds follow, marked, and nothing more is generated.
    Call(&CallDialogForm::cmbSingle, "1234", 76);
    EXPECT_EQ(p().PNList(75), "1234S");
    EXPECT_EQ(p().PNList(76), "R");
    // Sixty rows of rounds from there.
    ExpectRowsAre(rows, 135);
    EXPECT_EQ(p().PNList(134), "R");
    // Row 76 is the first of the sixty rounds, so 135 is the last and row 136 is blank.
    EXPECT_EQ(MethodRow(136), "......");
    // The ringing now fits its method rows.
    p().StatsStartRow = 1;
    // The touch itself rings rounds on to row 146, but the method rows stop at 135, so the
    // striking is measured no further.
    p().StatsEndRow = 135;
    EXPECT_LT(CalcRMSStriking(p()), 40);
    EXPECT_TRUE(t.platform.messages.empty());
}

// One call on one touch. The row is the one given to ImplementCall, while the entries are keyed by
// the row each change is made from, which for a single change is one less.
struct KindCase {
    const char* name;
    test::CalledTouch touch;
    std::string method;
    int stage;
    forms::ComboBox CallDialogForm::*list;
    std::string call;
    int16_t row;
    std::map<long, std::string> entries;  // the change list's entries made
    size_t rowsRight;                     // the method rows then match the touch this far
};

// Where a call of two changes goes depends on the method. In Grandsire the call at row 18 ends
// there, with its changes at 16 and 17. In Stedman the call at row 12 begins there, with its
// changes at 11 and 12. The entries after a call check that the next lead end is still in its
// place.
TEST_F(Calls, EachKindOfMethodTakesItsCallsChanges)
{
    const KindCase cases[] = {
        {"a cover bell's place is added to the call",
         test::CalledTouch(6).Rounds(4).Ring("Plain Bob Doubles", "pbpp", test::AtLeadEnd({"145"}, {}, 10)),
         "Plain Bob", 5, &CallDialogForm::cmbBob, "145", 24, {{23, "1456B"}, {33, "1256L"}}, 44},
        {"a method that is not symmetric makes two changes, the second marked",
         test::CalledTouch(8).Rounds(4).Ring("Grandsire Triples", "spp", test::AtLeadEnd({"3", "1"}, {"3", "123"}, 14)),
         "Grandsire", 7, &CallDialogForm::cmbSingle, "3,123", 18, {{16, "38"}, {17, "1238S"}, {31, "18L"}}, 46},
        {"Stedman's call may go at any six end and each change is marked",
         test::CalledTouch(8).Rounds(4).Ring("Stedman Triples", "pbp", {{3, 9}, {"5"}, {"567"}, true}),
         "Stedman", 7, &CallDialogForm::cmbBob, "5", 13, {{6, "78"}, {12, "58B"}, {15, "18L"}}, 28},
        {"a plain six end of Stedman Triples has no lead-end mark",
         test::CalledTouch(8).Rounds(4).Ring("Stedman Triples", "ppp", {{3, 9}, {"5"}, {"567"}, true}),
         "Stedman", 7, &CallDialogForm::cmbNormal, "7", 13, {{12, "78"}}, 28},
        {"on five bells it has",
         test::CalledTouch(5).Rounds(4).Ring(kStedmanDoubles, "pp", {{3, 9}, {}, {}, true}),
         "Stedman", 5, &CallDialogForm::cmbNormal, "5", 13, {{12, "5L"}}, 16},
        {"a freely placed call of two changes",
         test::CalledTouch(8).Rounds(4).Ring("Stedman Triples", "ppp", {{3, 9}, {"5"}, {"567"}, true}),
         "Stedman", 7, &CallDialogForm::cmbBob, "3,7", 12, {{11, "38B"}, {12, "78B"}, {15, "18L"}}, 28},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        CallsOn fresh;
        fresh.Ring(c.touch, c.method, c.stage);
        fresh.Call(c.list, c.call, c.row);
        for (const auto& [row, entry] : c.entries) EXPECT_EQ(fresh.p().PNList(row), entry) << "row " << row;
        fresh.ExpectRowsAre(c.touch.Rows(), c.rowsRight);
        EXPECT_TRUE(fresh.t.platform.messages.empty());
    }
}

// Five leads of 12 bring the bells round at row 64, and 40 more rounds make 104 rows. It is built
// from kMinorCalls when the program starts, so it must stay below it in this file: constants are
// set up in the order they are written.
const test::CalledTouch kPlainCourse = test::CalledTouch(6).Rounds(4).Ring("Plain Bob Minor", "ppppp", kMinorCalls).Rounds(40);

TEST_F(Calls, RoundsWritesThirtyRowsOfRoundsOrToTheEndOfTheData)
{
    Ring(kPlainCourse, "Plain Bob", 6);
    ImplementCall(p(), "", "Rounds!", 20);
    EXPECT_EQ(p().PNList(19), "R");
    for (long r = 20; r < 50; ++r) {
        EXPECT_EQ(MethodRow(r), "123456") << r;
        EXPECT_EQ(p().PNList(r), "R") << r;
    }
    EXPECT_EQ(MethodRow(50), "......");
    // The plain course's changes after them are gone with their rows.
    for (long r = 50; r <= p().NoOfRows; ++r) ASSERT_EQ(p().PNList(r), "") << r;

    CallsOn nearTheEnd;
    nearTheEnd.Ring(kPlainCourse, "Plain Bob", 6);
    Program& q = nearTheEnd.p();
    const int16_t last = q.NoOfRows;
    ImplementCall(q, "", "Rounds!", static_cast<int16_t>(last - 5));
    EXPECT_EQ(nearTheEnd.MethodRow(last), "123456");
    EXPECT_EQ(q.PNList(last - 1), "R");
    EXPECT_EQ(q.PNList(last), "");  // the last row of the data is not marked
    EXPECT_EQ(nearTheEnd.MethodRow(last + 1), "......");
}

TEST_F(Calls, GoAgainStartsTheMethodAfresh)
{
    Ring(kPlainCourse, "Plain Bob", 6);
    ImplementCall(p(), "", "Go again", 28);
    EXPECT_EQ(p().MethodStartRow, 28);
    EXPECT_EQ(p().PNList(27), "-M");
    // A plain course from row 27, whatever row it is.
    test::CalledTouch afresh(6);
    // Rows 1 to 27 are kept as rung. The twelve changes of a lead then give rows 28 to 39, the
    // last of them made at row 38, where the new lead end is expected.
    std::vector<std::string> rows(kPlainCourse.Rows().begin(), kPlainCourse.Rows().begin() + 27);
    std::string row = rows.back();
    for (const std::string& change : test::NotationChanges("-16-16-16,12")) {
        row = test::Changed(row, change, 6);
        rows.push_back(row);
    }
    ExpectRowsAre(rows, rows.size());
    EXPECT_EQ(p().PNList(38), "12L");
}

TEST_F(Calls, ChangeMethodAsksForTheMethodThatStartsAtTheRow)
{
    Ring(kPlainCourse, "Plain Bob", 6);
    const std::string before = MethodRow(27);
    // The marker must still be there after ImplementCall: this choice only opens the dialog, and
    // the work waits for its Done button.
    MarkFit();
    ImplementCall(p(), "", "Change Method", 28);
    const SetMethodDialogForm& d = p().SetMethodDialog;
    EXPECT_TRUE(d.Visible());
    EXPECT_FALSE(d.Modal());
    EXPECT_EQ(d.Caption(), "Change method at row...");
    EXPECT_EQ(d.txtStartRow.Text(), "28");
    EXPECT_EQ(d.txtMethodSearch.Text(), "Click box above to change method");
    EXPECT_TRUE(d.txtMethodSearch.Visible());
    EXPECT_TRUE(d.lstChooseMethod.Visible());
    EXPECT_FALSE(d.ChkStartRounds.Visible() || d.Label5.Visible() || d.TxtStartChange.Visible() || d.cmdQuitDiagrams.Visible());
    EXPECT_FALSE(p().Form1.KeyPreview());
    EXPECT_EQ(p().CurrentRow, 28);
    EXPECT_FALSE(Refitted());  // nothing changes until the dialog is done
    // The user names Cambridge: it starts from the row before, keeping the rows before.
    p().MethodName = "Cambridge Surprise";
    // ImplementCall was given the choice directly, so the list in the call dialog has to be set by
    // hand before Done is clicked.
    p().CallDialog.cmbOther.SetText("Change Method");
    cmdDoneMethodChoose_Click(p());
    EXPECT_EQ(MethodRow(27), before);
    EXPECT_EQ(p().PNList(27), "-M");
    EXPECT_EQ(p().LeadLength, 24);
}

// A touch longer than the plain leads a call regenerates: bobs at leads 4,
// 8, 9, 11 and 12 bring it round.
const test::CalledTouch kLongTouch = test::CalledTouch(6).Rounds(4).Ring("Plain Bob Minor", "pppbpppbbpbb", kMinorCalls).Rounds(6);

TEST_F(Calls, TheChangesAfterTheRowsACallGeneratesAreGone)
{
    Ring(kLongTouch, "Plain Bob", 6);
    for (int16_t leadHead : {52, 100, 112, 136, 148}) Call(&CallDialogForm::cmbBob, "14", leadHead);
    ASSERT_EQ(p().PNList(147), "14B");
    // A bob by hand at the first lead end: ten plain leads follow it, and no
    // later call stays in the change list.
    Call(&CallDialogForm::cmbBob, "14", 16);
    EXPECT_EQ(p().PNList(15), "14B");
    EXPECT_EQ(p().PNList(135), "12L");
    EXPECT_NE(MethodRow(136), "......");
    for (long r = 136; r <= p().NoOfRows + 1; ++r) {
        ASSERT_EQ(p().PNList(r), "") << r;
        ASSERT_EQ(MethodRow(r + 1), "......") << r;
    }
    EXPECT_TRUE(t.platform.messages.empty());
}

TEST_F(Calls, ACallTakesTheStageOfTheMethodInForce)
{
    // A Minor method with the 7th covering, then Set method... and Quit,
    // which leaves the stage box empty.
    const test::CalledTouch touch = test::CalledTouch(7).Rounds(4).Ring("Plain Bob Minor", "ppppp", kMinorCalls).Rounds(6);
    Ring(touch, "Plain Bob", 6);
    mnuSetMethod_Click(p());
    cmdQuitMethodChoose_Click(p());
    ASSERT_EQ(p().SetMethodDialog.cmbNoOfChBells.Text(), "");
    Call(&CallDialogForm::cmbBob, "14", 28);
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{});
    EXPECT_EQ(p().PNList(27), "147B");
    ExpectRowsAre(test::CalledTouch(7).Rounds(4).Ring("Plain Bob Minor", "pbppp", kMinorCalls).Rows(), 51);
}

TEST_F(Calls, RefusedAndFailedCalls)
{
    struct Case {
        const char* name;
        std::string method;
        int stage;
        test::CalledTouch touch;
        std::string call, other;
        std::string message;
        bool refitted;  // the ending steps ran: the call texts emptied, the ringing fitted again
    } cases[] = {
        {"no call chosen", "Plain Bob", 6, kPlainCourse, "", "", "No call selected, or invalid call", true},
        {"a cross is no call", "Plain Bob", 6, kPlainCourse, "-", "", "No call selected, or invalid call", true},
        {"nor is an x", "Plain Bob", 6, kPlainCourse, "14x", "", "No call selected, or invalid call", true},
        {"an other choice typed that is none of the four", "Plain Bob", 6, kPlainCourse, "", "Round", "No call selected, or invalid call", true},
        {"six changes freely placed", "Stedman", 7, test::CalledTouch(8).Rounds(4).Ring("Stedman Triples", "pppp", {{3, 9}, {}, {}}),
         "5,5,5,5,5,5", "", "Too many operations in call.", false},
        {"one change where the method needs two", "Grandsire", 7, test::CalledTouch(8).Rounds(4).Ring("Grandsire Triples", "ppp", {{14}, {}, {}}),
         "3", "", "Error in Implement Call routine: the call has one change where the method needs two", false},
        {"two changes where the method takes one", "Plain Bob", 6, kPlainCourse, "1,4", "",
         "Error in Implement Call routine: Subscript out of range", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallsOn fresh;
        fresh.Ring(c.touch, c.method, c.stage);
        Program& q = fresh.p();
        const core::Table2<char> methodRows = q.MethodRows;
        const core::Table1<std::string> pnList = q.PNList;
        q.StatsStartRow = 9;
        fresh.MarkFit();
        q.CallDialog.cmbBob.SetText(c.call);
        ImplementCall(q, c.call, c.other, 20);
        EXPECT_EQ(fresh.t.platform.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(fresh.t.platform.messages.at(0).title, "");
        EXPECT_EQ(fresh.Refitted(), c.refitted);
        EXPECT_EQ(q.CallDialog.cmbBob.Text().empty(), c.refitted);
        EXPECT_EQ(q.StatsStartRow, c.refitted ? 1 : 9);
        // A refused call changes nothing: the method still describes every row.
        for (long r = 0; r <= q.NoOfRows + 1; ++r) {
            for (int place = 1; place <= kMaxPlaces; ++place) ASSERT_EQ(q.MethodRows(r, place), methodRows(r, place)) << "row " << r;
            ASSERT_EQ(q.PNList(r), pnList(r)) << "row " << r;
        }
    }
}

TEST_F(Calls, InDiagramsModeTheRingingFollowsTheCall)
{
    mnuDiagrams_Click(p());
    SetMethodDialogForm& d = p().SetMethodDialog;
    d.cmbNoOfChBells.SetText("6");
    p().MethodName = "Plain Bob";
    cmdDoneMethodChoose_Click(p());
    // Without any ringing the program makes up the rows itself: a plain course of five leads of
    // 12. Rounds are row 0 here, so the first lead head is row 12 and its change is at 11.
    ASSERT_EQ(p().NoOfRows, 60);
    Call(&CallDialogForm::cmbBob, "14", 12);
    EXPECT_EQ(p().PNList(11), "14B");
    // The method rows are counted up to the first blank one, as the bob alters how long the course
    // is.
    long last = 0;
    while (p().MethodRows(last + 1, 1) != '\0') ++last;
    EXPECT_EQ(p().NoOfRows, last);
    EXPECT_NE(last, 60);
    // The row after the last must be empty, or blows timed for another length would be left
    // behind.
    EXPECT_TRUE(p().RingingData(last + 1, 1).Empty());
    // Every blow of the method rows, 300 ms apart and 300 ms more before each handstroke row.
    int32_t time = 0;
    for (long r = 0; r <= last; ++r) {
        // Time holds the last blow of the row before. Row 0 runs from 0 to 1500, row 1 starts at
        // 1500 + 600 = 2100 and ends at 3600, and row 2 starts at 3600 + 300 = 3900.
        if (r > 0) time += r % 2 == 1 ? 600 : 300;
        for (int q = 1; q <= 6; ++q) {
            ASSERT_EQ(p().RingingData(r, q).bell, p().MethodRows(r, q)) << r;
            ASSERT_EQ(p().RingingData(r, q).time, time + (q - 1) * 300) << r;
        }
        time += 5 * 300;
    }
}

}  // namespace
}  // namespace tanvo
