#include "analysis/alpha_beta.h"

#include "analysis/hawkear.h"
#include "app/program.h"

namespace tanvo {

void Analyse(Program&) {}
void mnuA_D_Click(Program&) {}

void RunChosenFit(Program& p)
{
    if (p.SettingsDialog.optAB.Value())
        Analyse(p);
    else
        PrepSFAnalyse(p);
}

}  // namespace tanvo
