#include "display/form_stats.h"

namespace tanvo {

FormStatsForm::FormStatsForm(forms::Platform& platform) : forms::Form(platform, "FormStats", "Statistics")
{
    Move(0, 0, 6000, 5000);
    cmdOK.Move(2400, 4200, 1215, 375);
}

}  // namespace tanvo
