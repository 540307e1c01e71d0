#include "methods/change_token.h"

#include <cctype>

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
    for (int p = 1; p <= bells; ++p) {
        const auto a = static_cast<unsigned char>(after[p - 1]), b = static_cast<unsigned char>(before[p - 1]);
        if (std::toupper(a) == std::toupper(b)) token[n++] = PlaceSymbol(p);
    }
    if (n % 2 != bells % 2) return "?";
    if (dropCover && n > 0) --n;
    if (n == 0) return "-";
    return std::string(token, static_cast<size_t>(n));
}

}  // namespace tanvo
