/*
 * Stores ringing data as five-byte records and holds the steps that the readers and exporters of
 * other formats share. An open fills a ReadRows of its own, hands it over in TakeReadRows and
 * finishes in LoadRingingData; HeldName restores the previous file name if the open is given up
 * earlier. Saves encode the rows and pass them to TempFile, which writes a temporary file beside
 * the target and gives it the name only when its bytes are on the disk, so a failed write leaves
 * an existing file as it was. DataFileName is shared by all these steps and changes on the way, so
 * their order matters.
 */
#include "files/tanvo_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>

#include <endian.h>
#include <fcntl.h>
#include <sys/file.h>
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

// One byte for the bell symbol, then four for the time, low byte first.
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

[[noreturn]] void RaiseTooLarge(const std::string& path, uintmax_t size, uintmax_t limit, const char* kind)
{
    const std::string head = path + " is too large (" + std::to_string(size) + " bytes)";
    if (!kind) core::Raise(core::errPathFileAccess, head + ": the rows that the program can hold take at most " + std::to_string(limit));
    core::Raise(core::errPathFileAccess, head + " for " + kind + ", which takes at most " + std::to_string(limit) + " bytes");
}

// Shifting an unsigned copy gives the same byte order on any machine: bell '1' at time 300
// (hexadecimal 12C) becomes the bytes 31 2C 01 00 00.
void PutRecord(std::vector<uint8_t>& out, char bell, int32_t time)
{
    out.push_back(static_cast<uint8_t>(bell));
    const auto t = static_cast<uint32_t>(time);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t >> (8 * i)));
}

// The offset is that of the record, not of its time; the 1 steps over the bell symbol. Nothing is
// checked here, so callers make sure that five bytes are there.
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
            // A copy, so that changing the letter O to the digit 0 affects the file and not the
            // table.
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

// With the error_code overload a path that cannot be examined counts as no file instead of
// raising. A folder does not count either.
bool FileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// Searches from the end, so it stops at the first row with a blow in any place; empty rows before
// that one still count. Gives 0 for a table without blows, which makes the callers' loops from row
// 1 do nothing.
int LastRowWithABlow(const core::Table2<BlowRecord>& table, int bells)
{
    const int places = std::min(bells, kMaxPlaces);
    for (long r = std::min(table.UsedRows(), table.RowUpper()); r >= 1; --r)
        for (int q = 1; q <= places; ++q)
            if (!table(r, q).Empty()) return static_cast<int>(r);
    return 0;
}

// The file opens with a record whose symbol is zero and whose time field carries the header value,
// here the number of bells. With 6 bells and two blows that is 15 bytes, the first five being 00
// 06 00 00 00.
std::vector<uint8_t> EncodeRecords(int32_t headerTime, const std::vector<BlowRecord>& records)
{
    std::vector<uint8_t> out;
    out.reserve((records.size() + 1) * kRecordSize);
    PutRecord(out, '\0', headerTime);
    for (const BlowRecord& b : records) PutRecord(out, b.bell, b.time);
    return out;
}

namespace {

// A save's temporary file: "." + the file's name + "." + six letters or
// digits (as mkstemp makes them, so that those of earlier versions count).
constexpr size_t kTempLetters = 6;

bool IsTempLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// For the name "a.tnv", head is 7 and a match such as ".a.tnv.Qx3bT9" has 13 characters. The
// length is compared first, so the indexing after it stays inside the entry.
bool IsTempOf(const std::string& entry, const std::string& name)
{
    const size_t head = name.size() + 2;
    return entry.size() == head + kTempLetters && entry[0] == '.' && entry.compare(1, name.size(), name) == 0 &&
           entry[head - 1] == '.' && std::all_of(entry.begin() + static_cast<long>(head), entry.end(), IsTempLetter);
}

// Removes the temporary files that interrupted saves of name left in folder.
// A live save holds a lock on its file until the file has its name, so a
// file that can be locked is no live save's (a killed program's lock goes
// with it); one that cannot be locked is left.
void RemoveStaleTemps(const std::filesystem::path& folder, const std::string& name)
{
    // A folder that cannot be listed ends the loop quietly: clearing up is no reason for a save to
    // fail.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsTempOf(it->path().filename().string(), name)) continue;
        const std::string path = it->path().string();
        // Open for writing: where locks are byte-range locks (NFS), an
        // exclusive one needs it.
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        // Between opening the file and locking it, the path may have passed to another file. So
        // the open file (held) is compared with what the path names now (named), by device and
        // inode, and the path is removed only if they are the same regular file. Closing the
        // descriptor gives up the lock.
        struct stat held {}, named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            S_ISREG(held.st_mode) && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

// Errors that mean the operation is not available here, as opposed to one that was tried and
// refused; Claim then goes on to its next way.
bool Unsupported(int err) { return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP; }

// The bytes of a save, written and on the disk in a locked temporary file
// beside the target, which is removed unless it has taken a name.
class TempFile {
public:
    explicit TempFile(const std::string& target) : target_(target)
    {
        namespace fs = std::filesystem;
        const fs::path path(target);
        // A bare file name has no parent path, so the current folder is used. The temporary file
        // must be in the target's folder, because a rename cannot cross file systems.
        const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
        const std::string name = path.filename().string();
        RemoveStaleTemps(folder, name);
        std::random_device random;
        // Runs until a descriptor is kept. A name already in use gets new letters, up to 100
        // times; any other failure is reported at once, under the target's name and not the
        // temporary one.
        for (int tries = 0; fd_ < 0; ++tries) {
            std::string letters(kTempLetters, 'a');
            // The size of kLetters includes its closing zero, hence the 1 taken off.
            for (char& c : letters) c = kLetters[random() % (sizeof kLetters - 1)];
            path_ = (folder / ("." + name + "." + letters)).string();
            // Made as a new file is, by the umask; Replace gives it the old file's mode.
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0) {
                if (errno == EEXIST && tries < 100) continue;
                RaiseFileError(errno, target);
            }
            // A file system without locks writes unlocked. A file that another
            // save removed before the lock was taken has no name: try again.
            struct stat info {};
            if (::flock(fd_, LOCK_EX) == 0 && ::fstat(fd_, &info) == 0 && info.st_nlink == 0) {
                ::close(fd_);
                // Back to -1, which the loop condition reads as "try again".
                fd_ = -1;
            }
        }
    }
    ~TempFile()
    {
        // Also runs when Write, Replace or Claim raises, so a failed save leaves no temporary
        // file. The name goes while the lock is still held. Once named_ is set, path_ no longer
        // belongs to this object and must not be removed.
        if (!named_) ::unlink(path_.c_str());
        ::close(fd_);
    }
    // A copy would close the same descriptor and remove the same path a second time.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // The bytes, on the disk before the file takes a name.
    void Write(const std::vector<uint8_t>& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            // One call may take fewer bytes than it was given, so the loop continues from where
            // the last one stopped.
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                Fail(errno);
            }
            done += static_cast<size_t>(n);
        }
        // Without this the new name could reach the disk before the contents, and a crash would
        // leave a damaged file in place of the old one.
        if (::fsync(fd_) != 0) Fail(errno);
    }

    // Takes the target's name, in place of any file that has it, with that
    // file's permissions.
    void Replace()
    {
        // If stat finds no old file, the mode from the umask stays. The mask 07777 keeps the
        // permission bits and drops the file type.
        struct stat old {};
        if (::stat(target_.c_str(), &old) == 0 && ::fchmod(fd_, old.st_mode & 07777) != 0) Fail(errno);
        if (std::rename(path_.c_str(), target_.c_str()) != 0) Fail(errno);
        named_ = true;
    }

    // Takes the target's name unless a file has it (false then). Where the
    // file system has no rename that refuses to replace, a hard link takes
    // the name; without hard links, an empty file created only if the name
    // is free holds it for the rename.
    bool Claim(NameClaim way)
    {
        // The three ways are tried in order from the one asked for, moving on only where the file
        // system lacks the operation. A taken name gives false at each stage, and the destructor
        // then removes the temporary file.
        if (way == NameClaim::Rename) {
            if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) return named_ = true;
            if (errno == EEXIST) return false;
            if (!Unsupported(errno)) Fail(errno);
            way = NameClaim::Link;
        }
        if (way == NameClaim::Link) {
            // For a moment the file has both names; linking fails if the target exists, which is
            // what makes this a claim.
            if (::link(path_.c_str(), target_.c_str()) == 0) {
                ::unlink(path_.c_str());
                return named_ = true;
            }
            if (errno == EEXIST) return false;
            // Linux reports EPERM for a file system without hard links, so here it leads on to the
            // last way instead of failing.
            if (!Unsupported(errno) && errno != EPERM) Fail(errno);
        }
        // O_EXCL lets only one creator succeed, so the rename below replaces nothing but this
        // empty file.
        const int held = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (held < 0) {
            if (errno == EEXIST) return false;
            Fail(errno);
        }
        ::close(held);
        if (std::rename(path_.c_str(), target_.c_str()) != 0) {
            // Kept before unlink, which may change errno. The empty file is removed so that a
            // failed save does not leave the name taken.
            const int err = errno;
            ::unlink(target_.c_str());
            Fail(err);
        }
        return named_ = true;
    }

private:
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    [[noreturn]] void Fail(int err) { RaiseFileError(err, target_); }

    std::string target_, path_;
    int fd_ = -1;
    bool named_ = false;
};

// A name from a file (a method's title, or a touch's methods joined by
// " & ") as the start of a file name: each method once, no path separator,
// control character or "..", and short enough that with the date, the
// number and a temporary file's letters it fits any Linux file system
// (eCryptfs takes 143 bytes).
std::string FileNamePart(const std::string& name)
{
    constexpr std::string_view kJoin = " & ";
    constexpr size_t kMaxBytes = 100;
    std::string part;
    // These views point into name, not into part, which may move its characters as it grows.
    std::vector<std::string_view> methods;
    for (size_t start = 0;;) {
        const size_t end = name.find(kJoin, start);
        const std::string_view method = std::string_view(name).substr(start, end == std::string::npos ? end : end - start);
        // Letter case is ignored: "Plain Bob & plain bob & Grandsire" becomes "Plain Bob &
        // Grandsire". The first spelling is kept.
        if (std::none_of(methods.begin(), methods.end(), [&](std::string_view m) { return core::EqualsNoCase(m, method); })) {
            if (!methods.empty()) part += kJoin;
            part += method;
            methods.push_back(method);
        }
        if (end == std::string::npos) break;
        start = end + kJoin.size();
    }
    for (char& c : part)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '-';
    // Takes one dot at a time, so "a...b" ends as "a.b". As no two dots are left together, a
    // single erase below is enough for a leading one.
    for (size_t at; (at = part.find("..")) != std::string::npos;) part.erase(at, 1);
    if (!part.empty() && part[0] == '.') part.erase(0, 1);  // a hidden file
    if (part.size() > kMaxBytes) {
        // Cuts at the last join that starts at or before byte 100, so only whole methods remain. A
        // single long name has no join and is cut by bytes instead.
        size_t cut = part.rfind(kJoin, kMaxBytes);
        if (cut == std::string::npos || cut == 0) {
            // Bytes of the form 10xxxxxx continue a letter. If a two-byte letter fills bytes 99
            // and 100, the cut moves back to 99 and the letter is dropped whole.
            cut = kMaxBytes;
            while (cut > 0 && (static_cast<unsigned char>(part[cut]) & 0xC0) == 0x80) --cut;  // inside a UTF-8 letter
        }
        part.resize(cut);
    }
    return part;
}

// Writes bytes as the automatic save under name with the first number from
// FileSeq up that no file has (another program on the folder may be saving
// too); DataFileName names the file tried.
void SaveUnderFreeNumber(Program& p, const std::string& name, const std::vector<uint8_t>& bytes)
{
    // Only a first guess, since another program may take the name before it is written. The claim
    // in WriteFileWithoutReplacing decides; when it fails, the next number is tried with the same
    // bytes.
    TakeFreeNumber(p, name);
    for (;;) {
        p.DataFileName = AutoSaveName(p, name);
        if (WriteFileWithoutReplacing(p.DataFileName, bytes)) return;
        p.FileSeq = core::Add<int16_t>(p.FileSeq, 1);
    }
}

}  // namespace

void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes)
{
    TempFile temp(path);
    temp.Write(bytes);
    temp.Replace();
}

bool WriteFileWithoutReplacing(const std::string& path, const std::vector<uint8_t>& bytes, NameClaim way)
{
    TempFile temp(path);
    temp.Write(bytes);
    return temp.Claim(way);
}

std::string DatePart(Program& p)
{
    const forms::Date d = p.platform.Today();
    char text[16];
    std::snprintf(text, sizeof text, "%02d_%02d_%02d", d.year % 100, d.month, d.day);
    return text;
}

// The result depends on FileSeq and on today's date, so two calls can differ. SaveUnderFreeNumber
// therefore keeps the name in DataFileName and uses that.
std::string AutoSaveName(Program& p, const std::string& name)
{
    return p.paths.In(FileNamePart(name) + "_" + DatePart(p) + "_" + std::to_string(p.FileSeq) + ".tnv");
}

std::string DingArrayName(Program& p) { return AutoSaveName(p, "DingArray"); }

// The openers call this before their dialog, so these settings are reset even if the user then
// cancels. The ringing data are not touched here.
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

// Expects TakeReadRows to have run and DataFileName to name the opened file. The branches on the
// reader carry the differences between formats: whether touch information is looked for, whether a
// row 0 can be shown, and how the scroll bar is set.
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
    // With enough rows to fill the screen the last 20 stay in view: 100 rows give a maximum of 80.
    // Fewer rows use the count less one.
    if (reader == OpenReader::Csv) {
        f.VScroll.SetMax(rowCount < p.RowsOnScreen ? rowCount - 1 : rowCount - 20);
    } else if (!tanvo) {
        f.VScroll.SetMax(rowCount - 20);
        if (rowCount < p.RowsOnScreen) f.VScroll.SetMax(rowCount - 1);
    }
    p.MsgBox(std::to_string(rowCount) + " rows of data read from disk", forms::MsgButtons::OK, "File read");
    // For a Tanvo file, mnuOpenT_Click has already set the number of rows.
    if (!tanvo) p.NoOfRows = core::Checked<int16_t>(rowCount);
    if (reader != OpenReader::Lowndes) p.LowndesData = false;
    for (forms::MenuItem* m : {&f.mnuA_D, &f.mnuSave, &f.mnuExpCSV, &f.mnuExpCSVLin, &f.mnuExpLowndes, &f.mnuExpCorr, &f.mnuSetMethod})
        m->SetEnabled(true);
    SetSettings(p);
    if (!abel) {
        // Must come before DataFileName turns into the name of the touch file, or the caption
        // would show that one.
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
    // ResetForOpen cleared DiagramMode, so it is true here only if it has been set since.
    if (rowZero && p.DiagramMode) {
        // More bells stand closer together: the last of 8 is at 7 * 300 = 2100 and the last of 12
        // at 11 * 230 = 2530. Row 0 is made up from these times and was not in the file.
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

void RefuseLargerThan(const std::string& path, uintmax_t limit, const char* kind)
{
    std::error_code ec;
    // If the size cannot be had, the file passes here and the opening that follows reports the
    // reason.
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > limit) RaiseTooLarge(path, size, limit, kind);
}

std::vector<uint8_t> ReadWholeFile(const std::string& path, uintmax_t limit, const char* kind)
{
    RefuseLargerThan(path, limit, kind);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) RaiseFileError(errno, path);
    struct stat info {};
    // The reported size is only a starting point; the loop reads until the file really ends.
    std::vector<uint8_t> bytes(::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0);
    size_t done = 0;
    for (;;) {
        if (done > limit) {  // the file grew, or is no regular file
            ::close(fd);
            RaiseTooLarge(path, done, limit, kind);
        }
        // A full buffer must grow before the next read: asking for 0 bytes would return 0 and look
        // like the end of the file.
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
    // The previous ringing is given up only here, when the new file has been read in full.
    ClearData(p);
    p.RingingData = read.rows;
    p.NoOfBells = bells;
    p.BlowCount = read.blows;
}

// Has to be created before a dialog changes DataFileName, as this is the name put back later.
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

// The first record is the header and must be present; mnuOpenT_Click refuses shorter files
// beforehand. An incomplete record at the end is ignored: 32 bytes hold six records, at most five
// of them blows.
int PlaceRingingRecords(ReadRows& read, int bells, const std::vector<uint8_t>& bytes)
{
    const size_t records = bytes.size() / kRecordSize;
    const uint8_t* next = bytes.data() + kRecordSize;  // record 2
    const uint8_t* const end = bytes.data() + records * kRecordSize;
    // Starting from record 2's own time means that the first blow is not taken for a wrap.
    int32_t previous = records >= 2 ? TimeAt(bytes, kRecordSize) : 0;
    bool wrapped = false;
    for (int r = 1;; ++r) {
        BlowRecord* row = nullptr;
        for (int q = 1; q <= bells;) {
            // At q == 1 row r has not begun and does not count. On 6 bells, 12 blows end with r =
            // 3 and q = 1, giving 2 rows; 14 blows end with q = 3, giving 3.
            if (next == end) return q == 1 ? r - 1 : r;
            const uint8_t* record = next;
            next += kRecordSize;
            if (record[0] == 0) continue;  // takes no place
            int32_t d;
            // The time starts one byte into the record and may not be aligned for an int32_t, so
            // it is copied out.
            std::memcpy(&d, record + 1, sizeof d);
            d = static_cast<int32_t>(le32toh(static_cast<uint32_t>(d)));
            if (InterfaceBoxProtocol::Wrapped(previous, d)) wrapped = true;
            // The row is fetched at its first blow, so a file that ends exactly at the last
            // permitted row is not refused for one more.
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
            // The time as read, without the added span, because the next comparison is between
            // values of the counter.
            previous = d;
            ++read.blows;
            ++q;
        }
    }
}

// Cancel is a choice and not a failure, so it ends without a message.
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
        // Holds for one open only; the next one shows the dialog again.
        p.CommandLineOpen = false;
        p.CallDialog.cmbOther.SetText("");

        const std::string path = p.DataFileName;
        if (!FileExists(path)) {
            p.MsgBox("Cannot find " + path, forms::MsgButtons::OK, "");
            return;
        }
        const std::vector<uint8_t> bytes = ReadWholeFile(path);

        // A file too short for the header gives 0 bells and is refused by the range test.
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
        // LoadRingingData offers a touch file with the same stem, so what lies beside the saved
        // data has to match them.
        if (p.HaveTouchInfo) SaveTouchInfo(p);
        else RemoveTouchInfoBeside(p);
        DrawBlueLines(p);
        if (p.LowndesData) {
            // The data now count as a Tanvo file. The loop makes the same change from O to 0 in
            // memory that WriteTable made in the file, so both hold the same symbols.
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
    // If a row raises, the text gathered so far is still written and the error then goes on to the
    // caller. Times are handed to addRow with that of row 1, place 1 as the reference.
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
    // If the check itself fails, exists gives false and the loop ends; the later write reports the
    // trouble. FileSeq keeps the number found.
    std::error_code ec;
    while (std::filesystem::exists(AutoSaveName(p, name), ec)) p.FileSeq = core::Add<int16_t>(p.FileSeq, 1);
}

void AutoSave(Program& p, const std::string& name)
{
    try {
        std::vector<BlowRecord> records;
        CollectRows(p.RingingData, p.NoOfBells, false, records);
        // Sets DataFileName, so the caption and the touch information must follow it.
        SaveUnderFreeNumber(p, name, EncodeRecords(p.NoOfBells, records));
        p.Form1.SetCaption(p.DataFileName);
        if (p.HaveTouchInfo) SaveTouchInfo(p);
    } catch (const std::exception& e) {
        p.MsgBox("Error in AutoSave routine: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

void SaveDingArray(Program& p)
{
    try {
        std::vector<BlowRecord> records;
        // Stops at the first empty entry, so anything after a gap is not saved. The index is
        // tested before the entry is read.
        for (int i = 1; i <= kDingArraySize && !p.DingArray(i).Empty(); ++i) records.push_back(p.DingArray(i));
        SaveUnderFreeNumber(p, "DingArray", EncodeRecords(p.NoOfBells, records));
    } catch (const std::exception& e) {
        p.MsgBox("Error in SaveDingArray routine: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

}  // namespace tanvo
