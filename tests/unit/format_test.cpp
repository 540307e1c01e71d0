/*
 * Checks how numbers and dates become text. Doubles run through one parameterised table of value,
 * pattern and expected text, while floats, integers and dates have tests of their own. The float
 * and double overloads must stay apart, since the number of digits taken before rounding decides
 * which way a near half goes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "core/format.h"

namespace {

struct DoubleCase {
    double value;
    const char* pattern;
    const char* text;
};

// GoogleTest finds this by argument lookup and uses it to name a failing case; without it the
// struct would print as raw bytes.
void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.value << " by " << c.pattern; }

class FormatDouble : public testing::TestWithParam<DoubleCase> {};

TEST_P(FormatDouble, WritesByPattern)
{
    const DoubleCase& c = GetParam();
    EXPECT_EQ(core::Format(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

// A case such as 1.005 is stored slightly below the half, but its 15-digit form is
// 1.00500000000000, so two decimals give 1.01 and not 1.00.
INSTANTIATE_TEST_SUITE_P(Patterns, FormatDouble,
                         testing::Values(
                             // "0": whole numbers, halves away from zero
                             DoubleCase{2.5, "0", "3"}, DoubleCase{3.5, "0", "4"}, DoubleCase{2.4999, "0", "2"},
                             DoubleCase{99.5, "0", "100"}, DoubleCase{0.0, "0", "0"}, DoubleCase{-2.5, "0", "-3"},
                             DoubleCase{-0.3, "0", "-0"}, DoubleCase{1234567.0, "0", "1234567"},
                             // "##0.0": one digit at least before the point, one after
                             DoubleCase{0.04, "##0.0", "0.0"}, DoubleCase{0.05, "##0.0", "0.1"},
                             DoubleCase{12.25, "##0.0", "12.3"}, DoubleCase{999.96, "##0.0", "1000.0"},
                             DoubleCase{7.0, "##0.0", "7.0"},
                             // "#0.00": two decimals; the 15-digit form decides a half
                             DoubleCase{1.5, "#0.00", "1.50"}, DoubleCase{2.0, "#0.00", "2.00"},
                             DoubleCase{1.005, "#0.00", "1.01"}, DoubleCase{0.125, "#0.00", "0.13"},
                             DoubleCase{0.0049, "#0.00", "0.00"}, DoubleCase{0.995, "#0.00", "1.00"},
                             // "#" digits only where they count
                             DoubleCase{0.5, "#.00", ".50"}, DoubleCase{2.50, "0.0#", "2.5"}, DoubleCase{2.567, "0.0#", "2.57"}));

TEST(Format, SingleUsesItsSevenDigits)
{
    // 0.35f is 0.3499999940..., but a float is written as 0.3500000 first.
    EXPECT_EQ(core::Format(0.35f, "##0.0"), "0.4");
    // Widened to double, the same value keeps 15 digits, 0.349999994039536, which lies below the
    // half and rounds down.
    EXPECT_EQ(core::Format(static_cast<double>(0.35f), "##0.0"), "0.3");
    EXPECT_EQ(core::Format(2.675f, "#0.00"), "2.68");
    EXPECT_EQ(core::Format(99.5f, "0"), "100");
}

TEST(Format, WholeNumbers)
{
    EXPECT_EQ(core::Format(int32_t{42}, "0"), "42");
    EXPECT_EQ(core::Format(int32_t{-7}, "#0.00"), "-7.00");
}

TEST(ShortDate, ClassicLocaleForm)
{
    EXPECT_EQ(core::ShortDate(2026, 12, 27, std::locale::classic()), "12/27/26");
    EXPECT_EQ(core::ShortDate(2027, 1, 5, std::locale::classic()), "01/05/27");
}

TEST(ShortDate, UnknownUserLocaleFallsBackToClassic)
{
    const char* old = std::getenv("LC_ALL");
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    EXPECT_EQ(core::ShortDate(2026, 12, 27), "12/27/26");
    // The environment belongs to the whole process, so later tests would inherit the bad locale. A
    // variable that was unset is removed again, not set to empty.
    if (old) setenv("LC_ALL", saved.c_str(), 1);
    else unsetenv("LC_ALL");
}

}  // namespace
