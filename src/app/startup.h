#pragma once
// Start-up and the end of the program.
#include <string>

namespace tanvo {
struct Program;

// The whole start-up, in its fixed order; commandLine is the text given
// after the program's name (empty when none).
void Form_Load(Program& p, const std::string& commandLine);
void Form_Unload(Program& p);

// The help text beside the diagram.
std::string HelpText();

}  // namespace tanvo
