// The set-method dialog: choosing a stage, the search as the user types,
// picking a title, Done on recorded rows and in diagrams mode, and the
// refusals.
#include <gtest/gtest.h>

#include "fake/test_program.h"
#include "method_library_fixture.h"
#include "methods/methods.h"
#include "program/program.h"
#include "rung_touch_fixture.h"

namespace tanvo {
namespace {

// Each test gets a fresh program and a method library written into its own folder. Type,
// ChooseStage and Pick work the dialog through its controls as a user would, while some tests fill
// in MethodName and the fields directly and call the Done handler.
struct SetMethod : ::testing::Test {
    test::TestProgram t;
    Program& p() { return t.p(); }
    SetMethodDialogForm& d() { return p().SetMethodDialog; }
    void SetUp() override { test::WriteTestLibrary(t.folder.File("CCCBR_lib")); }
    // Sends the keys one at a time, because the search is renewed at each key. The cast keeps
    // characters above 127 from turning negative.
    void Type(const std::string& keys)
    {
        for (char c : keys) {
            int16_t key = static_cast<unsigned char>(c);
            d().txtMethodSearch.KeyPress(key);
        }
    }
    // The stage must be one of the items: for any other text find returns the end, and the index
    // would lie one past the last item.
    void ChooseStage(const std::string& stage)
    {
        const std::vector<std::string>& items = d().cmbNoOfChBells.Items();
        d().cmbNoOfChBells.SetListIndex(static_cast<int>(std::find(items.begin(), items.end(), stage) - items.begin()));
    }
    // The row is selected before the click, as the arguments of MouseDown give a button and a
    // position but no row.
    void Pick(int index)
    {
        d().lstChooseMethod.SetListIndex(index);
        d().lstChooseMethod.MouseDown(1, 0, 10, 10);
    }
    // Rings the planned touch and opens it as a file. Messages from the opening are dropped, so a
    // test sees only what the dialog says afterwards.
    void RingTouch(const test::TouchPlan& plan)
    {
        test::OpenTouch(t, plan.bells, test::Strike(test::TouchRows(plan)));
        t.platform.messages.clear();
    }
    // Recorded rows count from 1, so row r + 1 here is element r of TouchRows. Row 0 is used in
    // diagrams mode, for the rounds before the first change.
    std::string MethodRow(long r) { return test::MethodRow(p(), r); }
};

// Nine rows are refused and ten are enough. While the dialog is open Form1 gives up its key
// preview, and Done gives it back.
TEST_F(SetMethod, NeedsTenRows)
{
    p().NoOfRows = 9;
    mnuSetMethod_Click(p());
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"Need 10 or more rows to use method checking"});
    EXPECT_FALSE(d().Visible());
    p().NoOfRows = 10;
    t.platform.messages.clear();
    mnuSetMethod_Click(p());
    EXPECT_TRUE(t.platform.messages.empty());
    EXPECT_TRUE(d().Visible());
    EXPECT_FALSE(p().Form1.KeyPreview());
    EXPECT_FALSE(d().cmdQuitDiagrams.Visible());
}

TEST_F(SetMethod, TheSearchListsTitlesFromTheThirdCharacter)
{
    p().NoOfRows = 20;
    mnuSetMethod_Click(p());
    ChooseStage("8");
    EXPECT_TRUE(d().txtMethodSearch.Visible());
    Type("Ca");
    EXPECT_EQ(d().lstChooseMethod.ListCount(), 0);
    Type("m");
    EXPECT_EQ(d().lstChooseMethod.Items(), std::vector<std::string>{"Cambridge Surprise Major"});
    // The heights fit 300 plus 200 for each title: 500 for one here, 2300 for ten in the next
    // test.
    EXPECT_EQ(d().lstChooseMethod.Height(), 500);
    EXPECT_TRUE(d().lstChooseMethod.Visible());
    // Backspace shortens the search but leaves the list until the next key.
    int16_t backspace = 8;
    d().txtMethodSearch.KeyPress(backspace);
    EXPECT_EQ(p().SearchText, "Ca");
    EXPECT_EQ(d().lstChooseMethod.ListCount(), 1);
    Type("x");
    EXPECT_EQ(d().lstChooseMethod.ListCount(), 0);
    // A run that reaches the last title lists it.
    for (int i = 0; i < 3; ++i) d().txtMethodSearch.KeyPress(backspace);
    // The three backspaces have emptied "Cax", so the search now is "Yor" alone.
    Type("Yor");
    EXPECT_EQ(d().lstChooseMethod.Items(), std::vector<std::string>{"Yorkshire Surprise Major"});
}

// Twelve titles, Alpa to Alpl, all match, and the first ten in library order are offered, so the
// last is Alpj. Typing "alp" for "Alp" also shows that the search ignores case.
TEST_F(SetMethod, AtMostTenTitlesAreOffered)
{
    std::vector<test::ExtraMethod> many;
    for (char c = 'a'; c <= 'l'; ++c) many.push_back({std::string("Alp") + c + " Minor", 6, "-16-16-16,12", ""});
    test::WriteTestLibrary(t.folder.File("CCCBR_lib"), many);
    p().NoOfRows = 20;
    mnuSetMethod_Click(p());
    ChooseStage("6");
    Type("alp");
    EXPECT_EQ(d().lstChooseMethod.ListCount(), 10);
    EXPECT_EQ(d().lstChooseMethod.List(9), "Alpj Minor");
    EXPECT_EQ(d().lstChooseMethod.Height(), 2300);
}

// The stage is chosen separately, so MethodName holds the title without its last word. After the
// pick only the chosen title stays in the list, and Done becomes available.
TEST_F(SetMethod, PickingATitleDropsItsStageWord)
{
    p().NoOfRows = 20;
    mnuSetMethod_Click(p());
    ChooseStage("6");
    Type("pla");
    Pick(0);
    EXPECT_EQ(p().MethodName, "Plain Bob");
    EXPECT_EQ(d().lstChooseMethod.Items(), std::vector<std::string>{"Plain Bob Minor"});
    EXPECT_EQ(d().lstChooseMethod.Height(), 400);
    EXPECT_TRUE(d().cmdDoneMethodChoose.Enabled());
    d().lstChooseMethod.Clear();
    // A title of a single word has no stage word to lose and must be kept whole.
    d().lstChooseMethod.AddItem("Bare");
    Pick(0);
    EXPECT_EQ(p().MethodName, "Bare");
}

// The touch has four rows of rounds, so the method's first changed row is row 5 and row 4 is the
// rounds it starts from.
TEST_F(SetMethod, DoneSetsTheMethodOnTheRecordedRows)
{
    RingTouch({"Plain Bob Major", 8, "ppppppp"});
    mnuSetMethod_Click(p());
    ChooseStage("8");
    Type("pla");
    Pick(0);
    d().txtStartRow.SetText("5");
    d().cmdDoneMethodChoose.Press();
    EXPECT_TRUE(t.platform.messages.empty());
    EXPECT_TRUE(p().MethodKnown);
    EXPECT_EQ(p().MethodStartRow, 5);
    EXPECT_EQ(p().LeadLength, 16);
    // A page of the scroll bar is one lead, here 16 rows.
    EXPECT_EQ(p().Form1.VScroll.LargeChange(), 16);
    EXPECT_EQ(MethodRow(4), "12345678");
    EXPECT_EQ(MethodRow(5), "21436587");
    // PNList(r) is the change made out of row r. The cross after row 4 leads to 21436587, and its
    // M marks where the method begins; row 3 is still plain rounds, R.
    EXPECT_EQ(p().PNList(4), "-M");
    EXPECT_EQ(p().PNList(3), "R");
    EXPECT_FALSE(d().Visible());
    EXPECT_TRUE(p().Form1.KeyPreview());
    EXPECT_EQ(p().Form1.lblSorted.Caption(), "Plain Bob");
    EXPECT_EQ(d().Caption(), "Choose Method");
    EXPECT_EQ(p().StartChange, "12345678");
}

// Set by hand, with no detection before it to find the cover.
TEST_F(SetMethod, AMinorMethodOnSevenBellsHasTheSeventhCovering)
{
    // Five plain leads of twelve changes bring Minor back to rounds. With seven bells ringing and
    // a stage of six, the 7 must stay last in every row.
    const test::TouchPlan plan{"Plain Bob Minor", 7, "ppppp"};
    RingTouch(plan);
    mnuSetMethod_Click(p());
    ChooseStage("6");
    Type("pla");
    Pick(0);
    d().txtStartRow.SetText("5");
    d().cmdDoneMethodChoose.Press();
    ASSERT_TRUE(p().MethodKnown);
    const std::vector<std::string> rows = test::TouchRows(plan);
    // The rows are compared with ones worked out separately from the notation. ASSERT stops at the
    // first difference, since one wrong change would spoil the rows after it.
    for (size_t r = 0; r < rows.size(); ++r) ASSERT_EQ(MethodRow(static_cast<long>(r + 1)), rows[r]) << "row " << r + 1;
}

// Every refusal gives exactly one message and leaves MethodKnown false. Where the user can put a
// field right the dialog stays open; a jump method or one the library lacks closes it.
TEST_F(SetMethod, DoneRefusals)
{
    RingTouch({"Plain Bob Major", 8, "ppppppp"});
    struct Case {
        const char* name;
        std::string method, stage, startRow;
        bool diagrams;
        std::string message;
        bool hides;
    } cases[] = {
        {"no method", "", "8", "5", false, "Please complete all fields before clicking 'Done'", false},
        {"no start row", "Plain Bob", "8", "", false, "Please complete all fields before clicking 'Done'", false},
        {"a jump method", "Jump Surprise", "8", "5", false, "Tanvo doesn't currently handle jump methods", true},
        {"start row 2", "Plain Bob", "8", "2", false, "Invalid start row", false},
        {"more bells changing than ringing", "Plain Bob", "10", "5", false,
         "Number of changing bells cannot be more than the number of bells ringing!", false},
        {"a method not in the library", "Nonesuch", "8", "5", false, "cannot find Nonesuch Major in {lib}/CCCBR8.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.platform.messages.clear();
        // An earlier case may have hidden the dialog, so it is shown afresh each time.
        d().Show();
        // Set directly, because an empty name or one that is not in the library could not be
        // picked from the list.
        p().MethodName = c.method;
        d().cmbNoOfChBells.SetText(c.stage);
        d().txtStartRow.SetText(c.startRow);
        cmdDoneMethodChoose_Click(p());
        std::string message = c.message;
        // The library's folder is known only at run time, so the table carries a mark that is
        // replaced here.
        if (size_t at = message.find("{lib}"); at != std::string::npos) message.replace(at, 5, t.folder.File("CCCBR_lib"));
        EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{message});
        EXPECT_EQ(d().Visible(), !c.hides);
        EXPECT_FALSE(p().MethodKnown);
    }
}

// Plain Bob Major starts at row 5 and has 16 changes in a lead, so rows 5 to 20 are its first lead
// and row 21 is the first row of the next. Cambridge takes over exactly there.
TEST_F(SetMethod, ChangeMethodGeneratesOnFromTheRowAskedFor)
{
    RingTouch({"Plain Bob Major", 8, "ppppppp"});
    p().MethodName = "Plain Bob";
    d().cmbNoOfChBells.SetText("8");
    d().txtStartRow.SetText("5");
    cmdDoneMethodChoose_Click(p());
    const std::string before = MethodRow(20);
    // This entry in the call dialog is what makes Done go on from the row asked for instead of
    // setting the method anew.
    p().CallDialog.cmbOther.SetText("Change Method");
    p().CurrentRow = 21;
    p().MethodName = "Cambridge Surprise";
    d().txtStartRow.SetText("21");
    cmdDoneMethodChoose_Click(p());
    EXPECT_EQ(p().MethodStartRow, 21);
    EXPECT_EQ(MethodRow(20), before);           // the rows before are kept
    EXPECT_EQ(p().PNList(20), "-M");            // Cambridge starts at the lead end of Plain Bob
    EXPECT_EQ(p().LeadLength, 32);
}

// No touch is opened: Done itself must produce the rows, their times and the drawing. Triples has
// seven changing bells, so an eighth is added as cover.
TEST_F(SetMethod, DiagramsModeRingsPerfectRowsWithACover)
{
    mnuDiagrams_Click(p());
    EXPECT_TRUE(p().DiagramMode);
    EXPECT_FALSE(d().cmdDoneMethodChoose.Enabled());
    EXPECT_EQ(d().txtStartRow.Text(), "1");
    EXPECT_FALSE(d().txtStartRow.Enabled());
    EXPECT_TRUE(d().cmdQuitDiagrams.Visible());
    ChooseStage("7");
    Type("ste");
    Pick(0);
    d().cmdDoneMethodChoose.Press();
    EXPECT_TRUE(t.platform.messages.empty());
    EXPECT_EQ(p().NoOfBells, 8);
    EXPECT_EQ(p().Form1.Caption(), "Tanvo 4_6 Stedman Triples");
    EXPECT_EQ(MethodRow(0), "12345678");
    EXPECT_EQ(p().PNList(0), "38M");
    EXPECT_EQ(p().NoOfRows, 84);                // a plain course
    EXPECT_EQ(MethodRow(84), "12345678");
    // 300 ms between blows on eight bells, a gap of 600 ms before each handstroke.
    EXPECT_EQ(p().RingingData(0, 1).time, 0);
    // The eighth blow comes seven gaps after the first: 7 x 300 = 2100. The 600 ms gap then puts
    // the next row at 2700.
    EXPECT_EQ(p().RingingData(0, 8).time, 2100);
    EXPECT_EQ(p().RingingData(1, 1).time, 2700);
    // Row 2 is a backstroke and gets no extra gap, so it starts eight blows of 300 ms after row 1.
    EXPECT_EQ(p().RingingData(2, 1).time, 2700 + 2400);
    EXPECT_EQ(p().RingingData(1, 1).bell, MethodRow(1)[0]);
    // The course ends at row 84, and the row behind it must hold no blows.
    EXPECT_EQ(p().RingingData(85, 1).bell, '\0');
    // The second blow falls at 300 ms, and the fitted position lies 850 further on.
    EXPECT_EQ(p().FittedPositions(0, 2).actual, 300 + 850);
    EXPECT_TRUE(p().ShowBellLine(1));
    EXPECT_FALSE(p().ShowBellLine(7));          // the lead head 6347251 has its 1 last
    EXPECT_TRUE(p().DataReady);
    EXPECT_FALSE(p().Form1.Picture1.Ops().empty());
    // A method whose lead head keeps the treble in front shows the stage's line.
    d().Show();
    p().MethodName = "Plain Bob";
    d().cmbNoOfChBells.SetText("6");
    p().DiagramInit = true;
    cmdDoneMethodChoose_Click(p());
    // An even stage gets no cover, so six bells ring and the sixth blow of the first row is at 5 x
    // 300 = 1500.
    EXPECT_EQ(p().NoOfBells, 6);
    EXPECT_TRUE(p().ShowBellLine(6));
    EXPECT_EQ(p().RingingData(0, 6).time, 1500);
    cmdQuitDiagrams_Click(p());
    EXPECT_FALSE(p().DiagramMode);
    EXPECT_FALSE(d().Visible());
}

// With ChkStartRounds off, the change typed in takes the place of rounds as the row before the
// start row, whatever was really rung there.
TEST_F(SetMethod, StartFromAGivenChange)
{
    RingTouch({"Plain Bob Minor", 6, "ppppp"});
    p().MethodName = "Plain Bob";
    d().cmbNoOfChBells.SetText("6");
    d().txtStartRow.SetText("5");
    d().Show();
    d().ChkStartRounds.SetValue(0);
    EXPECT_TRUE(d().TxtStartChange.Visible());
    EXPECT_TRUE(d().Label5.Visible());
    d().TxtStartChange.SetText("132546");
    cmdDoneMethodChoose_Click(p());
    EXPECT_EQ(p().StartChange, "132546");
    EXPECT_EQ(MethodRow(4), "132546");
    // Rows before the start are marked C when the start is a given change, where rounds would give
    // R.
    EXPECT_EQ(p().PNList(1), "C");
    // The first change is a cross: in 132546 the pairs 13, 25 and 46 swap to give 315264.
    EXPECT_EQ(MethodRow(5), "315264");
    d().ChkStartRounds.SetValue(1);
    EXPECT_FALSE(d().TxtStartChange.Visible());
}

}  // namespace
}  // namespace tanvo
