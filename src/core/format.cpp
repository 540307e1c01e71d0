/*
 * Writes numbers by a digit pattern and dates in the user's short form. A number is rounded as
 * decimal text, not in binary: FormatDigits prints it to its significant digits, splits these at
 * the decimal point, rounds at the pattern's last place and then trims or pads with zeros. The
 * three Format overloads differ in how many digits they trust. ShortDate leaves the order and
 * separators of a date to the locale.
 */
#include "core/format.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace core {

namespace {

struct Pattern {
    int minIntDigits = 0;   // "0"s before the point
    int minFracDigits = 0;  // "0"s after it
    int maxFracDigits = 0;  // all placeholders after it
};

// Characters other than "0", "#" and "." are ignored. "#0.00" gives one whole digit at least and
// exactly two after the point.
Pattern ParsePattern(std::string_view pattern)
{
    Pattern p;
    bool afterPoint = false;
    for (char c : pattern) {
        if (c == '.') {
            afterPoint = true;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++p.maxFracDigits;
                // Takes the position of the last "0", so a "#" before it also becomes a digit that
                // is always shown: "0.#0" shows two.
                if (c == '0') p.minFracDigits = p.maxFracDigits;
            } else if (c == '0') {
                ++p.minIntDigits;
            }
        }
    }
    return p;
}

std::string FormatDigits(double value, int significant, std::string_view patternText)
{
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    const Pattern pattern = ParsePattern(patternText);
    // The sign is settled before rounding, so -0.3 under "0" gives "-0", while a negative zero
    // loses its sign.
    const bool negative = std::signbit(value) && value != 0.0;

    // The value's significant digits and its decimal exponent.
    char buffer[64];
    // Printing to the significant digits removes the binary tail: a float 0.35 is slightly less
    // than that, but at seven digits it reads 3.500000e-01 and so rounds up.
    std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, std::fabs(value));
    std::string text(buffer);
    size_t e = text.find('e');
    int exponent = std::stoi(text.substr(e + 1));
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];

    // Whole digits and fraction digits, exact to what was written.
    std::string whole, fraction;
    if (exponent >= 0) {
        size_t n = static_cast<size_t>(exponent) + 1;
        // Large values have more whole places than digits: 1e20 needs 21 places but brings 15
        // digits, so six zeros are added.
        if (digits.size() < n) digits.append(n - digits.size(), '0');
        whole = digits.substr(0, n);
        fraction = digits.substr(n);
    } else {
        // Puts back the zeros after the point: 0.00125 has exponent -3, so two zeros go before
        // 125.
        fraction = std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }

    // Round at the last placeholder, halves away from zero.
    const size_t keep = static_cast<size_t>(pattern.maxFracDigits);
    bool up = fraction.size() > keep && fraction[keep] >= '5';
    if (fraction.size() > keep) fraction.resize(keep);
    fraction.append(keep - fraction.size(), '0');
    std::string all = whole + fraction;
    // Carries leftwards through the nines. 9.96 under "0.0" keeps 99, which turns to 00 and gains
    // a 1 in front: 100, read as 10.0.
    if (up) {
        size_t i = all.size();
        while (i > 0) {
            --i;
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                up = false;
                break;
            }
        }
        if (up) all.insert(all.begin(), '1');
    }
    // Splits from the right, because a carry may have made the whole part one digit longer.
    whole = all.substr(0, all.size() - keep);
    fraction = all.substr(all.size() - keep);

    size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? std::string() : whole.substr(firstNonZero);
    if (static_cast<int>(whole.size()) < pattern.minIntDigits)
        whole.insert(0, static_cast<size_t>(pattern.minIntDigits) - whole.size(), '0');
    while (static_cast<int>(fraction.size()) > pattern.minFracDigits && fraction.back() == '0') fraction.pop_back();

    std::string result = negative ? "-" : "";
    result += whole;
    // The point follows the pattern, not the digits: 3 under "0.#" gives "3.".
    if (patternText.find('.') != std::string_view::npos) result += "." + fraction;
    return result;
}

}  // namespace

std::string Format(double value, std::string_view pattern) { return FormatDigits(value, 15, pattern); }
std::string Format(float value, std::string_view pattern) { return FormatDigits(value, 7, pattern); }
std::string Format(int32_t value, std::string_view pattern) { return FormatDigits(value, 15, pattern); }

std::string ShortDate(int year, int month, int day, const std::locale& locale)
{
    std::tm tm{};
    // tm counts years from 1900 and months from 0.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    std::ostringstream out;
    out.imbue(locale);
    out << std::put_time(&tm, "%x");
    return out.str();
}

std::string ShortDate(int year, int month, int day)
{
    std::locale locale = std::locale::classic();
    try {
        // The empty name asks for the user's own locale and throws when the system does not know
        // it; the classic one set above then stays.
        locale = std::locale("");
    } catch (const std::exception&) {
        // An unknown locale in the environment: the classic form will do.
    }
    return ShortDate(year, month, day, locale);
}

}  // namespace core
