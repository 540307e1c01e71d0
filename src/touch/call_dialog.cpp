#include "touch/call_dialog.h"

namespace tanvo {

CallDialogForm::CallDialogForm(forms::Platform& platform) : forms::Form(platform, "CallDialog", "Call")
{
    Move(0, 0, 5000, 3500);
    lblAtRow.Move(240, 120, 3000, 285);
    cmbBob.Move(240, 480, 2000, 315);
    cmbSingle.Move(240, 900, 2000, 315);
    cmbNormal.Move(240, 1320, 2000, 315);
    cmbOther.Move(240, 1740, 2000, 315);
    cmdAllow.Move(2600, 480, 1215, 375);
}

}  // namespace tanvo
