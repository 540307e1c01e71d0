// Lowndes text files and Abel striking files.
#include <gtest/gtest.h>

#include <fstream>

#include "fake/test_program.h"
#include "files/lowndes_abel.h"
#include "files/tanvo_file.h"
#include "tnv_test_util.h"

namespace tanvo::test {
namespace {

// Drives the menu handlers that open Lowndes and Abel files and export Lowndes text, and checks
// what they leave behind. A test writes a file into the test folder, queues its path or a message
// answer in the fake platform, calls the handler, then reads the Program's fields, the recorded
// messages or the exported file. Answers must be queued first, because the handler asks for them
// while it runs. GoogleTest builds a new fixture for each test, so t carries state only between
// the steps of one test, and loops over cases make their own TestProgram. The text generators use
// even time steps, so expected times follow by arithmetic.
class LowndesAbel : public ::testing::Test {
protected:
    Program& p() { return t.p(); }
    // Binary mode keeps CR LF as given on any platform. The unnamed stream closes the file at the
    // end of its statement, so the text is on disk before a handler opens it.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = t.folder.File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    void OpenLowndes(const std::string& path)
    {
        t.platform.fileAnswers.push_back(path);
        mnuOpenL_Click(p());
    }
    void OpenAbel(const std::string& path)
    {
        t.platform.fileAnswers.push_back(path);
        mnuOpenAbel_Click(p());
    }
    // Gives an empty string when no message was shown, so that a comparison fails cleanly instead
    // of front() being called on an empty list.
    std::string FirstMessage() const { return t.platform.messages.empty() ? "" : t.platform.messages.front().text; }
    // Reads the bytes untranslated, so the export tests compare the CR LF line ends as well.
    std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    TestProgram t;
};

// Lowndes lines of rounds on n bells, times from start every 200 ms.
std::string LowndesRounds(int bells, int rows, int start = 0x100, int interval = 200)
{
    std::string out;
    // Index 9 holds the digit 0, but the loop writes the letter O for bell ten, so that entry only
    // keeps E and T at indexes 10 and 11.
    const char symbols[] = "1234567890ET";
    int t = start;
    for (int r = 0; r < rows; ++r)
        for (int q = 0; q < bells; ++q, t += interval) {
            char line[32];
            // Every line is 12 characters long, which the tests that cut the text with substr
            // count on. Only the low 16 bits of the time are written: with the defaults, the blow
            // with index 327 falls at 256 + 65400 = 65656 and is written as 0X0078.
            std::snprintf(line, sizeof line, "%c %c 0X%04X\r\n", r % 2 ? 'B' : 'H', q == 9 ? 'O' : symbols[q], t & 0xFFFF);
            out += line;
        }
    return out;
}

TEST_F(LowndesAbel, LowndesHeaderIsPassedOverAndRowsAreRead)
{
    OpenLowndes(Write("touch.txt", "Lowndes export\r\n\r\n" + LowndesRounds(6, 4)));
    ASSERT_FALSE(t.platform.messages.empty());
    EXPECT_EQ(FirstMessage(), "4 rows of data read from disk");
    EXPECT_EQ(t.platform.messages[0].title, "File read");
    EXPECT_EQ(p().NoOfBells, 6);
    EXPECT_EQ(p().NoOfRows, 4);
    // 6 bells by 4 rows; the heading and the blank line add no blow.
    EXPECT_EQ(p().BlowCount, 24);
    EXPECT_TRUE(p().LowndesData);
    EXPECT_EQ(p().RingingData(2, 3).bell, '3');
    // The data file name takes the .tvt ending, while the caption keeps the name of the file that
    // was opened.
    EXPECT_EQ(p().DataFileName, t.folder.File("touch.tvt"));
    EXPECT_EQ(p().Form1.Caption(), "Tanvo4_6       " + t.folder.File("touch.txt"));
    EXPECT_TRUE(p().Form1.mnuExpLowndes.Enabled());
    const auto& r = t.platform.fileRequests.at(0);
    EXPECT_EQ(r.filter, "Lowndes files (*.txt)|*.txt|All files (*.*)|*.*");
    EXPECT_EQ(r.flags, forms::kFileMustExist | forms::kExplorer);
}

// White space after the time (another program's trailing blanks or tabs) is
// not part of it.
TEST_F(LowndesAbel, LowndesTrailingWhiteSpaceIsNotPartOfTheTime)
{
    std::string text = LowndesRounds(6, 4);
    // Stepping on by 4 clears the line end just handled for either insertion: after one blank it
    // starts at at + 1, after three characters at at + 3, so the search resumes at or beyond its
    // LF and cannot find it twice.
    for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 4) text.insert(at, at % 3 ? " " : " \t ");
    OpenLowndes(Write("touch.txt", text));
    EXPECT_EQ(FirstMessage(), "4 rows of data read from disk");
    // The last of 24 blows lies 23 intervals after the first, and times are counted from the first
    // blow, so the 0x100 start drops out.
    EXPECT_EQ(p().RingingData(4, 6).time, 23 * 200);
}

// A time that falls back past FFFF has to go on upwards: after FFF0 (65520), 0010 is read as 65536
// + 16 = 65552, not 16. The second case starts just before the wrap, and the third mixes upper and
// lower case hex digits. The row letters are lower case throughout.
TEST_F(LowndesAbel, LowndesTimesUndoTheSixteenBitWrap)
{
    struct Case {
        std::vector<std::string> raw;
        std::vector<int32_t> expected;
    };
    // Times as read, before the fit makes them relative: compare differences.
    for (const Case& c : {Case{{"7F00", "8100", "FFF0", "0010"}, {32512, 33024, 65520, 65552}},
                          Case{{"FFF0", "0010", "0020", "0030"}, {-16, 16, 32, 48}},
                          Case{{"7f00", "8aBc", "ffff", "0001"}, {32512, 0x8ABC, 65535, 65537}}}) {
        TestProgram fresh;
        std::string text;
        for (int r = 0; r < 4; ++r)
            for (int q = 0; q < 4; ++q)
                text += std::string(r % 2 ? "b " : "h ") + static_cast<char>('1' + q) + " 0X" + (r == 0 ? c.raw[q] : "7FFF") + "\r\n";
        // Rows 2 to 4 stay after the wrap of row 1's last time; the check is on row 1.
        const std::string path = fresh.folder.File("wrap.txt");
        std::ofstream(path, std::ios::binary) << text;
        fresh.platform.fileAnswers.push_back(path);
        mnuOpenL_Click(fresh.p());
        ASSERT_EQ(fresh.platform.messages.at(0).text, "4 rows of data read from disk");
        // Place 1 is the reference, so a shift common to the whole row cannot matter. In the first
        // case the differences are 512, 33008 and 33040.
        for (int q = 2; q <= 4; ++q)
            EXPECT_EQ(fresh.p().RingingData(1, q).time - fresh.p().RingingData(1, 1).time, c.expected[q - 1] - c.expected[0])
                << c.raw[0] << " place " << q;
    }
}

TEST_F(LowndesAbel, LowndesRowCount)
{
    // The 16 blows fill four rows and the last of them is a B row, so one more H line opens row 5
    // with a single blow.
    struct Case {
        std::string tail;
        int rows;
    };
    // A partial last row counts; so does the empty row begun by a blank last line.
    for (const Case& c : {Case{"", 4}, Case{"\r\n", 5}, Case{"H 1 0X2000\r\n", 5}}) {
        TestProgram fresh;
        const std::string path = fresh.folder.File("n.txt");
        std::ofstream(path, std::ios::binary) << LowndesRounds(4, 4) + c.tail;
        fresh.platform.fileAnswers.push_back(path);
        mnuOpenL_Click(fresh.p());
        EXPECT_EQ(fresh.platform.messages.at(0).text, std::to_string(c.rows) + " rows of data read from disk") << c.tail;
    }
}

TEST_F(LowndesAbel, LowndesNeedsAHandstrokeLineButRowsStartAtTheFirstBlow)
{
    // The B line stands before the first H line and still becomes row 1 on its own, followed by
    // the four rows of rounds: 5 in all.
    OpenLowndes(Write("b.txt", "B 2 0X0000\r\n" + LowndesRounds(4, 4, 100)));
    EXPECT_EQ(FirstMessage(), "5 rows of data read from disk");
    EXPECT_EQ(p().RingingData(1, 1).bell, '2');

    TestProgram other;
    const std::string path = other.folder.File("backs.txt");
    std::ofstream(path, std::ios::binary) << "B 1 0X0000\r\nB 2 0X0010\r\nheader\r\n";
    // A marker blow, set before the file is opened. Finding bell 7 still there afterwards shows
    // that a refused format leaves the loaded data alone.
    other.p().RingingData(1, 1) = {'7', 5};
    other.platform.fileAnswers.push_back(path);
    mnuOpenL_Click(other.p());
    ASSERT_EQ(other.platform.messages.size(), 1u);
    EXPECT_EQ(other.platform.messages[0].text, "Cannot analyse this file: wrong format");
    EXPECT_EQ(other.platform.messages[0].title, "Lowndes file error");
    EXPECT_EQ(other.p().RingingData(1, 1).bell, '7');
}

TEST_F(LowndesAbel, LowndesBadFilesEndInTheErrorMessage)
{
    std::string longTouch;
    // The written time falls back from 8000 to 0000 256 times in these 514 lines, so a running
    // total that undoes the wraps ends at 513 * 32768 = 16809984.
    for (int i = 0; i < 256 * 2 + 2; ++i) longTouch += (i % 2 ? "H 1 0X8000\r\n" : "H 1 0X0000\r\n");
    // The third text has 16 good blows before the time that is not hex, so it is not short of
    // blows. The fourth has 6503 rows, and the last follows one good blow with a single line of
    // 100000 characters.
    for (const std::string& text : {std::string(), LowndesRounds(4, 3).substr(0, 12 * 10),  // fewer than 15 blows
                                    LowndesRounds(4, 1) + LowndesRounds(4, 3).substr(0, 12 * 12) + "H 2 0XZZ\r\n",
                                    LowndesRounds(4, 6503), longTouch, std::string("H 1 0X0000\r\n") + std::string(100000, 'x')}) {
        TestProgram fresh;
        const std::string path = fresh.folder.File("bad.txt");
        std::ofstream(path, std::ios::binary) << text;
        fresh.platform.fileAnswers.push_back(path);
        mnuOpenL_Click(fresh.p());
        ASSERT_EQ(fresh.platform.messages.size(), 1u) << text.size();
        // rfind with position 0 can only match at the start, so this tests the prefix and leaves
        // the rest of the error text open.
        EXPECT_EQ(fresh.platform.messages[0].text.rfind("Open Lowndes file Error: ", 0), 0u) << fresh.platform.messages[0].text;
        EXPECT_EQ(fresh.platform.messages[0].title, "");
    }
}

TEST_F(LowndesAbel, CancelledDialogEndsSilently)
{
    // No path is queued, which the fake dialog treats as a cancel. Both requests are still
    // recorded, Lowndes first, so index 1 below is the Abel dialog.
    mnuOpenL_Click(p());
    mnuOpenAbel_Click(p());
    EXPECT_EQ(t.platform.fileRequests.size(), 2u);
    EXPECT_EQ(t.platform.fileRequests[1].filter, "Abel striking files (*.stk)|*.stk|All files (*.*)|*.*");
    EXPECT_TRUE(t.platform.messages.empty());
}

TEST_F(LowndesAbel, ExportWritesTheLowndesLines)
{
    p().NoOfBells = 4;
    for (int q = 1; q <= 4; ++q) {
        p().RingingData(1, q) = {static_cast<char>('0' + q), 1000 + (q - 1) * 250};
        // 70000 ms after row 1 is more than 16 bits hold, so the export has to wrap: 70000 - 65536
        // = 4464, which is 0X1170.
        p().RingingData(2, q) = {static_cast<char>('0' + q), 1000 + 70000 + (q - 1) * 250};
    }
    p().DataFileName = t.folder.File("touch.tvt");
    t.platform.msgAnswers = {forms::MsgResult::OK};
    mnuExpLowndes_Click(p());
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, "Save ringing data as Lowndes format text file\nSaved in same folder as opened file");
    EXPECT_EQ(t.platform.messages[0].title, "Save as Lowndes");
    EXPECT_EQ(t.platform.messages[0].buttons, forms::MsgButtons::OKCancel);
    // The export changes the program's own file name from .tvt to .txt, besides writing the file.
    EXPECT_EQ(p().DataFileName, t.folder.File("touch.txt"));
    EXPECT_EQ(ReadText(t.folder.File("touch.txt")),
              "H 1 0X0000\r\nH 2 0X00FA\r\nH 3 0X01F4\r\nH 4 0X02EE\r\n"
              "B 1 0X1170\r\nB 2 0X126A\r\nB 3 0X1364\r\nB 4 0X145E\r\n");
}

TEST_F(LowndesAbel, ExportCancelledOrFailing)
{
    p().NoOfBells = 4;
    // The times are 100, 200, 0 and 400. Counted from the first blow, the third is -100, which
    // cannot be written as a Lowndes time.
    for (int q = 1; q <= 4; ++q) p().RingingData(1, q) = {static_cast<char>('0' + q), q == 3 ? 0 : 100 * q};
    p().DataFileName = t.folder.File("x.tvt");
    t.platform.msgAnswers = {forms::MsgResult::Cancel};
    mnuExpLowndes_Click(p());
    EXPECT_EQ(p().DataFileName, t.folder.File("x.tvt"));
    EXPECT_FALSE(std::filesystem::exists(t.folder.File("x.txt")));

    // A blow before the first: an overflow, the earlier lines kept.
    t.platform.msgAnswers = {forms::MsgResult::OK};
    mnuExpLowndes_Click(p());
    // The cancelled question, the question answered OK, then the error, which is why the error has
    // index 2.
    ASSERT_EQ(t.platform.messages.size(), 3u);
    EXPECT_EQ(t.platform.messages[2].text, "Error number:  6 Overflow");
    EXPECT_EQ(t.platform.messages[2].title, "");
    EXPECT_EQ(ReadText(t.folder.File("x.txt")), "H 1 0X0000\r\nH 2 0X0064\r\n");
}

TEST_F(LowndesAbel, LowndesRoundTripKeepsBellTenAsItWas)
{
    OpenLowndes(Write("ten.txt", LowndesRounds(10, 3)));
    EXPECT_EQ(p().RingingData(1, 10).bell, 'O');
    t.platform.msgAnswers = {forms::MsgResult::OK};
    mnuExpLowndes_Click(p());
    // The export goes back to the file that was opened. That file began at 0X0100 and the expected
    // text begins at 0X0000, so an untouched file would fail here. Bell ten must come out as the
    // letter O again.
    EXPECT_EQ(ReadText(t.folder.File("ten.txt")), LowndesRounds(10, 3, 0));
}

TEST_F(LowndesAbel, HexDigit)
{
    EXPECT_EQ(HexDigit(0), "0");
    EXPECT_EQ(HexDigit(9), "9");
    EXPECT_EQ(HexDigit(10), "A");
    EXPECT_EQ(HexDigit(15), "F");
    // One past the last digit gives an empty string, not an error.
    EXPECT_EQ(HexDigit(16), "");
}

// An Abel file: its first line, then records of bell and time lines.
std::string Abel(const std::string& kind, const std::vector<std::pair<std::string, int>>& blows)
{
    std::string out = kind + "\r\n";
    // Lines in a record from the time onwards. A 1013 record has three lines in all (bell, x,
    // time); a 1014 record has four more after the time, making seven. The loop starts at 1
    // because the time is already written.
    const int extra = kind == "1014" ? 5 : 1;
    for (const auto& [bell, time] : blows) {
        out += bell + "\r\n" + "x\r\n" + std::to_string(time) + "\r\n";
        for (int i = 1; i < extra; ++i) out += "0\r\n";
    }
    return out;
}

std::vector<std::pair<std::string, int>> AbelRounds(int bells, int rows, int start = 500)
{
    std::vector<std::pair<std::string, int>> out;
    // Bells are written as decimal numbers, so bell ten is the two characters 10, unlike the
    // one-symbol Lowndes form.
    for (int i = 0; i < bells * rows; ++i) out.push_back({std::to_string(i % bells + 1), start + 200 * i});
    return out;
}

TEST_F(LowndesAbel, AbelReadsFromTheFirstRecordOfBellOne)
{
    auto blows = AbelRounds(6, 4);
    // The two extra records must be dropped: BlowCount stays at 24 and row 1 begins with the bell
    // 1 struck at 500, not the one at 20.
    blows.insert(blows.begin(), {{"3", 10}, {"1", 20}});  // not a start: bell 1 then bell 1
    for (const std::string kind : {"1013", "1014"}) {
        TestProgram fresh;
        const std::string path = fresh.folder.File("touch.stk");
        std::ofstream(path, std::ios::binary) << Abel(kind, blows);
        fresh.platform.fileAnswers.push_back(path);
        mnuOpenAbel_Click(fresh.p());
        ASSERT_EQ(fresh.platform.messages.size(), 1u) << kind << fresh.platform.messages.at(0).text;
        EXPECT_EQ(fresh.platform.messages[0].text, "4 rows of data read from disk") << kind;
        EXPECT_EQ(fresh.p().NoOfBells, 6);
        EXPECT_EQ(fresh.p().BlowCount, 24);
        EXPECT_EQ(fresh.p().RingingData(1, 1).bell, '1');
        EXPECT_EQ(fresh.p().RingingData(4, 6).bell, '6');
        EXPECT_EQ(fresh.p().RingingData(4, 6).time - fresh.p().RingingData(1, 1).time, 23 * 200);
        EXPECT_FALSE(fresh.p().LowndesData);
        // Unlike a Lowndes file, an Abel file keeps its own name and ending as the data file name.
        EXPECT_EQ(fresh.p().DataFileName, path);
        EXPECT_EQ(fresh.p().Form1.Caption(), "Tanvo4_6       " + path);
    }
}

TEST_F(LowndesAbel, AbelBellsAboveNineGivenAsNumbers)
{
    OpenAbel(Write("twelve.stk", Abel("1013", AbelRounds(12, 2))));
    EXPECT_EQ(FirstMessage(), "2 rows of data read from disk");
    EXPECT_EQ(p().NoOfBells, 12);
    // Ten is stored as the digit 0 here, where a Lowndes file leaves the letter O in the same
    // table.
    EXPECT_EQ(p().RingingData(1, 10).bell, '0');
    EXPECT_EQ(p().RingingData(1, 11).bell, 'E');
    EXPECT_EQ(p().RingingData(2, 12).bell, 'T');
}

TEST_F(LowndesAbel, AbelEndsWhereTimesRunBackwards)
{
    auto blows = AbelRounds(4, 5);
    blows[9].second = 1;  // the eleventh blow runs backwards after the tenth
    OpenAbel(Write("back.stk", Abel("1014", blows)));
    EXPECT_EQ(FirstMessage(), "3 rows of data read from disk");
    // Reading stops at the blow timed 1, leaving 9 of the 20 records: two full rows of four and
    // one blow of row 3, so place 2 of that row stays empty. The short result is still accepted,
    // although a whole file of 12 records ends in an error in AbelBadFiles.
    EXPECT_EQ(p().BlowCount, 9);
    EXPECT_TRUE(p().RingingData(3, 2).Empty());
}

TEST_F(LowndesAbel, AbelAsksNoTouchQuestion)
{
    // An empty .tvt file of the same base name lies beside the striking file; opening the .stk
    // must not ask about it.
    WriteBytes(t.folder.File("a.tvt"), {});
    OpenAbel(Write("a.stk", Abel("1013", AbelRounds(4, 5))));
    EXPECT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(FirstMessage(), "5 rows of data read from disk");
}

TEST_F(LowndesAbel, AbelBadFiles)
{
    struct Case {
        std::string text;
        bool wrongFormat;
    };
    std::string cut = Abel("1013", AbelRounds(4, 5));
    // The last record ends in 4300, so 11 characters take away that line, the x line and the line
    // end after the bell. The file then stops at a bare 4.
    cut = cut.substr(0, cut.size() - 11);  // the last record loses its time line
    for (const Case& c : {Case{"", false}, Case{"1015\r\n1\r\n", true}, Case{Abel("1013", {{"1", 5}, {"1", 6}, {"5", 7}}), true},
                          Case{Abel("1013", {{"5", 5}, {"1", 6}}), false}, Case{Abel("1013", AbelRounds(4, 3)), false},
                          Case{cut, false}, Case{Abel("1013", AbelRounds(4, 6503)), false}}) {
        TestProgram fresh;
        const std::string path = fresh.folder.File("bad.stk");
        std::ofstream(path, std::ios::binary) << c.text;
        // The marker blow is checked only for the wrong format cases, which must leave the table
        // as it was. The other errors promise nothing about the data.
        fresh.p().RingingData(1, 1) = {'7', 5};
        fresh.platform.fileAnswers.push_back(path);
        mnuOpenAbel_Click(fresh.p());
        ASSERT_EQ(fresh.platform.messages.size(), 1u) << c.text.size();
        SCOPED_TRACE(c.text.substr(0, 40));
        const auto& m = fresh.platform.messages[0];
        if (c.wrongFormat) {
            EXPECT_EQ(m.text, "Cannot analyse this file: wrong format");
            EXPECT_EQ(m.title, "Abel Striking File error");
            EXPECT_EQ(fresh.p().RingingData(1, 1).bell, '7');
        } else {
            EXPECT_EQ(m.text.rfind("Open Abel Striking File Error: ", 0), 0u) << m.text;
            EXPECT_EQ(m.title, "");
        }
    }
}

}  // namespace
}  // namespace tanvo::test
