/*
 * Holds the dialog's controls together with their starting texts, and reads the settings back out
 * of them. The accessors keep no copy: they ask the control at the moment of the call, so a tick
 * or a new bell count shows before OK is pressed. Alpha, Beta, the fault threshold and the
 * time-out have no accessor here; CopySettings carries those into the program.
 */
#pragma once
// The settings dialog: its controls are the settings.
#include <cstdint>

#include "forms/form.h"

namespace tanvo {

// The controls are built in the order written below, after the Form base they are given and before
// the constructor's body, which can therefore place them straight away.
class SettingsDialogForm : public forms::Form {
public:
    explicit SettingsDialogForm(forms::Platform& platform);

    forms::Label lblCOMport{*this, "lblCOMport", "COM port:"};
    forms::ComboBox cmbCOMport{*this, "cmbCOMport", forms::ComboStyle::DropDownCombo};
    forms::Label lblAlpha{*this, "lblAlpha", "Alpha:"};
    // The starting texts are working values: Form_Load copies this one, Beta, the threshold and
    // the time-out into the program before any settings file is read.
    forms::TextBox txtAlpha{*this, "txtAlpha", "0.4"};
    forms::Label lblBeta{*this, "lblBeta", "Beta:"};
    forms::TextBox txtBeta{*this, "txtBeta", "0.1"};
    forms::Label lblErrorThresh{*this, "lblErrorThresh", "Error Threshold for fault count/shading"};
    forms::TextBox txtErrorThresh{*this, "txtErrorThresh", "50"};
    forms::Label lblMs{*this, "lblMs", "ms"};
    forms::Label lblTimeOut{*this, "lblTimeOut", "End-of-ringing time-out (secs) "};
    forms::TextBox txtTimeOut{*this, "txtTimeOut", "2"};
    forms::Label lblBellsInTower{*this, "lblBellsInTower", "No of bells in tower"};
    forms::TextBox txtBellsInTower{*this, "txtBellsInTower", "10"};
    forms::Frame fraAlgorithm{*this, "fraAlgorithm", "Analysis algorithm"};
    // UsesAlphaBeta reads this button alone, so a false answer stands for the other one, optKF.
    forms::OptionButton optAB{*this, "optAB", "Alpha-Beta"};
    forms::OptionButton optKF{*this, "optKF", "Hawkear"};
    forms::CheckBox chkShowGraphics{*this, "chkShowGraphics", "Show comparative graphics?"};
    forms::CheckBox chkBold{*this, "chkBold", "Bold blue lines?"};
    forms::CheckBox chkSounds{*this, "chkSounds", "Make bell sounds?"};
    forms::CheckBox chkDelay{*this, "chkDelay", "     Add BDC-to-strike delays?"};
    forms::CheckBox chkMBI{*this, "chkMBI", "  Check for Multi Bell Interface?"};
    forms::CheckBox chkTanvoMBI{*this, "chkTanvoMBI", " Check for Tanvo MBI?"};
    forms::CommandButton OKButton{*this, "OKButton", "OK"};
    forms::CommandButton CancelButton{*this, "CancelButton", "Cancel"};
    forms::CommandButton cmdSaveSettings{*this, "cmdSaveSettings", "Save"};

    // The settings as the commands take them, read from the controls.
    bool UsesAlphaBeta() const { return optAB.Value(); }
    bool ShowsGraphics() const { return chkShowGraphics.Ticked(); }
    bool BoldLines() const { return chkBold.Ticked(); }
    // Turns false for the session when start-up finds no usable sound device, as Form_Load then
    // clears and disables the box.
    bool SoundsOn() const { return chkSounds.Ticked(); }
    // Each bell sounds after its sensor-to-strike delay.
    bool DelaysOn() const { return chkDelay.Ticked(); }
    bool ChecksForMbi() const { return chkMBI.Ticked(); }
    bool ChecksForOwnBox() const { return chkTanvoMBI.Ticked(); }
    // The box's leading number as a byte: beyond 255 is an overflow.
    uint8_t BellsInTower() const;
};

}  // namespace tanvo
