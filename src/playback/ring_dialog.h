/*
 * Declares the ring dialog as a form that owns its controls as public members, so handlers
 * elsewhere can read and set them directly. Each control is built with a reference to the form,
 * and the constructor then lays them out.
 */
#pragma once
// The ring dialog: how rows of the diagram are played back.
#include "forms/form.h"

namespace tanvo {

class RingDialogForm : public forms::Form {
public:
    explicit RingDialogForm(forms::Platform& platform);
    // Members are built in the order written, after the Form base and before the constructor's
    // body, and are destroyed in reverse, ahead of the base.
    forms::Frame fraSound{*this, "fraSound", "Sound"};
    forms::OptionButton optRingDing{*this, "optRingDing", "   Handbell:"};
    forms::OptionButton optRingDong{*this, "optRingDong", " Tower bell:"};
    forms::OptionButton optRingXyl{*this, "optRingXyl", "  Xylophone:"};
    forms::Frame fraMode{*this, "fraMode", "Mode"};
    forms::OptionButton optRingOrg{*this, "optRingOrg", "As original:"};
    forms::OptionButton optRingTanvo{*this, "optRingTanvo", "As Tanvo:"};
    forms::Frame fraRepeat{*this, "fraRepeat", "Repeat"};
    forms::CheckBox chkRepeat{*this, "chkRepeat", "Yes?"};
    forms::Label lblFromRow{*this, "lblFromRow", "From row:"};
    forms::TextBox txtFromRow{*this, "txtFromRow"};
    forms::Label lblToRow{*this, "lblToRow", "To:"};
    forms::TextBox txtToRow{*this, "txtToRow"};
    forms::ScrollBar HScroll1{*this, "HScroll1", forms::Orientation::Horizontal};
    // The caption agrees with the value of 100 that the constructor gives HScroll1.
    forms::Label lblTimeStretch{*this, "lblTimeStretch", "Time Stretch = 100%"};
    forms::CommandButton cmdCancel{*this, "cmdCancel", "Cancel"};
    forms::CommandButton cmdPlay{*this, "cmdPlay", "Play"};
};

}  // namespace tanvo
