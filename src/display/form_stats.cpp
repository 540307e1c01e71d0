/*
 * Lays out the statistics window once, when it is built; DrawStatsForm fills in the text and
 * decides whether the red-on-yellow warning shows.
 */
#include "display/form_stats.h"

namespace tanvo {

FormStatsForm::FormStatsForm(forms::Platform& platform) : forms::Form(platform, "FormStats", "Statistics")
{
    Move(11340, 7395, 3750, 3480);
    SetBorder(forms::BorderStyle::FixedSingle);
    // With no control box on the window, cmdOK is the way out, and as default button it answers
    // Enter.
    SetControlBox(false);
    SetMaxButton(false);
    SetMinButton(false);
    SetShowInTaskbar(false);

    lblStats.Move(120, 120, 3495, 2400);
    lblStats.SetAutoSize(true);

    lblWarning.Move(120, 2640, 3495, 320);
    lblWarning.SetForeColor(forms::RGB(255, 0, 0));
    lblWarning.SetBackColor(forms::RGB(255, 255, 0));
    lblWarning.SetAlignment(forms::Alignment::Center);
    forms::Font warningFont;
    warningFont.size = 12;
    lblWarning.SetFont(warningFont);

    cmdOK.Move(1440, 3000, 855, 375);
    cmdOK.SetDefault(true);
}

}  // namespace tanvo
