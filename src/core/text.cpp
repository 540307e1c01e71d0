/*
 * Compares, searches, replaces, matches and formats text byte by byte, keeping no state between
 * calls. Case is ignored by passing both sides through Up, mostly by way of EqualsNoCase, on which
 * the suffix, search and replace functions are built. Like hands over to LikeAt, which walks text
 * and pattern together and calls itself where a "*" leaves a choice.
 */
#include "core/text.h"

#include <algorithm>
#include <cctype>

namespace core {

namespace {
// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 can be.
char Up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
}  // namespace

std::string UCase(std::string_view s)
{
    std::string r(s);
    for (char& c : r) c = Up(c);
    return r;
}

std::string LCase(std::string_view s)
{
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Up(a[i]) != Up(b[i])) return false;
    return true;
}

bool IsEndWord(std::string_view text) { return EqualsNoCase(text, "END"); }

bool EndsWithNoCase(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

size_t InStrNoCase(std::string_view s, std::string_view needle, size_t start)
{
    if (start < 1) start = 1;
    // An empty needle is found at start itself, up to one past the end: in "abc" start 4 gives 4
    // and start 5 gives 0.
    if (needle.empty()) return start <= s.size() + 1 ? start : 0;
    for (size_t i = start - 1; i + needle.size() <= s.size(); ++i)
        if (EqualsNoCase(s.substr(i, needle.size()), needle)) return i + 1;
    return 0;
}

std::string ReplaceNoCase(std::string_view s, std::string_view from, std::string_view to)
{
    // An empty from would match everywhere without moving i on, so the loop would never end.
    if (from.empty()) return std::string(s);
    std::string r;
    size_t i = 0;
    while (i < s.size()) {
        if (i + from.size() <= s.size() && EqualsNoCase(s.substr(i, from.size()), from)) {
            // The replacement goes straight to the result and is not searched again, so to may
            // contain from.
            r += to;
            i += from.size();
        } else {
            r += s[i++];
        }
    }
    return r;
}

std::string ReplaceLast(std::string_view s, size_t n, std::string_view suffix)
{
    std::string r(s.size() > n ? s.substr(0, s.size() - n) : std::string_view{});
    r += suffix;
    return r;
}

namespace {
// Matches t from ti against p from pi; true only when both are used up together.
bool LikeAt(std::string_view t, size_t ti, std::string_view p, size_t pi)
{
    while (pi < p.size()) {
        char pc = p[pi];
        if (pc == '*') {
            while (pi < p.size() && p[pi] == '*') ++pi;
            // A "*" at the end takes whatever text is left, even none. Otherwise each possible end
            // of the run is tried, shortest first.
            if (pi == p.size()) return true;
            for (size_t k = ti; k <= t.size(); ++k)
                if (LikeAt(t, k, p, pi)) return true;
            return false;
        }
        if (ti >= t.size()) return false;
        char tc = t[ti];
        if (pc == '?') {
            ++pi;
        } else if (pc == '#') {
            if (!std::isdigit(static_cast<unsigned char>(tc))) return false;
            ++pi;
        } else if (pc == '[') {
            size_t close = p.find(']', pi + 1);
            // A "[" without a closing "]" stands for itself.
            if (close == std::string_view::npos) {
                if (Up(tc) != '[') return false;
                ++pi;
            } else {
                std::string_view list = p.substr(pi + 1, close - pi - 1);
                bool negate = !list.empty() && list[0] == '!';
                if (negate) list.remove_prefix(1);
                bool found = false;
                for (size_t k = 0; k < list.size(); ++k) {
                    // A "-" makes a range only between two characters; first or last in the list
                    // it is an ordinary character.
                    if (k + 2 < list.size() && list[k + 1] == '-') {
                        if (Up(tc) >= Up(list[k]) && Up(tc) <= Up(list[k + 2])) found = true;
                        k += 2;
                    } else if (Up(list[k]) == Up(tc)) {
                        found = true;
                    }
                }
                // Fails when a plain list lacks the character or a "!" list has it. "[]" therefore
                // matches nothing and "[!]" any one character.
                if (found == negate) return false;
                pi = close + 1;
            }
        } else {
            if (Up(pc) != Up(tc)) return false;
            ++pi;
        }
        ++ti;
    }
    return ti == t.size();
}
}  // namespace

bool Like(std::string_view text, std::string_view pattern) { return LikeAt(text, 0, pattern, 0); }

std::string LeftAligned(std::string_view s, size_t width)
{
    std::string r(s.substr(0, std::min(width, s.size())));
    r.resize(width, ' ');
    return r;
}

std::string Str(long long n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

}  // namespace core
