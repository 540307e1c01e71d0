#include "analysis/alpha_beta.h"

#include <algorithm>
#include <exception>

#include "analysis/fit_steps.h"
#include "analysis/handstroke_gap.h"
#include "core/numbers.h"
#include "program/program.h"

namespace tanvo {

namespace {

// Sums of positions and times are 32-bit; anything wider is an overflow.
int32_t Long(long long v) { return core::Checked<int32_t>(v); }

// The fitted time moves towards the struck time by alpha; the interval (or
// gap) towards the measured one by beta. Times run on as doubles holding
// whole milliseconds.
class AlphaBeta {
public:
    explicit AlphaBeta(Program& p) : p_(p), n_(p.NoOfBells), alpha_(p.Alpha), beta_(p.Beta) {}

    // Row 1; gives where the filter stands before row 2.
    FilterStep FirstRow();
    // The rows from 2 on are fitted only when row 2 holds every blow.
    bool RowTwoComplete();
    // Fits the row from the step before it, leaving the step after it;
    // false where a place of the row is empty: the fit ends there.
    bool FitRow(long row, FilterStep& step);

private:
    double T(long row, int place) { return p_.RingingData(row, place).time; }
    double Predict(double step, double fitted, double struck) const
    {
        return RoundedLong((1 - alpha_) * (step + fitted) + alpha_ * struck);
    }
    double Measure(double measured, double current) const { return RoundedLong(beta_ * measured + (1 - beta_) * current); }
    static int32_t X(double time, double reference) { return Long(kLeftMargin + static_cast<long long>(time - reference)); }

    Program& p_;
    const int n_;
    const double alpha_;
    const double beta_;
};

FilterStep AlphaBeta::FirstRow()
{
    Program& p = p_;
    const int n = n_;
    // Row 1: the first fitted blow is the first struck one, given to bell 1.
    const int32_t t11 = p.RingingData(1, 1).time;
    p.FittedPositions(1, 1) = {kLeftMargin, kLeftMargin};
    p.CorrectedData(1, 1) = {'1', t11};

    // The 2n blows of the first whole pull span 2n - 1 intervals.
    const float i0 = core::CSng((T(2, n) - t11) / (2.0 * n - 1));
    float interval = i0;
    const double gap = RoundedLong(static_cast<double>(p.GapRatio) * i0);

    double f = RoundedLong(t11 + static_cast<double>(i0));
    p.CorrectedData(1, 2).time = static_cast<int32_t>(f);
    p.FittedPositions(1, 2) = {X(T(1, 2), t11), kLeftMargin + core::CLng(i0)};
    for (int place = 3; place <= n; ++place) {
        f = Predict(interval, f, T(1, place));
        interval = static_cast<float>(Measure(T(1, place) - T(1, place - 1), interval));
        p.CorrectedData(1, place).time = static_cast<int32_t>(f);
        p.FittedPositions(1, place) = {X(T(1, place), t11), X(f, t11)};
    }

    if (p.MethodKnown) {
        for (int place = 1; place <= n; ++place) {
            const char struck = p.RingingData(1, place).bell;
            if (SameBell(struck, p.MethodRows(1, place))) continue;
            p.CorrectedData(1, place) = {p.MethodRows(1, place), core::CLng((place - 1) * static_cast<double>(i0))};
            for (int q = 1; q <= n; ++q) {
                if (SameBell(p.MethodRows(1, q), struck)) {
                    p.FittedPositions(1, place).ideal = kLeftMargin + core::CLng((q - 1) * static_cast<double>(i0));
                    break;
                }
            }
        }
    }
    return {f, interval, gap};
}

bool AlphaBeta::RowTwoComplete()
{
    for (int place = 1; place <= n_; ++place)
        if (p_.RingingData(2, place).Empty()) return false;
    return true;
}

bool AlphaBeta::FitRow(long row, FilterStep& step)
{
    Program& p = p_;
    const int n = n_;
    double& f = step.time;
    float& interval = step.interval;
    double& gap = step.gap;

    const BlowRecord& first = p.RingingData(row, 1);
    bool offMethod = p.MethodKnown && !SameBell(first.bell, p.MethodRows(row, 1));
    const bool handstroke = row % 2 != 0;
    double previous = first.time;
    const double sinceLast = previous - T(row - 1, n);

    // A first blow before the last blow of the row before is not
    // measured: it and the next blow are fitted by prediction alone.
    const bool early = sinceLast < 0;
    if (early) {
        f = RoundedLong(f + (handstroke ? gap : static_cast<double>(interval)));
    } else if (handstroke) {
        f = Predict(gap, f, previous);
        gap = Measure(sinceLast, gap);
    } else {
        f = Predict(interval, f, previous);
        interval = static_cast<float>(Measure(sinceLast, interval));
    }
    const double reference = f;
    p.CorrectedData(row, 1).time = static_cast<int32_t>(f);
    p.FittedPositions(row, 1) = {X(previous, reference), kLeftMargin};

    for (int place = 2; place <= n; ++place) {
        const BlowRecord& blow = p.RingingData(row, place);
        if (blow.Empty()) return false;
        if (p.MethodKnown && !SameBell(blow.bell, p.MethodRows(row, place))) offMethod = true;
        const double struck = blow.time;
        if (place == 2 && early) {
            f = RoundedLong(f + static_cast<double>(interval));
        } else {
            f = Predict(interval, f, struck);
            interval = static_cast<float>(Measure(struck - previous, interval));
        }
        previous = struck;
        p.FittedPositions(row, place) = {X(struck, reference), X(f, reference)};
        p.CorrectedData(row, place).time = static_cast<int32_t>(f);
    }

    if (offMethod) JudgeAgainstMethod(p, row, n);
    return true;
}

// Everything after the handstroke gap, from the first row.
void FitWhole(Program& p)
{
    if (!BeginWholeFit(p, true)) return;
    NoteFitInputs(p);

    AlphaBeta filter(p);
    FilterStep step = filter.FirstRow();
    const bool rowTwoComplete = filter.RowTwoComplete();
    for (long row = 2; rowTwoComplete && (row == 2 || row <= p.NoOfRows); ++row) {
        NoteFilterStep(p, row, step);
        if (!filter.FitRow(row, step)) break;
    }

    EnableFitControls(p);
    EndTrail(p);
}

// The rows whose method rows changed, from where the last whole fit stood
// before them; the rows before and after are as that fit left them.
void FitChanged(Program& p, const RowSpan& changed)
{
    const FitTrail& trail = p.LastFit;
    AlphaBeta filter(p);
    const long last = std::min(changed.last, trail.reached);
    if (changed.first <= last) {
        FilterStep step = trail.before[static_cast<size_t>(changed.first)];
        for (long row = changed.first; row <= last; ++row) {
            ClearFittedRow(p, row);
            if (!filter.FitRow(row, step)) break;
        }
    }
    EnableFitControls(p);
    EndTrail(p);
}

void Fit(Program& p, bool fromChange)
{
    try {
        calcHG(p);
        if (p.DiagramMode) p.GapRatio = 2.0f;
        if (fromChange) {
            const std::optional<RowSpan> changed = ChangedMethodRows(p, true);
            // Row 1 is fitted with the method's first row and the start of
            // the whole fit.
            if (changed && SameGaps(p) && (changed->Empty() || changed->first >= 2)) {
                try {
                    FitChanged(p, *changed);
                    return;
                } catch (const std::exception&) {
                    // The whole fit meets the same error at the same row and tells it.
                    p.LastFit.complete = false;
                }
            }
        }
        FitWhole(p);
    } catch (const std::exception& e) {
        p.MsgBox("Analyse Error: " + core::DescriptionOf(e));
    }
}

}  // namespace

void Analyse(Program& p) { Fit(p, false); }

void AnalyseChangedMethodRows(Program& p) { Fit(p, true); }

}  // namespace tanvo
