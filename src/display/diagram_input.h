#pragma once
// Keys and mouse clicks on the diagram.
#include <cstdint>
#include <string>

namespace tanvo {
struct Program;
class CallDialogForm;

void Form_KeyDown(Program& p, int16_t& keyCode, int16_t shift);
void Picture1_MouseDown(Program& p, int button, int shift, float x, float y);
void Picture1_DblClick(Program& p);

// Whether a call may be made at the row without pressing ALLOW: a lead end
// (or a six end), or a row where a call was made before. Reads Stage.
bool CallBelongsAt(const Program& p, int32_t row);

// What the call dialog returned: the text of the first enabled call list, or
// the other choice when only that list is enabled.
struct CallChoice {
    std::string call;
    std::string other;
};
CallChoice TakeCallChoice(const CallDialogForm& d);

}  // namespace tanvo
