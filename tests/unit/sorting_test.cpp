#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "analysis/striking_judgments.h"
#include "data/ringing_data.h"
#include "data/sorting.h"
#include "files/csv_files.h"
#include "files/tanvo_file.h"
#include "fake/test_program.h"
#include "tnv_test_util.h"

namespace tanvo {
namespace {

using test::TestProgram;

// The blow list of a recording: one symbol per blow, 100 ms apart.
void SetList(Program& p, const std::string& bells)
{
    for (size_t i = 0; i < bells.size(); ++i)
        p.DingArray(static_cast<long>(i + 1)) = {bells[i], static_cast<int32_t>(100 * (i + 1))};
    p.BlowCount = static_cast<int32_t>(bells.size());
}

// Places 1 to NoOfBells of a row as symbols, "." for an empty place.
std::string Row(const Program& p, int row)
{
    std::string s;
    for (int q = 1; q <= p.NoOfBells; ++q) s += p.RingingData(row, q).Empty() ? '.' : p.RingingData(row, q).bell;
    return s;
}

// Rows given as records, from row 1, as an open leaves them (BlowCount
// counts the places given, which the fit walks).
void SetRows(Program& p, int bells, const std::vector<std::vector<BlowRecord>>& rows)
{
    p.NoOfBells = static_cast<uint8_t>(bells);
    p.BlowCount = 0;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t q = 0; q < rows[r].size(); ++q) {
            p.RingingData(static_cast<long>(r + 1), static_cast<long>(q + 1)) = rows[r][q];
            ++p.BlowCount;
        }
    p.NoOfRows = static_cast<int16_t>(rows.size());
}

// Every blow of rows 1 to the end of the table, in time order, timed from
// the first (the fit makes the times relative to it).
std::vector<BlowRecord> Blows(const Program& p)
{
    std::vector<BlowRecord> out;
    for (int r = 1; r <= kMaxRingingRow; ++r)
        for (int q = 1; q <= kMaxPlaces; ++q)
            if (!p.RingingData(r, q).Empty()) out.push_back(p.RingingData(r, q));
    std::stable_sort(out.begin(), out.end(), [](const BlowRecord& a, const BlowRecord& b) {
        return a.time != b.time ? a.time < b.time : a.bell < b.bell;
    });
    const int32_t first = out.empty() ? 0 : out.front().time;
    for (BlowRecord& b : out) b.time -= first;
    return out;
}

// ---------------------------------------------------------------- RowSort

struct DealCase {
    const char* name;
    int bells;
    std::string list;
    std::vector<std::string> rows;  // rows 1.. as dealt, beyond NoOfRows too
    int noOfRows;
};

class RowSortDeals : public ::testing::TestWithParam<DealCase> {};

TEST_P(RowSortDeals, FollowsEachBellsStrokes)
{
    const DealCase& c = GetParam();
    TestProgram t;
    Program& p = t.p();
    p.NoOfBells = static_cast<uint8_t>(c.bells);
    p.LowestBell = 1;
    SetList(p, c.list);
    RowSort(p);
    EXPECT_EQ(p.NoOfRows, c.noOfRows);
    for (size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(Row(p, static_cast<int>(r + 1)), c.rows[r]) << "row " << r + 1;
    EXPECT_TRUE(t.platform.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowSortDeals,
    ::testing::Values(DealCase{"changes", 4, "12341243", {"1234", "1243", "...."}, 2},
                      DealCase{"early_blow_goes_to_next_row", 4, "12314234", {"1234", "1234"}, 2},
                      DealCase{"third_blow_stays_in_open_row", 4, "123114", {"1231", "1...", "4..."}, 1},
                      DealCase{"partial_rows_stay_beyond_the_end", 4, "1234213", {"1234", "213."}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RowSort, KeepsEachRowsBlowsInArrivalOrder)
{
    TestProgram t;
    Program& p = t.p();
    p.NoOfBells = 4;
    p.LowestBell = 1;
    SetList(p, "12314234");
    RowSort(p);
    const std::vector<int32_t> row1 = {100, 200, 300, 500}, row2 = {400, 600, 700, 800};
    for (int q = 1; q <= 4; ++q) {
        EXPECT_EQ(p.RingingData(1, q).time, row1[static_cast<size_t>(q - 1)]);
        EXPECT_EQ(p.RingingData(2, q).time, row2[static_cast<size_t>(q - 1)]);
    }
}

// Bell 5 is not one of the four counted, and its stroke points at row 2:
// row 2 fills while row 1 still lacks bell 4.
void DealNextRowFirst(TestProgram& t)
{
    Program& p = t.p();
    p.NoOfBells = 4;
    p.LowestBell = 1;
    p.NoOfRows = 99;
    p.BellStroke(5) = false;
    SetList(p, "1231235");
    RowSort(p);
}

TEST(RowSort, NextRowFillingFirstIsBadLeading)
{
    TestProgram t;
    DealNextRowFirst(t);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, "Too many blows in wrong row\nRow  2");
    EXPECT_EQ(t.platform.messages[0].title, "Bad leading");
    EXPECT_EQ(t.p().NoOfRows, 1);
    EXPECT_EQ(Row(t.p(), 2), "1235");
}

TEST(RowSort, BadLeadingIsSilentWhileRecording)
{
    TestProgram t;
    t.p().RecTouch = true;
    DealNextRowFirst(t);
    EXPECT_TRUE(t.platform.messages.empty());
    EXPECT_EQ(t.p().NoOfRows, 1);
}

struct DealErrorCase {
    const char* name;
    int lowestBell;
    std::string list;
};

class RowSortErrors : public ::testing::TestWithParam<DealErrorCase> {};

TEST_P(RowSortErrors, EndInItsMessageAndKeepNoOfRows)
{
    TestProgram t;
    Program& p = t.p();
    p.NoOfBells = 4;
    p.LowestBell = static_cast<uint8_t>(GetParam().lowestBell);
    p.NoOfRows = 77;
    SetList(p, GetParam().list);
    RowSort(p);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, "Error in RowSort subroutine: Subscript out of range");
    EXPECT_EQ(t.platform.messages[0].title, "Tanvo4_6");
    EXPECT_EQ(p.NoOfRows, 77);
    EXPECT_EQ(Row(p, 1), "1234");  // placed before the fault
}

INSTANTIATE_TEST_SUITE_P(Cases, RowSortErrors,
                         ::testing::Values(DealErrorCase{"bell_below_lowest", 3, "34562"},
                                           DealErrorCase{"bell_beyond_twelve_above_lowest", 1, "1234,"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RowSort, FullBlowListIsDealtToItsEnd)
{
    TestProgram t;
    Program& p = t.p();
    p.NoOfBells = 12;
    p.LowestBell = 1;
    p.NoOfRows = 5;
    const std::string rounds = "1234567890ET";
    for (int i = 1; i <= kDingArraySize; ++i) p.DingArray(i) = {rounds[static_cast<size_t>((i - 1) % 12)], i};
    RowSort(p);
    EXPECT_TRUE(t.platform.messages.empty());
    EXPECT_EQ(p.NoOfRows, kDingArraySize / 12);
    EXPECT_EQ(Row(p, kDingArraySize / 12), rounds);
    EXPECT_EQ(p.RingingData(kDingArraySize / 12, 12).time, kDingArraySize);
}

// ------------------------------------------------------- DetermineNoOfBells

std::string Repeat(const std::string& row, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i) s += row;
    return s;
}

TEST(DetermineNoOfBells, NeedsSixteenBlows)
{
    TestProgram t;
    Program& p = t.p();
    SetList(p, Repeat("123456", 3).substr(0, 15));
    DetermineNoOfBells(p);
    EXPECT_EQ(p.NoOfBells, 0);

    SetList(p, Repeat("123456", 3).substr(0, 16));
    DetermineNoOfBells(p);
    EXPECT_EQ(p.NoOfBells, 6);
    EXPECT_EQ(p.LowestBell, 1);
    EXPECT_FALSE(p.BellMissing);
    EXPECT_TRUE(t.platform.messages.empty());
}

TEST(DetermineNoOfBells, CountsFromTheLowestBellHeard)
{
    TestProgram t;
    Program& p = t.p();
    SetList(p, Repeat("34567890", 3));
    DetermineNoOfBells(p);
    EXPECT_EQ(p.LowestBell, 3);
    EXPECT_EQ(p.NoOfBells, 8);
    EXPECT_TRUE(t.platform.messages.empty());
    RowSort(p);
    EXPECT_EQ(p.NoOfRows, 3);
    EXPECT_EQ(Row(p, 1), "12345678");
}

struct MissingCase {
    const char* name;
    std::string row;              // as rung, repeated five times
    std::vector<int> missing;     // bells named in the messages
    std::string renumbered;       // row 1 after Yes
};

class DetermineNoOfBellsMissing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(DetermineNoOfBellsMissing, YesRenumbersSortsAndSaves)
{
    const MissingCase& c = GetParam();
    TestProgram t;
    Program& p = t.p();
    SetList(p, Repeat(c.row, 5));
    for (size_t i = 0; i < c.missing.size(); ++i) t.platform.msgAnswers.push_back(forms::MsgResult::OK);
    t.platform.msgAnswers.push_back(forms::MsgResult::Yes);
    DetermineNoOfBells(p);

    ASSERT_EQ(t.platform.messages.size(), c.missing.size() + 1);
    for (size_t i = 0; i < c.missing.size(); ++i) {
        EXPECT_EQ(t.platform.messages[i].text, "Bell sensor " + std::to_string(c.missing[i]) + " not working?");
        EXPECT_EQ(t.platform.messages[i].title, "Bell not detected at start of touch");
    }
    const auto& question = t.platform.messages.back();
    EXPECT_EQ(question.text, "Do you want Tanvo to renumber the bells to make them consecutive, then save?");
    EXPECT_EQ(question.title, "Renumber and save");
    EXPECT_EQ(question.buttons, forms::MsgButtons::YesNo);
    EXPECT_EQ(question.defaultButton, 2);

    EXPECT_EQ(p.NoOfBells, c.renumbered.size());
    EXPECT_EQ(p.NoOfRows, 5);
    EXPECT_EQ(Row(p, 1), c.renumbered);
    EXPECT_EQ(Row(p, 5), c.renumbered);
    EXPECT_EQ(p.FileSeq, 1);
    EXPECT_EQ(p.DataFileName, AutoSaveName(p, "Tanvo"));
    EXPECT_TRUE(std::filesystem::exists(p.DataFileName));
    EXPECT_FALSE(p.BellMissing);
}

INSTANTIATE_TEST_SUITE_P(Cases, DetermineNoOfBellsMissing,
                         ::testing::Values(MissingCase{"bell_5_silent", "1234678", {5}, "1234567"},
                                           MissingCase{"bells_2_4_6_silent", "13578", {2, 4, 6}, "12345"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DetermineNoOfBells, NoKeepsTheListAndSavesItRaw)
{
    TestProgram t;
    Program& p = t.p();
    SetList(p, Repeat("1234678", 5));
    DetermineNoOfBells(p);  // the question's default is No
    EXPECT_TRUE(p.BellMissing);
    EXPECT_EQ(p.FileSeq, 1);
    EXPECT_EQ(p.DataFileName, DingArrayName(p));
    EXPECT_TRUE(std::filesystem::exists(p.DataFileName));
    EXPECT_EQ(p.NoOfBells, 8);
    EXPECT_EQ(p.DingArray(5).bell, '6');
    EXPECT_EQ(p.NoOfRows, 0);
}

TEST(DetermineNoOfBells, NoBellsInTheFirstBlowsEndsInItsMessage)
{
    TestProgram t;
    Program& p = t.p();
    SetList(p, std::string(16, 'X'));
    DetermineNoOfBells(p);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, "Error in DetermineNoOfBells subroutine: Overflow");
    EXPECT_EQ(t.platform.messages[0].title, "");
}

// --------------------------------------------------------------- Time sort

// Time sort by its steps: the tidy of the last row, then neighbour-swap passes
// over every place of the full rows and the first c places of the last row,
// c recounted each pass. Each pass after the first starts at the row before
// the previous pass's first exchange (a blow moves back one place per pass,
// so starting any later would strand it).
void NeighbourSwapTimeSort(core::Table2<BlowRecord>& d, int n, int16_t& noOfRows)
{
    auto count = [&](int row) {
        int c = 0;
        for (int q = 1; q <= n; ++q)
            if (d(row, q).bell != '\0') ++c;
        return c;
    };
    int c = count(noOfRows);
    if (c != n) {
        const int dd = count(noOfRows - 1);
        if (dd != n) {
            // The empty places of the row before take the last row's
            // records (its last places, unless a place before them is empty).
            int k = 1;
            for (int q = 1; q <= n; ++q) {
                if (d(noOfRows - 1, q).bell != '\0') continue;
                d(noOfRows - 1, q) = d(noOfRows, k);
                d(noOfRows, k) = BlowRecord{};
                ++k;
                --c;
            }
            if (c > 0) {
                for (int j = 1; j <= c; ++j) {
                    d(noOfRows, j) = d(noOfRows, j + k - 1);
                    d(noOfRows, j + k - 1) = BlowRecord{};
                }
            } else {
                --noOfRows;
            }
        }
    }
    int s = 1;
    bool swapped = true;
    int firstExchangeRow = 0;
    auto compare = [&](BlowRecord& a, BlowRecord& b, int row) {
        if (a.time > b.time) {
            std::swap(a, b);
            if (!swapped) firstExchangeRow = row;
            swapped = true;
        }
    };
    while (swapped) {
        swapped = false;
        for (int r = s; r <= noOfRows - 1; ++r) {
            for (int q = 1; q <= n - 1; ++q) compare(d(r, q), d(r, q + 1), r);
            compare(d(r, n), d(r + 1, 1), r);
        }
        c = count(noOfRows);
        if (c > 1)
            for (int q = 1; q <= c - 1; ++q) compare(d(noOfRows, q), d(noOfRows, q + 1), noOfRows);
        s = std::max(1, firstExchangeRow - 1);
    }
}

// Random rows with many equal times and empty places, some of those empty
// places carrying times later than blows, and incomplete last rows. Nearly
// in order, each time is a little off a rising count (as rows that a band
// rang) and only the places after the last blow may hold 0; otherwise the
// times are drawn from a narrow range, in no order.
void RandomRows(std::mt19937& rng, Program& p, int bells, int rows, bool nearlyInOrder)
{
    const std::string symbols = "1234567890ET";
    std::uniform_int_distribution<int> time(-20, 40), percent(0, 99), places(0, bells), off(-3, 3);
    const int emptyShare = percent(rng) % 40;
    int32_t count = 0;
    const auto draw = [&] { return nearlyInOrder ? 2 * count++ + off(rng) : time(rng); };
    for (int r = 0; r <= rows + 2; ++r)
        for (int q = 1; q <= kMaxPlaces; ++q) p.RingingData(r, q) = BlowRecord{};
    for (int r = 1; r <= rows; ++r) {
        int filled = bells;
        if (r >= rows - 1 && percent(rng) < 60) filled = places(rng);
        for (int q = 1; q <= bells; ++q) {
            BlowRecord& rec = p.RingingData(r, q);
            if (q > filled || percent(rng) < emptyShare) {
                rec = {'\0', nearlyInOrder || percent(rng) >= 50 ? draw() : 0};
                if (q > filled && percent(rng) < 70) rec.time = 0;
            } else {
                rec = {symbols[static_cast<size_t>(q - 1)], draw()};
            }
        }
    }
    p.NoOfBells = static_cast<uint8_t>(bells);
    p.NoOfRows = static_cast<int16_t>(rows);
}

struct ReferenceCase {
    const char* name;
    int minRows, maxRows;
    bool nearlyInOrder;
    int trials;
};

class TimeSortReference : public ::testing::TestWithParam<ReferenceCase> {};

// Short tables in every shape, and long ones, both nearly in order and in
// no order, which the sort handles in different ways.
TEST_P(TimeSortReference, GivesTheNeighbourSwapOrderRecordForRecord)
{
    const ReferenceCase& c = GetParam();
    TestProgram t;
    Program& p = t.p();
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> bellCount(1, 12), rowCount(c.minRows, c.maxRows);
    for (int trial = 0; trial < c.trials; ++trial) {
        const int bells = bellCount(rng), rows = rowCount(rng);
        RandomRows(rng, p, bells, rows, c.nearlyInOrder);
        core::Table2<BlowRecord> expected(0, rows + 2, 1, kMaxPlaces);
        for (int r = 0; r <= rows + 2; ++r)
            for (int q = 1; q <= kMaxPlaces; ++q) expected(r, q) = p.RingingData(r, q);
        int16_t expectedRows = p.NoOfRows;
        NeighbourSwapTimeSort(expected, bells, expectedRows);

        TimeSortBlows(p);
        ASSERT_EQ(p.NoOfRows, expectedRows) << "trial " << trial;
        for (int r = 0; r <= rows + 2; ++r)
            for (int q = 1; q <= kMaxPlaces; ++q)
                ASSERT_EQ(p.RingingData(r, q), expected(r, q)) << "trial " << trial << " row " << r << " place " << q;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeSortReference,
                         ::testing::Values(ReferenceCase{"Short", 2, 16, false, 1500},
                                           ReferenceCase{"ShortNearlyInOrder", 2, 16, true, 500},
                                           ReferenceCase{"LongNearlyInOrder", 100, 400, true, 40},
                                           ReferenceCase{"LongInNoOrder", 60, 150, false, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// A blow due several rows earlier travels all the way back.
TEST(TimeSort, MovesABlowBackAcrossRows)
{
    TestProgram t;
    Program& p = t.p();
    SetRows(p, 2, {{{'1', 10}, {'2', 20}}, {{'1', 30}, {'2', 40}}, {{'1', 50}, {'2', 60}}, {{'1', 70}, {'2', 5}}});
    TimeSortBlows(p);
    EXPECT_EQ(p.RingingData(1, 1), (BlowRecord{'2', 5}));
    EXPECT_EQ(p.RingingData(1, 2), (BlowRecord{'1', 10}));
    EXPECT_EQ(p.RingingData(4, 2), (BlowRecord{'1', 70}));
}

TEST(TimeSort, EqualTimesKeepTheirOrder)
{
    TestProgram t;
    Program& p = t.p();
    SetRows(p, 4, {{{'1', 100}, {'2', 300}, {'3', 200}, {'4', 200}}, {{'4', 500}, {'2', 400}, {'1', 400}, {'3', 400}}});
    TimeSortBlows(p);
    EXPECT_EQ(Row(p, 1), "1342");
    EXPECT_EQ(Row(p, 2), "2134");
    EXPECT_EQ(p.RingingData(2, 4).time, 500);
}

struct TidyCase {
    const char* name;
    int lastRowBlows;
    std::string rowBeforeLast, lastRow;
    int noOfRows;
};

class TimeSortTidy : public ::testing::TestWithParam<TidyCase> {};

// Rows 1 and 2 of four bells in time order, with two incomplete rows after.
TEST_P(TimeSortTidy, FillsTheRowBeforeTheLast)
{
    const TidyCase& c = GetParam();
    TestProgram t;
    Program& p = t.p();
    std::vector<std::vector<BlowRecord>> rows = {
        {{'1', 10}, {'2', 20}, {'3', 30}, {'4', 40}}, {{'1', 50}, {'2', 60}, {'3', 70}}, {}};
    const std::string lastBells = "412";
    for (int i = 0; i < c.lastRowBlows; ++i) rows[2].push_back({lastBells[static_cast<size_t>(i)], 80 + 10 * i});
    SetRows(p, 4, rows);
    mnuSort_Click(p);
    EXPECT_EQ(p.NoOfRows, c.noOfRows);
    EXPECT_EQ(Row(p, 2), c.rowBeforeLast);
    EXPECT_EQ(Row(p, 3), c.lastRow);
}

// A blow missed in the row before the last leaves an empty place before its
// last place: the last row's blows fill that place, and none is written over.
TEST(TimeSort, TidyKeepsEveryBlowWhenTheRowBeforeTheLastHasAGap)
{
    TestProgram t;
    Program& p = t.p();
    SetRows(p, 4, {{{'1', 10}, {'2', 20}, {'3', 30}, {'4', 40}}, {{'1', 50}, {}, {'3', 70}, {'4', 80}},
                   {{'1', 90}, {'2', 100}}});
    const std::vector<BlowRecord> before = Blows(p);
    TimeSortBlows(p);
    EXPECT_EQ(Blows(p), before);
    EXPECT_EQ(Row(p, 2), "1341");
    EXPECT_EQ(Row(p, 3), "2...");
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeSortTidy,
                         ::testing::Values(TidyCase{"two_blows_in_last_row", 2, "1234", "1...", 3},
                                           TidyCase{"one_blow_in_last_row", 1, "1234", "....", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimeSort, MarksTheDataTimeSorted)
{
    TestProgram t;
    Program& p = t.p();
    SetRows(p, 4, {{{'2', 20}, {'1', 10}, {'3', 30}, {'4', 40}}, {{'1', 50}, {'2', 60}, {'3', 70}, {'4', 80}}});
    p.StatsStartRow = 2;
    mnuSort_Click(p);
    EXPECT_TRUE(t.platform.messages.empty());
    EXPECT_EQ(Row(p, 1), "1234");
    EXPECT_EQ(p.Form1.lblSorted.Caption(), "Time-sorted");
    EXPECT_TRUE(p.Form1.lblSorted.Visible());
    EXPECT_EQ(p.StatsStartRow, 1);
    EXPECT_EQ(p.StatsEndRow, 2);
}

TEST(TimeSort, TooLittleDataEndsInItsMessage)
{
    struct Case {
        int bells, rows;
        const char* message;
    };
    for (const Case& c : {Case{4, 1, "Time sort error: There are too few rows to sort"},
                          Case{4, 0, "Time sort error: There are too few rows to sort"},
                          Case{0, 3, "Time sort error: There are no bells to sort"}}) {
        TestProgram t;
        Program& p = t.p();
        SetRows(p, 4, {{{'2', 20}, {'1', 10}, {'3', 30}, {'4', 40}}});
        p.NoOfBells = static_cast<uint8_t>(c.bells);
        p.NoOfRows = static_cast<int16_t>(c.rows);
        mnuSort_Click(p);
        ASSERT_EQ(t.platform.messages.size(), 1u);
        EXPECT_EQ(t.platform.messages[0].text, c.message);
        EXPECT_EQ(t.platform.messages[0].title, "Tanvo4_6");
        EXPECT_EQ(p.RingingData(1, 1), (BlowRecord{'2', 20}));
        EXPECT_FALSE(p.Form1.lblSorted.Visible());
        EXPECT_EQ(p.Form1.lblSorted.Caption(), "Row-sorted");
    }
}

// ---------------------------------------------------------------- Row sort

TEST(RowSortCommand, NeedsTimeSortedData)
{
    TestProgram t;
    Program& p = t.p();
    SetRows(p, 4, {{{'1', 10}, {'2', 20}, {'3', 30}, {'4', 40}}, {{'2', 50}, {'1', 60}, {'3', 70}, {'4', 80}}});
    p.Form1.lblSorted.SetVisible(true);
    mnuRowSort_Click(p);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text, "Please Time-sort before attempting Row-sort");
    EXPECT_EQ(t.platform.messages[0].title, "Tanvo4_6");
    EXPECT_EQ(Row(p, 2), "2134");
    EXPECT_EQ(p.Form1.lblSorted.Caption(), "Row-sorted");
}

// Six bells, changes of plain hunt from time 0 (so a fit leaves the times as
// they are); every third row's last blow comes late, after the first blows of
// the next row.
void RecordPlainHunt(Program& p, int rows)
{
    std::string row = "123456";
    std::vector<BlowRecord> blows;
    for (int r = 0; r < rows; ++r) {
        for (int q = 0; q < 6; ++q) {
            int32_t t = r * 6 * 220 + (r / 2) * 220 + q * 220;
            if (q == 5 && r % 3 == 1) t += 500;
            blows.push_back({row[static_cast<size_t>(q)], t});
        }
        for (size_t q = (r % 2 == 0 ? 0 : 1); q + 1 < (r % 2 == 0 ? 6u : 5u); q += 2) std::swap(row[q], row[q + 1]);
    }
    std::stable_sort(blows.begin(), blows.end(), [](const BlowRecord& a, const BlowRecord& b) { return a.time < b.time; });
    for (size_t i = 0; i < blows.size(); ++i) p.DingArray(static_cast<long>(i + 1)) = blows[i];
    p.BlowCount = static_cast<int32_t>(blows.size());
    p.NoOfBells = 6;
    p.LowestBell = 1;
}

TEST(RowSortCommand, UndoesATimeSortOfDealtRows)
{
    TestProgram t;
    Program& p = t.p();
    RecordPlainHunt(p, 12);
    RowSort(p);
    ASSERT_EQ(p.NoOfRows, 12);
    ASSERT_EQ(Row(p, 2), "214365");
    const core::Table2<BlowRecord> dealt = p.RingingData;

    mnuSort_Click(p);
    EXPECT_NE(p.RingingData, dealt);  // the late blows now sit in the next row
    mnuRowSort_Click(p);
    EXPECT_TRUE(t.platform.messages.empty());
    EXPECT_EQ(p.NoOfRows, 12);
    EXPECT_EQ(p.RingingData, dealt);
    EXPECT_EQ(p.Form1.lblSorted.Caption(), "Row-sorted");
    EXPECT_EQ(p.StatsEndRow, 12);
    EXPECT_EQ(p.LowestBell, 1);
}

TEST(RowSortCommand, CaptionTestIgnoresCaseAndDealsTheRowAfterTheLast)
{
    TestProgram t;
    Program& p = t.p();
    SetRows(p, 4, {{{'1', 10}, {'2', 20}, {'3', 30}, {'4', 40}}, {{'1', 50}, {'2', 60}, {'3', 70}, {'4', 80}},
                   {{'2', 90}, {'1', 100}}});
    p.NoOfRows = 2;
    p.Form1.lblSorted.SetCaption("TIME-sorted");
    mnuRowSort_Click(p);
    EXPECT_TRUE(t.platform.messages.empty());
    EXPECT_EQ(Row(p, 3), "21..");
    EXPECT_EQ(p.DingArray(10), (BlowRecord{'1', 100}));
    EXPECT_TRUE(p.DingArray(11).Empty());
}

// Every place of the row after the last holds a time: the count stops at the
// row's last place.
TEST(RowSortCommand, AFullRowAfterTheLastIsDealtWhole)
{
    TestProgram t;
    Program& p = t.p();
    const std::string rounds = "1234567890ET";
    std::vector<std::vector<BlowRecord>> rows(3);
    for (int r = 0; r < 3; ++r)
        for (int q = 0; q < 12; ++q) rows[static_cast<size_t>(r)].push_back({rounds[static_cast<size_t>(q)], 1 + r * 12 + q});
    SetRows(p, 12, rows);
    p.NoOfRows = 2;
    p.Form1.lblSorted.SetCaption("Time-sorted");
    mnuRowSort_Click(p);
    EXPECT_TRUE(t.platform.messages.empty());
    EXPECT_EQ(p.NoOfRows, 3);
    EXPECT_EQ(Row(p, 3), rounds);
    EXPECT_TRUE(p.DingArray(37).Empty());
}

// Blows in the order struck, put into rows of six as a reader leaves them.
void AsOpened(Program& p, const std::vector<BlowRecord>& blows, int bells = 6)
{
    p.NoOfBells = static_cast<uint8_t>(bells);
    for (size_t i = 0; i < blows.size(); ++i)
        p.RingingData(static_cast<long>(i / bells + 1), static_cast<long>(i % bells + 1)) = blows[i];
    p.BlowCount = static_cast<int32_t>(blows.size());
    p.NoOfRows = static_cast<int16_t>((blows.size() + bells - 1) / bells);
}

// Twelve rows of plain hunt on six, as struck.
std::vector<BlowRecord> StruckPlainHunt()
{
    TestProgram t;
    RecordPlainHunt(t.p(), 12);
    std::vector<BlowRecord> blows;
    for (int i = 1; !t.p().DingArray(i).Empty(); ++i) blows.push_back(t.p().DingArray(i));
    return blows;
}

// A missed blow or a sensor that fires twice leaves a row short or long, and
// once dealt an incomplete row stands before the last: sorting again (by
// time, then by rows) deals every blow all the same.
TEST(RowSortCommand, DealsEveryBlowOfATouchWithAMissedOrDoubledBlow)
{
    struct Case {
        const char* name;
        void (*change)(std::vector<BlowRecord>&);
    };
    const Case cases[] = {
        {"missed blow", [](std::vector<BlowRecord>& b) { b.erase(b.begin() + 31); }},
        {"doubled blow", [](std::vector<BlowRecord>& b) { b.insert(b.begin() + 32, BlowRecord{b[31].bell, b[31].time + 40}); }},
        {"missed first blow", [](std::vector<BlowRecord>& b) { b.erase(b.begin()); }},
        {"missed blow and a gap in the row after the last",
         [](std::vector<BlowRecord>& b) { b.erase(b.begin() + 20), b.resize(b.size() - 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        Program& p = t.p();
        std::vector<BlowRecord> struck = StruckPlainHunt();
        c.change(struck);
        AsOpened(p, struck);
        const std::vector<BlowRecord> before = Blows(p);
        ASSERT_EQ(before.size(), struck.size());
        for (int round = 0; round < 2; ++round) {
            mnuSort_Click(p);
            mnuRowSort_Click(p);
        }
        EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{});
        EXPECT_EQ(Blows(p), before);
        EXPECT_EQ(p.Form1.lblSorted.Caption(), "Row-sorted");
        EXPECT_GE(p.NoOfRows, 10);
    }
}

// The row after the last with an empty place before its blows: they are dealt too.
TEST(RowSortCommand, DealsTheBlowsOfTheRowAfterTheLastPastAnEmptyPlace)
{
    TestProgram t;
    Program& p = t.p();
    SetRows(p, 4, {{{'1', 10}, {'2', 20}, {'3', 30}, {'4', 40}}, {{'1', 50}, {'2', 0}, {'3', 70}, {'4', 80}}});
    p.RingingData(2, 2) = BlowRecord{};
    p.NoOfRows = 1;
    p.Form1.lblSorted.SetCaption("Time-sorted");
    mnuRowSort_Click(p);
    EXPECT_TRUE(t.platform.messages.empty());
    EXPECT_EQ(Row(p, 2), "134.");
    EXPECT_EQ(p.DingArray(7), (BlowRecord{'4', 80}));
}

// Where a blow cannot be dealt, the rows are put back as they were, and the
// message says which blow stopped the sort and why.
TEST(RowSortCommand, PutsTheRowsBackWhenABlowCannotBeDealt)
{
    struct Case {
        const char* name;
        BlowRecord blow;  // in place of row 5, place 3
        int bellsAbove;   // a bell above the touch's count, at row 5, place 3, with its stroke on the wrong row
        const char* message;
    };
    const Case cases[] = {
        {"blank symbol", {' ', 0}, 0,
         "Row sort error: the blow at row 5, place 3 cannot be dealt into a row (its symbol \" \" is no bell), "
         "so the rows are left as they were"},
        {"comma", {',', 0}, 0,
         "Row sort error: the blow at row 5, place 3 cannot be dealt into a row (its symbol \",\" is no bell), "
         "so the rows are left as they were"},
        {"control character", {'\x01', 0}, 0,
         "Row sort error: the blow at row 5, place 3 cannot be dealt into a row (its symbol of code 1 is no bell), "
         "so the rows are left as they were"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        Program& p = t.p();
        AsOpened(p, StruckPlainHunt());
        mnuSort_Click(p);
        p.RingingData(5, 3).bell = c.blow.bell;
        const core::Table2<BlowRecord> sorted = p.RingingData;
        mnuRowSort_Click(p);
        EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(p.RingingData, sorted);
        EXPECT_EQ(p.NoOfRows, 12);
        EXPECT_EQ(p.Form1.lblSorted.Caption(), "Time-sorted");
    }
}

// Bell 5 in place of bell 4 in a touch of four, its stroke on the next row:
// that row fills while the first is open.
TEST(RowSortCommand, PutsTheRowsBackAfterBadLeading)
{
    TestProgram t;
    Program& p = t.p();
    std::vector<BlowRecord> blows;
    for (int i = 0; i < 28 * 4; ++i) blows.push_back({"1234"[i % 4], 100 * i});
    blows[3].bell = '5';
    AsOpened(p, blows, 4);
    p.BellStroke(5) = false;
    p.Form1.lblSorted.SetCaption("Time-sorted");
    const core::Table2<BlowRecord> sorted = p.RingingData;
    mnuRowSort_Click(p);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0].text.rfind("Row sort error: the blow at row ", 0), 0u);
    EXPECT_NE(t.platform.messages[0].text.find("(too many blows in wrong row), so the rows are left as they were"),
              std::string::npos);
    EXPECT_EQ(p.RingingData, sorted);
    EXPECT_EQ(p.NoOfRows, 28);
}

// The blow list holds every blow that the rows can: 6,502 rows of twelve.
TEST(RowSortCommand, DealsAFullTableOfTwelveBells)
{
    TestProgram t;
    Program& p = t.p();
    const std::string rounds = "1234567890ET";
    std::vector<BlowRecord> blows;
    for (int i = 0; i < kMaxRingingRow * 12; ++i) blows.push_back({rounds[static_cast<size_t>(i % 12)], 1 + i * 10});
    std::swap(blows[100].time, blows[101].time);
    AsOpened(p, blows, 12);
    p.Form1.lblSorted.SetCaption("Time-sorted");
    mnuRowSort_Click(p);
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{});
    EXPECT_EQ(p.NoOfRows, kMaxRingingRow);
    EXPECT_EQ(Row(p, kMaxRingingRow), rounds);
    EXPECT_EQ(p.Form1.lblSorted.Caption(), "Row-sorted");
}

// ------------------------------------------- Striking judgments, end to end

// Opens a ringing-data file of these blows, judges it twice over the whole
// touch (whose unevenness sorts it by time and by rows again) and saves it.
void OpenJudgeAndSave(TestProgram& t, int bells, const std::vector<BlowRecord>& blows)
{
    std::vector<test::Rec> records;
    for (const BlowRecord& b : blows) records.push_back({b.bell, b.time});
    const std::string path = t.folder.File("touch.tnv");
    test::WriteBytes(path, test::TnvBytes(bells, records));
    Program& p = t.p();
    p.Alpha = 0.4f, p.Beta = 0.1f, p.FaultThreshold = 50;
    p.DataFileName = path;
    p.CommandLineOpen = true;
    mnuOpenT_Click(p);
    t.platform.onModal["StatsDialog"] = [&p](forms::Form&) { p.StatsDialog.OKButton.Press(); };
    mnuSJ_Click(p);
    mnuSJ_Click(p);
    t.platform.fileAnswers.push_back(t.folder.File("saved.tnv"));
    mnuSave_Click(p);
}

TEST(JudgedTouches, SortAgainWithEveryBlowOfTheTouchKept)
{
    struct Case {
        const char* name;
        int bells;
        std::vector<BlowRecord> blows;
    };
    std::vector<BlowRecord> missed = StruckPlainHunt(), doubled = StruckPlainHunt(), twelve;
    missed.erase(missed.begin() + 31);
    doubled.insert(doubled.begin() + 32, BlowRecord{doubled[31].bell, doubled[31].time + 40});
    const std::string rounds = "1234567890ET";
    for (int i = 0; i < kMaxRingingRow * 12; ++i)
        twelve.push_back({rounds[static_cast<size_t>(i % 12)], i * 200 + (i / 24) * 200 + (i % 36 == 11 ? 260 : 0)});
    // The bundled example with one blow missed and one doubled.
    const std::vector<uint8_t> example = test::ReadBytes(std::string(TANVO_EXAMPLES) + "/example.tnv");
    std::vector<BlowRecord> exampleMissed, exampleDoubled;
    for (size_t i = 5; i + 5 <= example.size(); i += 5) {
        int32_t time = 0;
        for (int b = 0; b < 4; ++b) time |= static_cast<int32_t>(example[i + 1 + static_cast<size_t>(b)]) << (8 * b);
        const BlowRecord blow{static_cast<char>(example[i]), time};
        if (i != 5 * 300) exampleMissed.push_back(blow);
        exampleDoubled.push_back(blow);
        if (i == 5 * 300) exampleDoubled.push_back({blow.bell, blow.time + 30});
    }
    const int exampleBells = example[1];
    for (const Case& c : {Case{"missed blow", 6, missed}, Case{"doubled blow", 6, doubled},
                          Case{"example with a missed blow", exampleBells, exampleMissed},
                          Case{"example with a doubled blow", exampleBells, exampleDoubled},
                          Case{"long touch of twelve", 12, twelve}}) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        OpenJudgeAndSave(t, c.bells, c.blows);
        const int rows = static_cast<int>((c.blows.size() + c.bells - 1) / c.bells);
        EXPECT_EQ(t.platform.MessageTexts(),
                  (std::vector<std::string>{std::to_string(rows) + " rows of data read from disk",
                                            std::to_string(rows) + " rows of data saved to disk"}));
        EXPECT_EQ(Blows(t.p()).size(), c.blows.size());
        EXPECT_TRUE(t.p().FormStats.Visible());
        size_t saved = 0;
        const std::vector<uint8_t> bytes = test::ReadBytes(t.folder.File("saved.tnv"));
        for (size_t i = 5; i + 5 <= bytes.size(); i += 5) saved += bytes[i] != 0;
        EXPECT_EQ(saved, c.blows.size());
    }
}

// An exported touch holds its incomplete rows with empty places (the NUL
// character for their symbol, row by row); read back, an empty place stands
// in a middle row.
TEST(JudgedTouches, KeepEveryBlowOfATouchWithAnEmptyPlace)
{
    TestProgram t;
    Program& p = t.p();
    const std::vector<BlowRecord> struck = StruckPlainHunt();
    std::string csv;
    for (size_t i = 0; i < struck.size(); ++i) {
        csv += i == 33 ? '\0' : struck[i].bell;
        csv += ", " + std::to_string(struck[i].time) + (i % 6 == 5 ? " \r\n" : " ,");
    }
    const std::string path = t.folder.File("touch.csv");
    test::WriteText(path, csv);
    p.Alpha = 0.4f, p.Beta = 0.1f, p.FaultThreshold = 50;
    t.platform.fileAnswers.push_back(path);
    mnuOpenCSV_Click(p);
    const size_t blows = Blows(p).size();
    ASSERT_EQ(blows, struck.size() - 1);
    t.platform.onModal["StatsDialog"] = [&p](forms::Form&) { p.StatsDialog.OKButton.Press(); };
    mnuSJ_Click(p);
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"12 rows of data read from disk"});
    EXPECT_EQ(Blows(p).size(), blows);
    EXPECT_TRUE(p.FormStats.Visible());
}

// One blank typed after a comma: that blow has no bell. The judgment's Row
// sort cannot deal it, so the rows stay time-sorted, every blow kept, and the
// export writes every row.
TEST(JudgedTouches, KeepEveryBlowOfACsvWithABlankForABell)
{
    TestProgram t;
    Program& p = t.p();
    std::string csv;
    for (int r = 0; r < 16; ++r) {
        for (int q = 0; q < 6; ++q) {
            csv += r == 9 && q == 2 ? ' ' : static_cast<char>('1' + q);
            csv += ", " + std::to_string(1000 + r * 1540 + (r / 2) * 220 + q * 220) + (q == 5 ? " \r\n" : " ,");
        }
    }
    const std::string path = t.folder.File("touch.csv");
    test::WriteText(path, csv);
    p.Alpha = 0.4f, p.Beta = 0.1f, p.FaultThreshold = 50;
    t.platform.fileAnswers.push_back(path);
    mnuOpenCSV_Click(p);
    t.platform.onModal["StatsDialog"] = [&p](forms::Form&) { p.StatsDialog.OKButton.Press(); };
    mnuSJ_Click(p);
    EXPECT_EQ(t.platform.MessageTexts(),
              (std::vector<std::string>{"16 rows of data read from disk",
                                        "Row sort error: the blow at row 10, place 3 cannot be dealt into a row (its symbol "
                                        "\" \" is no bell), so the rows are left as they were"}));
    EXPECT_EQ(Blows(p).size(), 96u);
    t.platform.msgAnswers.push_back(forms::MsgResult::OK);
    mnuExpCSV_Click(p);
    const std::vector<uint8_t> exported = test::ReadBytes(path);
    EXPECT_EQ(std::count(exported.begin(), exported.end(), '\n'), 16);
}

}  // namespace
}  // namespace tanvo
