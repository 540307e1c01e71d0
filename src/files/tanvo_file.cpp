#include "files/tanvo_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <endian.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "analysis/fit.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/ringing_data.h"
#include "display/blue_lines.h"
#include "methods/methods.h"
#include "program/program.h"
#include "recording/protocols.h"
#include "touch/touch_files.h"

namespace tanvo {

namespace {

constexpr int kRecordSize = 5;

const char* const kTanvoFilter = "Tanvo files (*.tnv)|*.tnv";

// The run-time error for a failed file operation, by the system's reason.
[[noreturn]] void RaiseFileError(int err, const std::string& path)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR: core::Raise(core::errPathNotFound, "Path not found: " + path);
    case EACCES:
    case EPERM:
    case EROFS: core::Raise(core::errPermissionDenied, "Permission denied: " + path);
    case ENOSPC:
    case EDQUOT: core::Raise(core::errDiskFull, "Disk full: " + path);
    default: core::Raise(core::errPathFileAccess, "Path/File access error: " + path + " (" + std::strerror(err) + ")");
    }
}

[[noreturn]] void RaiseTooLarge(const std::string& path, uintmax_t size, uintmax_t limit)
{
    core::Raise(core::errPathFileAccess, path + " is too large (" + std::to_string(size) +
                                             " bytes): the rows that the program can hold take at most " +
                                             std::to_string(limit));
}

void PutRecord(std::vector<uint8_t>& out, char bell, int32_t time)
{
    out.push_back(static_cast<uint8_t>(bell));
    const auto t = static_cast<uint32_t>(time);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t >> (8 * i)));
}

int32_t TimeAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t t = 0;
    for (int i = 0; i < 4; ++i) t |= static_cast<uint32_t>(bytes[offset + 1 + static_cast<size_t>(i)]) << (8 * i);
    return static_cast<int32_t>(t);
}

// Rows from 1 to the last that holds a blow, places 1 to the number of
// bells. Gives the records and the number of rows written.
int CollectRows(const core::Table2<BlowRecord>& table, int bells, bool zeroForO, std::vector<BlowRecord>& records)
{
    const int last = LastRowWithABlow(table, bells);
    int r = 1;
    for (; r <= last; ++r) {
        for (int q = 1; q <= bells; ++q) {
            BlowRecord b = table(r, q);
            if (zeroForO && (b.bell == 'O' || b.bell == 'o')) b.bell = '0';
            records.push_back(b);
        }
    }
    return r - 1;
}

// Writes a table as a ringing-data file; gives the rows written.
int WriteTable(Program& p, const std::string& path, const core::Table2<BlowRecord>& table, bool zeroForO)
{
    std::vector<BlowRecord> records;
    const int rows = CollectRows(table, p.NoOfBells, zeroForO, records);
    WriteFileReplacing(path, EncodeRecords(p.NoOfBells, records));
    return rows;
}

std::string CaptionFor(const std::string& path) { return std::string(kProgramTitle) + "       " + path; }

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

int LastRowWithABlow(const core::Table2<BlowRecord>& table, int bells)
{
    const int places = std::min(bells, kMaxPlaces);
    for (long r = std::min(table.UsedRows(), table.RowUpper()); r >= 1; --r)
        for (int q = 1; q <= places; ++q)
            if (!table(r, q).Empty()) return static_cast<int>(r);
    return 0;
}

std::vector<uint8_t> EncodeRecords(int32_t headerTime, const std::vector<BlowRecord>& records)
{
    std::vector<uint8_t> out;
    out.reserve((records.size() + 1) * kRecordSize);
    PutRecord(out, '\0', headerTime);
    for (const BlowRecord& b : records) PutRecord(out, b.bell, b.time);
    return out;
}

void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) RaiseFileError(errno, path);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            RaiseFileError(err, path);
        }
        done += static_cast<size_t>(n);
    }
    // The replacement keeps the old file's permissions; a new file gets the
    // usual ones. It must be on the disk before it replaces the old file.
    struct stat old {};
    mode_t mode;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fsync(fd) != 0 || ::fchmod(fd, mode) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        RaiseFileError(err, path);
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        RaiseFileError(err, path);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        RaiseFileError(err, path);
    }
}

std::string DatePart(Program& p)
{
    const forms::Date d = p.platform.Today();
    char text[16];
    std::snprintf(text, sizeof text, "%02d_%02d_%02d", d.year % 100, d.month, d.day);
    return text;
}

std::string AutoSaveName(Program& p, const std::string& name)
{
    return p.paths.In(name + "_" + DatePart(p) + "_" + std::to_string(p.FileSeq) + ".tnv");
}

std::string DingArrayName(Program& p) { return AutoSaveName(p, "DingArray"); }

void ResetForOpen(Program& p, bool emptyStageBox)
{
    p.Form1.lblSorted.SetVisible(false);
    p.LeadLength = 20;
    p.Form1.VScroll.SetLargeChange(20);
    p.DiagramMode = false;
    p.MethodName.clear();
    p.ShowLeadEndPlaces = false;
    p.Form1.VScroll.SetMin(1);
    p.StatsDialog.txtStatsFrom.SetText("1");
    p.StatsDialog.txtStatsTo.SetText("End");
    if (emptyStageBox) p.SetMethodDialog.cmbNoOfChBells.SetText("");
}

void LoadRingingData(Program& p, int rowCount, OpenReader reader)
{
    const bool tanvo = reader == OpenReader::Tanvo;
    const bool abel = reader == OpenReader::Abel;
    const bool rowZero = tanvo || reader == OpenReader::Lowndes;
    MainForm& f = p.Form1;
    for (int b = 1; b <= p.NoOfBells; ++b) p.ShowBellLine(b) = false;
    f.chkShading.SetEnabled(false);
    f.Picture1.Cls();
    f.Frame1.SetVisible(false);
    if (reader == OpenReader::Csv) {
        f.VScroll.SetMax(rowCount < p.RowsOnScreen ? rowCount - 1 : rowCount - 20);
    } else if (!tanvo) {
        f.VScroll.SetMax(rowCount - 20);
        if (rowCount < p.RowsOnScreen) f.VScroll.SetMax(rowCount - 1);
    }
    p.MsgBox(std::to_string(rowCount) + " rows of data read from disk", forms::MsgButtons::OK, "File read");
    if (!tanvo) p.NoOfRows = core::Checked<int16_t>(rowCount);
    if (reader != OpenReader::Lowndes) p.LowndesData = false;
    for (forms::MenuItem* m : {&f.mnuA_D, &f.mnuSave, &f.mnuExpCSV, &f.mnuExpCSVLin, &f.mnuExpLowndes, &f.mnuExpCorr, &f.mnuSetMethod})
        m->SetEnabled(true);
    SetSettings(p);
    if (!abel) {
        f.SetCaption(CaptionFor(p.DataFileName));
        // Beside the data file, the touch information of the same stem.
        p.DataFileName = tanvo ? core::ReplaceLast(p.DataFileName, 2, "vt") : core::ReplaceLast(p.DataFileName, 3, "tvt");
        const forms::MsgButtons buttons = tanvo ? forms::MsgButtons::YesNo : forms::MsgButtons::OKCancel;
        const forms::MsgResult load = tanvo ? forms::MsgResult::Yes : forms::MsgResult::OK;
        // A file that cannot be read leaves the method unknown.
        if (FileExists(p.DataFileName) && p.MsgBox("OK to load touch information file?", buttons, "") == load && LoadTouchInfo(p)) {
            p.MethodKnown = true;
            p.HaveTouchInfo = true;
        }
    }
    if (rowZero && p.DiagramMode) {
        const int step = p.NoOfBells <= 8 ? 300 : p.NoOfBells <= 10 ? 275 : 230;
        for (int q = 1; q <= p.NoOfBells; ++q) {
            const int32_t time = (q - 1) * step;
            p.RingingData(0, q) = BlowRecord{BellSymbol(p, q), time};
            p.FittedPositions(0, q) = FittedPosition{time + kLeftMargin, time + kLeftMargin};
        }
        if (p.Stage >= 1 && p.Stage <= 12) p.ShowBellLine(p.Stage) = true;
        f.VScroll.SetValue(0);
    } else if (rowZero) {
        f.VScroll.SetValue(1);
    }
    p.StatsStartRow = 1;
    RunChosenFit(p);
    if (rowZero) f.VScroll.SetMax(p.NoOfRows < p.RowsOnScreen ? p.NoOfRows : p.NoOfRows - 20);
    f.HScroll.SetValue(4000);
    if (!rowZero) f.VScroll.SetValue(1);
    p.DataReady = true;
    DrawBlueLines(p);
    if (abel) f.SetCaption(CaptionFor(p.DataFileName));
    if (tanvo) p.DoEvents();
}

void RefuseLargerThan(const std::string& path, uintmax_t limit)
{
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > limit) RaiseTooLarge(path, size, limit);
}

std::vector<uint8_t> ReadWholeFile(const std::string& path, uintmax_t limit)
{
    RefuseLargerThan(path, limit);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) RaiseFileError(errno, path);
    struct stat info {};
    std::vector<uint8_t> bytes(::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0);
    size_t done = 0;
    for (;;) {
        if (done > limit) {  // the file grew, or is no regular file
            ::close(fd);
            RaiseTooLarge(path, done, limit);
        }
        if (done == bytes.size()) bytes.resize(bytes.size() + 65536);
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            RaiseFileError(err, path);
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

void TakeReadRows(Program& p, uint8_t bells, const ReadRows& read)
{
    ClearData(p);
    p.RingingData = read.rows;
    p.NoOfBells = bells;
    p.BlowCount = read.blows;
}

HeldName::HeldName(Program& p) : p_(p), name_(p.DataFileName) {}

HeldName::~HeldName()
{
    if (!released_) p_.DataFileName = name_;
}

bool RefuseBellCount(Program& p, int bells, int fewest)
{
    if (bells >= fewest && bells <= kMaxPlaces) return false;
    p.MsgBox(std::to_string(bells) + " bells detected.\nTanvo will only work with 4 to 12 bells", forms::MsgButtons::OK, "");
    return true;
}

int PlaceRingingRecords(ReadRows& read, int bells, const std::vector<uint8_t>& bytes)
{
    const size_t records = bytes.size() / kRecordSize;
    const uint8_t* next = bytes.data() + kRecordSize;  // record 2
    const uint8_t* const end = bytes.data() + records * kRecordSize;
    int32_t previous = records >= 2 ? TimeAt(bytes, kRecordSize) : 0;
    bool wrapped = false;
    for (int r = 1;; ++r) {
        BlowRecord* row = nullptr;
        for (int q = 1; q <= bells;) {
            if (next == end) return q == 1 ? r - 1 : r;
            const uint8_t* record = next;
            next += kRecordSize;
            if (record[0] == 0) continue;  // takes no place
            int32_t d;
            std::memcpy(&d, record + 1, sizeof d);
            d = static_cast<int32_t>(le32toh(static_cast<uint32_t>(d)));
            if (InterfaceBoxProtocol::Wrapped(previous, d)) wrapped = true;
            if (!row) {
                if (r > kMaxRingingRow)
                    core::Raise(core::errSubscript, "the file holds more than " + std::to_string(kMaxRingingRow) + " rows");
                row = read.rows.Row(r);
            }
            // Only a time that the box's 24-bit counter can give is taken past
            // its wrap; a larger one is kept as it stands (adding would run
            // past the largest time).
            const bool counterTime = d >= 0 && d < InterfaceBoxProtocol::kCounterSpan;
            row[q - 1] = BlowRecord{static_cast<char>(record[0]), wrapped && counterTime ? InterfaceBoxProtocol::kCounterSpan + d : d};
            previous = d;
            ++read.blows;
            ++q;
        }
    }
}

void ReportOpenError(Program& p, const std::exception& e, const std::string& prefix)
{
    if (core::ErrorNumberOf(e) == core::errCancel) return;
    p.MsgBox(prefix + core::DescriptionOf(e), forms::MsgButtons::OK, "");
}

void mnuOpenT_Click(Program& p)
{
    HeldName held(p);
    try {
        ResetForOpen(p, true);
        if (!p.CommandLineOpen) {
            forms::CommonDialog& d = p.CommonDialog1;
            d.CancelError = true;
            d.Flags = forms::kHideReadOnly | forms::kNoChangeDir | forms::kExplorer;
            d.InitDir = p.paths.folder;
            d.Filter = "Tanvo files (*.tnv)|*.tnv|All files (*.*)|*.*";
            d.FileName = core::ReplaceNoCase(p.DataFileName, ".tvt", ".tnv");
            d.ShowOpen();
            p.DataFileName = d.FileName;
        }
        p.CommandLineOpen = false;
        p.CallDialog.cmbOther.SetText("");

        const std::string path = p.DataFileName;
        if (!FileExists(path)) {
            p.MsgBox("Cannot find " + path, forms::MsgButtons::OK, "");
            return;
        }
        const std::vector<uint8_t> bytes = ReadWholeFile(path);

        const int32_t bells = bytes.size() >= kRecordSize ? TimeAt(bytes, 0) : 0;
        if (bells < 4 || bells > 12) {
            p.MsgBox("Cannot analyse this data: wrong format", forms::MsgButtons::OK, "Analysis error");
            return;
        }
        ReadRows read;
        const int rows = PlaceRingingRecords(read, bells, bytes);
        held.Release();
        TakeReadRows(p, static_cast<uint8_t>(bells), read);
        p.NoOfRows = core::Checked<int16_t>(rows);
        p.StatsStartRow = 1;
        LoadRingingData(p, rows);
    } catch (const std::exception& e) {
        ReportOpenError(p, e, "Open .tnv file Error: ");
    }
}

void mnuSave_Click(Program& p)
{
    const std::string before = p.DataFileName;
    try {
        const std::string proposed = core::ReplaceLast(p.DataFileName, 3, "tnv");
        if (p.LowndesData)
            p.MsgBox("Use File/Export Lowndes to save as a Lowndes type file.\n\nData will be saved as a Tanvo data file\n"
                     "unless you press Cancel at the next dialog.");
        forms::CommonDialog& d = p.CommonDialog1;
        d.CancelError = true;
        d.Filter = kTanvoFilter;
        d.Flags = forms::kOverwritePrompt;
        d.FileName = proposed;
        d.ShowSave();
        p.DataFileName = d.FileName;
        const int rows = WriteTable(p, p.DataFileName, p.RingingData, true);
        p.MsgBox(std::to_string(rows) + " rows of data saved to disk", forms::MsgButtons::OK, "Data save");
        p.Form1.SetCaption(CaptionFor(p.DataFileName));
        if (p.HaveTouchInfo) SaveTouchInfo(p);
        else RemoveTouchInfoBeside(p);
        DrawBlueLines(p);
        if (p.LowndesData) {
            p.LowndesData = false;
            // The rows as written: up to the last that holds a blow.
            const int last = LastRowWithABlow(p.RingingData, p.NoOfBells);
            for (int r = 1; r <= last; ++r)
                for (int q = 1; q <= p.NoOfBells; ++q)
                    if (p.RingingData(r, q).bell == 'O' || p.RingingData(r, q).bell == 'o') p.RingingData(r, q).bell = '0';
        }
    } catch (const std::exception& e) {
        if (core::ErrorNumberOf(e) == core::errCancel) {
            p.DataFileName = before;
            return;
        }
        p.MsgBox("File save error: " + core::DescriptionOf(e));
    }
}

void mnuExpCorr_Click(Program& p)
{
    try {
        forms::CommonDialog& d = p.CommonDialog1;
        d.CancelError = true;
        d.Filter = kTanvoFilter;
        d.Flags = forms::kOverwritePrompt;
        d.ShowSave();
        p.DataFileName = d.FileName;
        const int rows = WriteTable(p, p.DataFileName, p.CorrectedData, false);
        p.MsgBox(std::to_string(rows) + " Tanvo-corrected rows of data saved to disk", forms::MsgButtons::OK, "Data save");
    } catch (const std::exception& e) {
        const int32_t number = core::ErrorNumberOf(e);
        if (number == core::errCancel) return;
        p.MsgBox("Error number: " + core::Str(number) + " " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

void ExportRows(Program& p, const std::string& path, std::string text,
                const std::function<void(std::string& text, int row, int32_t firstTime)>& addRow)
{
    try {
        const int32_t t0 = p.RingingData(1, 1).time;
        const int last = std::max(1, LastRowWithABlow(p.RingingData, p.NoOfBells));
        for (int r = 1; r <= last; ++r) addRow(text, r, t0);
    } catch (...) {
        WriteFileReplacing(path, std::vector<uint8_t>(text.begin(), text.end()));
        throw;
    }
    WriteFileReplacing(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void TakeFreeNumber(Program& p, const std::string& name)
{
    std::error_code ec;
    while (std::filesystem::exists(AutoSaveName(p, name), ec)) p.FileSeq = core::Add<int16_t>(p.FileSeq, 1);
}

void AutoSave(Program& p, const std::string& name)
{
    try {
        TakeFreeNumber(p, name);
        p.DataFileName = AutoSaveName(p, name);
        WriteTable(p, p.DataFileName, p.RingingData, false);
        p.Form1.SetCaption(p.DataFileName);
        if (p.HaveTouchInfo) SaveTouchInfo(p);
    } catch (const std::exception& e) {
        p.MsgBox("Error in AutoSave routine: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

void SaveDingArray(Program& p)
{
    try {
        TakeFreeNumber(p, "DingArray");
        p.DataFileName = DingArrayName(p);
        std::vector<BlowRecord> records;
        for (int i = 1; i <= kDingArraySize && !p.DingArray(i).Empty(); ++i) records.push_back(p.DingArray(i));
        WriteFileReplacing(p.DataFileName, EncodeRecords(p.NoOfBells, records));
    } catch (const std::exception& e) {
        p.MsgBox("Error in SaveDingArray routine: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

}  // namespace tanvo
