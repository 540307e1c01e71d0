#pragma once
// File types on a freedesktop.org desktop: a shared-mime-info package for
// the type and a desktop entry for the program, in the user's data folder,
// with the program made the type's default application.
#include <functional>
#include <string>
#include <vector>

#include "forms/platform.h"

namespace desktop {

// Runs a program found on PATH with exactly these arguments (no shell) and
// waits for it; gives its exit status, or kToolMissing when there is no
// such program.
constexpr int kToolMissing = -1;
int RunTool(const std::vector<std::string>& argv);
using ToolRunner = std::function<int(const std::vector<std::string>&)>;

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string DataHome();
// The running program's own file.
std::string OwnExecutable();

// The program as the file type runs it: the running program's file name in
// the program folder, which scripts/run keeps current. When no copy is
// there yet the running one is put there, so that the entry never names a
// file that does not exist. Raises the error of a copy that fails.
std::string InstalledProgram(const std::string& folder, const std::string& running);

// The stem of the files written for a type: "application/x-tanvo" -> "tanvo".
std::string FileStem(const std::string& mimeType);
// A desktop entry's Exec value that runs program with the program folder
// (none when empty) and the opened file, each argument quoted as it stands.
std::string ExecLine(const std::string& program, const std::string& folder);

forms::FileTypeResult RegisterFileType(const forms::FileTypeRegistration& registration, const std::string& program,
                                       const std::string& dataHome, const ToolRunner& run);

}  // namespace desktop
