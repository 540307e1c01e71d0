// Touch collections: a worked-out touch saved and replayed over the same
// ringing, the reader's notation, titles and format messages, a change of
// method in an entry, a replay drawn in diagrams mode, the touches that
// cannot be saved, and an append that fails.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "called_touch_fixture.h"
#include "core/title.h"
#include "fake/test_program.h"
#include "file_size_limit.h"
#include "method_library_fixture.h"
#include "methods/methods.h"
#include "program/program.h"
#include "tnv_test_util.h"
#include "touch/touch_files.h"

namespace tanvo {
namespace {

// The bob is made with places 14 and the single with 1234, at the end of a lead of 12 rows. With
// four rows of rounds first, row 4 stands as the lead head the touch starts from, so the calls
// fall at rows 15, 27, 39 and so on.
const test::CallPlaces kMinorCalls = test::AtLeadEnd({"14"}, {"1234"}, 12);
const test::CallPlaces kMajorCalls = test::AtLeadEnd({"14"}, {"1234"}, 16);
// Six leads of 12 after four rounds bring the touch to row 76, and the 30 rounds after it hold two
// more whole leads with six rows over. The saved script therefore ends in two R's.
const test::CalledTouch kMinorTouch = test::CalledTouch(6).Rounds(4).Ring("Plain Bob Minor", "pbspbs", kMinorCalls).Rounds(30);

// A program with the method library, a touch rung and the collection's path.
struct Tower {
    test::TestProgram t;
    Program& p() { return t.p(); }
    // Built from the folder that t owns, so t has to stay declared above it: members are
    // initialised in the order they are declared.
    std::string collection = t.folder.File("touches.tvc");
    Tower() { test::WriteTestLibrary(t.folder.File("CCCBR_lib")); }
    void Ring(const test::CalledTouch& touch)
    {
        // Opening the ringing may leave messages of its own. They are cleared so that a test's
        // check of the whole message list sees only what its own steps raise.
        test::OpenTouch(t, touch.Bells(), test::Strike(touch.Rows()));
        t.platform.messages.clear();
    }
    void Discover()
    {
        // Discovery ends by asking "Save touch?". No keeps it from writing its own files into the
        // folder, and the question is then cleared from the list the tests compare.
        t.platform.msgAnswers = {forms::MsgResult::No};
        mnuDetectMethod_Click(p());
        t.platform.messages.clear();
    }
    // File, "Save touch script...": the title typed, then the file chosen.
    void SaveScript(const std::string& title)
    {
        // Both answers are queued before the click because the title prompt and the file dialog
        // are answered while the menu handler runs.
        t.platform.inputAnswers.push_back(title);
        t.platform.fileAnswers.push_back(collection);
        mnuSaveTouch_Click(p());
    }
    // File, "Load touch script...".
    void LoadScript()
    {
        t.platform.fileAnswers.push_back(collection);
        mnuLoadTouch_Click(p());
    }
    // In the touch window: a title clicked, the start row typed (or "Run in
    // Diagrams?" ticked), Done.
    void Choose(const std::string& title, const std::string& startRow = "5", bool diagrams = false)
    {
        TouchDialogForm& d = p().TouchDialog;
        const std::vector<std::string>& items = d.lstTitles.Items();
        const auto it = std::find(items.begin(), items.end(), title);
        // A fatal assertion in a helper returns from the helper only. The test fails but carries
        // on, with the window still up and Done not pressed.
        ASSERT_NE(it, items.end()) << title;
        d.lstTitles.SetListIndex(static_cast<int>(it - items.begin()));
        // Ticking the box fills in the start row and disables it, so a start row is typed only
        // when the box is left alone.
        if (diagrams) d.chkRunInDiagrams.SetValue(1);
        else d.txtStartRow.UserEdit(startRow);
        d.cmdDoneTouchSelect.Press();
    }
    void Replay(const std::string& body, const std::string& startRow = "5")
    {
        // The body goes in as it stands between the title line and End, so a case may spread its
        // calls over several lines or leave out part of the notation.
        test::WriteText(collection, "\r\nTitle: a touch\r\n" + body + "\r\nEnd\r\n");
        LoadScript();
        Choose("a touch", startRow);
    }
    // The mark at each of the first `count` lead ends from the first.
    std::string Marks(long first, long step, size_t count)
    {
        std::string marks;
        for (size_t k = 0; k < count; ++k) {
            // An entry is the change's place notation followed by its mark, as in "14B", so the
            // last character tells a plain lead (L) from a bob (B) or a single (S). A dot stands
            // for a row with no entry. Marks(15, 12, 3) reads rows 15, 27 and 39.
            const std::string& e = p().PNList(first + static_cast<long>(k) * step);
            marks += e.empty() ? '.' : e.back();
        }
        return marks;
    }
    std::string MethodRow(long r) { return test::MethodRow(p(), r); }
};

TEST(TouchCollection, AWorkedOutTouchSavedAndReplayedOverTheSameRingingGivesTheSameCalls)
{
    Tower first;
    first.Ring(kMinorTouch);
    first.Discover();
    first.SaveScript("Bobs and singles");
    EXPECT_EQ(first.t.platform.MessageTexts(),
              std::vector<std::string>{"Touch \"Bobs and singles\" saved in " + first.collection});
    EXPECT_EQ(first.t.platform.inputPrompts,
              std::vector<std::string>{"Please give a title for this touch...\nthen choose which touch collection file to save it in."});
    const forms::FileDialogRequest& dialog = first.t.platform.fileRequests.back();
    // The collection is picked with an open dialog although it is about to be written, because a
    // save adds an entry to the file. The file need not exist yet: this first save creates it.
    EXPECT_FALSE(dialog.save);
    EXPECT_EQ(dialog.filter, "Tanvo touch collection (*.tvc)|*.tvc|All files (*.*)|*.*");
    EXPECT_EQ(dialog.initialDir, first.t.folder.Path());
    EXPECT_EQ(first.p().TouchFileName, first.collection);
    // The calling "pbspbs" is written one character a lead, - for plain, B and S for the calls,
    // and an R for each whole lead of rounds after it. Each entry begins with a blank line, which
    // parts it from the one before.
    const std::string entry = "\r\nTitle: Bobs and singles\r\nPlain Bob,6 -BS-BSRR\r\nEnd\r\n";
    EXPECT_EQ(test::FileText(first.collection), entry);
    first.SaveScript("Again");
    EXPECT_EQ(test::FileText(first.collection), entry + "\r\nTitle: Again\r\nPlain Bob,6 -BS-BSRR\r\nEnd\r\n");

    Tower again;
    // The second tower opens the same ringing but never runs discovery, so any calls and method
    // rows found in it later can come only from the script.
    again.Ring(kMinorTouch);
    std::filesystem::copy(first.collection, again.collection);
    again.LoadScript();
    // A reference, not a copy, so the same name shows the window's state after loading and again
    // after Done.
    const TouchDialogForm& d = again.p().TouchDialog;
    EXPECT_TRUE(d.Visible());
    EXPECT_FALSE(d.Modal());
    EXPECT_EQ(d.lstTitles.Items(), (std::vector<std::string>{"Bobs and singles", "Again"}));
    // Loading alone does not enable Done. Choose picks the title and types the start row before it
    // presses the button.
    EXPECT_FALSE(d.cmdDoneTouchSelect.Enabled());
    again.Choose("Bobs and singles");
    EXPECT_EQ(again.t.platform.MessageTexts(), std::vector<std::string>{});
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(test::CallsFound(again.p()), test::CallsFound(first.p()));
    // The rows are compared as well as the calls, since the same calls started from another row
    // would give different method rows.
    for (long r = 1; r <= first.p().NoOfRows; ++r) ASSERT_EQ(again.MethodRow(r), first.MethodRow(r)) << "row " << r;
    EXPECT_EQ(again.p().Form1.Caption(), "Tanvo 4_6 Bobs and singles");
}

TEST(TouchCollection, TheReadersNotation)
{
    struct Case {
        const char* name;
        std::string body;
        // Only as many lead ends are read as there are letters here. For "2(-B-)S" the group is
        // written out as -B--B-S, giving LBLLBLS, and "2(B3(-))" becomes B---B---, giving
        // BLLLBLLL. In "-BRB" the R ends the touch, so the B after it makes no call and the fourth
        // lead end reads L.
        std::string marks;  // at the lead ends from row 15
    } cases[] = {
        {"a repeat group", "Plain Bob,6 2(-B-)S", "LBLLBLS"},
        {"groups within groups", "Plain Bob,6 2(B3(-))", "BLLLBLLL"},
        {"a group without a count is dropped", "Plain Bob,6 B(SS)B", "BB"},
        {"lines joined, blanks passed over, P for plain", "Plain Bob,6 -\r\n b\tp\r\nS", "LBLS"},
        {"an X call, made as a bob", "Plain Bob,6 -X14-", "LBL"},
        {"the touch ends at the first R", "Plain Bob,6 -BRB", "LBLL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tower tower;
        // The band rings five plain leads, so every B or S found comes from the script. The 60
        // rounds make 124 rows in all, enough for the longest case, whose eighth lead end is row
        // 99.
        tower.Ring(test::CalledTouch(6).Rounds(4).Ring("Plain Bob Minor", "ppppp", kMinorCalls).Rounds(60));
        tower.Replay(c.body);
        EXPECT_EQ(tower.t.platform.MessageTexts(), std::vector<std::string>{});
        // The replay starts at row 5, and a lead of 12 rows from there runs to row 16. Its lead
        // end, where the call is marked, is the row before the last, 15.
        EXPECT_EQ(tower.Marks(15, 12, c.marks.size()), c.marks);
    }
    Tower x;
    x.Ring(test::CalledTouch(6).Rounds(4).Ring("Plain Bob Minor", "ppppp", kMinorCalls).Rounds(60));
    x.Replay("Plain Bob,6 X16");
    // X gives the call its own place notation. X16 puts 16 in place of the usual 14, and the entry
    // is still marked as a bob; the X14 case above cannot show this, since 14 is the normal bob.
    EXPECT_EQ(x.p().PNList(15), "16B");
}

TEST(TouchCollection, TitlesAndTheMessagesOfABadCollection)
{
    struct Case {
        const char* name;
        std::string file;
        // The one message expected from the whole load and replay. The two length cases fail
        // differently: 99999999999999999999 does not fit even a 64-bit integer, while
        // 50(50(50(-))) has small counts that multiply to 125,000 leads, or 1,500,000 rows of
        // Minor.
        std::string message;
    } cases[] = {
        {"no entry ends", "\r\nTitle: a touch\r\nPlain Bob,6 -B\r\n", "Problem with Tanvo Touch Collection file format"},
        {"no comma", "\r\nTitle: a touch\r\nPlain Bob 6 -B\r\nEnd\r\n", "Problem with touch file format: missing comma"},
        {"no blank after the stage", "\r\nTitle: a touch\r\nPlain Bob,6-B\r\nEnd\r\n", "Problem with touch file format: missing space"},
        {"a \")\" without its \"(\"", "\r\nTitle: a touch\r\nPlain Bob,6 -B)\r\nEnd\r\n",
         "Problem with touch file format: \")\" without its \"(\""},
        {"a \"(\" without its \")\"", "\r\nTitle: a touch\r\nPlain Bob,6 2(-B\r\nEnd\r\n",
         "Problem with touch file format: \"(\" without its \")\""},
        {"a count reaching back to the start", "\r\nTitle: a touch\r\n12(Plain Bob,6 -B)\r\nEnd\r\n",
         "Problem with touch file format: a repeat count before the method's name"},
        {"a count no rows could hold", "\r\nTitle: a touch\r\nPlain Bob,6 99999999999999999999(-B)\r\nEnd\r\n",
         "Problem with touch file format: the touch is longer than the rows can hold"},
        {"groups that multiply beyond the rows", "\r\nTitle: a touch\r\nPlain Bob,6 50(50(50(-)))\r\nEnd\r\n",
         "Problem with touch file format: the touch is longer than the rows can hold"},
        {"no stage", "\r\nTitle: a touch\r\nPlain Bob,x -B\r\nEnd\r\n", "Problem with touch file format: \"x\" is no stage from 4 to 12"},
        {"other bells than the ringing's", "\r\nTitle: a touch\r\nPlain Bob,8 -B\r\nEnd\r\n",
         "This touch is rung on 8 bells, the ringing loaded on 6."},
        {"a change of method without its comma", "\r\nTitle: a touch\r\nPlain Bob,6 -M Cambridge Surprise\r\nEnd\r\n",
         "Problem with touch file format: \nmissing comma after spliced name?"},
        {"or its blank", "\r\nTitle: a touch\r\nPlain Bob,6 -M Cambridge Surprise,6\r\nEnd\r\n",
         "Problem with touch file format: missing space?"},
    };
    const test::CalledTouch touch = test::CalledTouch(6).Rounds(4).Ring("Plain Bob Minor", "ppppp", kMinorCalls).Rounds(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tower tower;
        tower.Ring(touch);
        Program& p = tower.p();
        // A copy of the ringing from before the replay. A refused script must leave the bells, the
        // row count and every blow as they were, so the entry has to be found good before anything
        // is changed.
        const core::Table2<BlowRecord> before = p.RingingData;
        test::WriteText(tower.collection, c.file);
        tower.LoadScript();
        // Even a faulty entry has its title listed, or Choose would fail here. The fault is
        // reported without the user losing the ringing that is open.
        tower.Choose("a touch");
        EXPECT_EQ(tower.t.platform.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(p.NoOfBells, 6);
        EXPECT_EQ(p.NoOfRows, static_cast<int16_t>(touch.Rows().size()));
        for (long r = 1; r <= p.NoOfRows; ++r)
            for (int q = 1; q <= 6; ++q) ASSERT_EQ(p.RingingData(r, q), before(r, q)) << r;
    }

    Tower titles;
    titles.Ring(touch);
    // The word before the colon is matched in any case, so TITLE, title and Title each start an
    // entry.
    test::WriteText(titles.collection, "\r\nTITLE: x\r\nPlain Bob,6 -\r\nEnd\r\n\r\ntitle: Touch 1\r\nPlain Bob,6 B\r\nEnd\r\n"
                                 "\r\nTitle: Touch #\r\nPlain Bob,6 S\r\nEnd\r\n");
    titles.LoadScript();
    EXPECT_EQ(titles.p().TouchDialog.lstTitles.Items(), (std::vector<std::string>{"x", "Touch 1", "Touch #"}));
    // The title chosen is a pattern: "#" is any digit, so the first touch with one there is replayed.
    titles.Choose("Touch #");
    // The second entry's bob is made, not the single of the third entry, which was the one
    // clicked.
    EXPECT_EQ(titles.p().PNList(15), "14B");
    // The caption takes the title that was clicked, even though the calls came from the entry
    // titled "Touch 1".
    EXPECT_EQ(titles.p().Form1.Caption(), "Tanvo 4_6 Touch #");
    // The file changed after loading: the title is no longer there.
    test::WriteText(titles.collection, "\r\nTitle: y\r\nPlain Bob,6 -\r\nEnd\r\n");
    titles.t.platform.messages.clear();
    // The window still lists the titles read at loading, but Done reads the file again. A title
    // that has gone since is reported with the same words as an entry without a comma.
    titles.Choose("x");
    EXPECT_EQ(titles.t.platform.MessageTexts(), std::vector<std::string>{"Problem with touch file format: missing comma"});

    // The second of these has calls and an End but no title line. With nothing to list, the user
    // gets a message and the touch window is not shown.
    for (const std::string file : {"", "Plain Bob,6 -B\r\nEnd\r\n"}) {
        Tower none;
        none.Ring(touch);
        test::WriteText(none.collection, file);
        none.LoadScript();
        EXPECT_EQ(none.t.platform.MessageTexts(), std::vector<std::string>{"No touch titles found in  " + none.collection});
        EXPECT_EQ(none.t.platform.messages[0].title, "Choose Touch");
        EXPECT_FALSE(none.p().TouchDialog.Visible());
    }

    Tower refusals;
    refusals.Ring(touch);
    test::WriteText(refusals.collection, "\r\nTitle: a touch\r\nPlain Bob,6 -B\r\nEnd\r\n");
    refusals.LoadScript();
    refusals.Choose("a touch", "");
    EXPECT_EQ(refusals.t.platform.MessageTexts(), std::vector<std::string>{"No start row defined"});
    // The count is cut by hand while the window's list stays filled. Nine rows are too few to
    // replay over and are reported as no data loaded, even with a title and a start row given.
    refusals.p().NoOfRows = 9;
    refusals.t.platform.messages.clear();
    refusals.Choose("a touch", "5");
    EXPECT_EQ(refusals.t.platform.MessageTexts(), std::vector<std::string>{"No data loaded"});
    EXPECT_EQ(refusals.t.platform.messages[0].title, "");
}

TEST(TouchCollection, AChangeOfMethodAtALeadEnd)
{
    const test::CalledTouch touch =
        test::CalledTouch(8).Rounds(4).Ring("Plain Bob Major", "p", kMajorCalls).Ring("Cambridge Surprise Major", "pp", kMajorCalls);
    Tower tower;
    tower.Ring(touch);
    // The first "-" is a plain lead of Plain Bob Major, rows 5 to 20. M then names the new method
    // and its stage with a comma and a blank, just as at the head of an entry, and the two leads
    // after it are Cambridge.
    tower.Replay("Plain Bob,8 -M Cambridge Surprise,8 --");
    EXPECT_EQ(tower.t.platform.MessageTexts(), std::vector<std::string>{});
    EXPECT_EQ(tower.p().MethodName, "Cambridge Surprise");
    EXPECT_EQ(tower.p().LeadLength, 32);
    // The old method's last lead end is row 19, and the new method starts from the lead head at
    // row 20, so the M mark stands one row after the L. The lead length in force afterwards is the
    // new method's 32.
    EXPECT_EQ(tower.p().PNList(19), "12L");
    EXPECT_EQ(tower.p().PNList(20), "-M");
    for (size_t r = 0; r < touch.Rows().size(); ++r) ASSERT_EQ(tower.MethodRow(static_cast<long>(r + 1)), touch.Rows()[r]) << r + 1;
}

TEST(TouchCollection, RunInDiagramsDrawsTheTouch)
{
    // No ringing is opened here: in diagrams mode the script alone supplies the rows.
    Tower tower;
    test::WriteText(tower.collection, "\r\nTitle: Doubles\r\nPlain Bob,5 -B-\r\nEnd\r\n");
    tower.LoadScript();
    TouchDialogForm& d = tower.p().TouchDialog;
    // The steps of Choose are taken one by one so that the start row's state can be checked
    // between the tick and Done.
    d.lstTitles.SetListIndex(0);
    d.chkRunInDiagrams.SetValue(1);
    EXPECT_EQ(d.txtStartRow.Text(), "1");
    EXPECT_FALSE(d.txtStartRow.Enabled());
    EXPECT_FALSE(d.lblChanges.Enabled());
    d.cmdDoneTouchSelect.Press();
    Program& p = tower.p();
    EXPECT_EQ(tower.t.platform.MessageTexts(), std::vector<std::string>{});
    EXPECT_TRUE(p.DiagramMode);
    EXPECT_EQ(p.NoOfBells, 6);  // Doubles with a cover
    // A lead of Plain Bob Doubles has 10 rows. Starting at row 1 it ends at row 10, so the marks
    // stand at 9, 19 and 29. The covering sixth stays in its place and is added to each change:
    // 125 becomes 1256 and the bob's 145 becomes 1456.
    EXPECT_EQ(p.PNList(9), "1256L");
    EXPECT_EQ(p.PNList(19), "1456B");
    EXPECT_EQ(p.PNList(29), "1256L");
    // There are no struck rows in a diagram, so the ringing table holds the method's own rows. Row
    // 0, the one before the start row, is included.
    for (long r = 0; r <= p.NoOfRows; ++r)
        for (int q = 1; q <= 6; ++q) ASSERT_EQ(p.RingingData(r, q).bell, p.MethodRows(r, q)) << r;
    EXPECT_EQ(p.Form1.Caption(), "Tanvo 4_6 Doubles");
    // Unticked, the start row is the user's again.
    d.chkRunInDiagrams.SetValue(0);
    EXPECT_FALSE(p.DiagramMode);
    EXPECT_EQ(d.txtStartRow.Text(), "");
    EXPECT_TRUE(d.txtStartRow.Enabled());
}

// "Run in Diagrams?" ticked, then a diagram drawn by Diagrams... while the
// touch window is still up: leaving the window then leaves the diagram.
TEST(TouchCollection, QuitAfterADiagramIsDrawnLeavesIt)
{
    Tower tower;
    tower.Ring(kMinorTouch);
    test::WriteText(tower.collection, "\r\nTitle: Doubles\r\nPlain Bob,5 -B-\r\nEnd\r\n");
    tower.LoadScript();
    Program& p = tower.p();
    p.TouchDialog.chkRunInDiagrams.SetValue(1);
    mnuDiagrams_Click(p);
    p.MethodName = "Plain Bob";
    // Eight bells match neither the ringing opened, on six, nor the Doubles in the collection, so
    // the count after Quit shows that the new diagram stayed and the old ringing was not put back.
    p.SetMethodDialog.cmbNoOfChBells.SetText("8");
    ASSERT_TRUE(cmdDoneMethodChoose_Click(p));
    ASSERT_EQ(p.NoOfBells, 8);
    p.TouchDialog.cmdQuit.Press();
    EXPECT_TRUE(p.DiagramMode);
    EXPECT_FALSE(p.DiagramInit);
    EXPECT_EQ(p.NoOfBells, 8);
    EXPECT_EQ(tower.t.platform.MessageTexts(), std::vector<std::string>{});
}

TEST(TouchCollection, TouchesThatCannotBeSaved)
{
    struct Case {
        const char* name;
        // Applied after discovery has worked out a touch that would save, so each case is refused
        // for this one change. In this touch row 4 holds the method start, row 27 is the second
        // lead end and row 40 the third lead head.
        std::function<void(Program&)> change;
        std::string message;
    } cases[] = {
        {"no method", [](Program& p) { p.MethodKnown = false; }, "No method selected"},
        {"several methods", [](Program& p) { p.MethodName = "Plain Bob & Grandsire"; }, "Cannot save spliced touch!"},
        {"two method starts", [](Program& p) { p.PNList(40) += "M"; }, "Cannot save touch with several method starts!"},
        {"Stedman on six bells", [](Program& p) { p.MethodName = "Stedman"; }, "Sorry, cannot save Stedman Doubles touch scripts"},
        {"a lead end without its mark", [](Program& p) { p.PNList(27) = "14"; }, "Can't save this touch:\nproblem at lead end, row 27"},
        {"no method start", [](Program& p) { p.PNList(4) = "-"; }, "Touch save error: no row of the touch starts its method"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tower tower;
        tower.Ring(kMinorTouch);
        tower.Discover();
        c.change(tower.p());
        tower.SaveScript("t");
        EXPECT_EQ(tower.t.platform.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(tower.t.platform.messages[0].title, kProgramTitle);
        // A refusal must come before the collection is written, so no file is left behind, not
        // even an empty one.
        EXPECT_FALSE(std::filesystem::exists(tower.collection));
    }
    Tower quiet;
    quiet.Ring(kMinorTouch);
    quiet.Discover();
    // Giving up at the title prompt or at the file dialog ends the save without a message. The
    // first click never reaches the file dialog, which is why two clicks leave only one file
    // request.
    quiet.t.platform.inputAnswers.push_back("");
    mnuSaveTouch_Click(quiet.p());
    quiet.t.platform.inputAnswers.push_back("t");
    quiet.t.platform.fileAnswers.push_back(std::nullopt);
    mnuSaveTouch_Click(quiet.p());
    EXPECT_TRUE(quiet.t.platform.messages.empty());
    EXPECT_EQ(quiet.t.platform.fileRequests.size(), 1u);
}

TEST(TouchCollection, TheStageSavedIsTheMethodsWhateverTheStageBoxHolds)
{
    Tower tower;
    tower.Ring(kMinorTouch);
    tower.Discover();
    // Set method..., then Quit: the stage box is left empty.
    mnuSetMethod_Click(tower.p());
    cmdQuitMethodChoose_Click(tower.p());
    tower.SaveScript("t");
    // The 6 cannot have come from the stage box, which Quit left without a stage. A script without
    // it would be refused on loading.
    EXPECT_EQ(test::FileText(tower.collection), "\r\nTitle: t\r\nPlain Bob,6 -BS-BSRR\r\nEnd\r\n");
}

// The rounds written after a touch has come round (on a call here) run out
// sixty rows on; a longer rest in rounds ends the touch there rather than
// refusing it.
TEST(TouchCollection, ALongRestInRoundsAfterTheTouchEndsItsCalls)
{
    Tower tower;
    // The 130 rounds have room for ten whole leads of 12, yet only four R's are saved. Lead ends
    // past the point where the written rounds run out have no mark, and the save must take that as
    // the end of the touch and not as a lead end in error.
    tower.Ring(test::CalledTouch(6).Rounds(4).Ring("Plain Bob Minor", "pbspbs", kMinorCalls).Rounds(130));
    tower.Discover();
    tower.SaveScript("rest");
    EXPECT_EQ(tower.t.platform.MessageTexts(), std::vector<std::string>{"Touch \"rest\" saved in " + tower.collection});
    EXPECT_EQ(test::FileText(tower.collection), "\r\nTitle: rest\r\nPlain Bob,6 -BS-BSRRRR\r\nEnd\r\n");
}

// The file dialog offers the collection last chosen, never the data file
// just saved or opened: taking what it offers must not append a touch to
// the ringing data.
TEST(TouchCollection, TheCollectionDialogOffersNoDataFile)
{
    Tower tower;
    tower.Ring(kMinorTouch);
    tower.Discover();
    const std::string data = tower.t.folder.File("saved.tnv");
    // This answers the data file's own save dialog, so the program has just handled saved.tnv when
    // the collection dialog first opens.
    tower.t.platform.fileAnswers.push_back(data);
    mnuSave_Click(tower.p());
    ASSERT_EQ(tower.t.platform.fileRequests.back().fileName.find("saved"), std::string::npos);
    // The bytes are kept so that the end of the test can show that no touch entry was added to the
    // ringing data.
    const std::vector<uint8_t> saved = test::ReadBytes(data);

    tower.SaveScript("first");
    EXPECT_EQ(tower.t.platform.fileRequests.back().fileName, "");
    tower.SaveScript("second");
    EXPECT_EQ(tower.t.platform.fileRequests.back().fileName, tower.collection);
    tower.LoadScript();
    // Loading and saving share the remembered collection, so the load dialog offers the file the
    // last save went to.
    EXPECT_EQ(tower.t.platform.fileRequests.back().fileName, tower.collection);
    EXPECT_EQ(test::ReadBytes(data), saved);
}

TEST(TouchCollection, AFailedAppendLeavesTheCollectionAsItWas)
{
    Tower tower;
    tower.Ring(kMinorTouch);
    tower.Discover();
    const std::string old = "\r\nTitle: kept\r\nGrandsire,7 -B-S\r\nEnd\r\n";
    test::WriteText(tower.collection, old);
    {
        // There is room for 10 bytes more than the old file, while the new entry's title line with
        // its line ends already takes 15. The write therefore begins and fails partway, the case
        // that could leave half an entry. The block lifts the limit again before the results are
        // checked.
        test::FileSizeLimit limit(old.size() + 10);
        // Without the limit the save would succeed and the test would show nothing about a failed
        // write.
        ASSERT_TRUE(limit.InForce());
        tower.SaveScript("lost");
    }
    EXPECT_EQ(tower.t.platform.MessageTexts(),
              std::vector<std::string>{"Touch save error: Path/File access error: " + tower.collection + " (File too large)"});
    // The old entry is compared byte for byte, so neither a cut-off new entry nor a shortened old
    // one would pass.
    EXPECT_EQ(test::FileText(tower.collection), old);
    // Nor is anything of the new one left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(tower.t.folder.Path()))
        EXPECT_NE(entry.path().filename().string().rfind(".touches.tvc", 0), 0u) << entry.path();
}

TEST(TouchCollection, ATooLargeCollectionIsRefusedInItsOwnWords)
{
    Tower tower;
    tower.Ring(kMinorTouch);
    tower.Discover();
    test::WriteText(tower.collection, "");
    // Truncating upwards sets the length without writing the data, but needs an existing file,
    // hence the write before it. Three thousand million is more than a signed 32-bit integer holds
    // (2,147,483,647), so the size in the message also shows that the length was not cut down to
    // 32 bits.
    ASSERT_EQ(::truncate(tower.collection.c_str(), 3'000'000'000LL), 0);
    tower.SaveScript("lost");
    EXPECT_EQ(tower.t.platform.MessageTexts(),
              std::vector<std::string>{"Touch save error: " + tower.collection +
                                       " is too large (3000000000 bytes) for a touch collection, which takes at most 390125 bytes"});
}

}  // namespace
}  // namespace tanvo
