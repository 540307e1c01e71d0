#pragma once
// Touches as a band rings them, made here from place notation without the
// program's row generation: rounds, then leads of a method (plain or with a
// call at the lead end), then rounds again, struck by the example band's
// model with a few blows far enough out to swap with a neighbour. Saved as
// a ringing-data file and opened as the user would.
#include <string>
#include <string_view>
#include <vector>

#include "../../tools/tool_core.h"
#include "fake/test_program.h"
#include "files/tanvo_file.h"
#include "method_library_fixture.h"
#include "tnv_test_util.h"
#include "program/program.h"

namespace tanvo::test {

// One lead's changes of published notation: "x" or "-" a cross, "."
// between changes, "," between parts each rung forwards and back.
inline std::vector<std::string> NotationChanges(std::string_view notation)
{
    std::vector<std::vector<std::string>> parts(1);
    std::string places;
    auto end = [&] {
        if (!places.empty()) parts.back().push_back(places);
        places.clear();
    };
    for (char c : notation) {
        if (c == 'x' || c == '-') {
            end();
            parts.back().push_back("");
        } else if (c == '.') {
            end();
        } else if (c == ',') {
            end();
            parts.emplace_back();
        } else {
            places += c;
        }
    }
    end();
    std::vector<std::string> lead;
    for (const auto& part : parts) {
        lead.insert(lead.end(), part.begin(), part.end());
        if (parts.size() > 1) lead.insert(lead.end(), part.rbegin() + 1, part.rend());
    }
    return lead;
}

// The row after `row`: among the first `stage` bells, those at the places
// listed stay and the others swap in pairs from the front; bells behind the
// stage (a cover) stay.
inline std::string Changed(std::string row, const std::string& places, int stage)
{
    auto stays = [&](int place) {
        const char symbol = "1234567890ET"[place - 1];
        return places.find(symbol) != std::string::npos;
    };
    for (int p = 1; p <= stage;) {
        if (stays(p) || p == stage) {
            ++p;
        } else {
            std::swap(row[p - 1], row[p]);
            p += 2;
        }
    }
    return row;
}

struct TouchPlan {
    std::string method;       // a title of RungMethods()
    int bells;                // the bells ringing: the stage, or one more with a cover
    std::string calling;      // a letter a lead: 'p' plain, 'b' bob, 's' single
    std::vector<std::string> bob = {};     // the lead's last changes, replaced
    std::vector<std::string> single = {};
    int roundsBefore = 4;     // even: the method starts at a handstroke
    int roundsAfter = 4;
};

inline const ExtraMethod& Method(const std::string& title)
{
    for (const ExtraMethod& m : RungMethods())
        if (m.title == title) return m;
    throw std::invalid_argument("no such method: " + title);
}

inline std::vector<std::string> TouchRows(const TouchPlan& t)
{
    const ExtraMethod& m = Method(t.method);
    const std::vector<std::string> lead = NotationChanges(m.notation);
    std::string row = std::string("1234567890ET").substr(0, static_cast<size_t>(t.bells));
    const std::string rounds = row;
    std::vector<std::string> rows(static_cast<size_t>(t.roundsBefore), rounds);
    for (char call : t.calling) {
        std::vector<std::string> changes = lead;
        const std::vector<std::string>& c = call == 'b' ? t.bob : call == 's' ? t.single : std::vector<std::string>{};
        std::copy(c.begin(), c.end(), changes.end() - static_cast<long>(c.size()));
        for (const std::string& change : changes) {
            row = Changed(row, change, m.stage);
            rows.push_back(row);
            if (row == rounds) break;
        }
        if (row == rounds) break;
    }
    for (int i = 0; i < t.roundsAfter; ++i) rows.push_back(rounds);
    return rows;
}

struct Slip {
    size_t row;    // from 0
    size_t place;  // from 0
    int ms;        // added to the blow
};

// The band's blows, each row in order of striking, as a row sort leaves them.
inline std::vector<std::vector<tanvo_tools::Blow>> Strike(const std::vector<std::string>& rows, const std::vector<Slip>& slips = {},
                                                          uint32_t seed = 4006)
{
    std::vector<tanvo_tools::Row> numbered;
    for (const std::string& r : rows) {
        tanvo_tools::Row n;
        for (char c : r) n.push_back(tanvo_tools::PlaceOfSymbol(c));
        numbered.push_back(n);
    }
    tanvo_tools::StrikingModel model;
    model.seed = seed;
    auto struck = tanvo_tools::StrikeRows(numbered, model);
    for (const Slip& s : slips) {
        // The blow of the bell at that place of the true row.
        const int bell = numbered[s.row][s.place];
        for (auto& b : struck[s.row])
            if (b.bell == bell) b.time += s.ms;
        std::stable_sort(struck[s.row].begin(), struck[s.row].end(),
                         [](const tanvo_tools::Blow& a, const tanvo_tools::Blow& b) { return a.time < b.time; });
    }
    return struck;
}

// The fit's settings as start-up leaves them without a settings file.
inline void DefaultFitSettings(Program& p)
{
    p.Alpha = 0.4f;
    p.Beta = 0.1f;
    p.FaultThreshold = 50;
}

// Writes the touch into the program folder and opens it as from the command
// line, once start-up has given the fit its settings.
inline void OpenTouch(TestProgram& t, int bells, const std::vector<std::vector<tanvo_tools::Blow>>& struck)
{
    DefaultFitSettings(t.p());
    const std::string path = t.folder.File("touch.tnv");
    WriteBytes(path, tanvo_tools::EncodeTnv(bells, struck));
    t.p().DataFileName = path;
    t.p().CommandLineOpen = true;
    mnuOpenT_Click(t.p());
    t.p().CommandLineOpen = false;
}

}  // namespace tanvo::test
