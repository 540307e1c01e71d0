#pragma once
#include <cstdint>
#include <string>

#include "core/table.h"
#include "program/data_state.h"

namespace tanvo {

struct MethodState {
    core::Table2<char> MethodRows{0, kMaxFittedRow, 1, kMaxPlaces};
    core::Table1<std::string> PNList{0, kMaxFittedRow};
    std::string MethodName;
    bool MethodKnown = false;
    bool DiagramMode = false;
    int16_t LeadLength = 20;
    int16_t MethodStartRow = 0;
    int16_t CurrentRow = 0;
    uint8_t Stage = 0;
    std::string PlaceNotation;
    std::string LeadHead;
    std::string LeadEndChange;
    std::string StartChange;
};

}  // namespace tanvo
