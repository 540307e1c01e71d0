/*
 * Builds a wired Program on the fake platform, its files in a temporary folder that is removed
 * afterwards.
 */
#include "app/wiring.h"
#include "fake/test_program.h"

#include <cstdlib>
#include <stdexcept>

namespace tanvo::test {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tanvo-test-XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern then holds the real name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

TestProgram::TestProgram() : program(std::make_unique<Program>(platform, Paths{folder.Path()})) { WireForms(*program); }

}  // namespace tanvo::test
