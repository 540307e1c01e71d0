#pragma once
// The program's own ringing-data file (.tnv): fixed 5-byte records, a
// header holding the number of bells, then the blows row by row.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace tanvo {
struct Program;
struct BlowRecord;

// Open (Tanvo), Save as..., Export Corrected.
void mnuOpenT_Click(Program& p);
void mnuSave_Click(Program& p);
void mnuExpCorr_Click(Program& p);
// Writes the ringing as an automatic save named after name and FileSeq.
void AutoSave(Program& p, const std::string& name);
// Writes the blow list of a recording as the raw blow list.
void SaveDingArray(Program& p);

// An Open command's error: a cancelled dialog ends it silently, anything
// else shows prefix + the description with the empty title.
void ReportOpenError(Program& p, const std::exception& e, const std::string& prefix);

// The head and tail that every Open command shares.
void ResetForOpen(Program& p, bool emptyStageBox);
// The readers whose tails differ from Open (Tanvo)'s.
enum class OpenReader { Tanvo, Lowndes, Abel, Csv };
void LoadRingingData(Program& p, int rowCount, OpenReader reader = OpenReader::Tanvo);

// "yy_mm_dd" of today.
std::string DatePart(Program& p);
std::string AutoSaveName(Program& p, const std::string& name);
std::string DingArrayName(Program& p);

// The whole of a file; raises the run-time error of a failure.
std::vector<uint8_t> ReadWholeFile(const std::string& path);
// Places the blows of ringing-data file bytes in the ringing table from row
// 1, counting them in BlowCount; gives the rows read (a partial last row
// counts). Records with a NUL bell take no place; one wrap of the interface
// box's 24-bit clock is undone.
int PlaceRingingRecords(Program& p, const std::vector<uint8_t>& bytes);

// The bytes of a ringing-data file: the header record, then the records.
std::vector<uint8_t> EncodeRecords(int32_t headerTime, const std::vector<BlowRecord>& records);
// Writes bytes to path through a temporary file in the same folder renamed
// over it, so that a failed write leaves any old file as it was. Raises the
// run-time error of the failure.
void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace tanvo
