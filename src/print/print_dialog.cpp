/*
 * Builds the print options dialog: a printer list, four labelled entry boxes, two tick boxes and
 * two buttons, all placed by the constructor. The row numbers and page lengths get no starting
 * text here.
 */
#include "print/print_dialog.h"

namespace tanvo {

PrintDialogForm::PrintDialogForm(forms::Platform& platform) : forms::Form(platform, "PrintDialog", "Print Options")
{
    Move(0, 0, 3675, 5805);
    SetBorder(forms::BorderStyle::FixedDialog);
    SetMaxButton(false);
    SetMinButton(false);
    SetShowInTaskbar(false);
    SetStart(forms::StartPosition::CenterOwner);

    const forms::Font font{"MS Sans Serif", 9.75, false};
    lstPrinters.Move(120, 120, 3375, 1035);
    // Both label shapes end at 1815, as 840 + 975 and 240 + 1575 agree, so the right-aligned
    // captions line up before the boxes at 2040.
    const int labelLeft[4] = {840, 840, 240, 240};
    const int labelWidth[4] = {975, 975, 1575, 1575};
    // Same order as the labels, since one index serves both; the tops are 1440, 1920, 2400 and
    // 2880.
    forms::TextBox* boxes[4] = {&txtStartRow, &txtEndRow, &txtPageLength1, &txtPageLengthOthers};
    for (int i = 0; i < 4; ++i) {
        const int top = 1440 + 480 * i;
        Label1[static_cast<size_t>(i)].Move(labelLeft[i], top, labelWidth[i], 255);
        Label1[static_cast<size_t>(i)].SetAlignment(forms::Alignment::Right);
        Label1[static_cast<size_t>(i)].SetFont(font);
        boxes[i]->Move(2040, top, 975, 360);
        boxes[i]->SetFont(font);
    }
    chkPrintShb.Move(480, 3360, 1755, 615);
    chkPrintStats.Move(480, 4080, 1755, 615);
    for (forms::CheckBox* box : {&chkPrintShb, &chkPrintStats}) {
        box->SetFont(font);
        box->SetCaptionLeft(true);
        // Both options start ticked, so the summary page and the ideal positions are printed
        // unless the user turns them off.
        box->SetTicked(true);
    }
    CancelButton.Move(480, 5160, 1215, 375);
    CancelButton.SetCancel(true);
    OKButton.Move(1920, 5160, 1215, 375);
    OKButton.SetDefault(true);
}

}  // namespace tanvo
