#pragma once
// The notation of a touch collection's entries as the reader takes it:
// repeat groups written as a count before "(" and expanded innermost first.
#include <cstddef>
#include <stdexcept>
#include <string>

#include "program/data_state.h"

namespace tanvo {

// A fault in an entry, with the message that reports it.
class TouchScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No touch the rows can hold is written with more characters than this.
constexpr size_t kMaxTouchText = 4 * kMaxFittedRow;
inline constexpr const char* kTouchTooLong = "Problem with touch file format: the touch is longer than the rows can hold";

// Each group "n(...)" replaced by n copies of its text ("(" without a count:
// none), the first ")" and the nearest "(" before it each time, until no
// ")" remains. Raises for a ")" or "(" without its partner, a count that
// reaches back to the start of the body, and a text longer than
// kMaxTouchText.
std::string ExpandRepeatGroups(std::string body);

}  // namespace tanvo
