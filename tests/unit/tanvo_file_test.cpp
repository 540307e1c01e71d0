// Reading and writing the program's own ringing-data file.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <thread>

#include "core/numbers.h"
#include "fake/test_program.h"
#include "file_size_limit.h"
#include "files/tanvo_file.h"
#include "tnv_test_util.h"

namespace tanvo::test {
namespace {

// Works on real files in the program's own folder. Tests build the bytes with TnvBytes, open or
// save through the menu handlers, and judge the result by the tables in Program, the bytes on disk
// and the messages shown.
class TanvoFile : public ::testing::Test {
protected:
    Program& p() { return t.p(); }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = t.folder.File(name);
        WriteBytes(path, bytes);
        return path;
    }
    // Opens a file as start-up does for a command-line path.
    void OpenPath(const std::string& path)
    {
        // With CommandLineOpen set, mnuOpenT_Click reads DataFileName directly. Without it the
        // handler asks for a file first, so both must be set before the call.
        p().DataFileName = path;
        p().CommandLineOpen = true;
        mnuOpenT_Click(p());
    }
    // Gives an empty text when nothing was shown, because back() on an empty vector is undefined.
    std::string LastMessage() const { return t.platform.messages.empty() ? "" : t.platform.messages.back().text; }
    // Reads places 1 to NoOfBells, so after an open it follows the bell count taken from the file.
    std::vector<char> Bells(int row)
    {
        std::vector<char> out;
        for (int q = 1; q <= p().NoOfBells; ++q) out.push_back(p().RingingData(row, q).bell);
        return out;
    }
    TestProgram t;
};

// A header without records is a valid file: it is reported as 0 rows under the normal title, not
// as a format error.
TEST_F(TanvoFile, HeaderOnlyGivesZeroRows)
{
    OpenPath(Write("empty.tnv", TnvBytes(6, {})));
    ASSERT_FALSE(t.platform.messages.empty());
    EXPECT_EQ(t.platform.messages[0].text, "0 rows of data read from disk");
    EXPECT_EQ(t.platform.messages[0].title, "File read");
    EXPECT_EQ(p().NoOfRows, 0);
}

TEST_F(TanvoFile, BellCountMustBeFourToTwelve)
{
    struct Case {
        int32_t bells;
        bool accepted;
    };
    // Both limits are tried from each side: 3 and 4, 12 and 13. A refused count still gets two
    // good rows of four bells, so the count is the one thing wrong with the file.
    for (Case c : {Case{3, false}, Case{4, true}, Case{12, true}, Case{13, false}, Case{0, false}, Case{-4, false}}) {
        TestProgram fresh;
        const std::string path = fresh.folder.File("x.tnv");
        WriteBytes(path, TnvBytes(c.bells, Rounds(c.accepted ? c.bells : 4, 2)));
        fresh.p().DataFileName = path;
        fresh.p().CommandLineOpen = true;
        mnuOpenT_Click(fresh.p());
        ASSERT_FALSE(fresh.platform.messages.empty()) << c.bells;
        if (c.accepted) {
            EXPECT_EQ(fresh.platform.messages[0].text, "2 rows of data read from disk") << c.bells;
            EXPECT_EQ(fresh.p().NoOfBells, c.bells);
        } else {
            EXPECT_EQ(fresh.platform.messages[0].text, "Cannot analyse this data: wrong format") << c.bells;
            EXPECT_EQ(fresh.platform.messages[0].title, "Analysis error");
            // A refused file must leave the table empty, not half filled.
            EXPECT_TRUE(fresh.p().RingingData(1, 1).Empty());
        }
    }
}

// Eight records hold six blows once the two NUL ones are skipped. In rows of four that is 1, 2, 3,
// 4 and then 2, 1, and the unfinished second row still counts towards the 2 rows.
TEST_F(TanvoFile, NulRecordsTakeNoPlaceAndPartialLastRowCounts)
{
    OpenPath(Write("nul.tnv", TnvBytes(4, {{'1', 100}, {'\0', 999}, {'2', 200}, {'3', 300}, {'4', 400},
                                           {'\0', 0}, {'2', 500}, {'1', 600}})));
    EXPECT_EQ(t.platform.messages.at(0).text, "2 rows of data read from disk");
    EXPECT_EQ(Bells(1), (std::vector<char>{'1', '2', '3', '4'}));
    EXPECT_EQ(p().RingingData(2, 1).bell, '2');
    EXPECT_EQ(p().RingingData(2, 2).bell, '1');
    EXPECT_TRUE(p().RingingData(2, 3).Empty());
    EXPECT_EQ(p().BlowCount, 6);
}

// A record takes five bytes, a symbol and a four-byte time, so the two added here cannot form one
// and the count stays at 2.
TEST_F(TanvoFile, TrailingPartOfARecordIsIgnored)
{
    auto bytes = TnvBytes(4, Rounds(4, 2));
    bytes.push_back('1');
    bytes.push_back(7);
    OpenPath(Write("odd.tnv", bytes));
    EXPECT_EQ(t.platform.messages.at(0).text, "2 rows of data read from disk");
}

// A 24-bit clock starts again after 16777216. When 1000 follows 16775000 that amount is added,
// giving 16778216, and it is added to the later 2000 as well, giving 16779216.
TEST_F(TanvoFile, OneWrapOfTheTwentyFourBitClockIsUndone)
{
    OpenPath(Write("wrap.tnv", TnvBytes(4, {{'1', 16770500}, {'2', 16775000}, {'3', 1000}, {'4', 2000}})));
    // The fit leaves the times relative to the first blow, 16770500.
    EXPECT_EQ(p().RingingData(1, 2).time, 16775000 - 16770500);
    EXPECT_EQ(p().RingingData(1, 3).time, 16778216 - 16770500);
    EXPECT_EQ(p().RingingData(1, 4).time, 16779216 - 16770500);
}

// After a wrap, a time that no 24-bit counter gives is kept as it stands:
// adding the wrap would run past the largest time, and the file (which Save
// as writes from any times the rows hold) could not be read back.
TEST_F(TanvoFile, TimesBeyondTheCounterAreNotTakenPastItsWrap)
{
    // Adding 16777216 to 2140000000 would give 2156777216, above the 32-bit limit of 2147483647.
    // The blow after it is still corrected: 2000 becomes 16779216, and less the first blow that is
    // 4216.
    OpenPath(Write("wrap.tnv", TnvBytes(4, {{'1', 16775000}, {'2', 1000}, {'3', 2140000000}, {'4', 2000}})));
    ASSERT_EQ(LastMessage(), "1 rows of data read from disk");
    EXPECT_EQ(p().RingingData(1, 3).time, 2140000000 - 16775000);
    EXPECT_EQ(p().RingingData(1, 4).time, 16779216 - 16775000);
}

// The failed open shows a single message with an empty title and leaves DataFileName as it was
// given.
TEST_F(TanvoFile, MissingFileIsNamed)
{
    const std::string path = t.folder.File("nothere.tnv");
    OpenPath(path);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, "Cannot find " + path);
    EXPECT_EQ(t.platform.messages[0].title, "");
    EXPECT_EQ(p().DataFileName, path);
}

TEST_F(TanvoFile, FileLongerThanTheTableEndsInAnErrorWithoutCrash)
{
    // Five rows more than the table can hold.
    OpenPath(Write("long.tnv", TnvBytes(4, Rounds(4, kMaxRingingRow + 5, 1, 1))));
    ASSERT_EQ(t.platform.messages.size(), 1u);
    // rfind from position 0 can match only at the very start, so this checks the beginning of the
    // message and leaves the rest open.
    EXPECT_EQ(LastMessage().rfind("Open .tnv file Error: ", 0), 0u) << LastMessage();
    EXPECT_EQ(p().NoOfRows, 0);
    EXPECT_TRUE(p().RingingData(1, 1).Empty());  // nothing of it is held
}

// The bytes come from a generator with a fixed seed, so a failure can be repeated. Unsigned
// arithmetic wraps by definition, so the product cannot overflow in an undefined way.
TEST_F(TanvoFile, GarbageNeverCrashes)
{
    std::vector<uint8_t> bytes;
    uint32_t x = 12345;
    for (int i = 0; i < 4000; ++i) {
        x = x * 1103515245u + 12345u;
        bytes.push_back(static_cast<uint8_t>(x >> 16));
    }
    for (int32_t bells : {4, 8, 12}) {
        // Writes an acceptable bell count, lowest byte first, behind byte 0. Without it the header
        // would most likely be refused and the garbage would not reach the code that reads
        // records.
        for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(1 + i)] = static_cast<uint8_t>(bells >> (8 * i));
        bytes[0] = 0;
        OpenPath(Write("garbage.tnv", bytes));
    }
    EXPECT_FALSE(t.platform.messages.empty());
}

// No answer is queued in fileAnswers, which acts as a cancel. The proposed name keeps the folder
// of the data file with its ending changed to .tnv, while the starting folder is the program's
// own.
TEST_F(TanvoFile, DialogProposesTheDataFileAndCancelIsSilent)
{
    p().DataFileName = "/some/where/touch.tvt";
    mnuOpenT_Click(p());
    ASSERT_EQ(t.platform.fileRequests.size(), 1u);
    const auto& r = t.platform.fileRequests[0];
    EXPECT_FALSE(r.save);
    EXPECT_EQ(r.fileName, "/some/where/touch.tnv");
    EXPECT_EQ(r.initialDir, t.folder.Path());
    EXPECT_EQ(r.filter, "Tanvo files (*.tnv)|*.tnv|All files (*.*)|*.*");
    EXPECT_TRUE(t.platform.messages.empty());
}

// A touch-information file beside the data file is offered. One that cannot
// be read leaves the method unknown, so the fit and the exports keep every
// row of the ringing.
TEST_F(TanvoFile, ReadOffersTheTouchInformationBesideItAndAnUnreadableOneSetsNoMethod)
{
    const std::string path = Write("touch.tnv", TnvBytes(4, Rounds(4, 3)));
    WriteBytes(t.folder.File("touch.tvt"), {});
    p().Alpha = 0.4f;
    // Answers are used in the order of the messages: OK for the row count, then Yes to loading the
    // touch file. That file is empty, so the load ends in the third message.
    t.platform.msgAnswers = {forms::MsgResult::OK, forms::MsgResult::Yes};
    t.platform.fileAnswers.push_back(path);
    mnuOpenT_Click(p());
    EXPECT_EQ(t.platform.MessageTexts(), (std::vector<std::string>{"3 rows of data read from disk", "OK to load touch information file?",
                                                                   "Load Touch Information error: the file holds no method name"}));
    EXPECT_EQ(t.platform.messages.at(1).buttons, forms::MsgButtons::YesNo);
    EXPECT_FALSE(p().MethodKnown);
    // DataFileName has moved on to the touch file while the window caption still names the ringing
    // data.
    EXPECT_EQ(p().DataFileName, t.folder.File("touch.tvt"));
    EXPECT_EQ(p().Form1.Caption(), "Tanvo4_6       " + path);
    EXPECT_FALSE(p().HaveTouchInfo);
    EXPECT_TRUE(p().Form1.mnuSave.Enabled());
    EXPECT_TRUE(p().Form1.mnuExpCorr.Enabled());
    t.platform.fileAnswers.push_back(t.folder.File("corrected.tnv"));
    mnuExpCorr_Click(p());
    EXPECT_EQ(t.platform.MessageTexts().back(), "3 Tanvo-corrected rows of data saved to disk");
}

TEST_F(TanvoFile, SaveAsWritesTheRecordsExactly)
{
    p().NoOfBells = 4;
    const auto rows = Rounds(4, 2);
    // Record i goes to row 1 + i / 4 and place 1 + i % 4; record 5, for example, lands in row 2 at
    // place 2.
    for (size_t i = 0; i < rows.size(); ++i) p().RingingData(1 + static_cast<int>(i / 4), 1 + static_cast<int>(i % 4)) = {rows[i].bell, rows[i].time};
    // A row whose place 1 is empty is written too, with its empty places:
    // the blows after it are not lost.
    p().RingingData(3, 2) = {'3', 77};
    const std::string out = t.folder.File("saved.tnv");
    t.platform.fileAnswers.push_back(out);
    mnuSave_Click(p());
    std::vector<Rec> written = rows;
    // Row 3 holds one blow, at place 2, but takes four records: its empty places are written as
    // NUL with time 0, so the blow keeps its position in the file.
    for (Rec r : {Rec{'\0', 0}, Rec{'3', 77}, Rec{'\0', 0}, Rec{'\0', 0}}) written.push_back(r);
    EXPECT_EQ(ReadBytes(out), TnvBytes(4, written));
    EXPECT_EQ(t.platform.messages.at(0).text, "3 rows of data saved to disk");
    EXPECT_EQ(t.platform.messages.at(0).title, "Data save");
    EXPECT_EQ(p().DataFileName, out);
    EXPECT_EQ(p().Form1.Caption(), "Tanvo4_6       " + out);
}

// Either case of "O", as letters compare everywhere else.
TEST_F(TanvoFile, SaveAsOfLowndesDataWritesZeroForBellTen)
{
    p().NoOfBells = 10;
    p().LowndesData = true;
    const char symbols[] = "123456789O";
    for (int q = 1; q <= 10; ++q) p().RingingData(1, q) = {symbols[q - 1], q * 100};
    p().RingingData(2, 1) = {'o', 1100};
    // Past a row with no blow at place 1 the rows are written, and changed, too.
    p().RingingData(4, 2) = {'O', 1300};
    const std::string out = t.folder.File("lowndes.tnv");
    t.platform.fileAnswers.push_back(out);
    mnuSave_Click(p());
    // The header takes five bytes and so does a record, so record n starts at byte 5n. Record 10
    // is row 1 place 10, record 11 is row 2 place 1, and record 32 is row 4 place 2, because three
    // rows of ten come before it.
    EXPECT_EQ(ReadBytes(out)[5 * 10], '0');
    EXPECT_EQ(ReadBytes(out)[5 * 11], '0');
    EXPECT_EQ(ReadBytes(out)[5 * 32], '0');
    // The save changes the table in memory as well as the file, and clears LowndesData, so both
    // agree afterwards.
    EXPECT_EQ(p().RingingData(1, 10).bell, '0');
    EXPECT_EQ(p().RingingData(2, 1).bell, '0');
    EXPECT_EQ(p().RingingData(4, 2).bell, '0');
    EXPECT_FALSE(p().LowndesData);
    // It reads back as "0".
    OpenPath(out);
    EXPECT_EQ(p().RingingData(1, 10).bell, '0');
}

// The dialog proposes the name with a .tnv ending, but DataFileName takes a new name only when a
// file is chosen.
TEST_F(TanvoFile, CancelledSaveKeepsTheName)
{
    p().NoOfBells = 4;
    p().DataFileName = "/x/y.tvt";
    mnuSave_Click(p());
    EXPECT_EQ(p().DataFileName, "/x/y.tvt");
    EXPECT_EQ(t.platform.fileRequests.at(0).fileName, "/x/y.tnv");
    EXPECT_TRUE(t.platform.messages.empty());
}

TEST_F(TanvoFile, ExportCorrectedWritesTheFit)
{
    p().NoOfBells = 4;
    // Only the corrected table is filled. RingingData stays empty, so the bytes written must come
    // from the fit.
    for (int q = 1; q <= 4; ++q) p().CorrectedData(1, q) = {static_cast<char>('0' + q), q * 10};
    const std::string out = t.folder.File("corr.tnv");
    t.platform.fileAnswers.push_back(out);
    mnuExpCorr_Click(p());
    EXPECT_EQ(ReadBytes(out), TnvBytes(4, {{'1', 10}, {'2', 20}, {'3', 30}, {'4', 40}}));
    EXPECT_EQ(t.platform.messages.at(0).text, "1 Tanvo-corrected rows of data saved to disk");
}

// The name is the prefix, the year in two digits, month and day padded to two, and FileSeq without
// padding. The caption is the bare path here, without the program name that Save as puts before
// it.
TEST_F(TanvoFile, AutoSavesAreNamedByDateAndSequence)
{
    p().NoOfBells = 4;
    for (int q = 1; q <= 4; ++q) p().RingingData(1, q) = {static_cast<char>('0' + q), q};
    t.platform.today = {2026, 3, 9};
    for (int16_t seq : {3, 4}) {
        p().FileSeq = seq;
        AutoSave(p(), "Tanvo");
        const std::string expected = t.folder.File("Tanvo_26_03_09_" + std::to_string(seq) + ".tnv");
        EXPECT_EQ(p().DataFileName, expected);
        EXPECT_EQ(p().Form1.Caption(), expected);
        EXPECT_TRUE(std::filesystem::exists(expected));
    }
    EXPECT_TRUE(t.platform.messages.empty());
}

// A number of the day already taken on disk (by an earlier session, or by a
// touch saved under its method's name, which start-up does not look for) is
// passed over: the save takes the next free one and the old file stays.
TEST_F(TanvoFile, AnAutomaticSaveNeverWritesOverAnEarlierOne)
{
    struct Case {
        const char* prefix;
        void (*save)(Program&);
    } cases[] = {
        {"Tanvo", [](Program& q) { AutoSave(q, "Tanvo"); }},
        {"Plain Bob", [](Program& q) { AutoSave(q, "Plain Bob"); }},
        {"DingArray", [](Program& q) { SaveDingArray(q); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        TestProgram fresh;
        Program& q = fresh.p();
        fresh.platform.today = {2026, 3, 9};
        q.NoOfBells = 4;
        // Fills both tables with the same four blows, since AutoSave writes RingingData and
        // SaveDingArray writes DingArray; one expected result then fits every case.
        for (int b = 1; b <= 4; ++b) q.RingingData(1, b) = q.DingArray(b) = {static_cast<char>('0' + b), b};
        const std::string prefix = fresh.folder.File(std::string(c.prefix) + "_26_03_09_");
        const std::vector<uint8_t> earlier = TnvBytes(4, Rounds(4, 2));
        WriteBytes(prefix + "2.tnv", earlier);
        WriteBytes(prefix + "3.tnv", earlier);
        // Numbers 2 and 3 are on disk, so a save that starts at 2 has to pass over both and settle
        // on 4.
        q.FileSeq = 2;
        c.save(q);
        EXPECT_EQ(ReadBytes(prefix + "2.tnv"), earlier);
        EXPECT_EQ(ReadBytes(prefix + "3.tnv"), earlier);
        EXPECT_EQ(q.DataFileName, prefix + "4.tnv");
        EXPECT_EQ(ReadBytes(prefix + "4.tnv"), TnvBytes(4, {{'1', 1}, {'2', 2}, {'3', 3}, {'4', 4}}));
        EXPECT_EQ(q.FileSeq, 4);  // the next save comes after it
        EXPECT_TRUE(fresh.platform.messages.empty());
    }
}

// DingArray is a plain list with no rows, so bell 2 stays ahead of bell 1. Two entries are filled
// and two records are written, though a full row would have three.
TEST_F(TanvoFile, RawBlowListKeepsArrivalOrder)
{
    p().NoOfBells = 3;  // need not lie in 4 to 12
    p().DingArray(1) = {'2', 5};
    p().DingArray(2) = {'1', 9};
    p().FileSeq = 7;
    SaveDingArray(p());
    // The expected name is worked out after the save, from the FileSeq that the save left behind.
    EXPECT_EQ(p().DataFileName, DingArrayName(p()));
    EXPECT_EQ(ReadBytes(p().DataFileName), TnvBytes(3, {{'2', 5}, {'1', 9}}));
}

// Nobody is at a dialog to choose another place, so the failure must come back as a message and
// not as an exception. One blow is enough to give the save something to write.
TEST_F(TanvoFile, MissingFolderIsReportedByAutoSave)
{
    p().paths.folder = t.folder.File("no/such/folder");
    p().NoOfBells = 4;
    p().RingingData(1, 1) = {'1', 1};
    AutoSave(p(), "Tanvo");
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text.rfind("Error in AutoSave routine: ", 0), 0u);
}

TEST_F(TanvoFile, FailedWriteLeavesTheOldFileIntact)
{
    const std::string out = t.folder.File("keep.tnv");
    const auto old = TnvBytes(4, Rounds(4, 1));
    WriteBytes(out, old);
    // 200 rows of 12 bells take 5 + 200 * 12 * 5 = 12005 bytes, well past the limit of 1000 set
    // below, so the write is sure to stop part-way.
    p().NoOfBells = 12;
    for (int r = 1; r <= 200; ++r)
        for (int q = 1; q <= 12; ++q) p().RingingData(r, q) = {'1', r};
    // A file-size limit makes the write fail part-way, as a full disk would.
    t.platform.fileAnswers.push_back(out);
    {
        // The limit is lifted at the closing brace, so it covers the save and not the checks that
        // follow.
        FileSizeLimit limit(1000);
        mnuSave_Click(p());
    }
    // For the old bytes to survive, the new data must be complete elsewhere before it takes the
    // place of the old file; writing straight into it would fail here.
    EXPECT_EQ(ReadBytes(out), old);
    ASSERT_FALSE(t.platform.messages.empty());
    EXPECT_EQ(t.platform.messages.back().text.rfind("File save error: ", 0), 0u) << t.platform.messages.back().text;
    // No temporary file is left behind.
    int files = 0;
    // is_regular_file gives true or false, which adds 1 or 0, so the sum of 1 stands for the kept
    // file alone.
    for (const auto& e : std::filesystem::directory_iterator(t.folder.Path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

std::set<std::string> FolderEntries(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// One row whose times say which save wrote it.
void MarkRow(Program& p, int32_t mark)
{
    p.NoOfBells = 4;
    for (int q = 1; q <= 4; ++q) p.RingingData(1, q) = {static_cast<char>('0' + q), mark + q};
}
std::vector<uint8_t> MarkedBytes(int32_t mark)
{
    return TnvBytes(4, {{'1', mark + 1}, {'2', mark + 2}, {'3', mark + 3}, {'4', mark + 4}});
}

// Another program on the folder saves under the number this save found
// free, after it looked: the save takes the next number, and its touch
// information goes with it.
TEST_F(TanvoFile, AnAutomaticSaveTakesTheNextNumberWhenItsNameIsTakenMeanwhile)
{
    MarkRow(p(), 0);
    p().HaveTouchInfo = true;
    p().PNList(1) = "x";
    t.platform.today = {2026, 3, 9};
    const std::string taken = t.folder.File("Tanvo_26_03_09_1.tnv");
    const std::vector<uint8_t> rival = TnvBytes(4, Rounds(4, 2));
    int readings = 0;
    t.platform.onToday = [&] {
        if (++readings == 2) WriteBytes(taken, rival);
    };
    p().FileSeq = 1;
    AutoSave(p(), "Tanvo");
    EXPECT_EQ(ReadBytes(taken), rival);
    const std::string saved = t.folder.File("Tanvo_26_03_09_2");
    EXPECT_EQ(ReadBytes(saved + ".tnv"), MarkedBytes(0));
    EXPECT_EQ(p().FileSeq, 2);
    EXPECT_EQ(p().DataFileName, saved + ".tvt");
    EXPECT_EQ(FolderEntries(t.folder.Path()),
              (std::set<std::string>{"Tanvo_26_03_09_1.tnv", "Tanvo_26_03_09_2.tnv", "Tanvo_26_03_09_2.tvt"}));
    EXPECT_TRUE(t.platform.messages.empty()) << t.platform.messages[0].text;
}

// Two programs saving touch after touch into one folder at once.
TEST(AutomaticSaves, TwoProgramsOnOneFolderKeepEverySave)
{
    constexpr int kSaves = 100;
    TempFolder shared;
    TestProgram programs[2];
    std::vector<std::string> names[2];
    auto saver = [&](int who) {
        Program& q = programs[who].p();
        q.paths.folder = shared.Path();
        for (int i = 0; i < kSaves; ++i) {
            MarkRow(q, who * 1000 + i * 10);
            q.FileSeq = core::Add<int16_t>(q.FileSeq, 1);
            AutoSave(q, "Tanvo");
            names[who].push_back(q.DataFileName);
        }
    };
    std::thread first(saver, 0), second(saver, 1);
    first.join();
    second.join();
    for (int who = 0; who < 2; ++who) {
        EXPECT_TRUE(programs[who].platform.messages.empty()) << programs[who].platform.messages[0].text;
        ASSERT_EQ(names[who].size(), size_t{kSaves});
        for (int i = 0; i < kSaves; ++i)
            EXPECT_EQ(ReadBytes(names[who][static_cast<size_t>(i)]), MarkedBytes(who * 1000 + i * 10)) << names[who][static_cast<size_t>(i)];
    }
    EXPECT_EQ(FolderEntries(shared.Path()).size(), size_t{2 * kSaves});
}

// Where a file system lacks the rename that refuses to replace (or hard
// links too), the save's other ways keep to the same rule.
TEST(AutomaticSaves, EveryWayOfTakingANameLeavesATakenOneAlone)
{
    for (NameClaim way : {NameClaim::Rename, NameClaim::Link, NameClaim::Create}) {
        SCOPED_TRACE(static_cast<int>(way));
        TempFolder folder;
        const std::vector<uint8_t> old = TnvBytes(4, Rounds(4, 2));
        WriteBytes(folder.File("taken.tnv"), old);
        EXPECT_FALSE(WriteFileWithoutReplacing(folder.File("taken.tnv"), MarkedBytes(0), way));
        EXPECT_EQ(ReadBytes(folder.File("taken.tnv")), old);
        EXPECT_TRUE(WriteFileWithoutReplacing(folder.File("free.tnv"), MarkedBytes(0), way));
        EXPECT_EQ(ReadBytes(folder.File("free.tnv")), MarkedBytes(0));
        EXPECT_EQ(FolderEntries(folder.Path()), (std::set<std::string>{"free.tnv", "taken.tnv"}));
    }
}

// The name of an automatic save comes from a method library or a touch
// file: it stays in the program folder, takes each method once and keeps to
// a length that any file system takes, while the touch information keeps
// the name as it is.
TEST(AutomaticSaves, ANameFromAFileMakesASafeFileName)
{
    std::string spliced = "Cambridge Surprise";
    for (int i = 0; i < 30; ++i) spliced += i % 2 ? " & Cambridge Surprise" : " & Yorkshire Surprise";
    std::string many = "Method 01";
    for (int i = 2; i <= 30; ++i) many += " & Method " + std::string(i < 10 ? "0" : "") + std::to_string(i);
    std::string accents, accentsCut;
    for (int i = 0; i < 120; ++i) accents += "\xc3\xa9";
    for (int i = 0; i < 50; ++i) accentsCut += "\xc3\xa9";
    const struct {
        const char* what;
        std::string name, stem;
    } cases[] = {
        {"a path out of the folder", "../outside/Plain Bob", "-outside-Plain Bob"},
        {"a path of the collection's own", "AC/DC Delight", "AC-DC Delight"},
        {"a backslash and dots", "..\\..\\x", "-.-x"},
        {"control characters", "Plain\tBob\x01\r\nMajor", "Plain-Bob---Major"},
        {"a spliced touch", spliced, "Cambridge Surprise & Yorkshire Surprise"},
        {"a touch of many methods",
         many, "Method 01 & Method 02 & Method 03 & Method 04 & Method 05 & Method 06 & Method 07 & Method 08"},
        {"a long name of letters of two bytes", accents, accentsCut},
        {"a name that is fine", "Plain Bob", "Plain Bob"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestProgram t;
        Program& p = t.p();
        p.paths.folder = t.folder.File("Tanvo");
        std::filesystem::create_directory(p.paths.folder);
        std::filesystem::create_directory(t.folder.File("outside"));
        MarkRow(p, 0);
        p.HaveTouchInfo = true;
        p.PNList(1) = "x";
        p.MethodName = c.name;
        p.FileSeq = 1;
        AutoSave(p, c.name);
        EXPECT_TRUE(t.platform.messages.empty()) << t.platform.messages[0].text;
        const std::string stem = c.stem + "_26_12_27_1";
        EXPECT_EQ(FolderEntries(p.paths.folder), (std::set<std::string>{stem + ".tnv", stem + ".tvt"}));
        EXPECT_TRUE(FolderEntries(t.folder.File("outside")).empty());
        EXPECT_EQ(p.DataFileName, p.paths.In(stem + ".tvt"));
        EXPECT_EQ(FileText(p.paths.In(stem + ".tvt")).rfind(c.name + "\t", 0), 0u);
    }
}

// A save cut off (the program killed, the machine off) leaves its hidden
// temporary file; the next save of that file removes it, but not one that
// another save is writing now, nor another file's.
TEST_F(TanvoFile, ASaveRemovesWhatAnInterruptedSaveOfTheSameFileLeft)
{
    const std::string out = t.folder.File("keep.tnv");
    WriteBytes(out, TnvBytes(4, Rounds(4, 1)));
    const std::vector<uint8_t> part = TnvBytes(4, Rounds(4, 3));
    for (const char* name : {".keep.tnv.aB3xYz", ".keep.tnv.Q1w2E3", ".other.tnv.aB3xYz", ".keep.tnv.old", "keep.tnv.aB3xYz",
                             ".keep.tnv.LiVe01", ".Tanvo_26_12_27_1.tnv.zZ9yY8"})
        WriteBytes(t.folder.File(name), part);
    const int live = ::open(t.folder.File(".keep.tnv.LiVe01").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    MarkRow(p(), 0);
    t.platform.fileAnswers.push_back(out);
    mnuSave_Click(p());
    p().FileSeq = 1;
    AutoSave(p(), "Tanvo");
    ::close(live);
    EXPECT_EQ(ReadBytes(out), MarkedBytes(0));
    EXPECT_EQ(FolderEntries(t.folder.Path()),
              (std::set<std::string>{"keep.tnv", ".other.tnv.aB3xYz", ".keep.tnv.old", "keep.tnv.aB3xYz", ".keep.tnv.LiVe01",
                                     "Tanvo_26_12_27_1.tnv"}));
}

}  // namespace
}  // namespace tanvo::test
