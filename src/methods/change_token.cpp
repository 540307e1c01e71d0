/*
 * Compares two rows place by place and spells the places whose bell did not move as one string
 * token.
 */
#include "methods/change_token.h"

#include "analysis/fit_steps.h"
#include "core/errors.h"

namespace tanvo {

char PlaceSymbol(int place)
{
    static constexpr char kSymbols[] = "1234567890ET";
    if (place < 1 || place > 12) core::Raise(core::errSubscript);
    return kSymbols[place - 1];
}

std::string ChangeToken(const char* before, const char* after, int bells, bool dropCover)
{
    char token[12];
    int n = 0;
    for (int p = 1; p <= bells; ++p)
        if (SameBell(after[p - 1], before[p - 1])) token[n++] = PlaceSymbol(p);
    if (n % 2 != bells % 2) return "?";
    // Dropped only after the parity test, which counts all bells: on 6, places 1 and 6 give "1".
    if (dropCover && n > 0) --n;
    if (n == 0) return "-";
    return std::string(token, static_cast<size_t>(n));
}

}  // namespace tanvo
