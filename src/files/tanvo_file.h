#pragma once
// The program's own ringing-data file (.tnv): fixed 5-byte records, a
// header holding the number of bells, then the blows row by row.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/table.h"
#include "program/data_state.h"

namespace tanvo {
struct Program;

// Open (Tanvo), Save as..., Export Corrected.
void mnuOpenT_Click(Program& p);
void mnuSave_Click(Program& p);
void mnuExpCorr_Click(Program& p);
// Writes the ringing as an automatic save named after name and FileSeq
// (the next number when a file has that name), never in place of a file.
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
// The automatic save under name (a method's name too, as a library or a
// touch file gives it) in the program folder: the name made safe for a file
// name, each method of a spliced touch once.
std::string AutoSaveName(Program& p, const std::string& name);
std::string DingArrayName(Program& p);
// Raises FileSeq past every number whose automatic save under name is on
// disk. Start-up looks at the "Tanvo" saves only; the writers pass over a
// number taken since (an earlier session's, a touch saved under its
// method's name) rather than write over it, and the saves after come later.
void TakeFreeNumber(Program& p, const std::string& name);

// The largest ringing-data file: 6,502 rows of twelve (the largest raw blow
// list too).
constexpr uintmax_t kMaxRingingFileBytes = 5 * (1 + uintmax_t{kMaxRingingRow} * kMaxPlaces);
// Raises, before anything is read, for a file larger than limit: in the
// words of the ringing data, or, given the kind of file ("a settings
// file"), in its own.
void RefuseLargerThan(const std::string& path, uintmax_t limit, const char* kind = nullptr);

// The whole of a file of at most limit bytes; raises the run-time error of
// a failure, and for a larger file (refused as above).
std::vector<uint8_t> ReadWholeFile(const std::string& path, uintmax_t limit = kMaxRingingFileBytes, const char* kind = nullptr);

// Rows that a reader has read, kept apart from the ringing until the whole
// file has been read: a read that fails leaves the ringing as it was.
struct ReadRows {
    core::Table2<BlowRecord> rows{0, kMaxRingingRow, 1, kMaxPlaces};
    int32_t blows = 0;  // blows placed
};
// The rows read become the ringing: ClearData, then the rows, NoOfBells and
// BlowCount.
void TakeReadRows(Program& p, uint8_t bells, const ReadRows& read);

// Through an open, the name of the file held: it goes back when the open
// ends without reading its file (the data held are kept with their name).
class HeldName {
public:
    explicit HeldName(Program& p);
    ~HeldName();
    HeldName(const HeldName&) = delete;
    HeldName& operator=(const HeldName&) = delete;
    void Release() { released_ = true; }  // the file was read

private:
    Program& p_;
    std::string name_;
    bool released_ = false;
};

// A bell count beyond the tables (or below fewest), refused in the words of
// every reader; true when it was refused.
bool RefuseBellCount(Program& p, int bells, int fewest = 0);

// Places the blows of ringing-data file bytes from row 1, place 1 of read,
// for the given number of bells; gives the rows read (a partial last row
// counts). Records with a NUL bell take no place; one wrap of the interface
// box's 24-bit clock is undone.
int PlaceRingingRecords(ReadRows& read, int bells, const std::vector<uint8_t>& bytes);

// The last row that holds a blow in places 1 to bells (0 when none). The
// writers write every row up to it: a row whose place 1 is empty (a missed
// first blow, a time sort's empty places) does not end what is saved.
int LastRowWithABlow(const core::Table2<BlowRecord>& table, int bells);

// The bytes of a ringing-data file: the header record, then the records.
std::vector<uint8_t> EncodeRecords(int32_t headerTime, const std::vector<BlowRecord>& records);
// Writes bytes to path through a temporary file in the same folder renamed
// over it, so that a failed write leaves any old file as it was. Raises the
// run-time error of the failure. Both writers first remove the temporary
// files that interrupted saves of path left.
void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes);
// How a save takes a name that no file may have yet: the rename that refuses
// to replace, where the file system lacks it a hard link, and without hard
// links an empty file created only while the name is free.
enum class NameClaim { Rename, Link, Create };
// Writes bytes to path only while no file has that name (another program on
// the folder may take it at the same moment): false when one has, with
// nothing written. Raises the run-time error of any other failure.
bool WriteFileWithoutReplacing(const std::string& path, const std::vector<uint8_t>& bytes,
                               NameClaim way = NameClaim::Rename);
// A text export of RingingData: after `text` (the file's heading) addRow
// adds each row from 1 to the last that holds a blow (row 1 always), given
// the time of the first blow. When it stops with an error the text before
// it is written all the same, as a file written line by line keeps it, and
// the error goes on to the caller.
void ExportRows(Program& p, const std::string& path, std::string text,
                const std::function<void(std::string& text, int row, int32_t firstTime)>& addRow);

}  // namespace tanvo
