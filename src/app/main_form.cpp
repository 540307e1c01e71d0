/*
 * Gives the main window its starting state: menus filled, controls placed, and whatever cannot be
 * used yet disabled or hidden. Other code changes that state later; mnuSJ_Click, for one, shows
 * the early and late labels. The constructor also makes the twelve bell timers, which the rest of
 * the program reaches through Timer1 and whose intervals ReadSettingsFile replaces.
 */
#include "app/main_form.h"

#include <string>

#include "core/errors.h"
#include "core/title.h"
#include "forms/platform.h"

namespace tanvo {

MainForm::MainForm(forms::Platform& platform)
    : forms::Form(platform, "Form1", kProgramTitle),
      Picture1(*this, "Picture1", platform),
      Frame1(*this),
      frmstats(*this, platform)
{
    Move(0, 0, 11115, 10710);
    SetMaxButton(false);
    SetKeyPreview(true);

    for (forms::MenuItem* m : {&mnuPrint, &mnuOpenT, &mnuOpenL, &mnuOpenHawkearcsv, &mnuOpenCSV, &mnuOpenAbel, &mnuLoadTouch,
                               &mnuSaveTouch, &mnuSave, &mnuExpCSVLin, &mnuExpCSV, &mnuExpLowndes, &mnuExpCorr})
        mnuFile.Add(*m);
    // The three recording commands hang under mnuRR, which itself goes into Tools below, so they
    // form a submenu.
    mnuRR.Add(mnuRecC);
    mnuRR.Add(mnuRecB);
    mnuRR.Add(mnuRecK);
    for (forms::MenuItem* m : {&mnuGapsSD, &mnuDetectMethod, &mnuA_D, &mnuSetMethod, &mnuDiagrams, &mnuRR, &mnuSJ, &mnuTestIFB,
                               &mnuTestIface, &mnuTestB, &mnuTestOddness, &mnuWait, &mnuSetFileAss})
        mnuTools.Add(*m);
    for (forms::MenuItem* m : {&mnuSort, &mnuRowSort, &mnuCheckMissing, &mnuCheckDouble, &mnuUndo, &mnuDelete, &mnuDeleteTo})
        mnuEdit.Add(*m);
    AddMenu(mnuFile);
    AddMenu(mnuTools);
    AddMenu(mnuSettings);
    AddMenu(mnuEdit);

    // These start disabled and stay so until other code enables them.
    for (forms::MenuItem* m : {&mnuPrint, &mnuSave, &mnuExpCSVLin, &mnuExpCSV, &mnuExpLowndes, &mnuExpCorr, &mnuSJ, &mnuUndo})
        m->SetEnabled(false);
    mnuGapsSD.SetVisible(false);
    mnuGapsSD.SetEnabled(false);
    mnuA_D.SetVisible(false);
    mnuA_D.SetEnabled(false);
    // Unlike the two items above, this one is hidden but not disabled.
    mnuTestIFB.SetVisible(false);

    Picture1.Move(600, 480, 9135, 10978);
    Picture1.SetBackColor(forms::RGB(255, 255, 192));
    Picture1.SetFontName("Courier New");
    Picture1.SetFontSize(12);
    forms::Font pictureFont;
    pictureFont.name = "Courier New";
    pictureFont.size = 12;
    Picture1.SetFont(pictureFont);

    VScroll.Move(10200, 1920, 375, 2415);
    VScroll.SetEnabled(false);
    HScroll.Move(5879, 50, 2175, 375);
    HScroll.SetEnabled(false);
    // The zoom: milliseconds across the diagram, 5600 at the left end.
    HScroll.SetMin(5600);
    // The minimum is larger than the maximum, so moving right lowers the value and spreads fewer
    // milliseconds across the diagram. The start of 4000 lies 1600 of 2800 along, a little past
    // the middle.
    HScroll.SetMax(2800);
    HScroll.SetValue(4000);
    HScroll.SetSmallChange(4);
    HScroll.SetLargeChange(40);
    VScroll.SetMin(1);
    VScroll.SetMax(32767);
    VScroll.SetValue(1);

    chkShading.Move(9960, 4800, 1095, 375);
    chkShading.SetEnabled(false);
    chkShading.SetToolTip("Tick for faults to be highlighted");
    lblEarly.Move(9960, 5280, 975, 255);
    // Red for early and green for late are the same values as kEarlyColor and kLateColor, so these
    // labels also serve as a key to the bars; change them together.
    lblEarly.SetBackColor(forms::RGB(255, 0, 0));
    lblEarly.SetForeColor(forms::kWhite);
    lblEarly.SetVisible(false);
    lblLate.Move(9960, 5640, 975, 255);
    lblLate.SetBackColor(forms::RGB(0, 255, 0));
    lblLate.SetVisible(false);
    txtTooltip.Move(9765, 6240, 1335, 2775);
    txtTooltip.SetMultiLine(true);
    txtTooltip.SetLocked(true);
    lblSorted.Move(279, 120, 5301, 255);
    lblSorted.SetAlignment(forms::Alignment::Right);
    lblSorted.SetVisible(false);
    lblWaiting.Move(8370, 0, 2790, 500);
    forms::Font waitingFont;
    waitingFont.size = 13.5;
    lblWaiting.SetFont(waitingFont);
    lblWaiting.SetVisible(false);
    forms::Font bigFont;
    bigFont.name = "Arial";
    bigFont.size = 24;
    lblBig.SetFont(bigFont);
    lblBig.SetAutoSize(true);
    lblBig.Move(840, 720, 600, 555);
    lblBig.SetVisible(false);

    // Slot 0 is left empty so that the timer's number is its index.
    for (int i = 1; i <= 12; ++i) {
        Timer1Slots[static_cast<size_t>(i)] = std::make_unique<forms::Timer>(*this, "Timer1(" + std::to_string(i) + ")");
        // Starting intervals, in force until a settings file is read.
        Timer1Slots[static_cast<size_t>(i)]->SetInterval(i == 3 ? 391 : 346);
    }
    tmrTestABell.SetInterval(1000);
}

forms::Timer& MainForm::Timer1(int index)
{
    // Checked before the array is touched: index 0 would reach an empty pointer and 13 would run
    // past the end.
    if (index < 1 || index > 12) core::Raise(core::errSubscript);
    return *Timer1Slots[static_cast<size_t>(index)];
}

}  // namespace tanvo
