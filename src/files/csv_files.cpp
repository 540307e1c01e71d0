/*
 * Reads and writes ringing data as CSV text in two layouts: one line for each row, made of symbol
 * and time pairs, or a heading followed by one line for each blow with bell number and time. Both
 * openers gather the whole file in a ReadRows of their own and pass it on through TakeReadRows and
 * LoadRingingData only when every line has been read, so a bad line leaves no half-read rows
 * behind. Both exports share Export, which leaves the walk over the rows to ExportRows and
 * supplies the text of each row.
 */
#include "files/csv_files.h"

#include <algorithm>
#include <vector>

#include "core/errors.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/ringing_data.h"
#include "files/tanvo_file.h"
#include "files/text_lines.h"
#include "program/program.h"

namespace tanvo {

namespace {

const char* const kCsvFilter = "CSV files (*.csv)|*.csv";
// Only the layout with one blow to a line carries this heading; its opener drops the first line
// without looking at the text.
const char* const kHeading = "Dummy first line for compatability with hawkear .csv files";

void ChooseCsvFile(Program& p)
{
    ResetForOpen(p, false);
    p.CallDialog.cmbOther.SetText("");
    forms::CommonDialog& d = p.CommonDialog1;
    // With this set, cancelling the dialog raises an error instead of returning, so DataFileName
    // is not assigned and the opener's handler takes over.
    d.CancelError = true;
    d.Flags = forms::kFileMustExist | forms::kExplorer;
    d.Filter = kCsvFilter;
    d.ShowOpen();
    p.DataFileName = d.FileName;
}

// The leading decimal number of a field, blanks ignored.
double FieldValue(std::string_view field)
{
    // Blanks go first, so the padding that Num writes does no harm and "1 250" reads as 1250.
    std::string text;
    for (char c : field)
        if (c != ' ' && c != '\t') text.push_back(c);
    return core::Val(text);
}

// A number as the program writes it into text files: a blank or the minus
// sign, the digits and one blank.
std::string Num(long long n) { return core::Str(n) + " "; }

[[noreturn]] void RaiseLineError(long line, const std::string& what)
{
    core::Raise(core::errOverflow, "line " + std::to_string(line) + " " + what);
}

void ReadRowLine(ReadRows& read, int bells, const std::string& line, int r, long lineNumber)
{
    if (line.size() >= 255) RaiseLineError(lineNumber, "has 255 characters or more");
    // s marks the symbol and x the comma after it; y to z is the time. In "1,0 ,2,250" the first
    // pair has x = 1 and its time ends at the comma at 4, so the second pair starts at 5. Only the
    // first character of a symbol field counts, and fields beyond the last bell are ignored.
    size_t s = 0, x = 1;
    for (int q = 1; q <= bells; ++q) {
        while (x < line.size() && line[x] != ',') ++x;
        // After the last field s and x lie past the end of the line, so this test must come before
        // line[s] is read.
        if (x >= line.size()) RaiseLineError(lineNumber, "has fewer fields than line 1");
        const char bell = line[s];
        const size_t y = x + 1;
        size_t z = y;
        while (z < line.size() && line[z] != ',') ++z;
        read.rows(r, q) = BlowRecord{bell, core::CLng(FieldValue(std::string_view(line).substr(y, z - y)))};
        ++read.blows;
        x = z + 1;
        s = x;
    }
}

// Where the comma after the bell number lies (searched from the second
// character on).
size_t BlowLineComma(const std::string& line, long lineNumber)
{
    if (line.size() >= 256) RaiseLineError(lineNumber, "has 256 characters or more");
    const size_t x = line.size() > 1 ? line.find(',', 1) : std::string::npos;
    if (x == std::string::npos) RaiseLineError(lineNumber, "has no comma");
    return x;
}

void Export(Program& p, bool rowByRow)
{
    try {
        const std::string question = rowByRow ? "Save ringing data row-by-row as CSV format text file" : "Save ringing data as CSV format text file";
        // The last three characters of the name give way to "csv", which presumes an extension of
        // three letters.
        const std::string path = core::ReplaceLast(p.DataFileName, 3, "csv");
        if (!AskToExport(p, question + "\nSaved in same folder as opened file as <filename>.csv", "Save as CSV", path)) return;
        // The name changes only once the export is agreed to; from here on the CSV file is the
        // program's data file.
        p.DataFileName = path;
        const std::string heading = rowByRow ? std::string() : std::string(kHeading) + "\r\n";
        ExportRows(p, p.DataFileName, heading, [&](std::string& out, int r, int32_t t0) {
            for (int q = 1; q <= p.NoOfBells; ++q) {
                BlowRecord& b = p.RingingData(r, q);
                // Bell 10 is "0" in these files; the table follows them.
                if (b.bell == 'O' || b.bell == 'o') b.bell = '0';
                // Times are written relative to the t0 that ExportRows passes in, not as they
                // stand in the table.
                const std::string time = Num(core::Sub<int32_t>(b.time, t0));
                if (rowByRow) {
                    out += b.bell;
                    out += ",";
                    out += time;
                    if (q < p.NoOfBells) out += ",";
                } else {
                    out += Num(BellNumber(b.bell)) + "," + time + "\r\n";
                }
            }
            if (rowByRow) out += "\r\n";
        });
    } catch (const std::exception& e) {
        p.MsgBox("Error number: " + core::Str(core::ErrorNumberOf(e)) + " " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

}  // namespace

void mnuOpenCSV_Click(Program& p)
{
    HeldName held(p);
    try {
        ChooseCsvFile(p);
        RefuseLargerThan(p.DataFileName, kMaxTextFileBytes);
        TextLines in(p.DataFileName);
        std::string line = in.ReadLine();
        // Counting starts at the second character, as ReadRowLine does; an empty line has none to
        // skip. A row of 8 bells holds 15 commas and gives (15 + 1) / 2 = 8, and a comma at the
        // end of the line does not alter that.
        const auto commas = std::count(line.begin() + (line.empty() ? 0 : 1), line.end(), ',');
        const int bells = static_cast<int>((commas + 1) / 2);
        if (RefuseBellCount(p, bells)) return;
        ReadRows read;
        int r = 0;
        for (;;) {
            ++r;
            ReadRowLine(read, bells, line, r, in.LinesRead());
            if (in.AtEnd()) break;
            line = in.ReadLine();
        }
        held.Release();
        TakeReadRows(p, static_cast<uint8_t>(bells), read);
        LoadRingingData(p, r, OpenReader::Csv);
    } catch (const std::exception& e) {
        ReportOpenError(p, e, "Open CSV file Error: ");
    }
}

void mnuOpenHawkearcsv_Click(Program& p)
{
    HeldName held(p);
    try {
        ChooseCsvFile(p);
        RefuseLargerThan(p.DataFileName, kMaxTextFileBytes);
        // This layout does not state the number of bells, so a first pass takes the highest number
        // in the 15 lines after the heading, enough to cover the first row of up to 12 bells. The
        // file is then opened afresh for the blows.
        uint8_t bells = 1;
        {
            TextLines in(p.DataFileName);
            in.ReadLine();
            for (int i = 0; i < 15; ++i) {
                const std::string line = in.ReadLine();
                const int16_t n = core::CInt(FieldValue(std::string_view(line).substr(0, BlowLineComma(line, in.LinesRead()))));
                if (n > bells) bells = core::Checked<uint8_t>(n);
            }
        }
        if (RefuseBellCount(p, bells, 4)) return;
        TextLines in(p.DataFileName);
        in.ReadLine();
        ReadRows read;
        int r = 1, q = 1;
        while (!in.AtEnd()) {
            const std::string line = in.ReadLine();
            const size_t x = BlowLineComma(line, in.LinesRead());
            // The number stays a double until it is known to lie within 1 to 12, so a huge value
            // is never cast to int.
            const double bell = core::RoundHalfEven(FieldValue(std::string_view(line).substr(0, x)));
            // A number that is no bell still takes its place, with a blank for
            // its symbol; bell 10 is "0" (these are no Lowndes data).
            const char symbol = bell == 10 ? '0' : bell >= 1 && bell <= 12 ? BellSymbol(p, static_cast<int>(bell)) : ' ';
            read.rows(r, q) = BlowRecord{symbol, core::CLng(FieldValue(std::string_view(line).substr(x + 1)))};
            ++read.blows;
            // Blows take their places in file order: with 6 bells, the seventh blow opens row 2.
            if (++q > bells) {
                ++r;
                q = 1;
            }
        }
        held.Release();
        p.LowndesData = false;
        TakeReadRows(p, bells, read);
        // A part-filled last row counts. With 8 bells, 20 blows end at r = 3, q = 5 and give 3
        // rows; 16 blows end at r = 3, q = 1, where row 3 is still empty, and give 2.
        LoadRingingData(p, q > 1 ? r : r - 1, OpenReader::Csv);
    } catch (const std::exception& e) {
        ReportOpenError(p, e, "Open CSV file Error: ");
    }
}

void mnuExpCSVLin_Click(Program& p) { Export(p, false); }
void mnuExpCSV_Click(Program& p) { Export(p, true); }

}  // namespace tanvo
