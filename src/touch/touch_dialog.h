#pragma once
// The touch-selection window: the titles of a touch collection, whether to
// draw the touch as perfect ringing, and the row its changes start at.
#include "forms/form.h"

namespace tanvo {

class TouchDialogForm : public forms::Form {
public:
    explicit TouchDialogForm(forms::Platform& platform);
    forms::ListBox lstTitles{*this, "lstTitles"};
    forms::CheckBox chkRunInDiagrams{*this, "chkRunInDiagrams", "Run in Diagrams?"};
    forms::Label lblChanges{*this, "lblChanges", "Changes start at row..."};
    forms::TextBox txtStartRow{*this, "txtStartRow"};
    forms::CommandButton cmdDoneTouchSelect{*this, "cmdDoneTouchSelect", "Done"};
    forms::CommandButton cmdQuit{*this, "cmdQuit", "Quit"};
};

}  // namespace tanvo
