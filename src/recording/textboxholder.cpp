#include "recording/textboxholder.h"

namespace tanvo {

TextboxholderForm::TextboxholderForm(forms::Platform& platform) : forms::Form(platform, "Textboxholder", "Tanvo4_6")
{
    Move(0, 0, 9000, 7000);
    Text1.Move(120, 120, 8600, 5800);
    Text1.SetMultiLine(true);
    cmdClose.Move(120, 6050, 1215, 375);
}

}  // namespace tanvo
