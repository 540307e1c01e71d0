#include "methods/set_method_dialog.h"

namespace tanvo {

SetMethodDialogForm::SetMethodDialogForm(forms::Platform& platform) : forms::Form(platform, "SetMethodDialog", "Set method")
{
    Move(0, 0, 6000, 5000);
    lblStage.Move(240, 270, 1200, 285);
    cmbNoOfChBells.Move(1560, 240, 975, 315);
}

}  // namespace tanvo
