#include "playback/ring_dialog.h"

#include <string>

#include "core/numbers.h"
#include "program/program.h"

namespace tanvo {

RingDialogForm::RingDialogForm(forms::Platform& platform) : forms::Form(platform, "RingDialog", "Ring Options")
{
    Move(0, 0, 5400, 4200);
    SetBorder(forms::BorderStyle::FixedDialog);
    SetMaxButton(false);
    SetMinButton(false);
    SetShowInTaskbar(false);
    SetStart(forms::StartPosition::CenterOwner);
    fraSound.Move(120, 120, 2400, 1380);
    int y = 300;
    for (forms::OptionButton* o : {&optRingDing, &optRingDong, &optRingXyl}) {
        o->SetContainer(&fraSound);
        o->Move(120, y, 2100, 285);
        y += 330;
    }
    optRingDong.SetValue(true);
    fraMode.Move(2700, 120, 2400, 1050);
    y = 300;
    for (forms::OptionButton* o : {&optRingOrg, &optRingTanvo}) {
        o->SetContainer(&fraMode);
        o->Move(120, y, 2100, 285);
        y += 330;
    }
    optRingOrg.SetValue(true);
    fraRepeat.Move(120, 1620, 4980, 780);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&chkRepeat, &lblFromRow, &txtFromRow, &lblToRow, &txtToRow})
        c->SetContainer(&fraRepeat);
    chkRepeat.Move(120, 300, 900, 285);
    lblFromRow.Move(1140, 330, 900, 255);
    txtFromRow.Move(2040, 300, 855, 315);
    lblToRow.Move(3060, 330, 400, 255);
    txtToRow.Move(3480, 300, 855, 315);
    HScroll1.Move(120, 2550, 3000, 255);
    HScroll1.SetMin(100);
    HScroll1.SetMax(200);
    HScroll1.SetValue(100);
    HScroll1.SetLargeChange(10);
    lblTimeStretch.Move(3240, 2550, 1900, 255);
    cmdCancel.Move(1200, 3120, 1215, 375);
    cmdCancel.SetCancel(true);
    cmdPlay.Move(2880, 3120, 1215, 375);
    cmdPlay.SetDefault(true);
}

namespace {

// Row numbers are read by their leading number; an empty box reads 0.
double RowIn(const forms::TextBox& box) { return core::Val(box.Text()); }

void EnableRowBoxes(RingDialogForm& d, bool on)
{
    for (forms::Control* c : std::initializer_list<forms::Control*>{&d.txtFromRow, &d.lblFromRow, &d.txtToRow, &d.lblToRow})
        c->SetEnabled(on);
}

// The last row shown on the diagram.
double LastShownRow(const Program& p) { return static_cast<double>(p.Form1.VScroll.Value()) + p.RowsOnScreen; }

}  // namespace

void RingDialog_Form_Load(Program& p) { RingDialog_Form_Activate(p); }

void RingDialog_Form_Activate(Program& p)
{
    RingDialogForm& d = p.RingDialog;
    d.chkRepeat.SetValue(0);
    EnableRowBoxes(d, false);
}

void chkRepeat_Click(Program& p)
{
    RingDialogForm& d = p.RingDialog;
    const bool ticked = d.chkRepeat.Ticked();
    EnableRowBoxes(d, ticked);
    if (ticked && !d.txtFromRow.Text().empty()) d.txtToRow.SetText(d.txtFromRow.Text());
}

void HScroll1_Change(Program& p)
{
    RingDialogForm& d = p.RingDialog;
    d.lblTimeStretch.SetCaption("Time Stretch = " + std::to_string(d.HScroll1.Value()) + "%");
}

void HScroll1_Scroll(Program& p) { HScroll1_Change(p); }

void txtFromRow_Validate(Program& p, bool& cancel)
{
    const double row = RowIn(p.RingDialog.txtFromRow);
    if (row < p.Form1.VScroll.Value() || row > LastShownRow(p)) {
        p.MsgBox("Start row must be on screen", forms::MsgButtons::OK, "Ring start row problem");
        cancel = true;
    }
}

void txtToRow_Validate(Program& p, bool& cancel)
{
    RingDialogForm& d = p.RingDialog;
    const double to = RowIn(d.txtToRow);
    if (to > LastShownRow(p)) {
        p.MsgBox("Finish row must be on screen", forms::MsgButtons::OK, "Ring finish row problem");
        cancel = true;
    } else if (RowIn(d.txtFromRow) > to) {
        p.MsgBox("Finish row must be later than start row", forms::MsgButtons::OK, "Ring row problem");
        cancel = true;
    }
}

void cmdPlay_Click(Program& p)
{
    RingDialogForm& d = p.RingDialog;
    if (d.chkRepeat.Ticked() && RowIn(d.txtFromRow) > RowIn(d.txtToRow)) {
        p.MsgBox("Finish row must be later than start row", forms::MsgButtons::OK, "Ring row problem");
        d.txtFromRow.SetFocus();
        return;
    }
    d.Hide();
}

void cmdCancel_Click(Program& p)
{
    p.RingCancelled = true;
    p.RingDialog.Hide();
}

void RingDialog_Form_Unload(Program& p) { p.RingCancelled = true; }

void WireRingDialog(Program& p)
{
    RingDialogForm& d = p.RingDialog;
    d.Activate = [&p] { RingDialog_Form_Activate(p); };
    d.Unload = [&p] { RingDialog_Form_Unload(p); };
    d.chkRepeat.Click = [&p] { chkRepeat_Click(p); };
    d.HScroll1.Change = [&p] { HScroll1_Change(p); };
    d.HScroll1.Scroll = [&p] { HScroll1_Scroll(p); };
    d.txtFromRow.Validate = [&p](bool& cancel) { txtFromRow_Validate(p, cancel); };
    d.txtToRow.Validate = [&p](bool& cancel) { txtToRow_Validate(p, cancel); };
    d.cmdPlay.Click = [&p] { cmdPlay_Click(p); };
    d.cmdCancel.Click = [&p] { cmdCancel_Click(p); };
    RingDialog_Form_Load(p);
}

}  // namespace tanvo
