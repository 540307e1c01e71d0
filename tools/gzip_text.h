#pragma once
// A whole file as text, uncompressed when it is gzip data (zlib passes plain
// files through unchanged).
#include <zlib.h>

#include <stdexcept>
#include <string>

namespace tanvo_tools {

inline std::string ReadMaybeCompressed(const std::string& path)
{
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) throw std::runtime_error("cannot open " + path);
    gzbuffer(f, 1 << 17);
    std::string text;
    char buf[1 << 16];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    int err = 0;
    const std::string msg = gzerror(f, &err);
    gzclose(f);
    if (n < 0 || err < 0) throw std::runtime_error("cannot read " + path + ": " + msg);
    return text;
}

}  // namespace tanvo_tools
