#pragma once
// The program folder: $TANVO_DIR when set, else ~/Tanvo. Every fixed file
// of the program (settings, automatic saves, sounds, method library) is in it.
#include <string>

namespace tanvo {

std::string DefaultProgramFolder();

struct Paths {
    std::string folder;
    // A file in the program folder.
    std::string In(const std::string& name) const { return folder + "/" + name; }
    std::string SettingsFile() const { return In("Tanvo.ini"); }
};

}  // namespace tanvo
