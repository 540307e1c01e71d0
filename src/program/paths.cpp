/*
 * Takes the first environment variable that is set and not empty.
 */
#include "program/paths.h"

#include <cstdlib>

namespace tanvo {

std::string DefaultProgramFolder()
{
    if (const char* dir = std::getenv("TANVO_DIR"); dir && *dir) return dir;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/Tanvo";
    // Relative, so it depends on the working directory.
    return "Tanvo";
}

}  // namespace tanvo
