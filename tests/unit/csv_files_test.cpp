// CSV files, row by row and blow by blow.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fake/test_program.h"
#include "files/csv_files.h"
#include "files/lowndes_abel.h"
#include "data/ringing_data.h"
#include "files/tanvo_file.h"
#include "tnv_test_util.h"

namespace tanvo::test {
namespace {

// Drives the CSV menu commands of a test program and compares the files they write, the messages
// they show and the ringing they read back. Answers to message boxes and file dialogs are queued
// on the fake platform before a command runs, because the command takes them while it runs; the
// tests then inspect the recorded messages, the files in the program's folder and the data.
// Exports turn the name in DataFileName into the target file, so a test sets that name first. Both
// layouts are covered: a row to a line, and a blow to a line under a heading.
std::string ReadText(const std::string& path)
{
    // Binary mode keeps the \r\n pairs as they are on disk, so the comparisons see the exact
    // bytes.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// GoogleTest builds a new fixture for each test, so queued answers, recorded messages and ringing
// never carry over from one test to the next.
class CsvFiles : public ::testing::Test {
protected:
    Program& p() { return t.p(); }
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = t.folder.File(name);
        // The temporary stream closes at the end of this statement, so the text is complete on
        // disk before a command opens the file.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Fills rows of rounds with blows 250 apart and no extra gap between rows: with four bells,
    // row 2 starts at 1000 + 4 * 250 = 2000. At most twelve bells, the length of the symbol list.
    void Fill(int bells, int rows, int start = 1000)
    {
        p().NoOfBells = static_cast<uint8_t>(bells);
        const char symbols[] = "1234567890ET";
        for (int r = 1; r <= rows; ++r)
            for (int q = 1; q <= bells; ++q) p().RingingData(r, q) = {symbols[q - 1], start + ((r - 1) * bells + q - 1) * 250};
    }
    void Export(bool rowByRow)
    {
        // The export asks before it writes, so the OK must be waiting when the click handler runs.
        t.platform.msgAnswers.push_back(forms::MsgResult::OK);
        rowByRow ? mnuExpCSV_Click(p()) : mnuExpCSVLin_Click(p());
    }
    // Gives an empty text when nothing was shown, so a missing message fails the comparison
    // instead of calling front() on an empty list.
    std::string FirstMessage() const { return t.platform.messages.empty() ? "" : t.platform.messages.front().text; }
    TestProgram t;
};

TEST_F(CsvFiles, ExportsWriteTheNumbersWithTheirBlanks)
{
    Fill(4, 2);
    p().DataFileName = t.folder.File("touch.tvt");
    Export(true);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text,
              "Save ringing data row-by-row as CSV format text file\nSaved in same folder as opened file as <filename>.csv");
    EXPECT_EQ(t.platform.messages[0].title, "Save as CSV");
    EXPECT_EQ(t.platform.messages[0].buttons, forms::MsgButtons::OKCancel);
    // The export leaves its own file name in DataFileName. The second export below therefore aims
    // at the same file, finds it there and adds the note about replacing it.
    EXPECT_EQ(p().DataFileName, t.folder.File("touch.csv"));
    // Times are written from the first blow: the start at 1000 becomes 0, and row 2, which starts
    // at 2000, becomes 1000.
    EXPECT_EQ(ReadText(t.folder.File("touch.csv")),
              "1, 0 ,2, 250 ,3, 500 ,4, 750 \r\n1, 1000 ,2, 1250 ,3, 1500 ,4, 1750 \r\n");

    Export(false);
    // Messages pile up in the list, so the second export's question is at index 1. The ringing was
    // filled in by the test, hence "exists" and not "was read from".
    EXPECT_EQ(t.platform.messages[1].text, "Save ringing data as CSV format text file\nSaved in same folder as opened file as <filename>.csv\n\n" +
                                               t.folder.File("touch.csv") + " exists and will be replaced (Cancel keeps it).");
    EXPECT_EQ(ReadText(t.folder.File("touch.csv")),
              "Dummy first line for compatability with hawkear .csv files\r\n"
              " 1 , 0 \r\n 2 , 250 \r\n 3 , 500 \r\n 4 , 750 \r\n 1 , 1000 \r\n 2 , 1250 \r\n 3 , 1500 \r\n 4 , 1750 \r\n");
}

TEST_F(CsvFiles, ExportsWriteNegativeTimesEmptyPlacesAndZeroForBellTen)
{
    Fill(10, 1);
    p().LowndesData = true;
    // A letter O stands in for the tenth bell's symbol 0. The export has to write 0 for it and
    // also puts the 0 into the ringing itself, as checked below.
    p().RingingData(1, 10).bell = 'O';
    p().RingingData(1, 2).time = 900;  // before the first blow
    p().RingingData(2, 1) = {'1', 4000};  // a partial last row
    p().DataFileName = t.folder.File("ten.txt");
    Export(true);
    const std::string rows = ReadText(t.folder.File("ten.csv"));
    // 900 - 1000 gives -100. The minus sign takes the place of the blank that stands before a
    // number that is not negative.
    EXPECT_NE(rows.find("2,-100 ,"), std::string::npos) << rows;
    EXPECT_NE(rows.find(",0, 2250 \r\n"), std::string::npos) << rows;
    // An empty place has a zero byte for its bell and time 0, which is written as 0 - 1000 =
    // -1000. The length 10 is needed because the text would otherwise end at the zero byte.
    EXPECT_NE(rows.find(std::string(",\0,-1000 ,", 10)), std::string::npos) << rows;
    EXPECT_EQ(p().RingingData(1, 10).bell, '0');
    EXPECT_TRUE(p().LowndesData);

    p().RingingData(1, 10).bell = 'o';
    Export(false);
    const std::string blows = ReadText(t.folder.File("ten.csv"));
    EXPECT_NE(blows.find(" 2 ,-100 \r\n"), std::string::npos) << blows;
    // This layout writes bell numbers, not symbols: the tenth bell becomes 10, which leaves 0 free
    // for an empty place.
    EXPECT_NE(blows.find(" 10 , 2250 \r\n"), std::string::npos) << blows;
    EXPECT_NE(blows.find(" 0 ,-1000 \r\n"), std::string::npos) << blows;
}

TEST_F(CsvFiles, CancelledExportWritesNothing)
{
    Fill(4, 1);
    p().DataFileName = t.folder.File("x.tnv");
    // One Cancel for each of the two commands. The unchanged DataFileName shows that the name
    // moves to .csv after the OK and not before the question.
    t.platform.msgAnswers = {forms::MsgResult::Cancel, forms::MsgResult::Cancel};
    mnuExpCSV_Click(p());
    mnuExpCSVLin_Click(p());
    EXPECT_EQ(p().DataFileName, t.folder.File("x.tnv"));
    EXPECT_FALSE(std::filesystem::exists(t.folder.File("x.csv")));
}

// Where the export's file is there, the question names it and says that it
// will be replaced, and whether the ringing was read from it: Cancel keeps
// it as it was, OK replaces it.
TEST(ExportQuestion, NamesTheFileItReplaces)
{
    std::string blows = "Bell,Time\r\n";
    // Twenty-four blows on six bells make the four rows that the read message must report.
    for (int i = 0; i < 24; ++i) blows += " " + std::to_string(i % 6 + 1) + " , " + std::to_string(1000 + i * 250) + " \r\n";
    std::string lowndes = "Practice night\r\n";  // a heading the export does not write
    // H and B change with each row of six, and the hex digit goes up by one a blow, starting again
    // at 0 after F: i = 17 gives "H 6 0X0100".
    for (int i = 0; i < 24; ++i) lowndes += std::string(i / 6 % 2 ? "B " : "H ") + std::to_string(i % 6 + 1) + " 0X0" + "0123456789ABCDEF"[i % 16] + "00\r\n";
    using Command = void (*)(Program&);
    // A case sets file and text together or leaves both null, and a case with an open command
    // needs them, since that file is the answer to its dialog.
    struct Case {
        const char* name;
        const char* file;  // there beside the ringing before the export
        const std::string* text;
        Command open;      // null: ringing keyed in, DataFileName beside the file
        bool forget;       // the ringing replaced after the open, as a recording does
        Command exportTo;
        const char* note;  // empty: no word of a file there
    };
    const Case cases[] = {
        {"row by row over the blow-by-blow file read", "practice.csv", &blows, mnuOpenHawkearcsv_Click, false, mnuExpCSV_Click,
         " is the file this ringing was read from: it will be replaced (Cancel keeps it)."},
        {"blow by blow over the file read", "practice.csv", &blows, mnuOpenHawkearcsv_Click, false, mnuExpCSVLin_Click,
         " is the file this ringing was read from: it will be replaced (Cancel keeps it)."},
        {"Lowndes over the file read", "practice.txt", &lowndes, mnuOpenL_Click, false, mnuExpLowndes_Click,
         " is the file this ringing was read from: it will be replaced (Cancel keeps it)."},
        {"over a file the ringing was not read from", "practice.csv", &blows, nullptr, false, mnuExpCSV_Click,
         " exists and will be replaced (Cancel keeps it)."},
        {"Lowndes over another file", "practice.txt", &lowndes, nullptr, false, mnuExpLowndes_Click,
         " exists and will be replaced (Cancel keeps it)."},
        {"after the ringing read is replaced", "practice.csv", &blows, mnuOpenHawkearcsv_Click, true, mnuExpCSV_Click,
         " exists and will be replaced (Cancel keeps it)."},
        {"no file there", nullptr, nullptr, nullptr, false, mnuExpCSV_Click, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        Program& p = t.p();
        const std::string target = t.folder.File(c.exportTo == mnuExpLowndes_Click ? "practice.txt" : "practice.csv");
        if (c.file) std::ofstream(t.folder.File(c.file), std::ios::binary) << *c.text;
        if (c.open) {
            t.platform.fileAnswers.push_back(t.folder.File(c.file));
            c.open(p);
            ASSERT_EQ(t.platform.MessageTexts().at(0), "4 rows of data read from disk");
        }
        // Puts a single row on four bells in place of whatever was read. In the forget case the
        // file is still on disk, but the question must no longer call it the source of the
        // ringing.
        if (!c.open || c.forget) {
            ClearData(p);
            p.NoOfBells = 4;
            for (int q = 1; q <= 4; ++q) p.RingingData(1, q) = {static_cast<char>('0' + q), q * 250};
            p.DataFileName = t.folder.File("practice.tvt");
        }
        // Taken after any open and before the first export, so it is the content that Cancel has
        // to preserve.
        const std::string before = c.file ? ReadText(t.folder.File(c.file)) : "";
        t.platform.messages.clear();
        t.platform.msgAnswers = {forms::MsgResult::Cancel};
        c.exportTo(p);
        ASSERT_EQ(t.platform.messages.size(), 1u);
        const std::string& question = t.platform.messages[0].text;
        const std::string note = *c.note ? "\n\n" + target + c.note : "";
        // Without a note, find returns npos, and substr would throw for a start beyond the end.
        // The smaller of the two values starts at the end instead and gives the empty text
        // expected.
        EXPECT_EQ(question.substr(std::min(question.size(), question.find("\n\n"))), note);
        EXPECT_EQ(t.platform.messages[0].buttons, forms::MsgButtons::OKCancel);
        if (c.file) EXPECT_EQ(ReadText(t.folder.File(c.file)), before);
        else EXPECT_FALSE(std::filesystem::exists(target));

        // Cancel left DataFileName alone, so the same command now aims at the same target.
        t.platform.msgAnswers = {forms::MsgResult::OK};
        c.exportTo(p);
        EXPECT_EQ(p.DataFileName, target);
        // The headings of the prepared files differ from what the exports write, so an unchanged
        // text would mean that nothing was replaced.
        EXPECT_NE(ReadText(target), before);
    }
}

TEST_F(CsvFiles, ExportIntoAMissingFolderReportsTheError)
{
    Fill(4, 1);
    // The folder "gone" is never made, so the failure comes after the OK: the question is message
    // 0 and the error message 1.
    p().DataFileName = t.folder.File("gone/x.tvt");
    Export(true);
    ASSERT_EQ(t.platform.messages.size(), 2u);
    // rfind with start 0 can match at the beginning alone, so this checks the prefix and leaves
    // the rest of the wording open.
    EXPECT_EQ(t.platform.messages[1].text.rfind("Error number:  76 ", 0), 0u) << t.platform.messages[1].text;
    EXPECT_EQ(t.platform.messages[1].title, "");
}

TEST_F(CsvFiles, BothLayoutsReadBackWhatWasWritten)
{
    for (bool rowByRow : {true, false}) {
        TestProgram fresh;
        Program& q = fresh.p();
        q.NoOfBells = 10;
        // Each row is the ten symbols turned round by one more place, so it holds every bell once:
        // row 1 is 3456789012. The first time is 0, so taking times from the first blow changes
        // none of them and they can be compared directly.
        for (int r = 1; r <= 3; ++r)
            for (int pl = 1; pl <= 10; ++pl) q.RingingData(r, pl) = {"1234567890"[(pl + r) % 10], ((r - 1) * 10 + pl - 1) * 230};
        q.DataFileName = fresh.folder.File("touch.tvt");
        fresh.platform.msgAnswers.push_back(forms::MsgResult::OK);
        rowByRow ? mnuExpCSV_Click(q) : mnuExpCSVLin_Click(q);

        // A second program does the reading, so what it holds can have come from the file alone.
        // The path still lies in the first program's folder, which has to outlive the read.
        TestProgram back;
        back.platform.fileAnswers.push_back(fresh.folder.File("touch.csv"));
        rowByRow ? mnuOpenCSV_Click(back.p()) : mnuOpenHawkearcsv_Click(back.p());
        ASSERT_FALSE(back.platform.messages.empty());
        EXPECT_EQ(back.platform.messages[0].text, "3 rows of data read from disk") << rowByRow;
        EXPECT_EQ(back.platform.messages[0].title, "File read");
        EXPECT_EQ(back.p().NoOfBells, 10);
        EXPECT_EQ(back.p().NoOfRows, 3);
        for (int r = 1; r <= 3; ++r)
            for (int pl = 1; pl <= 10; ++pl) {
                EXPECT_EQ(back.p().RingingData(r, pl).bell, q.RingingData(r, pl).bell) << r << "," << pl;
                EXPECT_EQ(back.p().RingingData(r, pl).time, q.RingingData(r, pl).time) << r << "," << pl;
            }
        // Reading leaves the .tvt name beside the CSV file in DataFileName, not the name of the
        // file opened.
        EXPECT_EQ(back.p().DataFileName, fresh.folder.File("touch.tvt"));
        const auto& request = back.platform.fileRequests.at(0);
        EXPECT_EQ(request.filter, "CSV files (*.csv)|*.csv");
        EXPECT_EQ(request.flags, forms::kFileMustExist | forms::kExplorer);
    }
}

TEST_F(CsvFiles, RowByRowLineOneWithATrailingComma)
{
    t.platform.fileAnswers.push_back(Write("t.csv", "1, 0 ,2, 250 ,3, 500 ,4, 7 50 ,\n1, 1000 ,2,1250,3,1500.5,4,1751.5\n"));
    mnuOpenCSV_Click(p());
    EXPECT_EQ(FirstMessage(), "2 rows of data read from disk");
    // The comma that ends line one must not count as a fifth bell; line two does without it.
    EXPECT_EQ(p().NoOfBells, 4);
    EXPECT_EQ(p().RingingData(1, 4).time, 750);  // blanks ignored
    EXPECT_EQ(p().RingingData(2, 3).time, 1500);  // halves to even
    EXPECT_EQ(p().RingingData(2, 4).time, 1752);
}

TEST_F(CsvFiles, BlowByBlowPartialLastRowCounts)
{
    std::string text = "anything\r\n";
    // Seventeen blows on four bells are four full rows and one blow, i = 16, which lands in row 5,
    // place 1.
    for (int i = 0; i < 17; ++i) text += " " + std::to_string(i % 4 + 1) + " , " + std::to_string(i * 200) + " \r\n";
    t.platform.fileAnswers.push_back(Write("b.csv", text));
    mnuOpenHawkearcsv_Click(p());
    EXPECT_EQ(FirstMessage(), "5 rows of data read from disk");
    EXPECT_EQ(p().RingingData(5, 1).bell, '1');
    EXPECT_TRUE(p().RingingData(5, 2).Empty());
    EXPECT_EQ(p().BlowCount, 17);
}

// A bell number that is no bell (0 for an empty place, 13, -2) takes its
// place with a blank symbol: the data go on after it and every row is saved.
TEST_F(CsvFiles, BlowByBlowNumberThatIsNoBellKeepsItsPlace)
{
    std::string text = "heading\r\n";
    for (int i = 0; i < 20; ++i) {
        const int bell = i == 17 ? 13 : i == 9 ? 0 : i == 14 ? -2 : i % 4 + 1;  // 13 after the bell count
        text += std::to_string(bell) + "," + std::to_string(1000 + i * 200) + "\r\n";
    }
    t.platform.fileAnswers.push_back(Write("odd.csv", text));
    mnuOpenHawkearcsv_Click(p());
    EXPECT_EQ(FirstMessage(), "5 rows of data read from disk");
    // Blow i = 9 falls in row 3, place 2. Its time 1000 + 9 * 200 = 2800 is stored from the first
    // blow, as 1800.
    EXPECT_EQ(p().RingingData(3, 2), (BlowRecord{' ', 1800}));
    EXPECT_EQ(p().RingingData(4, 3).bell, ' ');
    EXPECT_EQ(p().RingingData(5, 2).bell, ' ');
    EXPECT_EQ(p().RingingData(5, 4), (BlowRecord{'4', 3800}));
    t.platform.fileAnswers.push_back(t.folder.File("odd.tnv"));
    mnuSave_Click(p());
    EXPECT_EQ(t.platform.MessageTexts().back(), "5 rows of data saved to disk");
}

TEST_F(CsvFiles, BlowByBlowRefusesBellCountsOutsideFourToTwelve)
{
    std::string text = "heading\r\n";
    // Thirty blows, so that the refusal comes from the three bells and not from a file as short as
    // the ten-blow one among the bad files.
    for (int i = 0; i < 30; ++i) text += std::to_string(i % 3 + 1) + "," + std::to_string(i * 200) + "\r\n";
    t.platform.fileAnswers.push_back(Write("three.csv", text));
    mnuOpenHawkearcsv_Click(p());
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, "3 bells detected.\nTanvo will only work with 4 to 12 bells");
    EXPECT_EQ(t.platform.messages[0].title, "");
    EXPECT_TRUE(p().RingingData(1, 1).Empty());
}

// The touch information beside a CSV file is offered with OK and Cancel;
// Cancel loads nothing.
TEST_F(CsvFiles, TouchInformationBesideItIsOfferedAndCancelLoadsNothing)
{
    // An empty file is enough to bring the offer, since Cancel means its content is not needed.
    WriteBytes(t.folder.File("t.tvt"), {});
    t.platform.fileAnswers.push_back(Write("t.csv", "1, 0 ,2, 250 ,3, 500 ,4, 750 \r\n"));
    // The first answer closes the message about the rows read, the second declines the offer.
    t.platform.msgAnswers = {forms::MsgResult::OK, forms::MsgResult::Cancel};
    mnuOpenCSV_Click(p());
    EXPECT_EQ(t.platform.MessageTexts(), (std::vector<std::string>{"1 rows of data read from disk", "OK to load touch information file?"}));
    EXPECT_EQ(t.platform.messages.at(1).buttons, forms::MsgButtons::OKCancel);
    EXPECT_FALSE(p().HaveTouchInfo);
    EXPECT_FALSE(p().MethodKnown);
    EXPECT_EQ(p().DataFileName, t.folder.File("t.tvt"));
}

TEST_F(CsvFiles, BadFilesEndInTheErrorMessage)
{
    std::string shortBlows = "h\r\n";
    for (int i = 0; i < 10; ++i) shortBlows += "1,5\r\n";
    std::string many = "h\r\n";
    for (int i = 0; i < 15; ++i) many += i == 3 ? "300,5\r\n" : "1,5\r\n";
    std::string noComma = "h\r\n";
    // The blank line comes at i = 17, after seventeen good blows, so the error arises well into
    // the data.
    for (int i = 0; i < 20; ++i) noComma += i == 17 ? "\r\n" : std::to_string(i % 4 + 1) + ",5\r\n";
    std::string tooManyRows;
    for (int i = 0; i < 6503; ++i) tooManyRows += "1,0,2,1,3,2,4,3\n";
    struct Case {
        bool rowByRow;
        std::string text;
    };
    for (const Case& c : {Case{true, ""}, Case{true, "1,0,2,5,3,9\n1,0,2,5\n"}, Case{true, "1,0,2,5\n\n1,0,2,5\n"},
                          Case{true, "1,0,2,5," + std::string(260, ' ') + "\n"}, Case{true, tooManyRows},
                          Case{false, ""}, Case{false, shortBlows}, Case{false, many}, Case{false, noComma},
                          Case{false, "h\n" + std::string(300, ' ') + "1,5\n"}}) {
        // A new program for each case, so nothing a failed read leaves behind can affect the next
        // one.
        TestProgram fresh;
        const std::string path = fresh.folder.File("bad.csv");
        std::ofstream(path, std::ios::binary) << c.text;
        fresh.platform.fileAnswers.push_back(path);
        c.rowByRow ? mnuOpenCSV_Click(fresh.p()) : mnuOpenHawkearcsv_Click(fresh.p());
        // Cut to 30 characters because the longest text has 6503 lines of 16, over 100,000
        // characters.
        SCOPED_TRACE(c.text.substr(0, 30));
        // Exactly one message: a failed read must not go on to report rows as read.
        ASSERT_EQ(fresh.platform.messages.size(), 1u);
        EXPECT_EQ(fresh.platform.messages[0].text.rfind("Open CSV file Error: ", 0), 0u) << fresh.platform.messages[0].text;
        EXPECT_EQ(fresh.platform.messages[0].title, "");
    }
}

TEST_F(CsvFiles, ExportAfterAbelLandsBesideIt)
{
    std::string abel = "1013\r\n";
    // Three lines a blow: the bell, a filler and the time. Twenty-four blows on four bells make
    // six rows.
    for (int i = 0; i < 24; ++i) abel += std::to_string(i % 4 + 1) + "\r\nx\r\n" + std::to_string(i * 250) + "\r\n";
    const std::string path = Write("x.stk", abel);
    t.platform.fileAnswers.push_back(path);
    mnuOpenAbel_Click(p());
    Export(true);
    EXPECT_TRUE(std::filesystem::exists(t.folder.File("x.csv")));
    // The first 31 characters are exactly the first row with its line end; the other five rows are
    // not compared.
    EXPECT_EQ(ReadText(t.folder.File("x.csv")).substr(0, 31), "1, 0 ,2, 250 ,3, 500 ,4, 750 \r\n");
}

}  // namespace
}  // namespace tanvo::test
