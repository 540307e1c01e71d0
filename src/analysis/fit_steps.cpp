#include "analysis/fit_steps.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <utility>

#include "program/program.h"

namespace tanvo {

bool SameBell(char a, char b)
{
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

void ClearFit(Program& p)
{
    // Row 0 is not the fit's: it stays.
    p.FittedPositions.ClearRows(1, kMaxFittedRow);

    // Past the rows written in either table every record is empty, and the
    // bell copied there would be an empty one.
    const core::Table2<BlowRecord>& struck = p.RingingData;
    const long rows = std::min<long>(kMaxFittedRow, struck.UsedRows());
    p.CorrectedData.ClearRows(std::max(rows, 0L) + 1, kMaxFittedRow);
    for (long row = 1; row <= rows; ++row)
        for (int place = 1; place <= kMaxPlaces; ++place) p.CorrectedData(row, place) = {struck(row, place).bell, 0};
}

void MakeTimesRelative(Program& p)
{
    const int32_t first = p.DiagramMode ? 0 : p.RingingData(1, 1).time;
    // A bell count the table cannot hold is walked over the places it has, so
    // that it ends in the wrong-format message rather than past the table.
    const int places = std::clamp<int>(p.NoOfBells, 1, kMaxPlaces);
    int32_t count = 0;
    long row = 1;
    for (;; ++row) {
        bool done = false;
        for (int place = 1; place <= places && !done; ++place) {
            BlowRecord& blow = p.RingingData(row, place);
            blow.time = core::Sub(blow.time, first);
            ++count;
            done = count >= p.BlowCount;
        }
        if (done) break;
    }
    if (!p.DiagramMode) p.NoOfRows = static_cast<int16_t>(p.RingingData(row, 1).Empty() ? row - 1 : row);
}

void JudgeAgainstMethod(Program& p, long row, int bells)
{
    const double scale = p.AvGap;
    // The method's bells compared as SameBell compares them, each made
    // upper case once rather than once for every place of the row.
    int due[kMaxPlaces];
    for (int q = 1; q <= bells; ++q) due[q - 1] = std::toupper(static_cast<unsigned char>(p.MethodRows(row, q)));
    for (int place = 1; place <= bells; ++place) {
        p.CorrectedData(row, place) = {p.MethodRows(row, place),
                                       core::CLng(p.CorrectedData(row, 1).time + (place - 1) * scale)};
        const int struck = std::toupper(static_cast<unsigned char>(p.RingingData(row, place).bell));
        for (int q = 1; q <= bells; ++q) {
            if (due[q - 1] == struck) {
                p.FittedPositions(row, place).ideal = kLeftMargin + core::CLng((q - 1) * scale);
                break;
            }
        }
    }
}

namespace {

bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// A table's rows lie one after another: its cells from the first row to
// `last` as one run.
template <typename T>
size_t CellsTo(const core::Table2<T>& t, long last)
{
    return static_cast<size_t>(last - t.RowLower() + 1) * static_cast<size_t>(t.ColUpper() - t.ColLower() + 1);
}

bool SameRinging(const core::Table2<BlowRecord>& a, const core::Table2<BlowRecord>& b)
{
    // Equal bytes are equal blows; unequal ones may differ only in padding.
    const size_t cells = CellsTo(a, std::max(a.UsedRows(), b.UsedRows()));
    return std::memcmp(a.Row(a.RowLower()), b.Row(b.RowLower()), cells * sizeof(BlowRecord)) == 0 || a == b;
}

}  // namespace

bool BeginWholeFit(Program& p, bool alphaBeta)
{
    FitTrail& trail = p.LastFit;
    trail.complete = false;
    trail.alphaBeta = alphaBeta;
    trail.reached = 0;
    trail.before.resize(kMaxFittedRow + 1);
    ClearFit(p);
    MakeTimesRelative(p);
    if (p.NoOfBells < 4 || p.NoOfBells > 12) {
        p.MsgBox("Cannot analyse this data: wrong format", forms::MsgButtons::OK, "Analysis error");
        return false;
    }
    return true;
}

void NoteFitInputs(Program& p)
{
    FitTrail& trail = p.LastFit;
    trail.alpha = p.Alpha;
    trail.beta = p.Beta;
    trail.gapRatio = p.GapRatio;
    trail.avGap = p.AvGap;
    trail.bells = p.NoOfBells;
    trail.rows = p.NoOfRows;
    trail.blows = p.BlowCount;
    trail.methodKnown = p.MethodKnown;
    trail.diagramMode = p.DiagramMode;
    trail.ringing = p.RingingData;
}

void NoteFilterStep(Program& p, long row, const FilterStep& step)
{
    p.LastFit.before[static_cast<size_t>(row)] = step;
    p.LastFit.reached = row;
}

void EndTrail(Program& p)
{
    p.LastFit.methodRows = p.MethodRows;
    p.LastFit.complete = true;
}

std::optional<RowSpan> ChangedMethodRows(const Program& p, bool alphaBeta)
{
    const FitTrail& trail = p.LastFit;
    // The times as the fit leaves them relative to the first blow: the same
    // times give the same row count and, but for the method rows, the same
    // fit row by row.
    if (!trail.complete || trail.alphaBeta != alphaBeta || !Same(trail.alpha, p.Alpha) || !Same(trail.beta, p.Beta) ||
        trail.bells != p.NoOfBells || trail.rows != p.NoOfRows || trail.blows != p.BlowCount ||
        trail.methodKnown != p.MethodKnown || trail.diagramMode != p.DiagramMode || !SameRinging(trail.ringing, p.RingingData))
        return std::nullopt;
    const core::Table2<char>& now = p.MethodRows;
    const size_t cells = CellsTo(now, std::max(now.UsedRows(), trail.methodRows.UsedRows()));
    const char* a = now.Row(now.RowLower());
    const char* b = trail.methodRows.Row(now.RowLower());
    RowSpan changed;
    const size_t first = static_cast<size_t>(std::mismatch(a, a + cells, b).first - a);
    if (first == cells) return changed;
    // Back from the end a block at a time: the rows after the last change
    // run to the end of what either table holds.
    constexpr size_t kBlock = 64;
    size_t end = cells;
    while (end - first > kBlock && std::memcmp(a + end - kBlock, b + end - kBlock, kBlock) == 0) end -= kBlock;
    size_t last = end - 1;
    while (a[last] == b[last]) --last;
    const long cols = now.ColUpper() - now.ColLower() + 1;
    changed.first = now.RowLower() + static_cast<long>(first) / cols;
    changed.last = now.RowLower() + static_cast<long>(last) / cols;
    return changed;
}

bool SameGaps(const Program& p) { return Same(p.LastFit.gapRatio, p.GapRatio) && Same(p.LastFit.avGap, p.AvGap); }

void ClearFittedRow(Program& p, long row)
{
    FittedPosition* fitted = p.FittedPositions.Row(row);
    BlowRecord* corrected = p.CorrectedData.Row(row);
    const BlowRecord* struck = std::as_const(p.RingingData).Row(row);
    for (int q = 0; q < kMaxPlaces; ++q) {
        fitted[q] = {};
        corrected[q] = {struck[q].bell, 0};
    }
}

void EnableFitControls(Program& p)
{
    p.Form1.VScroll.SetEnabled(true);
    p.Form1.HScroll.SetEnabled(true);
    p.Form1.mnuSJ.SetEnabled(true);
    p.Form1.mnuPrint.SetEnabled(true);
}

}  // namespace tanvo
