/*
 * Lays out the text window: a locked, multi-line, scrolling box in Courier, whose equal-width
 * characters keep columns aligned, with the close button below it.
 */
#include "recording/textboxholder.h"

namespace tanvo {

TextboxholderForm::TextboxholderForm(forms::Platform& platform) : forms::Form(platform, "Textboxholder", "Tanvo")
{
    Move(0, 0, 9000, 7000);
    SetMaxButton(false);
    SetMinButton(false);
    Text1.Move(120, 120, 8600, 5800);
    Text1.SetMultiLine(true);
    Text1.SetVerticalScrollBar(true);
    Text1.SetLocked(true);
    forms::Font font;
    font.name = "Courier";
    font.size = 12;
    Text1.SetFont(font);
    cmdClose.Move(120, 6050, 1215, 375);
}

}  // namespace tanvo
