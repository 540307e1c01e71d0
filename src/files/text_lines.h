#pragma once
// Reads a text file line by line, as the text readers of other programs'
// files need it: lines end in CR LF, LF or CR, and a last line end does not
// begin another line.
#include <cstdint>
#include <cstdio>
#include <string>

namespace tanvo {

// The largest text file the readers take: far more than 6,502 rows of
// twelve take in any of the text formats.
constexpr uintmax_t kMaxTextFileBytes = uintmax_t{64} << 20;

class TextLines {
public:
    // Raises the run-time error of a file that cannot be opened; reading
    // past limit bytes raises too (a file that is no regular file can be
    // endless).
    explicit TextLines(const std::string& path, uintmax_t limit = kMaxTextFileBytes);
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
    uintmax_t limit_;
    uintmax_t bytes_ = 0;
    long lines_ = 0;
};

}  // namespace tanvo
