#pragma once
// Reads a text file line by line, as the text readers of other programs'
// files need it: lines end in CR LF, LF or CR, and a last line end does not
// begin another line.
#include <cstdio>
#include <string>

namespace tanvo {

class TextLines {
public:
    // Raises the run-time error of a file that cannot be opened.
    explicit TextLines(const std::string& path);
    ~TextLines();
    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;

    bool AtEnd();
    // Raises "Input past end of file" at the end, and an error for a line
    // longer than kMaxLine (no file of ringing holds one; it would only
    // fill the memory).
    std::string ReadLine();
    long LinesRead() const { return lines_; }

    static constexpr size_t kMaxLine = 65536;

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    long lines_ = 0;
};

}  // namespace tanvo
