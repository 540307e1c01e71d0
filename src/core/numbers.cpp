/*
 * Reads the number at the start of a text and ignores what follows it, so "10 bells" is 10. Val
 * first marks how far the number reaches, then converts that stretch alone. Text without a number
 * gives 0, and a number too large for a double raises an overflow.
 */
#include "core/numbers.h"

#include <cctype>
#include <charconv>
#include <string>

namespace core {

double Val(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while "-" or "."
    // alone give 0.
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) { ++i; ++digits; }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) { ++i; ++digits; }
    }
    if (digits == 0) return 0.0;
    size_t end = i;
    // An exponent counts only when digits follow it.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) { ++j; ++expDigits; }
        // Until this line, end stands before the letter, so "2e" and "2e+" are read as 2.
        if (expDigits > 0) end = j;
    }
    std::string number(text.substr(start, end - start));
    for (char& c : number)
        if (c == 'd' || c == 'D') c = 'e';
    // from_chars ignores the locale, which Qt sets from the environment.
    double value = 0.0;
    const char* first = number.c_str();
    // from_chars takes a minus sign but not a plus.
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, number.c_str() + number.size(), value);
    if (ec == std::errc::result_out_of_range) Raise(errOverflow);
    return value;
}

}  // namespace core
