#pragma once
// The method state: the rows the method (with its calls) gives, the change
// made at every row, one lead's changes, and the set-method dialog's search.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/table.h"
#include "program/data_state.h"

namespace tanvo {

constexpr int kMaxLeadLength = 200;

struct MethodState {
    core::Table2<char> MethodRows{0, kMaxFittedRow, 1, kMaxPlaces};
    core::Table1<std::string> PNList{0, kMaxFittedRow};
    core::Table1<std::string> ChangeList{1, kMaxLeadLength};
    std::string MethodName;
    bool MethodKnown = false;
    bool MethodSymmetric = false;
    bool DiagramMode = false;
    // Diagrams mode clears the data and sizes the ring at the next Done.
    bool DiagramInit = false;
    // What Diagrams... changed, put back when the dialog is left before a
    // diagram is drawn.
    struct BeforeDiagramsState {
        bool diagramMode = false;
        bool showLeadEndPlaces = false;
    };
    std::optional<BeforeDiagramsState> BeforeDiagrams;
    int16_t LeadLength = 20;
    int16_t MethodStartRow = 0;
    int16_t CurrentRow = 0;
    int16_t RoundsRow = 0;
    bool CameRound = false;
    uint8_t Stage = 0;
    std::string PlaceNotation;
    std::string LeadHead;
    std::string LeadEndChange;
    std::string StartChange;

    // Detection: the heaviest bell covers, with an even number of bells
    // (TenorCovers) or an odd one (AddCoverPlace: observed changes drop the
    // cover's place and generated ones add it).
    bool TenorCovers = false;
    bool AddCoverPlace = false;
    core::Table1<std::string> ObservedChanges{1, kMaxLeadLength};

    // The set-method dialog's search: the titles of the chosen stage (from
    // entry 1) and the characters typed since.
    std::vector<std::string> MethodTitles;
    std::string SearchText;
    int16_t SearchKeyCount = 0;
};

}  // namespace tanvo
