#include "data/sorting.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "analysis/fit.h"
#include "analysis/fit_steps.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/ringing_data.h"
#include "files/tanvo_file.h"
#include "program/program.h"

namespace tanvo {

namespace {

// The highest bell number among the first 15 entries of the blow list (1 when none is higher).
int HighestEarlyBell(const Program& p)
{
    int h = 1;
    for (int i = 1; i <= 15; ++i) h = std::max<int>(h, BellNumber(p.DingArray(i).bell));
    return h;
}


// When the last two rows are both incomplete, the last row's records fill up
// the row before it; a last row left with nothing is dropped.
void TidyLastRow(Program& p)
{
    const int n = p.NoOfBells;
    const int last = p.NoOfRows;
    int c = FilledPlaces(p, last);
    if (c == n) return;
    const int d = FilledPlaces(p, last - 1);
    if (d == n) return;
    // The row before takes the last row's records into its empty places.
    // They are its last places when it was filled from place 1; an empty
    // place before a blow (a missed blow read from a file) is filled in its
    // stead, where writing over the places after it would lose their blows.
    int k = 1;
    for (int q = 1; q <= n; ++q) {
        if (!p.RingingData(last - 1, q).Empty()) continue;
        p.RingingData(last - 1, q) = p.RingingData(last, k);
        p.RingingData(last, k) = BlowRecord{};
        ++k;
        --c;  // counts every place filled, blow or not, so it can go below 0
    }
    if (c > 0) {
        for (int j = 1; j <= c; ++j) {
            p.RingingData(last, j) = p.RingingData(last, j + k - 1);
            p.RingingData(last, j + k - 1) = BlowRecord{};
        }
    } else {
        p.NoOfRows = static_cast<int16_t>(last - 1);
    }
}

[[noreturn]] void RaiseRowsRunOver(DealResult& result)
{
    result.rowsFull = true;
    core::Raise(core::errSubscript, "the rows run past row " + std::to_string(kMaxRingingRow));
}

// The blows of rows 1 to `rows` of the ringing table, places 1 to n of each,
// as one sequence in reading order, sorted where they lie.
class ReadingOrder {
public:
    ReadingOrder(Program& p, int rows, int n)
        : first_(rows > 0 ? p.RingingData.Row(1) : nullptr),
          stride_(p.RingingData.ColUpper() - p.RingingData.ColLower() + 1),
          n_(n),
          size_(rows > 0 ? static_cast<size_t>(rows) * static_cast<size_t>(n) : 0)
    {
        if (rows > 0) p.RingingData.Row(rows);  // checks that the last row is in the table
    }

    size_t Size() const { return size_; }
    BlowRecord& Last() { return *At(size_ - 1).record; }

    // Stable insertion, for blows that are nearly in order already: costs
    // what they are out of order. Gives up once more than `budget` records
    // have moved, leaving a sorted front and the rest as it was.
    bool InsertionSort(size_t budget)
    {
        if (size_ < 2) return true;
        size_t moved = 0;
        Place before = At(0), here = At(1);
        for (size_t i = 1; i < size_; ++i, before = here, Next(here)) {
            if (before.record->time <= here.record->time) continue;
            moved += Sink(here, i);
            if (moved > budget) return false;
        }
        return true;
    }

    // Any order: sorted out of the table and back (equal times keep their order).
    void StableSort()
    {
        std::vector<BlowRecord> blows;
        blows.reserve(size_);
        for (Place at = At(0); blows.size() < size_; Next(at)) blows.push_back(*at.record);
        std::stable_sort(blows.begin(), blows.end(), [](const BlowRecord& a, const BlowRecord& b) { return a.time < b.time; });
        size_t i = 0;
        for (Place at = At(0); i < size_; Next(at)) *at.record = blows[i++];
    }

    // The last record moves back past every later time before it.
    void SinkLast()
    {
        if (size_ >= 2) Sink(At(size_ - 1), size_ - 1);
    }

private:
    struct Place {
        BlowRecord* record;
        int place;  // from 0
    };

    Place At(size_t i) const
    {
        return {first_ + static_cast<ptrdiff_t>(i / static_cast<size_t>(n_)) * stride_ + static_cast<ptrdiff_t>(i % static_cast<size_t>(n_)),
                static_cast<int>(i % static_cast<size_t>(n_))};
    }
    void Next(Place& at) const
    {
        if (++at.place < n_) {
            ++at.record;
        } else {
            at.place = 0;
            at.record += stride_ - (n_ - 1);
        }
    }
    void Previous(Place& at) const
    {
        if (at.place-- > 0) {
            --at.record;
        } else {
            at.place = n_ - 1;
            at.record -= stride_ - (n_ - 1);
        }
    }

    // Moves the record at `at` (index i) back past the later times before
    // it, which each move up one; gives how many moved.
    size_t Sink(Place at, size_t i)
    {
        const BlowRecord blow = *at.record;
        size_t moved = 0;
        Place before = at;
        Previous(before);
        while (i > 0 && before.record->time > blow.time) {
            *at.record = *before.record;
            at = before;
            Previous(before);
            --i;
            ++moved;
        }
        *at.record = blow;
        return moved;
    }

    BlowRecord* first_;
    ptrdiff_t stride_;
    int n_;
    size_t size_;
};

}  // namespace

int FilledPlaces(const Program& p, int row)
{
    int c = 0;
    for (int q = 1; q <= p.NoOfBells; ++q)
        if (!p.RingingData(row, q).Empty()) ++c;
    return c;
}

// Time sort's neighbour swaps run over every place of rows 1 to last - 1
// (empty places too), across into place 1 of the last row, then over places 1
// to c of the last row, c being recounted every pass, until a pass exchanges
// nothing. A pass may start at the row before the previous pass's first
// exchange, since the rows before it are already in order, so in effect each
// pass covers everything. Equal times are never exchanged: the full rows end
// up as a stable sort of their records. The last row is not a plain sort: it
// trades records with the rows before it only at its place 1, taking their
// latest record whenever that is later, and the places it sorts follow its
// count of blows. So the rows before it are sorted first (by insertion, as
// rows from a recording or a file are nearly in order, else by a full sort),
// then the last row's passes are replayed against the latest of them until
// they change nothing, each record traded in sinking to its place.
void TimeSortBlows(Program& p)
{
    const int n = p.NoOfBells;
    if (n < 1) core::Raise(core::errInvalidCall, "There are no bells to sort");
    if (n > kMaxPlaces) core::Raise(core::errSubscript);
    if (p.NoOfRows < 2) core::Raise(core::errInvalidCall, "There are too few rows to sort");
    TidyLastRow(p);
    const int last = p.NoOfRows;

    ReadingOrder rest(p, last - 1, n);
    // Beyond a few moves a record the full sort is cheaper.
    if (!rest.InsertionSort(4 * rest.Size() + 256)) rest.StableSort();

    BlowRecord* tail = p.RingingData.Row(last);
    for (;;) {
        bool swapped = false;
        if (rest.Size() > 0 && rest.Last().time > tail[0].time) {
            std::swap(rest.Last(), tail[0]);
            rest.SinkLast();
            swapped = true;
        }
        int c = 0;
        for (int q = 0; q < n; ++q)
            if (!tail[q].Empty()) ++c;
        for (int q = 0; q + 1 < c; ++q) {
            if (tail[q].time > tail[q + 1].time) {
                std::swap(tail[q], tail[q + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

DealResult DealBlows(Program& p)
{
    DealResult result;
    int32_t i = 1;
    try {
        p.RowParity = true;
        p.NextPlace(true) = 1;
        p.NextPlace(false) = 1;
        for (int b = 1; b <= p.NoOfBells; ++b) p.BellStroke(b) = true;
        int16_t r = 1;
        for (;;) {
            // A list filled to its last entry ends there, as at an empty
            // entry: a recording that long is kept, not lost to an error.
            if (i > kDingArraySize) break;
            const BlowRecord entry = p.DingArray(i);
            const int n = BellNumber(entry.bell);
            if (n == 0) break;
            const int b = n - p.LowestBell + 1;
            if (b < 1 || b > kMaxPlaces) core::Raise(core::errSubscript);
            if (p.BellStroke(b) == p.RowParity) {
                const int place = p.NextPlace(p.RowParity);
                if (r > kMaxRingingRow) RaiseRowsRunOver(result);
                p.RingingData(r, place) = BlowRecord{BellSymbol(p, b), entry.time};
                ++i;
                p.BellStroke(b) = !p.BellStroke(b);
                p.NextPlace(p.RowParity) = static_cast<uint8_t>(place + 1);
                if (place + 1 > p.NoOfBells) {
                    r = core::Add<int16_t>(r, 1);
                    // This counter now serves the next row of the same stroke.
                    p.NextPlace(p.RowParity) = 1;
                    p.RowParity = !p.RowParity;
                }
            } else {
                const int place = p.NextPlace(!p.RowParity);
                if (r + 1 > kMaxRingingRow) RaiseRowsRunOver(result);
                p.RingingData(r + 1, place) = BlowRecord{BellSymbol(p, b), entry.time};
                ++i;
                p.NextPlace(!p.RowParity) = static_cast<uint8_t>(place + 1);
                if (place + 1 <= p.NoOfBells) {
                    p.BellStroke(b) = !p.BellStroke(b);
                    continue;
                }
                p.NoOfRows = r;
                result.dealt = i - 1;
                result.badLeadingRow = r + 1;
                return result;
            }
        }
        p.NoOfRows = static_cast<int16_t>(r - 1);
    } catch (const std::exception& e) {
        result.error = core::DescriptionOf(e);
    }
    result.dealt = i - 1;
    return result;
}

void ReportDeal(Program& p, const DealResult& result)
{
    if (!result.error.empty()) {
        p.MsgBox("Error in RowSort subroutine: " + result.error);
    } else if (result.badLeadingRow != 0 && !p.RecContinuous && !p.RecTouch) {
        p.MsgBox("Too many blows in wrong row\nRow " + core::Str(result.badLeadingRow), forms::MsgButtons::OK, "Bad leading");
    }
}

void RowSort(Program& p) { ReportDeal(p, DealBlows(p)); }

void DetermineNoOfBells(Program& p)
{
    try {
        if (p.BlowCount < 16) return;
        const int h = HighestEarlyBell(p);
        int lowest = 12;
        for (int i = 1; i <= 15; ++i) {
            const int n = BellNumber(p.DingArray(i).bell);
            if (n != 0 && n < lowest) lowest = n;
        }
        p.LowestBell = static_cast<uint8_t>(lowest);
        p.NoOfBells = core::Checked<uint8_t>(h - lowest + 1);

        const int heardEntries = 4 * p.NoOfBells;
        std::vector<int> missing;
        p.BellMissing = false;
        for (int b = lowest; b <= h; ++b) {
            const char symbol = BellSymbol(p, b);
            bool heard = false;
            for (int i = 1; symbol != '\0' && i <= heardEntries && !heard; ++i)
                heard = SameBell(symbol, p.DingArray(i).bell);
            if (heard) continue;
            p.BellMissing = true;
            p.MsgBox("Bell sensor " + std::to_string(b) + " not working?", forms::MsgButtons::OK,
                     "Bell not detected at start of touch");
            missing.push_back(b);
        }
        if (!p.BellMissing) return;

        const auto answer = p.MsgBox("Do you want Tanvo to renumber the bells to make them consecutive, then save?",
                                     forms::MsgButtons::YesNo, "Renumber and save", forms::MsgIcon::None, 2);
        if (answer == forms::MsgResult::Yes) {
            for (int i = 1;; ++i) {
                BlowRecord& entry = p.DingArray(i);
                const int n = BellNumber(entry.bell);
                if (n == 0) break;
                const int below = static_cast<int>(std::count_if(missing.begin(), missing.end(), [n](int m) { return m < n; }));
                entry.bell = BellSymbol(p, n - below);
            }
            p.NoOfBells = core::Checked<uint8_t>(HighestEarlyBell(p) - p.LowestBell + 1);
            RowSort(p);
            p.FileSeq = core::Add<int16_t>(p.FileSeq, 1);
            AutoSave(p, "Tanvo");
            p.BellMissing = false;
        } else {
            p.FileSeq = core::Add<int16_t>(p.FileSeq, 1);
            SaveDingArray(p);
        }
    } catch (const std::exception& e) {
        p.MsgBox("Error in DetermineNoOfBells subroutine: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

namespace {

// Both sorts end alike: the whole range fitted again, drawn, and marked.
void FitAndShowSorted(Program& p, const char* caption)
{
    RefitAllAndDraw(p);
    p.Form1.lblSorted.SetCaption(caption);
    p.Form1.lblSorted.SetVisible(true);
}

}  // namespace

void mnuSort_Click(Program& p)
{
    try {
        TimeSortBlows(p);
        FitAndShowSorted(p, "Time-sorted");
    } catch (const std::exception& e) {
        p.MsgBox("Time sort error: " + core::DescriptionOf(e));
    }
}

namespace {

// Why the deal stopped at a blow that it could not place.
std::string WhyNotDealt(const DealResult& result, const BlowRecord& blow)
{
    const int n = BellNumber(blow.bell);
    if (n < 1 || n > kMaxPlaces) {
        const auto c = static_cast<unsigned char>(blow.bell);
        return "its symbol " + (c >= ' ' && c < 127 ? "\"" + std::string(1, blow.bell) + "\"" : "of code " + std::to_string(c)) +
               " is no bell";
    }
    if (result.badLeadingRow != 0) return "too many blows in wrong row";
    return result.error;
}

}  // namespace

void mnuRowSort_Click(Program& p)
{
    try {
        if (!core::EqualsNoCase(p.Form1.lblSorted.Caption(), "Time-sorted")) {
            p.MsgBox("Please Time-sort before attempting Row-sort");
            return;
        }
        // Only the places that hold a blow are listed: an empty place (a
        // missed blow, after a time sort at the front of the touch) would
        // end the deal there and lose every blow after it. Blows left beyond
        // the row after the last are listed too, so that none is dealt over.
        p.DingArray.Clear();
        const int n = p.NoOfBells;
        const int after = std::max(std::min<int>(p.NoOfRows + 1, kMaxRingingRow), LastRowWithABlow(p.RingingData, n));
        const core::Table2<BlowRecord> before = p.RingingData;  // the rows as they were, to put back
        std::vector<std::pair<int, int>> from;                   // row and place of each entry
        int32_t k = 0;
        for (int r = 1; r <= after; ++r)
            for (int q = 1; q <= n; ++q) {
                const BlowRecord& blow = before(r, q);
                if (blow.Empty()) continue;
                p.DingArray(++k) = blow;
                from.emplace_back(r, q);
            }
        const int16_t rowsBefore = p.NoOfRows;
        for (int r = 1; r <= after; ++r)
            for (int q = 1; q <= n; ++q) p.RingingData(r, q) = BlowRecord{};
        p.LowestBell = 1;
        const DealResult result = DealBlows(p);
        if (result.dealt < k) {
            p.RingingData = before;  // rows the deal wrote past them are empty again too
            p.NoOfRows = rowsBefore;
            const auto [row, place] = from[static_cast<size_t>(result.dealt)];
            p.MsgBox("Row sort error: the blow at row " + std::to_string(row) + ", place " + std::to_string(place) +
                     " cannot be dealt into a row (" + WhyNotDealt(result, p.DingArray(result.dealt + 1)) +
                     "), so the rows are left as they were");
            return;
        }
        ReportDeal(p, result);
        FitAndShowSorted(p, "Row-sorted");
    } catch (const std::exception& e) {
        p.MsgBox("Row sort error: " + core::DescriptionOf(e));
    }
}

}  // namespace tanvo
