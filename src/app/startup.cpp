#include "app/startup.h"

#include "app/program.h"

namespace tanvo {

void Form_Load(Program& p, const std::string&) { p.Form1.Show(); }
void Form_Unload(Program& p) { p.platform.Quit(); }
std::string HelpText() { return {}; }

}  // namespace tanvo
