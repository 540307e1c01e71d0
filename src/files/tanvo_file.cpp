#include "files/tanvo_file.h"

#include "app/program.h"

namespace tanvo {

void mnuOpenT_Click(Program&) {}
void mnuSave_Click(Program&) {}
void mnuExpCorr_Click(Program&) {}
void AutoSave(Program&, const std::string&) {}
void SaveDingArray(Program&) {}
void ResetForOpen(Program&, bool) {}
void LoadRingingData(Program&, int) {}
std::string DatePart(Program&) { return {}; }
std::string AutoSaveName(Program&, const std::string&) { return {}; }
std::string DingArrayName(Program&) { return {}; }
std::vector<uint8_t> EncodeRecords(int32_t, const std::vector<BlowRecord>&) { return {}; }
void WriteFileReplacing(const std::string&, const std::vector<uint8_t>&) {}

}  // namespace tanvo
