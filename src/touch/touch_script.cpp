/*
 * Expands repeat groups in a touch's text, innermost first, until no brackets are left; faulty
 * brackets and text over the limit raise TouchScriptError.
 */
#include "touch/touch_script.h"

#include <cctype>

namespace tanvo {

std::string ExpandRepeatGroups(std::string body)
{
    if (body.size() > kMaxTouchText) throw TouchScriptError(kTouchTooLong);
    // The first ")" and the nearest "(" before it enclose a group with no other inside. "Kent
    // 2(a3(b))" becomes "Kent 2(abbb)", then "Kent abbbabbb".
    for (size_t close; (close = body.find(')')) != std::string::npos;) {
        const size_t open = close == 0 ? std::string::npos : body.rfind('(', close - 1);
        if (open == std::string::npos) throw TouchScriptError("Problem with touch file format: \")\" without its \"(\"");
        size_t digits = open;
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(body[digits - 1]))) --digits;
        if (digits == 0 && open > 0)
            throw TouchScriptError("Problem with touch file format: a repeat count before the method's name");
        // The count, held no higher than the limit can ever allow.
        size_t count = 0;
        for (size_t k = digits; k < open; ++k) {
            count = count * 10 + static_cast<size_t>(body[k] - '0');
            // Holding the count just above the limit keeps a long run of digits from overflowing.
            if (count > kMaxTouchText) count = kMaxTouchText + 1;
        }
        const std::string group = body.substr(open + 1, close - open - 1);
        // The new length is checked before anything is built: 10 characters outside the group and
        // 3 times 4 inside make 22.
        const size_t rest = body.size() - (close + 1 - digits);
        if (!group.empty() && (count > kMaxTouchText || rest + count * group.size() > kMaxTouchText)) throw TouchScriptError(kTouchTooLong);
        std::string repeated;
        repeated.reserve(count * group.size());
        for (size_t k = 0; k < count; ++k) repeated += group;
        body.replace(digits, close + 1 - digits, repeated);
    }
    // Each ")" has taken its "(" with it, so one still here was never closed.
    if (body.find('(') != std::string::npos) throw TouchScriptError("Problem with touch file format: \"(\" without its \")\"");
    return body;
}

}  // namespace tanvo
