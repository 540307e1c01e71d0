#pragma once
// The one order of change tokens: the method index is sorted by it and the
// search relies on it, so both use this.
#include <string>
#include <string_view>
#include <vector>

namespace tanvo {

// Negative, zero or positive as a sorts before, with or after b; letter
// case is ignored.
int CompareTokens(std::string_view a, std::string_view b);

// Index lines in order: token by token, the first differing token decides;
// a line that is the start of a longer one comes first.
bool TokensBefore(const std::vector<std::string>& a, const std::vector<std::string>& b);

}  // namespace tanvo
