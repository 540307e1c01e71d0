#pragma once
// One change of place notation applied to a row of bell symbols, and the
// cover bell's place added to a change. Shared by the row generation and by
// the library builder, so that the library is made the way rows are made.
#include <string>
#include <string_view>

namespace tanvo {

// Writes the row after `from` into `to` (both hold places 1 to 12 at [0] to
// [11]; `to` is all NUL beforehand). The change lists the places whose bells
// stay as bell symbols, every other pair swaps from the front; "-" is the
// cross change. A character that is no bell symbol raises "Subscript out of
// range", as does a swap reaching past place 12.
void ApplyChangeToRow(const char* from, char* to, int bells, std::string_view change);

// The change with the cover bell's place (coverSymbol, the symbol of the
// bell above the stage) added: appended when addCover is set; then, when
// the cover's place is dropped from observed changes (addCoverPlace), the
// cross change becomes the cover's place alone and any other change gets it
// appended.
std::string WithCoverPlace(std::string change, char coverSymbol, bool addCover, bool addCoverPlace);

}  // namespace tanvo
