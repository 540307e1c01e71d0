// Bell symbols, clearing, the snapshot and Undo.
#include <gtest/gtest.h>

#include "data/editing.h"
#include "data/ringing_data.h"
#include "fake/test_program.h"

namespace tanvo::test {
namespace {

TEST(BellSymbols, NumberOfASymbol)
{
    struct Case {
        const char* symbol;
        int number;
    };
    for (Case c : {Case{"1", 1}, Case{"9", 9}, Case{"0", 10}, Case{"o", 10}, Case{"O", 10}, Case{"e", 11}, Case{"t", 12},
                   Case{"T", 12}, Case{",", 100}, Case{"", 0}, Case{"X", 0}, Case{" ", 0}}) {
        EXPECT_EQ(BellNumber(std::string_view(c.symbol)), c.number) << c.symbol;
        if (std::string_view(c.symbol).size() == 1) {
            EXPECT_EQ(BellNumber(c.symbol[0]), c.number) << c.symbol;
        }
    }
    EXPECT_EQ(BellNumber('\0'), 0);
}

TEST(BellSymbols, SymbolOfANumber)
{
    TestProgram t;
    EXPECT_EQ(BellChar(t.p(), 10), "0");
    EXPECT_EQ(BellChar(t.p(), 11), "E");
    EXPECT_EQ(BellChar(t.p(), 12), "T");
    EXPECT_EQ(BellChar(t.p(), 0), "");
    EXPECT_EQ(BellChar(t.p(), 13), "");
    t.p().LowndesData = true;
    EXPECT_EQ(BellChar(t.p(), 10), "O");
}

// Every row is emptied, the last ones too: a shorter file read after a long
// one keeps nothing of it.
TEST(RingingTables, ClearDataKeepsBellsAndBlowCount)
{
    TestProgram t;
    Program& p = t.p();
    p.NoOfBells = 8;
    p.BlowCount = 99;
    p.NoOfRows = 5;
    p.RingingData(3, 2) = {'2', 5};
    p.RingingData(kMaxRingingRow, 1) = {'1', 7};
    p.MethodKnown = true;
    p.PNList(4) = "x";
    ClearData(p);
    EXPECT_EQ(p.NoOfRows, 0);
    EXPECT_EQ(p.NoOfBells, 8);
    EXPECT_EQ(p.BlowCount, 99);
    EXPECT_TRUE(p.RingingData(3, 2).Empty());
    EXPECT_TRUE(p.RingingData(kMaxRingingRow, 1).Empty());
    EXPECT_FALSE(p.MethodKnown);
    EXPECT_EQ(p.PNList(4), "");
}

TEST(RingingTables, SnapshotRoundTripAndLargeStepRule)
{
    TestProgram t;
    Program& p = t.p();
    p.NoOfBells = 6;
    p.NoOfRows = 2;
    p.BlowCount = 12;
    p.RingingData(2, 6) = {'6', 1234};
    p.Form1.VScroll.SetLargeChange(0);
    SaveData(p);
    p.RingingData(2, 6) = {};
    p.NoOfRows = 0;
    p.Form1.VScroll.SetLargeChange(32);
    RestoreData(p);
    EXPECT_EQ(p.RingingData(2, 6), (BlowRecord{'6', 1234}));
    EXPECT_EQ(p.NoOfRows, 2);
    EXPECT_EQ(p.BlowCount, 12);
    EXPECT_EQ(p.Form1.VScroll.LargeChange(), 32);  // a saved 0 leaves it alone
}

TEST(Undo, CountsEveryPlaceOfTheRestoredRows)
{
    TestProgram t;
    Program& p = t.p();
    p.NoOfBells = 4;
    p.NoOfRows = 3;
    for (int r = 1; r <= 2; ++r)
        for (int q = 1; q <= 4; ++q) p.RingingData(r, q) = {static_cast<char>('0' + q), r * 1000 + q};
    p.RingingData(3, 1) = {'1', 3001};  // an incomplete last row
    TakeUndoCopy(p);
    EXPECT_TRUE(p.Form1.mnuUndo.Enabled());
    ClearData(p);
    p.StatsStartRow = 5;
    mnuUndo_Click(p);
    EXPECT_EQ(p.NoOfRows, 3);
    EXPECT_EQ(p.BlowCount, 12);
    // The fit that follows makes the times relative to the first blow and
    // ends the range on the last complete backstroke row.
    EXPECT_EQ(p.RingingData(3, 1), (BlowRecord{'1', 3001 - 1001}));
    EXPECT_FALSE(p.Form1.mnuUndo.Enabled());
    EXPECT_EQ(p.StatsStartRow, 1);
    EXPECT_EQ(p.StatsEndRow, 2);
}

TEST(Undo, EmptyCopyStillRestoresRowOne)
{
    TestProgram t;
    t.p().NoOfBells = 4;
    mnuUndo_Click(t.p());
    EXPECT_EQ(t.p().BlowCount, 4);
    // Undo leaves NoOfRows at 1; the fit then counts the rows holding a blow.
    EXPECT_EQ(t.p().NoOfRows, 0);
}

TEST(Undo, FullCopyStopsAtTheEndOfTheTable)
{
    TestProgram t;
    Program& p = t.p();
    p.NoOfBells = 4;
    for (int r = 1; r <= kMaxRingingRow; ++r) p.UndoData(r, 1) = {'1', r};
    mnuUndo_Click(p);
    EXPECT_EQ(p.NoOfRows, kMaxRingingRow);
    // Only the fit's handstroke gap complains: no row is complete.
    EXPECT_EQ(t.platform.MessageTexts(),
              (std::vector<std::string>{"Error calculating handstroke gap: Subscript out of range"}));
}

}  // namespace
}  // namespace tanvo::test
