#pragma once
// Touch discovery: follows the calls of a touch lead by lead once its method
// is set.
#include <string>

namespace tanvo {
struct Program;

// startRow: the row to start from as decimal text, "" for the method's start.
void DiscoverTouch(Program& p, const std::string& startRow);

}  // namespace tanvo
