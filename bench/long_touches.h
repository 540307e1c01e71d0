#pragma once
// Long touches as a band rings them: rounds, then leads of a surprise method
// with bobs at lead ends spread through the touch, to where the band stops;
// struck with the
// example band's noise and faults. Written as a ringing-data file with the
// shipped collection's method library beside it.
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tools/gzip_text.h"
#include "../tools/tool_core.h"
#include "methods/library_builder.h"

namespace tanvo::bench {

struct LongTouch {
    const char* name;
    int bells;
    const char* notation;  // one plain lead
    int leads;
    int bobs;
    int rows;  // with the rounds before
};

// 5,000 of Cambridge Surprise Major with 55 bobs; 6,500 of Cambridge
// Surprise Maximus with 40 bobs.
inline constexpr LongTouch kCambridgeMajor{"Cambridge Surprise Major", 8, "-38-14-1258-36-14-58-16-78,12", 156, 55, 5000};
inline constexpr LongTouch kCambridgeMaximus{"Cambridge Surprise Maximus", 12, "-3T-14-125T-36-147T-58-169T-70-18-9T-10-ET,12",
                                             135, 40, 6500};

// The calling: bobs spread through the leads at a fixed pseudo-random
// choice, no run of plain leads long enough to come round, and no lead head
// rounds before the last (the generated rows follow each call to the next).
inline std::string Calling(const LongTouch& t, const std::vector<std::string>& lead)
{
    tanvo_tools::Random random(2024);
    const tanvo_tools::Row rounds = tanvo_tools::Rounds(t.bells);
    // Evenly spread at first, then each bob moved by a lead or two.
    std::string even(static_cast<size_t>(t.leads), 'p');
    for (int b = 0; b < t.bobs; ++b) even[static_cast<size_t>((2 * b + 1) * t.leads / (2 * t.bobs))] = 'b';
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string calling = even;
        for (size_t l = 1; l < calling.size(); ++l)
            if (calling[l] != calling[l - 1] && random.Uniform() < 0.5) std::swap(calling[l], calling[l - 1]);
        tanvo_tools::Row row = rounds;
        bool good = calling.find(std::string(5, 'p')) == std::string::npos;
        for (size_t l = 0; good && l < calling.size(); ++l) {
            for (size_t i = 0; i < lead.size(); ++i)
                row = tanvo_tools::ApplyChange(row, i + 1 == lead.size() && calling[l] == 'b' ? "14" : lead[i] == "-" ? "" : lead[i]);
            good = row != rounds;
        }
        if (good) return calling;
    }
    throw std::logic_error("no calling");
}

inline std::vector<tanvo_tools::Row> Rows(const LongTouch& t)
{
    const std::vector<std::string> lead = ExpandNotation(t.notation, t.bells);
    std::vector<tanvo_tools::Row> rows(4, tanvo_tools::Rounds(t.bells));
    tanvo_tools::Row row = rows.back();
    // The band stops where the rows run out, part way through a plain lead.
    const std::string calling = Calling(t, lead) + 'p';
    for (size_t l = 0; rows.size() < static_cast<size_t>(t.rows); ++l)
        for (size_t i = 0; i < lead.size() && rows.size() < static_cast<size_t>(t.rows); ++i) {
            row = tanvo_tools::ApplyChange(row, i + 1 == lead.size() && calling[l] == 'b' ? "14" : lead[i] == "-" ? "" : lead[i]);
            rows.push_back(row);
        }
    return rows;
}

// The touch's file.
inline void WriteTouch(const LongTouch& t, const std::string& path)
{
    const std::vector<uint8_t> bytes = tanvo_tools::EncodeTnv(t.bells, tanvo_tools::StrikeRows(Rows(t)));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The library of the whole shipped collection, in the folder given.
inline void WriteShippedLibrary(const std::string& folder)
{
    WriteLibrary(BuildLibrary(ReadCollection(tanvo_tools::ReadMaybeCompressed(std::string(TANVO_SOURCE_DIR) + "/data/cccbr-methods.xml.gz"))),
                 folder);
}

}  // namespace tanvo::bench
