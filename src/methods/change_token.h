#pragma once
// A change observed between two rows, written as the method index holds it.
#include <string>

namespace tanvo {

// The places whose bells stay from `before` to `after` (places 1 to 12 at
// [0] to [11]), ascending, as bell symbols with "0" for place 10; "-" when
// none stays; "?" when their number and the number of bells differ in
// parity (no change of place notation gives that). With dropCover the last
// place (the cover bell's) is left out.
std::string ChangeToken(const char* before, const char* after, int bells, bool dropCover);

// The symbol of a place in a token: "1".."9", "0", "E", "T".
char PlaceSymbol(int place);

}  // namespace tanvo
