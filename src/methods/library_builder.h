#pragma once
// Makes the method library (CCCBR<n>.txt, MethodNames<n>.txt, z<n>.tvm for
// stages 4 to 12) from the methods collection in its published XML form.
// The index tokens come from one lead generated the way the program
// generates rows and written the way detection writes an observed change.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tanvo {

struct CollectionMethod {
    std::string id;
    std::string title;
    std::string name;
    std::string classification;
    std::string notation;
    std::string leadHead;
    int stage = 0;
};

struct Collection {
    std::string name;
    std::string date;  // "" when the collection gives none
    std::vector<CollectionMethod> methods;
};

// Reads the XML text; raises std::runtime_error naming the line when it is
// not well formed.
Collection ReadCollection(std::string_view xml);

// The changes of one lead, each listing every place that stays (external
// places included), "-" for the cross change; "," splits the notation into
// parts each rung forwards and back. Raises std::invalid_argument when the
// notation does not parse for the stage.
std::vector<std::string> ExpandNotation(std::string_view notation, int stage);

// The symbols of stage bells in the order of a row.
std::string LeadHeadOf(const std::vector<std::string>& changes, int stage);

struct SkipCounts {
    int jump = 0;
    int badNotation = 0;
    int longLead = 0;
    int leadHeadDiffers = 0;
    int badStage = 0;
    int badTitle = 0;
    int Total() const { return jump + badNotation + longLead + leadHeadDiffers + badStage + badTitle; }
};

struct StageFiles {
    std::vector<std::string> placeNotationLines;  // without the header
    std::vector<std::string> titles;
    std::vector<std::string> indexLines;
};

struct MethodLibraryFiles {
    std::array<StageFiles, 13> stages;  // 4 to 12 used
    SkipCounts skipped;
    std::string source;  // the collection's name and date, for the headers
};

constexpr int kMaxLeadChanges = 200;

MethodLibraryFiles BuildLibrary(const Collection& collection);

// Writes the three files of every stage into folder (created when missing),
// lines ended by CR LF. Raises std::runtime_error naming the file it could
// not write.
void WriteLibrary(const MethodLibraryFiles& library, const std::string& folder);

}  // namespace tanvo
