/*
 * Lays out the edit dialog once, at construction, stepping y down the window so that each row of
 * controls follows from the one above.
 */
#include "data/edit_dialog.h"

namespace tanvo {

EditDialogForm::EditDialogForm(forms::Platform& platform) : forms::Form(platform, "EditDialog", "Edit Tanvo row")
{
    Move(0, 0, 3900, 3600);
    SetBorder(forms::BorderStyle::FixedDialog);
    SetMaxButton(false);
    SetMinButton(false);
    SetShowInTaskbar(false);
    SetStart(forms::StartPosition::CenterOwner);
    int y = 240;
    // The four label and field pairs start at y 240, 660, 1080 and 1500, which leaves y at 1920
    // for the option buttons.
    for (auto [label, field] : {std::pair<forms::Label*, forms::Control*>{&lblRow, &txtEditRowNo}, {&lblPos, &cmbChoosePos},
                                {&lblBell, &cmbChooseBell}, {&lblTime, &txtEditTime}}) {
        label->Move(240, y + 30, 1300, 285);
        field->Move(1680, y, 1575, 315);
        y += 420;
    }
    optAdd.Move(240, y, 1300, 285);
    optDelete.Move(1680, y, 1300, 285);
    y += 480;
    CancelButton.Move(240, y, 1215, 375);
    CancelButton.SetCancel(true);
    OKButton.Move(1680, y, 1215, 375);
    OKButton.SetDefault(true);
}

}  // namespace tanvo
