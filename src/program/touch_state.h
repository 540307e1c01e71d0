/*
 * Touch flags and a file name that Program inherits; only RedrawAllowed starts true.
 */
#pragma once
#include <string>

namespace tanvo {

struct TouchState {
    bool HaveTouchInfo = false;
    bool ShowLeadEndPlaces = false;
    bool CallAllowed = false;
    bool CallQuit = false;
    bool RedrawAllowed = true;
    std::string TouchFileName;
};

}  // namespace tanvo
