#include "analysis/striking_errors_frame.h"

namespace tanvo {

StrikingErrorsFrame::StrikingErrorsFrame(forms::Form& owner)
    : frame(owner, "Frame1", "Striking Errors"), cmdCloseFrame(owner, "cmdCloseFrame", "Close")
{
    frame.Move(600, 480, 9135, 4000);
    frame.SetVisible(false);
    cmdCloseFrame.SetContainer(&frame);
    cmdCloseFrame.Move(7800, 3400, 1095, 375);
}

}  // namespace tanvo
