#pragma once
// Start-up and the end of the program.
#include <optional>
#include <string>
#include <vector>

namespace tanvo {
struct Program;

// The program's arguments: the program folder when they begin with the
// option that names it (as the desktop's file association starts the
// program), and the command line, the rest joined by blanks.
struct ProgramArguments {
    std::optional<std::string> folder;
    std::string commandLine;
};
ProgramArguments ReadProgramArguments(const std::vector<std::string>& args);

// The whole start-up, in its fixed order; commandLine is the text given
// after the program's name (empty when none).
void Form_Load(Program& p, const std::string& commandLine);
void Form_Unload(Program& p);

// The help text beside the diagram.
std::string HelpText();

}  // namespace tanvo
