// The input as the settings file at start-up, then a touch opened and judged
// with the settings that start-up leaves in force.
#include "analysis/striking_judgments.h"
#include "app/startup.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "files/tanvo_file.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tanvo;
    fuzz::Session s;
    Program& p = s.p();
    s.WriteFile("Tanvo.ini", data, size);
    s.platform().tick = 1;  // the interface probes wait on the clock
    p.Alpha = p.Beta = 0;     // as before the settings dialog's first OK
    p.FaultThreshold = 0;
    p.TimeOutMs = 0;
    Form_Load(p, "");
    // Whatever start-up met, the settings in force are the dialog's.
    const auto& d = p.SettingsDialog;
    fuzz::Require(d.cmbCOMport.Text() != "cmbCOMport", "the COM box shows its own name");
    // (A value that cannot be taken as a number is OK's own error, and leaves
    // the values in force as they were.)
    try {
        const float alpha = core::CSng(core::Val(d.txtAlpha.Text())), beta = core::CSng(core::Val(d.txtBeta.Text()));
        fuzz::Require(p.Alpha == alpha && p.Beta == beta, "alpha and beta in force are not the dialog's");
    } catch (const core::RuntimeError&) {
    }
    p.CommandLineOpen = true;
    p.DataFileName = s.WriteTouchFile("touch.tnv");
    mnuOpenT_Click(p);
    fuzz::ExpectNoBlowLost(s, "Striking judgments with these settings", [&] { mnuSJ_Click(p); });
    return 0;
}
