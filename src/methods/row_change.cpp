/*
 * Works out a row from the row before it by copying the bells that stay and swapping the others in
 * pairs, and adds a covering bell's place to a change. Neither function reads program state.
 */
#include "methods/row_change.h"

#include "core/errors.h"
#include "core/text.h"
#include "data/ringing_data.h"

namespace tanvo {

namespace {
constexpr int kPlaces = 12;

int PlaceIndex(int place)
{
    if (place < 1 || place > kPlaces) core::Raise(core::errSubscript);
    return place - 1;
}
}  // namespace

void ApplyChangeToRow(const char* from, char* to, int bells, std::string_view change)
{
    if (change == "-") {
        for (int p = 1; p <= bells - 1; p += 2) {
            to[PlaceIndex(p)] = from[PlaceIndex(p + 1)];
            to[PlaceIndex(p + 1)] = from[PlaceIndex(p)];
        }
        return;
    }
    // Staying bells go in first, as the pass below takes a filled place as settled.
    for (char c : change) {
        const int q = PlaceIndex(BellNumber(c));
        to[q] = from[q];
    }
    for (int p = 1; p <= bells; ++p) {
        if (to[PlaceIndex(p)] != '\0') continue;
        to[PlaceIndex(p)] = from[PlaceIndex(p + 1)];
        to[PlaceIndex(p + 1)] = from[PlaceIndex(p)];
        // Skips the partner just written: on six bells "14" keeps places 1 and 4 and swaps 2 with
        // 3 and 5 with 6.
        ++p;
    }
}

std::string WithCoverPlace(std::string change, char coverSymbol, bool addCover, bool addCoverPlace)
{
    if (addCover) change += coverSymbol;
    if (addCoverPlace) {
        if (core::EqualsNoCase(change, "-"))
            change = std::string(1, coverSymbol);
        else
            change += coverSymbol;
    }
    return change;
}

}  // namespace tanvo
