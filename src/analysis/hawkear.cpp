#include "analysis/hawkear.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>

#include "analysis/fit_steps.h"
#include "analysis/handstroke_gap.h"
#include "core/numbers.h"
#include "core/text.h"
#include "program/program.h"

namespace tanvo {

namespace {

int32_t Long(long long v) { return core::Checked<int32_t>(v); }

// The diagram x of a row's first blow, struck at `struck` and fitted at
// `fitted`: the difference and the result are 16-bit values.
int32_t FirstBlowX(int32_t fitted, int32_t struck)
{
    // A blow fitted at 2400 and struck at 2430 makes this -30, so its x is 30 past the margin; a
    // difference outside 16 bits raises an overflow.
    const int16_t late = core::Checked<int16_t>(static_cast<long long>(fitted) - struck);
    return core::Sub<int16_t>(kLeftMargin, late);
}

// Returns null for a bell count with no table, such as 5 or 7, which PrepSFAnalyse lets through:
// its first pull is fitted, the later rows are not.
const core::Table2<float>* GainsFor(const Program& p, int bells)
{
    switch (bells) {
    case 4: return &p.HawkearGains4;
    case 6: return &p.HawkearGains6;
    case 8: return &p.HawkearGains8;
    case 10: return &p.HawkearGains10;
    case 12: return &p.HawkearGains12;
    default: return nullptr;
    }
}

bool OffMethod(const Program& p, long row, int bells)
{
    for (int place = 1; place <= bells; ++place)
        if (!SameBell(p.RingingData(row, place).bell, p.MethodRows(row, place))) return true;
    return false;
}

struct FirstPullFit {
    int32_t start;  // row 1's first blow
    double interval;
};

// Rows 1 and 2 on an even grid of the initial interval.
FirstPullFit FirstPull(Program& p, int n)
{
    auto t = [&p](long row, int place) { return p.RingingData(row, place).time; };

    const int32_t t11 = t(1, 1);
    const double i0 = core::CSng((static_cast<double>(t(2, n)) - t11) / (2.0 * n - 1));

    // The first pull on an even grid of the initial interval, row 2
    // following row 1 without a gap.
    p.FittedPositions(1, 1) = {kLeftMargin, kLeftMargin};
    p.CorrectedData(1, 1).time = t11;
    for (int place = 2; place <= n; ++place) {
        p.FittedPositions(1, place) = {Long(kLeftMargin + 0LL + t(1, place) - t11),
                                       kLeftMargin + core::CLng((place - 1) * i0)};
        p.CorrectedData(1, place).time = core::CLng(t11 + (place - 1) * i0);
    }

    const int32_t s2 = core::CLng(p.CorrectedData(1, n).time + i0);
    p.CorrectedData(2, 1).time = s2;
    p.FittedPositions(2, 1) = {FirstBlowX(s2, t(2, 1)), kLeftMargin};
    for (int place = 2; place <= n; ++place) {
        p.FittedPositions(2, place) = {Long(p.FittedPositions(2, 1).actual + 0LL + t(2, place) - t(2, 1)),
                                       kLeftMargin + core::CLng((place - 1) * i0)};
        p.CorrectedData(2, place).time = core::CLng(s2 + (place - 1) * i0);
    }

    if (p.MethodKnown) {
        for (int row = 1; row <= 2; ++row) {
            const double rowStart = row == 1 ? 0.0 : s2;
            for (int c = 1; c <= n; ++c) {
                const char due = p.MethodRows(row, c);
                if (SameBell(p.RingingData(row, c).bell, due)) continue;
                p.CorrectedData(row, c) = {due, core::CLng(rowStart + (c - 1) * i0)};
                for (int k = 1; k <= n; ++k) {
                    if (SameBell(p.RingingData(row, k).bell, due)) {
                        p.FittedPositions(row, k).ideal = kLeftMargin + core::CLng((c - 1) * i0);
                        break;
                    }
                }
            }
        }
    }
    return {t11, i0};
}

// The pulls from the handstroke `hand` on, each fitted from the step before
// it, to the last pull struck whole or the last row given. A whole fit notes
// each step in the trail; a refit clears each pull's rows first. Raises what
// the fit meets; false when the filter has no gains for the number of bells
// (told here).
bool FitPulls(Program& p, long hand, long lastRow, FilterStep step, bool refit)
{
    const int n = p.NoOfBells;
    const core::Table2<float>* table = GainsFor(p, n);
    if (!table) {
        p.MsgBox("Cannot run Hawkear Filter on " + core::Str(n) + " bells ringing.");
        return false;
    }
    const int blows = 2 * n;
    double gains[3][2 * kMaxPlaces + 1];
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= blows; ++j) gains[i - 1][j] = (*table)(i, j);

    // The pull's start runs as a double holding whole milliseconds; the
    // interval and the gap are 32-bit floats.
    double a = step.time;
    float b = step.interval;
    float g = static_cast<float>(step.gap);  // from a pull's last blow to the next pull's first
    double struck[2 * kMaxPlaces + 1];
    double e[2 * kMaxPlaces + 1];
    int32_t fitted[2 * kMaxPlaces + 1];

    // A pull past the table's last row is past the ringing: the fit is whole.
    for (; hand <= lastRow && hand + 1 <= kMaxRingingRow; hand += 2) {
        const long back = hand + 1;
        if (p.RingingData(hand, n).Empty() || p.RingingData(back, n).Empty()) break;
        if (refit) {
            ClearFittedRow(p, hand);
            ClearFittedRow(p, back);
        } else {
            NoteFilterStep(p, hand, {a, b, g});
        }
        for (int m = 1; m <= n; ++m) {
            struck[m] = p.RingingData(hand, m).time;
            struck[n + m] = p.RingingData(back, m).time;
        }

        a = RoundedLong((2 * n - 1) * static_cast<double>(b) + a + g);
        for (int j = 1; j <= blows; ++j) e[j] = RoundedLong(struck[j] - (a + (j - 1) * static_cast<double>(b)));

        double da = 0;
        float db = 0;
        float dg = 0;
        for (int j = 1; j <= blows; ++j) {
            da = RoundedLong(da + e[j] * gains[0][j]);
            db = core::CSng(db + e[j] * gains[1][j]);
            dg = core::CSng(dg + e[j] * gains[2][j]);
        }
        a = RoundedLong(a + da);
        b = core::CSng(static_cast<double>(b) + db);
        g = core::CSng(static_cast<double>(g) + dg);

        for (int j = 1; j <= blows; ++j)
            fitted[j] = static_cast<int32_t>(RoundedLong(a + (j - 1) * static_cast<double>(b)));
        for (int place = 1; place <= n; ++place) {
            p.CorrectedData(hand, place).time = fitted[place];
            p.CorrectedData(back, place).time = fitted[n + place];
        }

        // The row's reference is the fitted time of its first blow.
        for (int half = 0; half < 2; ++half) {
            const long row = half == 0 ? hand : back;
            const int32_t* fit = fitted + half * n;
            const double* time = struck + half * n;
            const int32_t firstX = FirstBlowX(fit[1], static_cast<int32_t>(time[1]));
            p.FittedPositions(row, 1) = {firstX, kLeftMargin};
            for (int place = 2; place <= n; ++place) {
                p.FittedPositions(row, place) = {Long(static_cast<long long>(time[place]) + firstX - static_cast<long long>(time[1])),
                                                 Long(fit[place] + 0LL - fit[1] + kLeftMargin)};
            }
        }

        if (p.MethodKnown) {
            for (long row : {hand, back})
                if (OffMethod(p, row, n)) JudgeAgainstMethod(p, row, n);
        }
    }
    return true;
}

bool SFAnalyseFrom(Program& p, int32_t start, float interval, float gap)
{
    try {
        return FitPulls(p, 3, std::numeric_limits<long>::max(), {static_cast<double>(start), interval, gap}, false);
    } catch (const std::exception& e) {
        p.MsgBox("SFAnalyse Error: " + core::DescriptionOf(e));
        return false;
    }
}

// The pulls whose method rows changed, from where the last whole fit stood
// before them; the rows before and after are as that fit left them.
void FitChangedPulls(Program& p, const RowSpan& changed)
{
    const FitTrail& trail = p.LastFit;
    const long hand = changed.first % 2 != 0 ? changed.first : changed.first - 1;
    const long last = std::min(changed.last, trail.reached + 1);
    // The whole fit ran to its end, so it had gains for these bells.
    if (hand <= last) FitPulls(p, hand, last, trail.before[static_cast<size_t>(hand)], true);
    EnableFitControls(p);
    EndTrail(p);
}

void Fit(Program& p, bool fromChange)
{
    try {
        bool gapMeasured = false;
        if (fromChange) {
            // Rows 1 and 2 take the start of the whole fit: a change from
            // row 3 on, with the same times, leaves them and everything the
            // whole fit does before the handstroke gap as they are.
            const std::optional<RowSpan> changed = ChangedMethodRows(p, false);
            if (changed && (changed->Empty() || changed->first >= 3)) {
                calcHG(p);
                if (p.DiagramMode) p.GapRatio = 2.0f;
                gapMeasured = true;
                if (SameGaps(p)) {
                    try {
                        FitChangedPulls(p, *changed);
                        return;
                    } catch (const std::exception&) {
                        // The whole fit meets the same error at the same pull and tells it.
                        p.LastFit.complete = false;
                    }
                }
            }
        }

        if (!BeginWholeFit(p, false)) return;
        const int n = p.NoOfBells;
        const FirstPullFit first = FirstPull(p, n);

        if (!gapMeasured) {
            calcHG(p);
            if (p.DiagramMode) p.GapRatio = 2.0f;
        }
        NoteFitInputs(p);

        const double i0 = first.interval;
        if (SFAnalyseFrom(p, first.start, static_cast<float>(i0), core::CSng(static_cast<double>(p.GapRatio) * i0))) EndTrail(p);
        EnableFitControls(p);
    } catch (const std::exception& e) {
        p.MsgBox("SF Analyse error: " + core::DescriptionOf(e));
    }
}

}  // namespace

void PrepSFAnalyse(Program& p) { Fit(p, false); }

void PrepSFAnalyseChangedMethodRows(Program& p) { Fit(p, true); }

void SFAnalyse(Program& p, int32_t start, float interval, float gap) { SFAnalyseFrom(p, start, interval, gap); }

void FillHawkearGains(Program& p)
{
    // Each row of gains is linear along the pull: first + (j - 1) x step.
    struct Line {
        double first, step;
    };
    // The three rows correct a pull's start, interval and gap in turn.
    struct Gains {
        core::Table2<float>* table;
        Line rows[3];
    };
    const Gains all[] = {
        {&p.HawkearGains4, {{0.082424939, -0.004979869}, {-0.0049798689, 0.003610451}, {0.033003375, -0.0073680757}}},
        {&p.HawkearGains6, {{0.072624423, -0.0054208186}, {-0.0054208185, 0.0017828201}, {0.026672605, -0.0037667765}}},
        {&p.HawkearGains8, {{0.069428414, -0.0050401236}, {-0.0050401236, 0.0010366001}, {0.022427026, -0.002296526}}},
        {&p.HawkearGains10, {{0.066575631, -0.0043542375}, {-0.0043542376, 0.00064992406}, {0.019446572, -0.0015568284}}},
        {&p.HawkearGains12, {{0.062962055, -0.0036412035}, {-0.0036412035, 0.00042782362}, {0.017294226, -0.0011355345}}},
    };
    for (const Gains& gains : all) {
        for (int i = 1; i <= 3; ++i) {
            const Line& line = gains.rows[i - 1];
            // On four bells the first row falls from 0.0824 at j = 1 to 0.0476 at j = 8. SFAnalyse
            // reads columns 1 to 2n, so each table needs at least that many.
            for (long j = 1; j <= gains.table->ColUpper(); ++j)
                (*gains.table)(i, j) = static_cast<float>(line.first + (j - 1) * line.step);
        }
    }
}

}  // namespace tanvo
