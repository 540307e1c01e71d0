/*
 * Orders tokens and whole lines by one comparison that ignores case: TokensBefore asks
 * CompareTokens about each pair until one differs.
 */
#include "methods/token_order.h"

#include <algorithm>
#include <cctype>

namespace tanvo {

int CompareTokens(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // The cast keeps toupper defined for bytes above 127, which a signed char would pass as
        // negative numbers.
        const int ca = std::toupper(static_cast<unsigned char>(a[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool TokensBefore(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (int c = CompareTokens(a[i], b[i]); c != 0) return c < 0;
    return a.size() < b.size();
}

}  // namespace tanvo
