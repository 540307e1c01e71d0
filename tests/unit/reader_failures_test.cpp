// What every reader does with a file it cannot take: the touch held before
// stays, with its name and caption, whether the file is refused at once,
// fails half-way, names more bells than the tables hold or is too large.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>

#include <fstream>
#include <functional>

#include "app/startup.h"
#include "fake/test_program.h"
#include "files/csv_files.h"
#include "files/lowndes_abel.h"
#include "files/tanvo_file.h"
#include "tnv_test_util.h"

namespace tanvo::test {
namespace {

// Ties a menu handler to the extension of its files and the words that begin its error message, so
// that one test body can run over all the readers.
struct Reader {
    const char* name;
    void (*open)(Program&);
    const char* extension;
    const char* errorPrefix;
};

const Reader kTnv{"tnv", mnuOpenT_Click, ".tnv", "Open .tnv file Error: "};
const Reader kLowndes{"Lowndes", mnuOpenL_Click, ".txt", "Open Lowndes file Error: "};
const Reader kAbel{"Abel", mnuOpenAbel_Click, ".stk", "Open Abel Striking File Error: "};
const Reader kCsvRows{"CSV rows", mnuOpenCSV_Click, ".csv", "Open CSV file Error: "};
const Reader kCsvBlows{"CSV blows", mnuOpenHawkearcsv_Click, ".csv", "Open CSV file Error: "};

// n lines made by line(i), each ending in CR LF.
std::string Lines(int n, const std::function<std::string(int)>& line)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += line(i) + "\r\n";
    return out;
}

// Bells run round in order, with 0 as the tenth and E and T after it: i = 9 on 12 bells gives 0.
// The string has 12 symbols, so bells must be from 1 to 12.
std::string Bell(int i, int bells) { return std::string(1, "1234567890ET"[i % bells]); }

std::string Hex(int v)
{
    char text[8];
    // The mask keeps the number to four digits, so 200 becomes 00C8 and times above 65535 start
    // again from 0.
    std::snprintf(text, sizeof text, "%04X", v & 0xFFFF);
    return text;
}

// A program holding a touch of six bells opened from held.tnv.
class HeldTouch : public ::testing::Test {
protected:
    void SetUp() override
    {
        heldPath = t.folder.File("held.tnv");
        WriteBytes(heldPath, TnvBytes(6, Rounds(6, 10)));
        // The touch is opened through the real menu handler, so the name and caption recorded
        // below are those a successful open leaves behind.
        Open(kTnv, heldPath);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // touch to hold.
        ASSERT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"10 rows of data read from disk"});
        t.platform.messages.clear();
        // A copy of the whole table, taken before any bad file is opened, so that later changes to
        // the program's data cannot reach it.
        rows = p().RingingData;
        name = p().DataFileName;
        caption = p().Form1.Caption();
    }
    Program& p() { return t.p(); }
    void Open(const Reader& r, const std::string& path)
    {
        // The answer to the file dialog must be queued before the handler runs, since the handler
        // asks for it.
        t.platform.fileAnswers.push_back(path);
        r.open(p());
    }
    std::string Write(const Reader& r, const std::string& text)
    {
        const std::string path = t.folder.File(std::string("bad") + r.extension);
        // Binary mode leaves the CR LF endings as they were built. Opening truncates the file, so
        // cases with the same extension can reuse one name.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    void ExpectHeldTouch()
    {
        // Compares the whole table and not just the ten rows in use, so blows left behind further
        // down by a failed read are found too.
        EXPECT_EQ(p().RingingData, rows);
        EXPECT_EQ(p().NoOfBells, 6);
        EXPECT_EQ(p().NoOfRows, 10);
        EXPECT_EQ(p().DataFileName, name);
        EXPECT_EQ(p().Form1.Caption(), caption);
    }
    TestProgram t;
    std::string heldPath, name, caption;
    core::Table2<BlowRecord> rows{0, kMaxRingingRow, 1, kMaxPlaces};
};

// Files that fail part-way through their blows: nothing of them is held, and
// Save as proposes the held touch's own name, not the file that failed.
TEST_F(HeldTouch, AFailedOpenKeepsTheTouchHeldWithItsName)
{
    struct Case {
        const Reader& reader;
        std::string text;
    };
    std::string tnv;
    {
        // Five rows more than the highest row number, so the file is well formed but runs past the
        // end of the table.
        const std::vector<uint8_t> bytes = TnvBytes(4, Rounds(4, kMaxRingingRow + 5));
        tnv.assign(bytes.begin(), bytes.end());
    }
    const std::vector<Case> cases = {
        {kTnv, tnv},
        {kLowndes, Lines(300, [](int i) { return (i % 2 ? "B " : "H ") + Bell(i, 6) + " 0X" + (i == 199 ? "ZZZZ" : Hex(i * 200)); })},
        {kAbel, "1013\r\n" + Lines(40, [](int i) { return Bell(i, 4) + "\r\nH\r\n" + std::to_string(i * 200); }) + "1\r\nH"},
        {kCsvRows, Lines(60, [](int i) { return i == 39 ? "1, 0 ,2, 5" : "1, 0 ,2, 5 ,3, 9 ,4, 12"; })},
        {kCsvBlows, "first\r\n" + Lines(100, [](int i) { return i == 39 ? "" : std::to_string(i % 6 + 1) + ", " + std::to_string(i * 200); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader.name);
        t.platform.messages.clear();
        Open(c.reader, Write(c.reader, c.text));
        ASSERT_EQ(t.platform.messages.size(), 1u) << t.platform.MessageTexts().back();
        // rfind with position 0 can match only at the start, so this tests for the prefix and
        // leaves the rest of the message open.
        EXPECT_EQ(t.platform.messages[0].text.rfind(c.reader.errorPrefix, 0), 0u) << t.platform.messages[0].text;
        ExpectHeldTouch();
    }
    // Done once after all five failures, so a name left behind by any of them would show in the
    // proposal unless a later one replaced it.
    mnuSave_Click(p());
    ASSERT_FALSE(t.platform.fileRequests.empty());
    EXPECT_EQ(t.platform.fileRequests.back().fileName, heldPath);
}

// Refused before anything is read (no such file, no blow lines), the file's
// name is not kept either.
TEST_F(HeldTouch, ARefusedFileLeavesTheNameOfTheTouchHeld)
{
    Open(kTnv, t.folder.File("missing.tnv"));
    Open(kLowndes, Write(kLowndes, "no blow lines\r\n"));
    // Both messages are compared in one list, which also shows that neither refusal carries the
    // reader's error prefix.
    EXPECT_EQ(t.platform.MessageTexts(),
              (std::vector<std::string>{"Cannot find " + t.folder.File("missing.tnv"), "Cannot analyse this file: wrong format"}));
    ExpectHeldTouch();
}

TEST_F(HeldTouch, MoreThanTwelveBellsAreRefusedInTheSameWords)
{
    struct Case {
        const Reader& reader;
        std::string text;
        // The number the message must give, which can be lower than the number of different bells
        // in the file: the second Lowndes case uses 16 symbols and reports 15.
        int bells;
    };
    const std::string sixteen = "1234567890ETABCD";
    const std::vector<Case> cases = {
        {kLowndes, Lines(40, [&](int i) { return std::string(i % 2 ? "B " : "H ") + sixteen[i % 13] + " 0X" + Hex(i * 200); }), 13},
        {kLowndes, Lines(40, [&](int i) { return std::string("h ") + sixteen[i % 16] + " 0x" + Hex(i * 200); }), 15},  // counted over 15 blows
        {kAbel, "1014\r\n" + Lines(60, [](int i) { return std::to_string(i % 14 + 1) + "\r\nH\r\n" + std::to_string(i * 200) + "\r\n\r\n\r\n\r\n"; }), 14},
        {kCsvRows, Lines(4, [](int) { return "1,0,2,0,3,0,4,0,5,0,6,0,7,0,8,0,9,0,0,0,E,0,T,0,X,0"; }), 13},
        {kCsvBlows, "first\r\n" + Lines(40, [](int i) { return std::to_string(i % 13 + 1) + ", " + std::to_string(i * 200); }), 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader.name);
        t.platform.messages.clear();
        Open(c.reader, Write(c.reader, c.text));
        // The comparison is with the full text, so a reader that added its own prefix would fail
        // here.
        EXPECT_EQ(t.platform.MessageTexts(),
                  std::vector<std::string>{std::to_string(c.bells) + " bells detected.\nTanvo will only work with 4 to 12 bells"});
        ExpectHeldTouch();
    }
}

// A sparse file of 3 GB: refused before anything is read.
TEST_F(HeldTouch, AFileLargerThanTheTablesIsRefusedUnread)
{
    for (const Reader* r : {&kTnv, &kLowndes, &kAbel, &kCsvRows, &kCsvBlows}) {
        SCOPED_TRACE(r->name);
        // truncate needs an existing file, so an empty one is written first and then stretched.
        const std::string path = Write(*r, "");
        // The size is above 2147483647, the largest signed 32-bit number, so the message also
        // shows that the size is handled and printed without being cut short.
        ASSERT_EQ(::truncate(path.c_str(), 3'000'000'000LL), 0);
        t.platform.messages.clear();
        Open(*r, path);
        ASSERT_EQ(t.platform.messages.size(), 1u);
        const std::string& text = t.platform.messages[0].text;
        EXPECT_EQ(text.rfind(std::string(r->errorPrefix) + path + " is too large (3000000000 bytes)", 0), 0u) << text;
        ExpectHeldTouch();
    }
}

// The settings and the touch beside a data file are refused in their own
// words, not in those of the ringing data.
TEST(OtherFiles, ATooLargeFileIsRefusedInItsOwnWords)
{
    const std::string tail = " is too large (3000000000 bytes) for ";
    {
        // The settings and the touch information are tried in separate blocks, each with a new
        // program and folder.
        TestProgram t;
        const std::string path = t.p().paths.SettingsFile();
        WriteText(path, "");
        ASSERT_EQ(::truncate(path.c_str(), 3'000'000'000LL), 0);
        Form_Load(t.p(), "");
        EXPECT_TRUE(t.platform.Shown("Error on loading: 75: " + path + tail + "a settings file, which takes at most 390125 bytes"))
            << t.platform.MessageTexts().back();
    }
    {
        TestProgram t;
        // The touch file has the name of the data file with its own extension, which is how it is
        // found beside the data.
        const std::string data = t.folder.File("touch.tnv"), touch = t.folder.File("touch.tvt");
        WriteBytes(data, TnvBytes(6, Rounds(6, 10)));
        WriteText(touch, "");
        ASSERT_EQ(::truncate(touch.c_str(), 3'000'000'000LL), 0);
        // Used in order: OK for the count of rows read, then Yes to loading the touch information.
        // Without the Yes the large file would not be opened.
        t.platform.msgAnswers = {forms::MsgResult::OK, forms::MsgResult::Yes};
        t.p().DataFileName = data;
        // The handler takes the name already in DataFileName, so no answer to the file dialog is
        // queued here.
        t.p().CommandLineOpen = true;
        mnuOpenT_Click(t.p());
        EXPECT_EQ(t.platform.MessageTexts(),
                  (std::vector<std::string>{"10 rows of data read from disk", "OK to load touch information file?",
                                            "Load Touch Information error: " + touch + tail +
                                                "a touch-information file, which takes at most 390125 bytes"}));
    }
}

}  // namespace
}  // namespace tanvo::test
