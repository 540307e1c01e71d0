/*
 * Encodes and writes little-endian test files and reads files back as bytes or text. Header and
 * records share one five-byte shape, a symbol byte then a 32-bit number; the header's symbol is
 * zero and its number is the bell count. Rounds supplies records for TnvBytes, whose result goes
 * to WriteBytes. The files are opened in binary mode, so CR LF pairs pass through unchanged.
 */
#pragma once
// Builds ringing-data file bytes for tests: a header, then records.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tanvo::test {

struct Rec {
    char bell;
    int32_t time;
};

inline std::vector<uint8_t> TnvBytes(int32_t bells, const std::vector<Rec>& records)
{
    std::vector<uint8_t> out;
    auto put = [&](char b, int32_t t) {
        out.push_back(static_cast<uint8_t>(b));
        // The cast to unsigned comes before the shift, so a negative time gives its two's
        // complement bytes: -2 becomes FE FF FF FF.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(t) >> (8 * i)));
    };
    put('\0', bells);
    for (const Rec& r : records) put(r.bell, r.time);
    return out;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Rounds on n bells, every blow interval ms apart from start.
inline std::vector<Rec> Rounds(int bells, int rows, int32_t start = 1000, int32_t interval = 200)
{
    std::vector<Rec> out;
    // Twelve symbols, so bells must not exceed 12.
    const char symbols[] = "1234567890ET";
    int32_t t = start;
    for (int r = 0; r < rows; ++r)
        for (int q = 0; q < bells; ++q, t += interval) out.push_back({symbols[q], t});
    return out;
}

}  // namespace tanvo::test
