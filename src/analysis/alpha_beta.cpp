/*
 * Fits an even rhythm to the ringing blow by blow: each fitted time is predicted from the one
 * before and then drawn towards the struck time, while the running interval and handstroke gap are
 * drawn towards the measured ones. Row 1 seeds the filter, and the fitted time, interval and gap
 * then carry through the later rows in order, so a row cannot be fitted alone. Results go to
 * CorrectedData as times and to FittedPositions as diagram positions. calcHG must run first, as
 * its GapRatio sets the starting gap.
 */
#include "analysis/alpha_beta.h"

#include "analysis/fit_steps.h"
#include "analysis/handstroke_gap.h"
#include "core/numbers.h"
#include "program/program.h"

namespace tanvo {

namespace {

// Sums of positions and times are 32-bit; anything wider is an overflow.
int32_t Long(long long v) { return core::Checked<int32_t>(v); }

}  // namespace

void Analyse(Program& p)
{
    try {
        calcHG(p);
        if (p.DiagramMode) p.GapRatio = 2.0f;
        ClearFit(p);
        MakeTimesRelative(p);

        const int n = p.NoOfBells;
        if (n < 4 || n > 12) {
            p.MsgBox("Cannot analyse this data: wrong format", forms::MsgButtons::OK, "Analysis error");
            return;
        }

        auto t = [&p](long row, int place) -> double { return p.RingingData(row, place).time; };
        const double alpha = p.Alpha;
        const double beta = p.Beta;
        // The fitted time moves towards the struck time by alpha; the interval
        // (or gap) towards the measured one by beta. Times run on as doubles
        // holding whole milliseconds.
        auto predict = [alpha](double step, double fitted, double struck) {
            // With alpha 0.5, a fitted time of 400, a step of 200 and a blow struck at 620, the
            // prediction 600 becomes 610.
            return RoundedLong((1 - alpha) * (step + fitted) + alpha * struck);
        };
        auto measure = [beta](double measured, double current) {
            return RoundedLong(beta * measured + (1 - beta) * current);
        };
        auto x = [](double time, double reference) { return Long(kLeftMargin + static_cast<long long>(time - reference)); };

        // Row 1: the first fitted blow is the first struck one, given to bell 1.
        const int32_t t11 = p.RingingData(1, 1).time;
        p.FittedPositions(1, 1) = {kLeftMargin, kLeftMargin};
        p.CorrectedData(1, 1) = {'1', t11};

        // The 2n blows of the first whole pull span 2n - 1 intervals.
        const float i0 = core::CSng((t(2, n) - t11) / (2.0 * n - 1));
        // Six bells whose row 2 ends 2200 ms after the first blow give 2200 / 11 = 200, and a
        // GapRatio of 2 then starts the gap at 400.
        float interval = i0;
        double gap = RoundedLong(static_cast<double>(p.GapRatio) * i0);

        double f = RoundedLong(t11 + static_cast<double>(i0));
        p.CorrectedData(1, 2).time = static_cast<int32_t>(f);
        p.FittedPositions(1, 2) = {x(t(1, 2), t11), kLeftMargin + core::CLng(i0)};
        for (int place = 3; place <= n; ++place) {
            f = predict(interval, f, t(1, place));
            interval = static_cast<float>(measure(t(1, place) - t(1, place - 1), interval));
            p.CorrectedData(1, place).time = static_cast<int32_t>(f);
            p.FittedPositions(1, place) = {x(t(1, place), t11), x(f, t11)};
        }

        if (p.MethodKnown) {
            for (int place = 1; place <= n; ++place) {
                const char struck = p.RingingData(1, place).bell;
                if (SameBell(struck, p.MethodRows(1, place))) continue;
                p.CorrectedData(1, place) = {p.MethodRows(1, place), core::CLng((place - 1) * static_cast<double>(i0))};
                for (int q = 1; q <= n; ++q) {
                    if (SameBell(p.MethodRows(1, q), struck)) {
                        // A bell out of place in row 1 is judged on the even grid of i0: due in
                        // place 5 at i0 = 200, its ideal lies 800 past the margin, wherever it was
                        // struck.
                        p.FittedPositions(1, place).ideal = kLeftMargin + core::CLng((q - 1) * static_cast<double>(i0));
                        break;
                    }
                }
            }
        }

        bool rowTwoComplete = true;
        for (int place = 1; place <= n; ++place)
            if (p.RingingData(2, place).Empty()) rowTwoComplete = false;

        // Row 2 is fitted even when NoOfRows is below 2, but an unfinished row 2 ends the fit
        // after row 1.
        for (long row = 2; rowTwoComplete && (row == 2 || row <= p.NoOfRows); ++row) {
            const BlowRecord& first = p.RingingData(row, 1);
            bool offMethod = p.MethodKnown && !SameBell(first.bell, p.MethodRows(row, 1));
            // Odd rows are handstrokes and follow the gap; even rows follow the row before at the
            // ordinary interval.
            const bool handstroke = row % 2 != 0;
            double previous = first.time;
            const double sinceLast = previous - t(row - 1, n);

            // A first blow before the last blow of the row before is not
            // measured: it and the next blow are fitted by prediction alone.
            const bool early = sinceLast < 0;
            if (early) {
                f = RoundedLong(f + (handstroke ? gap : static_cast<double>(interval)));
            } else if (handstroke) {
                f = predict(gap, f, previous);
                gap = measure(sinceLast, gap);
            } else {
                f = predict(interval, f, previous);
                interval = static_cast<float>(measure(sinceLast, interval));
            }
            // Positions in the row are measured from its first fitted blow, so that one lies at
            // the margin and the struck one beyond it when late.
            const double reference = f;
            p.CorrectedData(row, 1).time = static_cast<int32_t>(f);
            p.FittedPositions(row, 1) = {x(previous, reference), kLeftMargin};

            bool stop = false;
            for (int place = 2; place <= n; ++place) {
                const BlowRecord& blow = p.RingingData(row, place);
                if (blow.Empty()) {
                    stop = true;
                    break;
                }
                if (p.MethodKnown && !SameBell(blow.bell, p.MethodRows(row, place))) offMethod = true;
                const double struck = blow.time;
                if (place == 2 && early) {
                    f = RoundedLong(f + static_cast<double>(interval));
                } else {
                    f = predict(interval, f, struck);
                    interval = static_cast<float>(measure(struck - previous, interval));
                }
                previous = struck;
                p.FittedPositions(row, place) = {x(struck, reference), x(f, reference)};
                p.CorrectedData(row, place).time = static_cast<int32_t>(f);
            }
            if (stop) break;

            // This waits for the whole row and leaves f alone, so the next row is still predicted
            // from the filter's own time, not from the method's spacing.
            if (offMethod) JudgeAgainstMethod(p, row, n);
        }

        EnableFitControls(p);
    } catch (const std::exception& e) {
        p.MsgBox("Analyse Error: " + core::DescriptionOf(e));
    }
}

}  // namespace tanvo
