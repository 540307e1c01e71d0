#pragma once
// Number and date texts as the program shows them in its statistics.
#include <cstdint>
#include <locale>
#include <string>
#include <string_view>

namespace core {

// A number by a pattern of digit placeholders: "0" is a digit always shown,
// "#" a digit shown only when it counts, "." the decimal point ("##0.0",
// "0", "#0.00"). The value is first written to its significant digits (15 for
// a double, 7 for a float), then rounded at the last placeholder with halves
// away from zero, so 2.5 gives "3" and a float 0.35 gives "0.4". A negative
// value keeps its sign even when it rounds to nothing ("-0").
std::string Format(double value, std::string_view pattern);
std::string Format(float value, std::string_view pattern);
std::string Format(int32_t value, std::string_view pattern);

// A date in the short form of the user's locale (LC_TIME); the classic
// locale when the user's cannot be had.
std::string ShortDate(int year, int month, int day);
std::string ShortDate(int year, int month, int day, const std::locale& locale);

}  // namespace core
