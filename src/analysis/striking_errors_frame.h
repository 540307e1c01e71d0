#pragma once
// The per-bell "Striking Errors" frame Frame1 on the main window.
#include "forms/control.h"
#include "forms/form.h"

namespace tanvo {

struct StrikingErrorsFrame {
    explicit StrikingErrorsFrame(forms::Form& owner);
    forms::Frame frame;
    forms::CommandButton cmdCloseFrame;

    bool Visible() const { return frame.Visible(); }
    void SetVisible(bool v) { frame.SetVisible(v); }
};

}  // namespace tanvo
