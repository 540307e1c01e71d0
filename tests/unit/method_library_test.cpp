// Reading the method library: titles by pattern, the stage's titles for the
// search, the index search, and bad library data reported without harm.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fake/test_program.h"
#include "method_library_fixture.h"
#include "methods/method_detection.h"
#include "methods/method_library.h"
#include "methods/methods.h"
#include "program/program.h"
#include "rung_touch_fixture.h"

namespace tanvo {
namespace {

// Kept apart from the gtest fixture so that a test can make one for each case, with its own folder
// and Program; Library joins it to ::testing::Test for the rest.
struct LibraryRig {
    test::TestProgram t;
    Program& p() { return t.p(); }
    std::string Folder() { return t.folder.File("CCCBR_lib"); }
    // Binary mode keeps the line ends as CR LF on every platform. Writing to a name that exists
    // replaces the file, and an empty list gives an empty file, which the tests of empty titles
    // rely on.
    void Write(const std::string& name, const std::vector<std::string>& lines)
    {
        std::filesystem::create_directories(Folder());
        std::ofstream out(Folder() + "/" + name, std::ios::binary);
        for (const std::string& l : lines) out << l << "\r\n";
    }
    // A place-notation line: title, lead head, changes.
    static std::string Line(const std::string& title, const std::string& head, const std::string& changes)
    {
        // The title follows the first TAB, the lead head the ninth and the changes the tenth: 1 +
        // 8 + 1 TABs, the least a matching line may have. The changes hold TABs of their own, so
        // the tenth need not be the last.
        return "id\t" + title + "\t\t\t\t\t\t\t\t" + head + "\t" + changes;
    }
    // Entries are filled from 1, and those beyond the tokens given keep what an earlier call put
    // there. The count passed to SearchMethodLibrary keeps such leftovers out of the comparison.
    void Observe(std::initializer_list<std::string> tokens)
    {
        long i = 1;
        for (const std::string& s : tokens) p().ObservedChanges(i++) = s;
    }
};

struct Library : ::testing::Test, LibraryRig {};

// Five lines come before the data in a CCCBR<n>.txt file; their text does not matter, but their
// number does.
const std::vector<std::string> kHeader = {"h1", "h2", "h3", "h4", "h5"};

TEST_F(Library, GetPlaceNotationTakesTheFirstTitleThatMatches)
{
    std::vector<std::string> lines = kHeader;
    lines.push_back(Line("Plain Bob Minor", "135264", "-\t16\t-\t16\t-\t16\t-\t16\t-\t16\t-\t12"));
    lines.push_back(Line("Plain Bob Minor", "999999", "-\t12"));
    lines.push_back(Line("Kent Treble Bob Minor", "142635", "34\t-\t16"));
    Write("CCCBR6.txt", lines);
    // Case makes no difference to the match; in the pattern further down, ? stands for one
    // character and * for the rest.
    GetPlaceNotation(p(), "plain bob minor", "6");
    EXPECT_TRUE(p().MethodKnown);
    EXPECT_EQ(p().LeadHead, "135264");
    EXPECT_EQ(p().PlaceNotation, "-\t16\t-\t16\t-\t16\t-\t16\t-\t16\t-\t12");
    GetPlaceNotation(p(), "K?nt*", "6");
    EXPECT_EQ(p().LeadHead, "142635");
    EXPECT_TRUE(t.platform.messages.empty());

    // A title not found clears MethodKnown but leaves the notation of the last match, so
    // PlaceNotation means nothing until MethodKnown has been checked.
    GetPlaceNotation(p(), "Cambridge Surprise Minor", "6");
    EXPECT_FALSE(p().MethodKnown);
    EXPECT_EQ(p().PlaceNotation, "34\t-\t16");  // kept from before
    EXPECT_EQ(t.platform.MessageTexts(),
              std::vector<std::string>{"cannot find Cambridge Surprise Minor in " + Folder() + "/CCCBR6.txt"});
    t.platform.messages.clear();
    p().RecContinuous = true;
    GetPlaceNotation(p(), "Cambridge Surprise Minor", "6");
    EXPECT_TRUE(t.platform.messages.empty());
}

TEST_F(Library, SearchComparesLinesOfTheLeadLengthInOrder)
{
    // The well-formed lines are in the order of their changes, which lets a search stop early.
    // LeadLength picks lines by their number of tokens; the count given to the search says how
    // many of those tokens are compared.
    Write("z6.tvm", {"- 12 - 14:Short Minor",           // another length: skipped
                     "- 14 - 12 - 14:Alpha Minor",
                     "- 16 - 12 - 16:Beta Minor",
                     "- 16 - 12 - 16 -:Long Minor",     // one token more: skipped
                     "- 16 - 16 - 12:Gamma Minor",
                     "no colon here"});
    // The index is read forwards and keeps its place between searches, hence the Reopen before
    // each new one.
    MethodIndexFile index(Folder() + "/z6.tvm");
    p().LeadLength = 6;
    Observe({"-", "16", "-", "12", "-", "16"});
    EXPECT_TRUE(SearchMethodLibrary(p(), 6, index));
    EXPECT_EQ(p().MethodName, "Beta");
    // Fewer tokens compared: the rest of the line may differ.
    index.Reopen();
    // Four of the six tokens are compared: Beta fails at the fourth, 12 against 16, and Gamma
    // matches, since the 99 lies beyond the count.
    Observe({"-", "16", "-", "16", "-", "99"});
    EXPECT_TRUE(SearchMethodLibrary(p(), 4, index));
    EXPECT_EQ(p().MethodName, "Gamma");
    // A line that sorts after the observed changes ends the search before
    // the malformed line is reached.
    index.Reopen();
    // 15 falls between Alpha's 14 and Beta's 16, so it is Beta that ends the search.
    Observe({"-", "15"});
    EXPECT_FALSE(SearchMethodLibrary(p(), 2, index));
    index.Reopen();
    Observe({"-", "12", "-", "14"});
    p().LeadLength = 4;
    EXPECT_TRUE(SearchMethodLibrary(p(), 4, index));
    EXPECT_EQ(p().MethodName, "Short");
    // Searching on past the last line reaches the line without ":".
    index.Reopen();
    Observe({"X"});
    EXPECT_THROW(SearchMethodLibrary(p(), 1, index), core::RuntimeError);
}

TEST_F(Library, LoadBufferHoldsTheTitlesFromEntryOne)
{
    Write("MethodNames8.txt", {"Bristol Surprise Major", "Cambridge Surprise Major"});
    p().SetMethodDialog.cmbNoOfChBells.SetText("8");
    LoadBuffer(p());
    // Entry 0 is an empty filler, so two titles make three entries and the first title is number
    // 1.
    EXPECT_EQ(p().MethodTitles, (std::vector<std::string>{"", "Bristol Surprise Major", "Cambridge Surprise Major"}));
    Write("MethodNames8.txt", {});
    EXPECT_THROW(LoadBuffer(p()), core::RuntimeError);
    EXPECT_EQ(p().MethodTitles.size(), 3u);  // an empty file leaves the titles
    p().SetMethodDialog.cmbNoOfChBells.SetText("../8");
    EXPECT_THROW(LoadBuffer(p()), core::RuntimeError);
}

// Bad library data: each ends in a message naming what is wrong, and the
// rows on screen and the method already set stay as they were.
TEST_F(Library, BadLibraryDataIsReportedAndLeavesTheTouchAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(LibraryRig&)> spoil;
        bool detect;  // else set method by Done
        std::string message;
    } cases[] = {
        {"no library folder", [](LibraryRig& l) { std::filesystem::remove_all(l.Folder()); }, false, "CCCBR<n>.txt file not found"},
        {"no place-notation file", [](LibraryRig& l) { std::filesystem::remove(l.Folder() + "/CCCBR6.txt"); }, false,
         "CCCBR<n>.txt file not found"},
        {"a short header", [](LibraryRig& l) { l.Write("CCCBR6.txt", {"one", "two"}); }, false,
         "Choose Method Error: Input past end of file: {lib}/CCCBR6.txt has fewer than 5 header lines"},
        {"a line with one TAB", [](LibraryRig& l) { l.Write("CCCBR6.txt", {"1", "2", "3", "4", "5", "x\tPlain Bob Minor"}); }, false,
         "Choose Method Error: Malformed method library: {lib}/CCCBR6.txt line 6: fewer than two TABs"},
        {"a matching line short of ten TABs",
         [](LibraryRig& l) { l.Write("CCCBR6.txt", {"1", "2", "3", "4", "5", "x\tPlain Bob Minor\tx\t135264"}); }, false,
         "Choose Method Error: Malformed method library: {lib}/CCCBR6.txt line 6: fewer than ten TABs"},
        {"no index", [](LibraryRig& l) { std::filesystem::remove(l.Folder() + "/z6.tvm"); }, true,
         "Error in mnuDetectMethod File not found: {lib}/z6.tvm"},
        {"an index line without ':'", [](LibraryRig& l) { l.Write("z6.tvm", {"- 16 - 16"}); }, true,
         "Error in mnuDetectMethod Malformed method index: {lib}/z6.tvm: a line without ':'"},
        {"an index title without its stage", [](LibraryRig& l) { l.Write("z6.tvm", {"- 16 - 16 - 16 - 16 - 16 - 12:PlainBob"}); },
         true, "Error in mnuDetectMethod Malformed method index: {lib}/z6.tvm: the title PlainBob has no stage word"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryRig l;
        test::WriteTestLibrary(l.Folder());
        test::OpenTouch(l.t, 6, test::Strike(test::TouchRows({"Plain Bob Minor", 6, "ppppp"})));
        Program& q = l.p();
        // On the Done route a method is detected first, so there are method rows and notation to
        // lose; the detection route starts with none set.
        if (!c.detect) {
            mnuDetectMethod_Click(q);
            ASSERT_TRUE(q.MethodKnown);
        }
        // Copies, not references, and taken before the damage: the tables are compared with them
        // after the failure.
        const core::Table2<BlowRecord> rows = q.RingingData;
        const core::Table2<char> methodRows = q.MethodRows;
        const core::Table1<std::string> pn = q.PNList;
        c.spoil(l);
        l.t.platform.messages.clear();
        if (c.detect) {
            mnuDetectMethod_Click(q);
        } else {
            q.MethodName = "Plain Bob";
            cmdDoneMethodChoose_Click(q);
        }
        std::string message = c.message;
        if (size_t at = message.find("{lib}"); at != std::string::npos) message.replace(at, 5, l.Folder());
        EXPECT_EQ(l.t.platform.MessageTexts(), std::vector<std::string>{message});
        EXPECT_TRUE(q.RingingData == rows);
        EXPECT_TRUE(q.MethodRows == methodRows);
        EXPECT_TRUE(q.PNList == pn);
    }
}

// In Set method and in Diagrams alike, a stage whose titles file is missing
// or empty says so, and the search is not offered.
TEST(LibraryTitles, ChoosingAStageWithoutTitlesSaysWhichFile)
{
    for (const bool diagrams : {false, true})
        for (const bool empty : {false, true}) {
            SCOPED_TRACE(std::string(diagrams ? "Diagrams" : "Set method") + (empty ? ", empty" : ", missing"));
            LibraryRig l;
            const std::string path = l.Folder() + "/MethodNames8.txt";
            if (empty) l.Write("MethodNames8.txt", {});
            l.p().NoOfRows = 20;
            diagrams ? mnuDiagrams_Click(l.p()) : mnuSetMethod_Click(l.p());
            // Messages are cleared after the dialog is opened and before the stage is chosen, so
            // that what is checked comes from the choice, which is what loads the titles.
            l.t.platform.messages.clear();
            l.p().SetMethodDialog.cmbNoOfChBells.SetListIndex(4);  // "8"
            EXPECT_EQ(l.t.platform.MessageTexts(),
                      std::vector<std::string>{"Cannot load the method titles: " +
                                               (empty ? path + " holds no titles" : "File not found: " + path)});
            EXPECT_FALSE(l.p().SetMethodDialog.txtMethodSearch.Visible());
        }
}

}  // namespace
}  // namespace tanvo
