/*
 * Turns two text formats of struck bells into rows of timed blows, and writes rows back out in one
 * of them. Both openers run the same course: reset the view, ask for a file, take the bell count
 * from the first blows, then cut the stream of blows into rows of that many. They fill a local
 * ReadRows, so the loaded ringing stays as it is until TakeReadRows. LoadRingingData must come
 * after that, because it works on the program's new rows.
 */
#include "files/lowndes_abel.h"

#include <algorithm>
#include <cctype>
#include <deque>

#include "core/errors.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/ringing_data.h"
#include "files/tanvo_file.h"
#include "files/text_lines.h"
#include "program/program.h"

namespace tanvo {

namespace {

// With CancelError set, Cancel leaves ShowOpen as an exception, so DataFileName is not assigned;
// ReportOpenError drops that error without a message.
void ChooseFile(Program& p, const char* filter)
{
    forms::CommonDialog& d = p.CommonDialog1;
    d.CancelError = true;
    d.Flags = forms::kFileMustExist | forms::kExplorer;
    d.Filter = filter;
    d.ShowOpen();
    p.DataFileName = d.FileName;
}

bool IsBlowLine(const std::string& line)
{
    if (line.size() < 2 || line[1] != ' ') return false;
    const char c = line[0];
    return c == 'H' || c == 'h' || c == 'B' || c == 'b';
}

bool IsHandstrokeLine(const std::string& line) { return line.size() >= 2 && (line[0] == 'H' || line[0] == 'h') && line[1] == ' '; }

char SymbolOf(const std::string& line) { return line.size() >= 3 ? line[2] : '\0'; }

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bell count of Lowndes symbols: the bell symbols, and A to D for bells
// 13 to 16 (which the tables cannot hold).
int LowndesBellNumber(char symbol)
{
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(symbol)));
    return up >= 'A' && up <= 'D' ? 13 + (up - 'A') : BellNumber(symbol);
}

// The last four characters, white space after them aside, as a signed
// 16-bit hexadecimal number.
int16_t LowndesTime(const std::string& line, long lineNumber)
{
    // Trimming stops at three characters, already too short for the test below. For "H 1 0X8010"
    // the digits make 32784, which the cast to int16_t turns into -32752.
    size_t end = line.size();
    while (end > 3 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    uint16_t v = 0;
    bool ok = end >= 4;
    for (size_t i = ok ? end - 4 : 0; ok && i < end; ++i) {
        const int d = HexValue(line[i]);
        if (d < 0) ok = false;
        v = static_cast<uint16_t>(v * 16 + (d < 0 ? 0 : d));
    }
    if (!ok) core::Raise(core::errTypeMismatch, "line " + std::to_string(lineNumber) + " does not end in a four-digit hexadecimal time");
    return static_cast<int16_t>(v);
}

// Lines of a file by number (from 1), read as far as they are asked for;
// lines before the current record can be forgotten, so a long file is never
// held whole.
class LineWindow {
public:
    explicit LineWindow(const std::string& path) : in_(path) {}
    // Reads on until line i is in the window or the file ends, so asking for a later line pulls in
    // those before it too. A line already forgotten counts as not existing.
    bool Exists(size_t i)
    {
        while (base_ + lines_.size() <= i && !in_.AtEnd()) lines_.push_back(in_.ReadLine());
        return i >= base_ && i < base_ + lines_.size();
    }
    // The reference holds while later lines are read, since adding at a deque's end moves no
    // element; it ends when ForgetBefore drops the line.
    const std::string& Line(size_t i)
    {
        if (!Exists(i)) core::Raise(core::errSubscript, "the file ends before line " + std::to_string(i));
        return lines_[i - base_];
    }
    void ForgetBefore(size_t i)
    {
        while (base_ < i && !lines_.empty()) {
            lines_.pop_front();
            ++base_;
        }
    }

private:
    TextLines in_;
    std::deque<std::string> lines_;
    size_t base_ = 1;
};

// Compares as text, not by value: "2", "3" and "4" pass, while "1", "10" and an empty line sort
// below "2".
bool BetweenTwoAndFour(const std::string& text)
{
    const std::string up = core::UCase(text);
    return up >= "2" && up <= "4";
}

void ShowWrongFormat(Program& p, const char* title) { p.MsgBox("Cannot analyse this file: wrong format", forms::MsgButtons::OK, title); }

}  // namespace

std::string HexDigit(uint8_t n)
{
    if (n > 15) return {};
    return std::string(1, "0123456789ABCDEF"[n]);
}

void mnuOpenL_Click(Program& p)
{
    // Puts the previous DataFileName back on each way out before Release: Cancel, a wrong format,
    // a refused bell count or an exception.
    HeldName held(p);
    try {
        ResetForOpen(p, false);
        p.CallDialog.cmbOther.SetText("");
        ChooseFile(p, "Lowndes files (*.txt)|*.txt|All files (*.*)|*.*");
        const std::string path = p.DataFileName;
        RefuseLargerThan(path, kMaxTextFileBytes);

        int bells = 0;
        {
            // A first pass only for the bell count, which the second pass needs to know where a
            // row ends. The file is opened again below to start from its top.
            TextLines in(path);
            std::string line;
            for (;;) {
                line = in.ReadLine();
                if (IsHandstrokeLine(line)) break;
                if (in.AtEnd()) {
                    ShowWrongFormat(p, "Lowndes file error");
                    return;
                }
            }
            // The highest bell among the first fifteen blows.
            bells = LowndesBellNumber(SymbolOf(line));
            // The handstroke found above is the first of the fifteen; other lines pass without
            // being counted. Fifteen blows cover a full row even on twelve bells.
            for (int seen = 0; seen < 14;) {
                line = in.ReadLine();
                if (!IsBlowLine(line)) continue;
                ++seen;
                bells = std::max(bells, LowndesBellNumber(SymbolOf(line)));
            }
        }
        if (RefuseBellCount(p, bells)) return;

        TextLines in(path);
        ReadRows read;
        uint8_t wraps = 0;
        int16_t previous = 0;
        int r = 1, q = 1;
        for (;;) {
            const std::string line = in.ReadLine();
            const bool blow = IsBlowLine(line);
            if (blow) {
                const int16_t v = LowndesTime(line, in.LinesRead());
                // The 16-bit time wraps where it passes from 7FFF to 8000.
                if (v < previous && previous - v > 30000) wraps = core::Add<uint8_t>(wraps, 1);
                // After 7FF0 (32752) the time 8010 reads as -32752; the drop of 65504 counts a
                // wrap, giving 65536 - 32752 = 32784. From FFFF (-1) to 0000 (0) the value rises,
                // so no second wrap is counted.
                read.rows(r, q) = BlowRecord{SymbolOf(line), wraps * 65536 + v};
                previous = v;
                ++read.blows;
            }
            // Tested before the place moves on: when the file's last line is a blow, r is still
            // that blow's row and no empty row is counted after it.
            if (in.AtEnd()) break;
            if (blow && ++q > bells) {
                ++r;
                q = 1;
            }
        }
        held.Release();
        // LoadRingingData clears this flag for the other readers and leaves it for this one;
        // mnuSave_Click looks at it.
        p.LowndesData = true;
        TakeReadRows(p, static_cast<uint8_t>(bells), read);
        LoadRingingData(p, r, OpenReader::Lowndes);
    } catch (const std::exception& e) {
        ReportOpenError(p, e, "Open Lowndes file Error: ");
    }
}

void mnuExpLowndes_Click(Program& p)
{
    try {
        const std::string path = core::ReplaceLast(p.DataFileName, 3, "txt");
        if (!AskToExport(p, "Save ringing data as Lowndes format text file\nSaved in same folder as opened file", "Save as Lowndes", path))
            return;
        p.DataFileName = path;
        ExportRows(p, p.DataFileName, "", [&](std::string& out, int r, int32_t t0) {
            const char stroke = r % 2 == 1 ? 'H' : 'B';
            for (int q = 1; q <= p.NoOfBells; ++q) {
                const BlowRecord& b = p.RingingData(r, q);
                // A blow before the first one has no place in the format.
                const int32_t v = core::Sub<int32_t>(b.time, t0) % 65536;
                // Builds a line such as "H 1 0X1170". A blow 70000 after the first leaves 4464
                // after the wrap at 65536, and the divisions give the digits 1, 1, 7 and 0.
                std::string line{stroke, ' ', b.bell};
                line += " 0X";
                line += HexDigit(core::Checked<uint8_t>(v / 4096));
                line += HexDigit(core::Checked<uint8_t>(v % 4096 / 256));
                line += HexDigit(core::Checked<uint8_t>(v % 256 / 16));
                line += HexDigit(core::Checked<uint8_t>(v % 16));
                out += line + "\r\n";
            }
        });
    } catch (const std::exception& e) {
        p.MsgBox("Error number: " + core::Str(core::ErrorNumberOf(e)) + " " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

void mnuOpenAbel_Click(Program& p)
{
    const char* const kTitle = "Abel Striking File error";
    HeldName held(p);
    try {
        ResetForOpen(p, false);
        p.CallDialog.cmbOther.SetText("");
        ChooseFile(p, "Abel striking files (*.stk)|*.stk|All files (*.*)|*.*");

        RefuseLargerThan(p.DataFileName, kMaxTextFileBytes);
        LineWindow lines(p.DataFileName);
        const std::string& first = lines.Line(1);
        // Lines per record. Both lengths have the bell on the first line and the time on the
        // third.
        size_t L;
        if (first == "1013") {
            L = 3;
        } else if (first == "1014") {
            L = 7;
        } else {
            ShowWrongFormat(p, kTitle);
            return;
        }
        // The first record is a bell 1 followed by a bell 2, 3 or 4.
        size_t k = 0;
        // Line(i + L) raises if the file ends before it, and the handler below reports that.
        // Forgetting earlier lines keeps the window to about one record during a long search.
        for (size_t i = 2; lines.Exists(i); ++i) {
            lines.ForgetBefore(i);
            if (lines.Line(i) == "1" && BetweenTwoAndFour(lines.Line(i + L))) {
                k = i;
                break;
            }
        }
        if (k == 0) {
            ShowWrongFormat(p, kTitle);
            return;
        }
        uint8_t bells = 0;
        // The record at k is bell 1 and cannot raise the maximum, so the next fifteen are looked
        // at. All of them must be there, or Line raises.
        for (size_t j = 1; j <= 15; ++j) bells = std::max(bells, BellNumber(std::string_view(lines.Line(k + j * L))));
        if (RefuseBellCount(p, bells)) return;
        ReadRows read;
        int r = 1, q = 1;
        for (;;) {
            lines.ForgetBefore(k);
            const std::string& bellLine = lines.Line(k);
            char bell = bellLine.empty() ? '\0' : bellLine[0];
            // Bells 10 to 12 may come as numbers; their first digit would be another bell.
            if (bellLine.size() > 1) {
                const uint8_t n = BellNumber(std::string_view(bellLine));
                if (n >= 10 && n <= 12) bell = "0ET"[n - 10];
            }
            const double time = core::Val(lines.Line(k + 2));
            read.rows(r, q) = BlowRecord{bell, core::CLng(time)};
            ++read.blows;
            // The blows end where the next record's time runs backwards, or with the file.
            if (L == 7 && lines.Exists(k + 9) && time > core::Val(lines.Line(k + 9))) break;
            // Leaves before r and q move, so r is the row of the last blow read.
            if (!lines.Exists(k + L)) break;
            k += L;
            if (++q > bells) {
                ++r;
                q = 1;
            }
        }
        held.Release();
        TakeReadRows(p, bells, read);
        LoadRingingData(p, r, OpenReader::Abel);
    } catch (const std::exception& e) {
        ReportOpenError(p, e, "Open Abel Striking File Error: ");
    }
}

}  // namespace tanvo
