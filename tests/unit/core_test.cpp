// Numbers, tables and text as the program reads and keeps them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/numbers.h"
#include "core/table.h"
#include "core/text.h"

namespace core {
namespace {

// Checks the number, table and text helpers at the edges of their ranges, mostly through short
// lists of inputs and expected results. ErrorOf runs a piece of code and gives the number of the
// RuntimeError it raised, or 0 if it raised none, so that a refusal can be compared like any other
// value.
int ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

TEST(Val, ReadsTheLeadingNumber)
{
    struct Case {
        const char* text;
        double value;
    };
    // Reading stops at the first character that cannot continue the number: "1e" has no exponent
    // and gives 1, a comma is no decimal point, and d marks an exponent as e does, so "2d1" is 20.
    for (Case c : {Case{"0.4", 0.4}, Case{"  12abc", 12}, Case{"-3.5e2x", -350}, Case{"1e", 1}, Case{"abc", 0},
                   Case{"", 0}, Case{".5", 0.5}, Case{"+7", 7}, Case{"5.", 5}, Case{"1,5", 1}, Case{"2d1", 20}}) {
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
    }
}

TEST(Rounding, HalvesGoToEven)
{
    struct Case {
        double in;
        int out;
    };
    for (Case c : {Case{12.5, 12}, Case{13.5, 14}, Case{-2.5, -2}, Case{-3.5, -4}, Case{2.4999, 2}, Case{0.5, 0}}) {
        EXPECT_EQ(CLng(c.in), c.out) << c.in;
        EXPECT_EQ(CInt(c.in), c.out) << c.in;
    }
}

TEST(Rounding, OutOfRangeRaisesOverflow)
{
    // The range is checked after rounding: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768
    // and does not, and -0.6 becomes -1, below a byte.
    EXPECT_EQ(ErrorOf([] { CInt(32767.4); }), 0);
    EXPECT_EQ(ErrorOf([] { CInt(32767.5); }), errOverflow);
    EXPECT_EQ(ErrorOf([] { CByte(-0.6); }), errOverflow);
    EXPECT_EQ(ErrorOf([] { CByte(255.5); }), errOverflow);  // 256 after rounding
}

TEST(FixedWidth, ArithmeticRaisesOverflow)
{
    EXPECT_EQ(ErrorOf([] { Add<int16_t>(32767, 1); }), errOverflow);
    // 200 times 200 is 40000, which an int holds but an int16_t does not, so the result must be
    // checked against the narrow type.
    EXPECT_EQ(ErrorOf([] { Mul<int16_t>(200, 200); }), errOverflow);
    EXPECT_EQ(ErrorOf([] { Sub<uint8_t>(0, 1); }), errOverflow);
    EXPECT_EQ(ErrorOf([] { Checked<int32_t>(3000000000LL); }), errOverflow);
    EXPECT_EQ(ErrorOf([] { CLng(std::nan("")); }), errOverflow);
    EXPECT_EQ(ErrorOf([] { IntDiv<int16_t>(1, 0); }), errDivisionByZero);
    // Floating point would give NaN here; the helper has to raise instead.
    EXPECT_EQ(ErrorOf([] { Divide(0.0, 0.0); }), errDivisionByZero);
    EXPECT_EQ(Add<int16_t>(32766, 1), 32767);
}

TEST(Tables, IndexOutsideTheDeclaredRangeRaises)
{
    // Both ends of each range belong to the table, and each index is checked by itself, so (1, 0)
    // fails on its column alone.
    Table2<int> t(0, 6502, 1, 12);
    t(6502, 12) = 5;
    EXPECT_EQ(t(6502, 12), 5);
    EXPECT_EQ(ErrorOf([&] { t(6503, 1); }), errSubscript);
    EXPECT_EQ(ErrorOf([&] { t(1, 0); }), errSubscript);
    EXPECT_EQ(ErrorOf([&] { t(-1, 1); }), errSubscript);
    Table1<bool> b(1, 12);
    b(12) = true;
    EXPECT_EQ(ErrorOf([&] { b(13); }), errSubscript);
    Table2<int> copy = t;
    EXPECT_EQ(copy, t);
}

// Clearing, copying and comparing stop at the last row written: every row
// written since the last clear must be reached, and nothing before it kept.
TEST(Tables, ClearCopyAndCompareReachEveryRowWritten)
{
    Table2<int> longer(0, 6502, 1, 12), shorter(0, 6502, 1, 12);
    longer(6400, 3) = 7;
    longer(2, 1) = 1;
    shorter(2, 1) = 1;
    // Compared both ways round, as the last row written differs: 6400 in one, 2 in the other.
    EXPECT_NE(longer, shorter);
    EXPECT_NE(shorter, longer);
    longer = shorter;  // the long table's last rows go too
    EXPECT_EQ(longer(6400, 3), 0);
    EXPECT_EQ(longer, shorter);

    Table2<int> t(0, 6502, 1, 12);
    *t.Row(6000) = 4;
    // The write to row 6000 went through a row pointer and must count as well. This later write to
    // a lower row must not make the table forget it.
    t(10, 1) = 2;
    t.ClearRows(11, 6502);
    EXPECT_EQ(t(6000, 1), 0);
    EXPECT_EQ(t(10, 1), 2);
    t.Clear();
    EXPECT_EQ(t(10, 1), 0);
    EXPECT_EQ(t, Table2<int>(0, 6502, 1, 12));
    t.Fill(9);
    // Clearing up to 6501 must not make the table treat the filled last row as unwritten.
    t.ClearRows(0, 6501);
    EXPECT_EQ(t(6502, 12), 9);

    Table1<std::string> list(0, 6502);
    list(6502) = "x";
    Table1<std::string> copy = list;
    list.Clear();
    EXPECT_EQ(list(6502), "");
    EXPECT_EQ(copy(6502), "x");
}

TEST(Text, LikeMatchesThePatterns)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // The pattern has to cover the whole text, so "B?" does not match "Bob". Letters match in
    // either case.
    for (Case c : {Case{"Cambridge Surprise Major", "*Surprise*", true}, Case{"cambridge", "CAMB*", true},
                   Case{"Bob", "B?b", true}, Case{"Bob", "B?", false}, Case{"Stage 8", "Stage #", true},
                   Case{"Stage x", "Stage #", false}, Case{"Kent", "[JK]ent", true}, Case{"Lent", "[!JK]ent", true},
                   Case{"Kent", "[!JK]ent", false}, Case{"m", "[a-z]", true}, Case{"", "*", true}, Case{"", "?", false}}) {
        EXPECT_EQ(Like(c.text, c.pattern), c.match) << c.text << " ~ " << c.pattern;
    }
}

TEST(Text, ReplaceAndCompareIgnoreCase)
{
    EXPECT_EQ(ReplaceNoCase("a.TVT.tvt", ".tvt", ".tnv"), "a.tnv.tnv");
    // The last two characters, "nv", give way to "vt". In the next line the text is shorter than
    // the count and is replaced whole.
    EXPECT_EQ(ReplaceLast("touch.tnv", 2, "vt"), "touch.tvt");
    EXPECT_EQ(ReplaceLast("ab", 3, "x"), "x");
    EXPECT_TRUE(EqualsNoCase("Time-sorted", "TIME-SORTED"));
    // A number that is not negative gets a blank where the minus sign would stand.
    EXPECT_EQ(Str(53), " 53");
    EXPECT_EQ(Str(-2), "-2");
    // Positions count from 1 and the search starts at 3, so the 1 at position 2 is passed over.
    EXPECT_EQ(InStrNoCase("x1y1", "1", 3), 4u);
}

}  // namespace
}  // namespace core
