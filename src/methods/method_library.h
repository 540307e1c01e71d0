#pragma once
// The method library in the program folder's CCCBR_lib: place notations by
// title, the titles of a stage for the set-method dialog's search, and the
// method index that detection looks observed changes up in.
#include <cstdint>
#include <fstream>
#include <string>

namespace tanvo {
struct Program;

// The library folder and its files for a stage given as text.
std::string MethodLibraryFolder(const Program& p);
std::string MethodLibraryFile(const Program& p, const std::string& stem, const std::string& stage, const std::string& ext);

// Finds the first line of CCCBR<stage>.txt whose title matches title (a
// pattern); sets MethodKnown, and on success LeadHead and PlaceNotation.
void GetPlaceNotation(Program& p, const std::string& title, const std::string& stage);

// Loads the titles of the stage in the set-method dialog's stage box.
void LoadBuffer(Program& p);

// An open method index, read line by line from the start.
class MethodIndexFile {
public:
    explicit MethodIndexFile(std::string path);
    // Closes and opens it again, to be read from the start.
    void Reopen();
    bool ReadLine(std::string& line);
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::ifstream in_;
};

// Looks the first count of ObservedChanges up among the index lines of
// exactly LeadLength changes, reading on from the file's position; on true
// MethodName holds the method found.
bool SearchMethodLibrary(Program& p, int16_t count, MethodIndexFile& index);

}  // namespace tanvo
