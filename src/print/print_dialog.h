/*
 * Declares the form's controls as members that start with their captions or texts, each built on
 * the form itself, so creating the form creates them all.
 */
#pragma once
// The print options dialog: printer, rows, page lengths and what to print.
#include <array>

#include "forms/form.h"

namespace tanvo {

class PrintDialogForm : public forms::Form {
public:
    explicit PrintDialogForm(forms::Platform& platform);
    forms::ListBox lstPrinters{*this, "lstPrinters"};
    // The elements are built in place, and the index in each name matches its position: Label1[2],
    // "Label1(2)", is the caption for the page 1 length.
    std::array<forms::Label, 4> Label1{forms::Label{*this, "Label1(0)", "Start row:"},
                                       forms::Label{*this, "Label1(1)", "End row:"},
                                       forms::Label{*this, "Label1(2)", "Rows on page 1:"},
                                       forms::Label{*this, "Label1(3)", "Rows on others:  "}};
    forms::TextBox txtStartRow{*this, "txtStartRow", "1"};
    // Starts as a word, not a number, so code reading it cannot assume digits.
    forms::TextBox txtEndRow{*this, "txtEndRow", "End"};
    forms::TextBox txtPageLength1{*this, "txtPageLength1", "72"};
    forms::TextBox txtPageLengthOthers{*this, "txtPageLengthOthers", "72"};
    forms::CheckBox chkPrintShb{*this, "chkPrintShb", "Print 'correct' bell positions? "};
    forms::CheckBox chkPrintStats{*this, "chkPrintStats", "Print summary graphics? "};
    forms::CommandButton CancelButton{*this, "CancelButton", "Cancel"};
    forms::CommandButton OKButton{*this, "OKButton", "OK"};
};

}  // namespace tanvo
