// The touch-information file beside a data file: a worked-out touch saved
// and reopened, the fields and flags it is read by, and files that cannot be
// read, which leave the ringing and the method as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "called_touch_fixture.h"
#include "fake/test_program.h"
#include "files/tanvo_file.h"
#include "method_library_fixture.h"
#include "methods/methods.h"
#include "program/program.h"
#include "tnv_test_util.h"
#include "touch/calls.h"
#include "touch/touch_files.h"

namespace tanvo {
namespace {

// The last argument is the lead length in changes: 16 for Plain Bob Major, 12 for Plain Bob Minor
// and 32 for Cambridge Surprise Major. The tests below get their row numbers from these lengths.
const test::CallPlaces kMajorCalls = test::AtLeadEnd({"14"}, {"1234"}, 16);
const test::CallPlaces kMinorCalls = test::AtLeadEnd({"14"}, {"1234"}, 12);
const test::CallPlaces kSurpriseMajorCalls = test::AtLeadEnd({"14"}, {"1234"}, 32);

// Opens the data file as the user does, answering the offer of the touch
// information beside it.
void OpenData(test::TestProgram& t, const std::string& path, forms::MsgResult answer)
{
    // Clearing first lets a caller compare the whole message list with what this one opening
    // produced.
    t.platform.messages.clear();
    t.platform.fileAnswers.push_back(path);
    // The order matters: OK goes to the message giving the number of rows read, and the second
    // answer to the offer of the touch information. Assigning the list, not adding to it, drops
    // answers left over from an earlier step.
    t.platform.msgAnswers = {forms::MsgResult::OK, answer};
    mnuOpenT_Click(t.p());
}

// The touch saved as saved.tnv copied into another program folder and
// opened there, answering Yes to the offer of its touch information.
void Reopen(test::TestProgram& from, test::TestProgram& again)
{
    // The second program has its own folder and state, so whatever it shows of the method must
    // have come through the two copied files. The copy throws if a file of that name is already
    // there, so the target folder must not hold them yet.
    test::DefaultFitSettings(again.p());
    for (const char* f : {"saved.tnv", "saved.tvt"}) std::filesystem::copy(from.folder.File(f), again.folder.File(f));
    OpenData(again, again.folder.File("saved.tnv"), forms::MsgResult::Yes);
}

// The touch reopened is the one saved: every change and method row, and so
// the diagram drawn when the touch was worked out.
void ExpectTheSameTouch(const Program& saved, const Program& reopened)
{
    // The loop takes in row 0 and the row after the last, so a list shifted by one entry, or one
    // that runs past the end, is caught as well. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    for (long r = 0; r <= saved.NoOfRows + 1; ++r) {
        ASSERT_EQ(reopened.PNList(r), saved.PNList(r)) << "row " << r;
        ASSERT_EQ(test::MethodRow(reopened, r), test::MethodRow(saved, r)) << "row " << r;
    }
    for (long r = 1; r <= saved.NoOfRows; ++r)
        for (int place = 1; place <= saved.NoOfBells; ++place)
            ASSERT_EQ(reopened.FittedPositions(r, place), saved.FittedPositions(r, place)) << r;
}

TEST(TouchInfo, AWorkedOutTouchSavedAndReopenedHasItsMethodRowsAndCallsBack)
{
    test::TestProgram first;
    test::WriteTestLibrary(first.folder.File("CCCBR_lib"));
    // 4 rows of rounds, 20 leads of 16 changes and 6 more rows of rounds make 4 + 320 + 6 = 330
    // rows, the count in the messages checked below.
    const test::CalledTouch touch = test::CalledTouch(8).Rounds(4).Ring("Plain Bob Major", "ppsbbbppsbpppsbpppbs", kMajorCalls).Rounds(6);
    test::OpenTouch(first, 8, test::Strike(touch.Rows(), {{40, 5, -250}}));
    first.platform.msgAnswers = {forms::MsgResult::No};
    Program& p = first.p();
    mnuDetectMethod_Click(p);
    ASSERT_TRUE(p.HaveTouchInfo);
    // Save as writes the touch information beside the data file.
    first.platform.messages.clear();
    // The answer must be queued before the menu handler runs, since the handler asks for the file
    // name while it is working.
    first.platform.fileAnswers.push_back(first.folder.File("saved.tnv"));
    mnuSave_Click(p);
    EXPECT_EQ(first.platform.MessageTexts(), std::vector<std::string>{"330 rows of data saved to disk"});
    // One Save as writes two files, and the program is left with the name of the touch
    // information, not that of the data.
    EXPECT_EQ(p.DataFileName, first.folder.File("saved.tvt"));
    const std::string line = test::FileText(first.folder.File("saved.tvt"));
    // The line opens with the method name and a tab, then the stage, 8, and the start row, 5, the
    // first row after the four of rounds. Searching backwards from position 0 can match only at
    // the start, so this tests for a prefix.
    EXPECT_EQ(line.rfind("Plain Bob\t8 5 -\t18\t", 0), 0u) << line;
    // The last six characters are a space, d, a space, p and the two of the line end. Small
    // letters stand for a touch saved with neither the diagram view nor lead end places on.
    EXPECT_EQ(line.substr(line.size() - 6), " d p\r\n");

    test::TestProgram again;
    Reopen(first, again);
    Program& q = again.p();
    EXPECT_EQ(again.platform.MessageTexts(), (std::vector<std::string>{"330 rows of data read from disk", "OK to load touch information file?"}));
    EXPECT_TRUE(q.MethodKnown);
    EXPECT_TRUE(q.HaveTouchInfo);
    EXPECT_EQ(q.MethodName, "Plain Bob");
    EXPECT_EQ(q.SetMethodDialog.cmbNoOfChBells.Text(), "8");
    EXPECT_EQ(q.SetMethodDialog.txtStartRow.Text(), "5");
    EXPECT_EQ(q.LeadLength, 16);
    // The list of bobs is rebuilt on loading, so that calls can be made in the reopened touch just
    // as in the first one.
    EXPECT_EQ(q.CallDialog.cmbBob.Items(), p.CallDialog.cmbBob.Items());
    ExpectTheSameTouch(p, q);
}

// Discovery that finds a change of method: the touch reopened has every row
// of both methods back, and the method in force, Cambridge, starts where its
// changes start.
TEST(TouchInfo, ASplicedTouchSavedAndReopenedHasEveryRowBack)
{
    test::TestProgram first;
    test::WriteTestLibrary(first.folder.File("CCCBR_lib"));
    // Three leads of Plain Bob after 4 rows of rounds end at row 4 + 3 * 16 = 52, so Cambridge has
    // its first changed row at 53.
    const test::CalledTouch touch =
        test::CalledTouch(8).Rounds(4).Ring("Plain Bob Major", "ppb", kMajorCalls).Ring("Cambridge Surprise Major", "ppbpp", kSurpriseMajorCalls);
    test::OpenTouch(first, 8, test::Strike(touch.Rows()));
    first.platform.msgAnswers = {forms::MsgResult::No};
    Program& p = first.p();
    mnuDetectMethod_Click(p);
    ASSERT_EQ(p.MethodName, "Plain Bob & Cambridge Surprise");
    first.platform.fileAnswers.push_back(first.folder.File("saved.tnv"));
    mnuSave_Click(p);
    const std::string line = test::FileText(first.folder.File("saved.tvt"));
    // The start row written is that of the method in force, 53, not 5 where the touch began. The
    // Plain Bob rows before it can therefore come back only from the PN list.
    EXPECT_EQ(line.rfind("Plain Bob & Cambridge Surprise\t8 53 ", 0), 0u) << line;
    // Entry r of the PN list turns row r into row r + 1, so the change that makes row 53 stands at
    // entry 52. The M marks the first change of a method.
    ASSERT_EQ(p.PNList(52), "-M");

    test::TestProgram again;
    Reopen(first, again);
    Program& q = again.p();
    ASSERT_TRUE(q.MethodKnown);
    EXPECT_EQ(q.MethodStartRow, 53);
    ExpectTheSameTouch(p, q);
}

// A Minor method rung on 7 bells: every change generated holds the covering
// 7th's place, before the save and after reopening alike.
TEST(TouchInfo, AReopenedTouchWithACoverBellTakesACallByHandAsBefore)
{
    test::TestProgram first;
    test::WriteTestLibrary(first.folder.File("CCCBR_lib"));
    const test::CalledTouch touch = test::CalledTouch(7).Rounds(4).Ring("Plain Bob Minor", "ppppp", kMinorCalls).Rounds(6);
    test::OpenTouch(first, 7, test::Strike(touch.Rows()));
    first.platform.msgAnswers = {forms::MsgResult::No};
    Program& p = first.p();
    mnuDetectMethod_Click(p);
    ASSERT_TRUE(p.HaveTouchInfo);
    // The stage is that of the method, 6, though 7 bells are ringing; the reopened program has to
    // keep the two numbers apart.
    ASSERT_EQ(p.SetMethodDialog.cmbNoOfChBells.Text(), "6");
    first.platform.fileAnswers.push_back(first.folder.File("saved.tnv"));
    mnuSave_Click(p);

    test::TestProgram again;
    Reopen(first, again);
    Program& q = again.p();
    ASSERT_TRUE(q.MethodKnown);
    EXPECT_EQ(q.CallDialog.cmbBob.Items(), p.CallDialog.cmbBob.Items());

    // A bob at the second lead end, chosen from the call dialog's list.
    const test::CalledTouch bobbed = test::CalledTouch(7).Rounds(4).Ring("Plain Bob Minor", "pbppp", kMinorCalls);
    // The same call is made in the program that never closed and in the reopened one, each taking
    // the bob from its own list. A cover bell lost in reopening would show up as a difference
    // between them.
    for (Program* r : {&p, &q}) {
        ASSERT_FALSE(r->CallDialog.cmbBob.Items().empty());
        const std::string bob = r->CallDialog.cmbBob.Items()[0];
        r->CallDialog.cmbBob.SetText(bob);
        // Row 28 is the second lead head: 4 rows of rounds and 2 leads of 12 changes. The call
        // replaces the change that leads to it, entry 27.
        ImplementCall(*r, bob, "", 28);
    }
    // The bob is 14, and the 7 is added because the covering bell holds its place through the
    // change.
    EXPECT_EQ(q.PNList(27), "147B");
    // The fourth lead end is entry 51, which makes row 52, so row 51 is the last one before it.
    // Comparing with the bobbed touch as well shows that the two programs are right and not merely
    // alike.
    for (long r = 1; r <= 51; ++r) {
        ASSERT_EQ(test::MethodRow(q, r), test::MethodRow(p, r)) << "row " << r;
        ASSERT_EQ(test::MethodRow(q, r), bobbed.Rows()[static_cast<size_t>(r - 1)]) << "row " << r;
    }
}

// Each test starts with touch.tnv on disk, Plain Bob Minor struck without errors, but not yet
// opened. Tests either open it in the program held here or hand its bytes to a fresh program
// through OpenWith.
struct TouchInfoFile : ::testing::Test {
    test::TestProgram t;
    Program& p() { return t.p(); }
    std::string data;
    std::vector<std::string> rows;
    void SetUp() override
    {
        // 4 rows of rounds, 5 leads of 12 changes and 6 rows of rounds make 70 rows.
        rows = test::CalledTouch(6).Rounds(4).Ring("Plain Bob Minor", "ppppp", kMinorCalls).Rounds(6).Rows();
        data = t.folder.File("touch.tnv");
        const std::vector<uint8_t> bytes = tanvo_tools::EncodeTnv(6, test::Strike(rows));
        test::WriteBytes(data, bytes);
        test::DefaultFitSettings(p());
    }
    // The ringing opened afresh with this touch-information file beside it,
    // answering Yes to its offer.
    void OpenWith(test::TestProgram& fresh, const std::string& touchInfo)
    {
        test::DefaultFitSettings(fresh.p());
        test::WriteBytes(fresh.folder.File("touch.tnv"), test::ReadBytes(data));
        // The touch information has to be on disk under the same base name before the data is
        // opened, because the offer is made during the opening.
        test::WriteText(fresh.folder.File("touch.tvt"), touchInfo);
        OpenData(fresh, fresh.folder.File("touch.tnv"), forms::MsgResult::Yes);
    }
    // Plain Bob Minor from row 5, as the program writes it, with its fields in place.
    std::string Line(const std::string& list, const std::string& flags = "d p", const std::string& stage = "6",
                     const std::string& start = "123456")
    {
        // Name, stage and start row come first, then the 12 changes of a lead parted by tabs, the
        // lead head 135264, the row the touch starts from, the PN list and the two flags. Each
        // entry of the list ends with a full stop.
        return "Plain Bob\t" + stage + " 5 -\t16\t-\t16\t-\t16\t-\t16\t-\t16\t-\t12 135264 " + start + " " + list + " " + flags + "\r\n";
    }
};

TEST_F(TouchInfoFile, FieldsAndFlagsAreReadBack)
{
    // With d the list starts at row 1: in R.R.R.-M.16. entry 4 turns 123456 into 214365 at row 5,
    // and 16 then gives 241635 at row 6. With D it starts at row 0, so in R.R.-M. the change is
    // entry 2 and row 3 is the first to differ.
    struct Case {
        const char* name;
        std::string line;
        bool diagrams, leadEndPlaces, fromRounds;
        std::map<long, std::string> methodRows;
    } cases[] = {
        {"d and p: neither", Line("R.R.R.-M.16.", "d p"), false, false, true, {{1, "123456"}, {4, "123456"}, {5, "214365"}, {6, "241635"}}},
        {"a bob is rebuilt as its change", Line("R.R.R.14B.", "d p"), false, false, true, {{5, "132465"}}},
        {"D and P: both; the list starts at row 0", Line("R.R.-M.", "D P"), true, true, true, {{0, "123456"}, {2, "123456"}, {3, "214365"}}},
        {"other letters are neither", Line("R.R.-M.", "x q"), false, false, true, {{3, "123456"}}},
        {"a touch from a given row", Line("C.C.C.-M.", "d p", "6", "214365"), false, false, false,
         {{1, "214365"}, {4, "214365"}, {5, "123456"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestProgram fresh;
        OpenWith(fresh, c.line);
        Program& q = fresh.p();
        // Two messages are the row count and the offer; a third would be an error from loading.
        EXPECT_EQ(fresh.platform.messages.size(), 2u);
        EXPECT_TRUE(q.MethodKnown);
        EXPECT_EQ(q.DiagramMode, c.diagrams);
        EXPECT_EQ(q.ShowLeadEndPlaces, c.leadEndPlaces);
        // The scroll bar has to reach row 0 in diagram mode, where the list begins one row
        // earlier.
        EXPECT_EQ(q.Form1.VScroll.Min(), c.diagrams ? 0 : 1);
        EXPECT_EQ(q.SetMethodDialog.ChkStartRounds.Ticked(), c.fromRounds);
        if (!c.diagrams) {
            // The box for the starting row is shown only when the touch does not start from
            // rounds.
            EXPECT_EQ(q.SetMethodDialog.TxtStartChange.Visible(), !c.fromRounds);
            if (!c.fromRounds) {
                EXPECT_EQ(q.SetMethodDialog.TxtStartChange.Text(), "214365");
            }
        }
        for (const auto& [row, bells] : c.methodRows) EXPECT_EQ(test::MethodRow(q, row), bells) << "row " << row;
    }
}

TEST_F(TouchInfoFile, AFileThatCannotBeReadLeavesTheRingingAndNoMethod)
{
    std::string longList;
    for (int i = 0; i < 6600; ++i) longList += "R.";
    // The fields before the list take 58 characters, so cutting the line at 60 keeps just "R."
    // with no space after it, and the list counts as unfinished. Entries are counted from 1 in the
    // message: in R.R.R.-M.1x6. the bad one is the fifth.
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"empty", "", "Load Touch Information error: the file holds no method name"},
        {"cut short", "Plain Bob\t6 5 -\t16", "Load Touch Information error: the file ends before its place notation"},
        {"cut in its list", Line("R.R.R.-M.16.").substr(0, 60), "Load Touch Information error: the file ends before its PN list"},
        {"an entry that is no change", Line("R.R.R.-M.1x6."), "Load Touch Information error: entry 5 of the PN list (\"1x6\") is no change"},
        {"no entry ended", Line("R"), "PN list error"},
        {"a stage of more bells than the ringing", Line("R.R.R.-M.", "d p", "8"),
         "Load Touch Information error: its stage (8) does not fit the 6 bells of the ringing"},
        {"no stage", Line("R.R.R.-M.", "d p", "x"), "Load Touch Information error: its stage (x) does not fit the 6 bells of the ringing"},
        {"a start row of other bells", Line("R.R.R.-M.", "d p", "6", "12345"),
         "Load Touch Information error: its start row (12345) does not fit the 6 bells of the ringing"},
        {"more entries than rows", Line(longList), "Load Touch Information error: its PN list is longer than the rows can hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestProgram fresh;
        OpenWith(fresh, c.text);
        Program& q = fresh.p();
        EXPECT_EQ(fresh.platform.MessageTexts(),
                  (std::vector<std::string>{"70 rows of data read from disk", "OK to load touch information file?", c.message}));
        EXPECT_FALSE(q.MethodKnown);
        EXPECT_FALSE(q.HaveTouchInfo);
        // Apart from the empty file, each case begins with a good name, so an empty name here
        // shows that fields read before the error are not kept.
        EXPECT_EQ(q.MethodName, "");
        EXPECT_EQ(q.NoOfRows, 70);
        // Rows 0 and 71 lie just outside the 70 rows of ringing; entries read before the error
        // must be gone from there too.
        for (long r = 0; r <= 71; ++r) {
            ASSERT_EQ(q.PNList(r), "") << r;
            ASSERT_EQ(test::MethodRow(q, r), "......") << r;
        }
        for (size_t r = 0; r < rows.size(); ++r) {
            std::string struck;
            for (int place = 1; place <= 6; ++place) struck += q.RingingData(static_cast<long>(r + 1), place).bell;
            // Sorting both sides compares which bells struck in the row and not their order. A
            // lost or doubled blow still fails.
            std::string sorted = struck, expected = rows[r];
            std::sort(sorted.begin(), sorted.end());
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(sorted, expected) << "row " << r + 1;  // every blow of the ringing is there
        }
    }
}

// The method set from row 5 by the set-method dialog's Done; then Set
// method... and Quit, which leave the stage box empty.
void SetPlainBobMinor(Program& p, const std::string& startRow)
{
    // The method library must be in the program's folder before this is called. As the stage box
    // ends up empty, a later save that still writes 6 must have taken the stage from somewhere
    // other than the box.
    SetMethodDialogForm& d = p.SetMethodDialog;
    p.MethodName = "Plain Bob";
    d.cmbNoOfChBells.SetText("6");
    d.txtStartRow.SetText(startRow);
    cmdDoneMethodChoose_Click(p);
    ASSERT_TRUE(p.MethodKnown);
    mnuSetMethod_Click(p);
    cmdQuitMethodChoose_Click(p);
    ASSERT_EQ(d.cmbNoOfChBells.Text(), "");
}

const char* const kPlainBobMinorNotation = "-\t16\t-\t16\t-\t16\t-\t16\t-\t16\t-\t12";
// One plain lead as the PN list holds it: 12 entries, the last marked L for the lead end. The
// first lead of a touch is spelled out in the tests because its first entry is -M.
const std::string kPlainLead = "-.16.-.16.-.16.-.16.-.16.-.12L.";

TEST_F(TouchInfoFile, TheLineWrittenForAPlainCourse)
{
    test::WriteTestLibrary(t.folder.File("CCCBR_lib"));
    OpenData(t, data, forms::MsgResult::Yes);
    SetPlainBobMinor(p(), "5");
    // The list expected has 3 entries for rounds, 60 for the five leads and 6 for rounds, 69 in
    // all. That is one fewer than the 70 rows, since each entry leads from one row to the next.
    SaveTouchInfo(p());
    EXPECT_EQ(test::FileText(t.folder.File("touch.tvt")),
              std::string("Plain Bob\t6 5 ") + kPlainBobMinorNotation + " 135264 123456 R.R.R.-M.16.-.16.-.16.-.16.-.16.-.12L." +
                  kPlainLead + kPlainLead + kPlainLead + kPlainLead + "R.R.R.R.R.R. d p\r\n");
}

TEST_F(TouchInfoFile, TheLineWrittenForADiagram)
{
    test::WriteTestLibrary(t.folder.File("CCCBR_lib"));
    mnuDiagrams_Click(p());
    SetPlainBobMinor(p(), "1");
    // No data file was opened here, so the name is set by hand; the save keeps its base and
    // changes the extension to tvt.
    p().DataFileName = t.folder.File("diagram.tnv");
    SaveTouchInfo(p());
    // From row 0, with no rounds after the course.
    EXPECT_EQ(test::FileText(t.folder.File("diagram.tvt")), std::string("Plain Bob\t6 1 ") + kPlainBobMinorNotation +
                                                                 " 135264 123456 -M.16.-.16.-.16.-.16.-.16.-.12L." + kPlainLead +
                                                                 kPlainLead + kPlainLead + kPlainLead + " D P\r\n");
}

// Save as over the data file opened, whose older touch information beside
// it was not loaded: what is kept beside it is the touch the diagram shows.
TEST_F(TouchInfoFile, SaveAsKeepsTheTouchInForceAndNoOlderOne)
{
    // Both ways of making a touch put the bob at the second lead end, while the older file has it
    // at the first, entry 15. Entry 27 therefore tells which touch is in force, and in the last
    // case it must be empty.
    struct Case {
        const char* name;
        std::function<void(test::TestProgram&)> touch;
        bool saved;  // a touch with a bob at the second lead end is kept; else none
    } cases[] = {
        {"a bob by hand in the touch worked out",
         [](test::TestProgram& at) {
             at.platform.msgAnswers = {forms::MsgResult::No};
             mnuDetectMethod_Click(at.p());
             CallDialogForm& d = at.p().CallDialog;
             d.cmbBob.SetText("14");
             cmdDoneChooseCall_Click(at.p());
             ImplementCall(at.p(), "14", "", 28);
         },
         true},
        {"a touch replayed",
         [](test::TestProgram& at) {
             const std::string collection = at.folder.File("touches.tvc");
             test::WriteText(collection, "\r\nTitle: a touch\r\nPlain Bob,6 -B\r\nEnd\r\n");
             at.platform.fileAnswers.push_back(collection);
             mnuLoadTouch_Click(at.p());
             TouchDialogForm& d = at.p().TouchDialog;
             d.lstTitles.SetListIndex(0);
             d.txtStartRow.UserEdit("5");
             d.cmdDoneTouchSelect.Press();
         },
         true},
        {"no touch", [](test::TestProgram&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestProgram at;
        test::DefaultFitSettings(at.p());
        test::WriteTestLibrary(at.folder.File("CCCBR_lib"));
        const std::string path = at.folder.File("touch.tnv");
        test::WriteBytes(path, test::ReadBytes(data));
        // An older touch, with a bob at the first lead end.
        test::WriteText(at.folder.File("touch.tvt"), Line("R.R.R.-M.16.-.16.-.16.-.16.-.16.-.14B."));
        OpenData(at, path, forms::MsgResult::No);
        c.touch(at);
        ASSERT_EQ(at.p().PNList(27), c.saved ? "14B" : "");
        at.platform.messages.clear();
        // The path chosen is that of the file already open, so the save has to deal with the old
        // touch information lying beside it.
        at.platform.fileAnswers.push_back(path);
        mnuSave_Click(at.p());
        EXPECT_EQ(at.platform.MessageTexts(), std::vector<std::string>{"70 rows of data saved to disk"});
        // With no touch in force the old file must be gone. Left there, it would be offered at the
        // next opening as if it belonged to the data just saved.
        EXPECT_EQ(std::filesystem::exists(at.folder.File("touch.tvt")), c.saved);
        if (!c.saved) continue;

        // Reading the pair back in a fresh program checks what the file holds, not what the saving
        // program still has in memory.
        test::TestProgram again;
        test::DefaultFitSettings(again.p());
        for (const char* f : {"touch.tnv", "touch.tvt"}) std::filesystem::copy(at.folder.File(f), again.folder.File(f));
        OpenData(again, again.folder.File("touch.tnv"), forms::MsgResult::Yes);
        ASSERT_TRUE(again.p().MethodKnown);
        for (long r = 0; r <= at.p().NoOfRows + 1; ++r) {
            ASSERT_EQ(again.p().PNList(r), at.p().PNList(r)) << "row " << r;
            ASSERT_EQ(test::MethodRow(again.p(), r), test::MethodRow(at.p(), r)) << "row " << r;
        }
    }
}

TEST_F(TouchInfoFile, NothingToSaveWithoutAMethod)
{
    OpenData(t, data, forms::MsgResult::Yes);
    t.platform.messages.clear();
    SaveTouchInfo(p());
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"No PN list to save"});
    EXPECT_EQ(t.platform.messages[0].title, kProgramTitle);
    // The name has already changed to the tvt one although nothing was written, so the data file's
    // name is not restored when there is no list to save.
    EXPECT_EQ(p().DataFileName, t.folder.File("touch.tvt"));
    EXPECT_FALSE(std::filesystem::exists(t.folder.File("touch.tvt")));
}

TEST_F(TouchInfoFile, AFailedWriteKeepsTheFileThereAndSaysSo)
{
    OpenData(t, data, forms::MsgResult::Yes);
    // Two entries set by hand are enough to get past the check for an empty PN list, so that the
    // save goes on to the writing.
    p().PNList(1) = "R";
    p().PNList(2) = "-M";
    // A directory with the file's own name makes the write fail, and it must still be a directory
    // afterwards. Only the start of the message is compared, leaving the reason that follows it
    // open.
    std::filesystem::create_directory(t.folder.File("touch.tvt"));
    t.platform.messages.clear();
    SaveTouchInfo(p());
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.MessageTexts()[0].rfind("Touch information not saved: ", 0), 0u) << t.platform.MessageTexts()[0];
    EXPECT_TRUE(std::filesystem::is_directory(t.folder.File("touch.tvt")));
}

}  // namespace
}  // namespace tanvo
