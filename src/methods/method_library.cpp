/*
 * Reads a stage's library files: place notation by title, the list of titles, and an index from
 * the changes of a lead to its title. Missing or malformed files raise run-time errors that name
 * the file, while a title without a line only leaves MethodKnown false. Index searches read
 * forward and may stop early, so the MethodIndexFile has to be reopened before each new one.
 */
#include "methods/method_library.h"

#include <algorithm>
#include <cctype>

#include "core/errors.h"
#include "core/text.h"
#include "methods/token_order.h"
#include "program/program.h"

namespace tanvo {

namespace {

[[noreturn]] void Malformed(const std::string& path, long line, const std::string& what)
{
    core::Raise(core::errInvalidCall, "Malformed method library: " + path + " line " + std::to_string(line) + ": " + what);
}

// The stage goes into a file name: only a number may.
bool IsStageText(const std::string& stage)
{
    return !stage.empty() && std::all_of(stage.begin(), stage.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::ifstream OpenLibraryFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) core::Raise(core::errFileNotFound, "File not found: " + path);
    return in;
}

// One line of a CR LF text file.
bool GetLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace

std::string MethodLibraryFolder(const Program& p) { return p.paths.In("CCCBR_lib"); }

std::string MethodLibraryFile(const Program& p, const std::string& stem, const std::string& stage, const std::string& ext)
{
    const std::string path = MethodLibraryFolder(p) + "/" + stem + stage + ext;
    if (!IsStageText(stage)) core::Raise(core::errFileNotFound, "File not found: " + path);
    return path;
}

// MethodKnown is cleared first, so it stays false when an error is raised or no line matches;
// LeadHead and PlaceNotation then keep their earlier values. The first matching line wins.
void GetPlaceNotation(Program& p, const std::string& title, const std::string& stage)
{
    p.MethodKnown = false;
    const std::string path = MethodLibraryFile(p, "CCCBR", stage, ".txt");
    std::ifstream in = OpenLibraryFile(path);
    std::string line;
    long number = 0;
    for (; number < 5; ++number)
        if (!GetLine(in, line))
            core::Raise(core::errInputPastEnd, "Input past end of file: " + path + " has fewer than 5 header lines");
    while (GetLine(in, line)) {
        ++number;
        const size_t first = line.find('\t');
        const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos) Malformed(path, number, "fewer than two TABs");
        if (!core::Like(std::string_view(line).substr(first + 1, second - first - 1), title)) continue;
        size_t tab = second;
        size_t ninth = 0;
        // Only the matching line needs all ten TABs. The lead head lies between the ninth and
        // tenth, and everything after the tenth is the place notation.
        for (int k = 3; k <= 10; ++k) {
            tab = line.find('\t', tab + 1);
            if (tab == std::string::npos) Malformed(path, number, "fewer than ten TABs");
            if (k == 9) ninth = tab;
        }
        p.MethodKnown = true;
        p.LeadHead = line.substr(ninth + 1, tab - ninth - 1);
        p.PlaceNotation = line.substr(tab + 1);
        break;
    }
    if (!p.MethodKnown && !p.RecContinuous && !p.RecTouch)
        p.MsgBox("cannot find " + title + " in " + path, forms::MsgButtons::OK, "");
}

void LoadBuffer(Program& p)
{
    const std::string path = MethodLibraryFile(p, "MethodNames", p.SetMethodDialog.cmbNoOfChBells.Text(), ".txt");
    std::ifstream in = OpenLibraryFile(path);
    std::vector<std::string> titles;
    std::string line;
    while (GetLine(in, line)) titles.push_back(line);
    // Said as for a missing file: the search would list another stage's titles.
    if (titles.empty()) core::Raise(core::errInputPastEnd, path + " holds no titles");
    // Entry 0 is a blank filler, so titles count from 1. The old list is replaced only once the
    // new one has been read.
    p.MethodTitles.assign(1, "");
    p.MethodTitles.insert(p.MethodTitles.end(), titles.begin(), titles.end());
}

MethodIndexFile::MethodIndexFile(std::string path) : path_(std::move(path)) { Reopen(); }

// Goes back to the first line: a search leaves the stream just after the line that decided it, and
// the next lead may sort before that.
void MethodIndexFile::Reopen()
{
    in_.close();
    in_.clear();
    in_.open(path_, std::ios::binary);
    if (!in_) core::Raise(core::errFileNotFound, "File not found: " + path_);
}

bool MethodIndexFile::ReadLine(std::string& line) { return GetLine(in_, line); }

bool SearchMethodLibrary(Program& p, int16_t count, MethodIndexFile& index)
{
    const int lead = p.LeadLength;
    std::string line;
    while (index.ReadLine(line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) core::Raise(core::errInvalidCall, "Malformed method index: " + index.Path() + ": a line without ':'");
        const std::string_view tokens = std::string_view(line).substr(0, colon);
        // The full lead length decides here, not count: 12 changes have 11 blanks between them.
        if (std::count(tokens.begin(), tokens.end(), ' ') != lead - 1) continue;
        int order = 0;
        size_t start = 0;
        for (int i = 1; i <= count && order == 0; ++i) {
            size_t blank = tokens.find(' ', start);
            const std::string_view token = tokens.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
            order = CompareTokens(token, p.ObservedChanges(i));
            // Stopping at the end of the tokens makes any further token empty; a start beyond the
            // end would make substr throw.
            start = blank == std::string_view::npos ? tokens.size() : blank + 1;
        }
        // The first differing token decides. A line that sorts after the observed changes ends the
        // search, which is right only while lines of the same lead length are in CompareTokens
        // order.
        if (order > 0) return false;
        if (order < 0) continue;
        const std::string title = line.substr(colon + 1);
        const size_t blank = title.rfind(' ');
        if (blank == std::string::npos)
            core::Raise(core::errInvalidCall, "Malformed method index: " + index.Path() + ": the title " + title + " has no stage word");
        // Drops the stage word: "Plain Bob Minor" gives "Plain Bob", the form the replacement
        // names in detection are compared with.
        p.MethodName = title.substr(0, blank);
        return true;
    }
    return false;
}

}  // namespace tanvo
