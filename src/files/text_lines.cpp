/*
 * Hands out a file's bytes as lines with their endings stripped, for callers that test AtEnd and
 * then call ReadLine. AtEnd peeks one byte and puts it back, and ReadLine starts with the same
 * peek, so both work on one stream position. Failures to open or read, and overlong input, come
 * out as raised errors.
 */
#include "files/text_lines.h"

#include <cerrno>
#include <cstring>

#include "core/errors.h"

namespace tanvo {

namespace {
[[noreturn]] void RaiseOpenError(int err, const std::string& path)
{
    if (err == ENOENT) core::Raise(core::errFileNotFound, "File not found: " + path);
    if (err == EACCES || err == EPERM) core::Raise(core::errPermissionDenied, "Permission denied: " + path);
    core::Raise(core::errPathFileAccess, "Path/File access error: " + path + " (" + std::strerror(err) + ")");
}
}  // namespace

TextLines::TextLines(const std::string& path, uintmax_t limit) : path_(path), limit_(limit)
{
    file_ = std::fopen(path.c_str(), "rbe");
    if (!file_) RaiseOpenError(errno, path);
}

TextLines::~TextLines()
{
    if (file_) std::fclose(file_);
}

bool TextLines::AtEnd()
{
    const int c = getc_unlocked(file_);
    if (c == EOF) {
        // EOF also stands for a failed read, which would otherwise pass for a normal end.
        if (std::ferror(file_)) core::Raise(core::errPathFileAccess, "Path/File access error: " + path_);
        return true;
    }
    ungetc(c, file_);
    return false;
}

std::string TextLines::ReadLine()
{
    if (AtEnd()) core::Raise(core::errInputPastEnd);
    std::string line;
    for (;;) {
        const int c = getc_unlocked(file_);
        if (c == EOF) {
            if (std::ferror(file_)) core::Raise(core::errPathFileAccess, "Path/File access error: " + path_);
            break;
        }
        if (++bytes_ > limit_)
            core::Raise(core::errPathFileAccess, path_ + " is too large: more than " + std::to_string(limit_) + " bytes");
        if (c == '\n') break;
        if (c == '\r') {
            const int next = getc_unlocked(file_);
            // After a lone CR this byte belongs to the next line: "a\rb" gives "a", then "b".
            if (next != '\n' && next != EOF) ungetc(next, file_);
            break;
        }
        // Line ends are tested first, so exactly 65536 characters still pass.
        if (line.size() >= kMaxLine)
            core::Raise(core::errPathFileAccess, "line " + std::to_string(lines_ + 1) + " is longer than " +
                                                     std::to_string(kMaxLine) + " characters");
        line.push_back(static_cast<char>(c));
    }
    ++lines_;
    return line;
}

}  // namespace tanvo
