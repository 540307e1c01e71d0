#pragma once
// Text helpers with the program's rules: comparisons ignore letter case.
#include <string>
#include <string_view>

namespace core {

std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
// The word a row box takes for the last row: "END", in any case.
bool IsEndWord(std::string_view text);
bool EndsWithNoCase(std::string_view s, std::string_view suffix);
// Position (1-based) of needle in s from start (1-based), ignoring case; 0 when absent.
size_t InStrNoCase(std::string_view s, std::string_view needle, size_t start = 1);
// Every occurrence of from replaced by to, ignoring case.
std::string ReplaceNoCase(std::string_view s, std::string_view from, std::string_view to);
// s less its last n characters (empty when shorter), then suffix appended.
std::string ReplaceLast(std::string_view s, size_t n, std::string_view suffix);
// Wildcard match: "*" any run, "?" one character, "#" one digit, "[abc]" and
// "[!abc]" one character of (not of) the list, "a-z" ranges; case ignored.
bool Like(std::string_view text, std::string_view pattern);
// Text padded with blanks or cut to exactly width characters, left-aligned.
std::string LeftAligned(std::string_view s, size_t width);
// A whole number written as the program's Str() does: a leading blank when not negative.
std::string Str(long long n);

}  // namespace core
