#pragma once
// Bell symbols, and the ringing as struck cleared, saved and restored.
#include <cstdint>
#include <string>
#include <string_view>

namespace tanvo {

struct Program;

// Bell symbol to number: "1".."9" -> 1..9, "0"/"O" -> 10, "E" -> 11,
// "T" -> 12, "," -> 100, anything else 0. Case is ignored.
uint8_t BellNumber(std::string_view symbol);
uint8_t BellNumber(char symbol);
// Bell number to symbol; bell 10 is "O" while Lowndes data are loaded.
std::string BellChar(const Program& p, int bell);
char BellSymbol(const Program& p, int bell);  // '\0' for no bell

void ClearData(Program& p);
void SaveData(Program& p);
void RestoreData(Program& p);
// Copies the ringing into the undo copy before a destructive edit and enables Undo.
void TakeUndoCopy(Program& p);

}  // namespace tanvo
