/*
 * Builds the ring options dialog: the constructor places every control, nests the options in their
 * frames and sets the starting choices. The controls already exist as members when its body runs,
 * so it only arranges them.
 */
#include "playback/ring_dialog.h"

#include <initializer_list>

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
        // The container comes first because 120 and y count from the frame's corner. The three
        // options land at 300, 630 and 960, the last ending at 1245 inside a frame 1380 high.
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
    // The list type is spelled out because pointers to different control classes would not deduce
    // to one type.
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

}  // namespace tanvo
