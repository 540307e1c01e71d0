/*
 * Draws the statistics of rows StatsStartRow to StatsEndRow in three forms: bars for each bell, a
 * graph of error against row, and a window of overall figures. DrawStatsFrame has
 * calcStrikingErrors judge one bell at a time and reads the results back from the Program before
 * it goes on to the next bell. On the way it adds up TotalFaults, from which DrawStatsForm works
 * out the share of good blows, so the frame has to be drawn first for the same rows. The drawing
 * functions turn exceptions into message boxes. Closing the window hides all three and brings the
 * diagram back.
 */
#include "display/stats_graphics.h"

#include <array>
#include <exception>
#include <string>

#include "analysis/fit.h"
#include "analysis/handstroke_gap.h"
#include "analysis/striking_errors.h"
#include "analysis/unevenness.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/numbers.h"
#include "program/program.h"

namespace tanvo {

namespace {

// Where the row graph's zero line and scale lie in picStats.
constexpr int kGraphZeroY = 2760;
// The first row of a range stands at x 480 and the last at 480 + 6000 = 6480, just inside the end
// of the axis at 6490.
constexpr int kGraphLeft = 480;
constexpr int kGraphSpan = 6000;

// Axes, ticks and captions of the row graph; the box is cleared before each
// graph, so they are drawn again with it.
void DrawRowGraphFrame(forms::PictureBox& pic)
{
    pic.Line(390, kGraphZeroY, 6490, kGraphZeroY);
    pic.Line(kGraphLeft, 120, kGraphLeft, kGraphZeroY);
    pic.SetFontSize(7);
    static const std::array<const char*, 7> labels{"0", "20", "40", "60", "80", "100", "120 ms"};
    for (size_t i = 0; i < labels.size(); ++i) {
        const int y = kGraphZeroY - kScaleTickStep * static_cast<int>(i);
        pic.Line(kGraphLeft - 70, y, kGraphLeft, y);
        // A label too wide for the margin (the one with the unit) stands right of the axis.
        const double width = pic.TextWidth(labels[i]);
        // A label up to 380 wide is set to end at 395, clear of the ticks, which begin at 410; a
        // wider one starts at 550, inside the graph.
        pic.SetCurrentX(width > kGraphLeft - 100 ? kGraphLeft + 70 : kGraphLeft - 85 - width);
        pic.SetCurrentY(y - pic.TextHeight(labels[i]) / 2);
        pic.Print(labels[i]);
    }
    pic.SetFontSize(9.75);
    const std::string caption = "6-row moving average of RMS striking errors by row ";
    pic.SetCurrentX(kGraphLeft + kGraphSpan / 2 - pic.TextWidth(caption) / 2);
    pic.SetCurrentY(2990);
    pic.Print(caption);
    // PrintRowNumber sets no size of its own, so the row numbers written after this frame take
    // this one.
    pic.SetFontSize(8.25);
}

// Writes a row number centred under x on the x axis.
void PrintRowNumber(forms::PictureBox& pic, int x, int row)
{
    const std::string text = std::to_string(row);
    pic.SetCurrentX(x - core::CLng(pic.TextWidth(text)) / 2);
    pic.SetCurrentY(kGraphZeroY);
    pic.Print(text);
}

// The next label step of the series 1, 2, 5, 10, 20, 50, ...
int NextLabelStep(int step)
{
    // The leading digit settles the step: 20 reduces to 2 and gives 20 / 2 * 5 = 50, while a
    // leading 1 or 5 is doubled.
    int magnitude = step;
    while (magnitude >= 10) magnitude /= 10;
    return magnitude == 2 ? step / 2 * 5 : step * 2;
}

}  // namespace

int RowLabelStep(int rows)
{
    // The division drops its remainder: 99 rows give 99 / 5 = 19 and a step of 5, while 100 rows
    // still give 20 there and go on to 10. Ranges below 20 rows keep the step 1.
    int step = 1;
    while (rows / step >= 20) step = NextLabelStep(step);
    return step;
}

void DrawStatsFrame(Program& p)
{
    try {
        StatsFrame& s = p.Form1.frmstats;
        // All twelve columns are hidden first, or bars from an earlier drawing with more bells
        // would stay beside the new ones.
        for (int i = 0; i <= 11; ++i)
            for (BellLabels* labels : {&s.lblRMS, &s.lblLH, &s.lblLB, &s.lblEH, &s.lblEB, &s.label24})
                (*labels)(i).SetVisible(false);

        const int rows = p.StatsEndRow - p.StatsStartRow + 1;
        p.TotalFaults = 0;
        for (int k = 1; k <= p.NoOfBells; ++k) {
            // The call leaves this bell's figures in BellRMS, FaultyBlows and the four hand and
            // back fault counts; the next call replaces them, so they are used up within this
            // pass.
            calcStrikingErrors(p, static_cast<uint8_t>(k));
            p.TotalFaults = core::Add<int32_t>(p.TotalFaults, p.FaultyBlows);

            forms::Label& rms = s.lblRMS(k - 1);
            // The bar stands on y 3135 and grows upwards, so its top has to move with its height.
            const int rmsHeight = BarTwips(kTwipsPerUnit * static_cast<double>(p.BellRMS));
            PlaceBar(rms, 3135 - rmsHeight, rmsHeight);
            rms.SetVisible(true);
            rms.SetToolTip(core::Format(p.BellRMS, "0"));
            s.label24(k - 1).SetVisible(true);

            // Late faults rise from the line at y 5400. Early faults hang from the fixed top of
            // their labels, so for them only the height changes.
            const int lateHand = FaultBarTwips(p.LateHandFaults, rows);
            const int lateBack = FaultBarTwips(p.LateBackFaults, rows);
            PlaceBar(s.lblLH(k - 1), 5400 - lateHand, lateHand);
            s.lblLH(k - 1).SetVisible(true);
            PlaceBar(s.lblLB(k - 1), 5400 - lateBack, lateBack);
            s.lblLB(k - 1).SetVisible(true);
            PlaceBar(s.lblEH(k - 1), s.lblEH(k - 1).Top(), FaultBarTwips(p.EarlyHandFaults, rows));
            s.lblEH(k - 1).SetVisible(true);
            PlaceBar(s.lblEB(k - 1), s.lblEB(k - 1).Top(), FaultBarTwips(p.EarlyBackFaults, rows));
            s.lblEB(k - 1).SetVisible(true);
        }

        // Each bell's column is 480 wide, so both level lines reach across just the bells in use.
        const int width = p.NoOfBells * 480;
        const float overall = CalcRMSStriking(p);
        s.lblRMSAll.Move(s.lblRMSAll.Left(), BarTwips(3130 - kTwipsPerUnit * static_cast<double>(overall)), width,
                         s.lblRMSAll.Height());
        s.lbl50.Move(s.lbl50.Left(), 2030, width, s.lbl50.Height());

        s.lblRMSGraph.SetCaption(std::string("RMS value of striking errors (ms) by bell ") +
                                 (p.SettingsDialog.UsesAlphaBeta() ? "(alpha-beta filter)" : "(Hawkear filter)"));
        s.lblFaultsGraph.SetCaption("Faults per 100 rows (" + p.SettingsDialog.txtErrorThresh.Text() + "ms threshold)");
        s.frame.SetCaption("Bell statistics for rows " + std::to_string(p.StatsStartRow) + " to " +
                           std::to_string(p.StatsEndRow));
        // While the statistics are being printed, or with graphics switched off, the bars and
        // captions are still brought up to date but the frame is not brought up.
        if (p.SettingsDialog.ShowsGraphics() && !p.PrintingStats) s.frame.SetVisible(true);
        s.frame.SetEnabled(true);
    } catch (const std::exception& e) {
        p.MsgBox("DrawStatsFrame Error: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

void DrawErrorVRowPicture(Program& p)
{
    try {
        forms::PictureBox& pic = p.Form1.frmstats.picStats;
        if (p.SettingsDialog.ShowsGraphics()) pic.Move(516, 6950, pic.Width(), pic.Height());
        else pic.Move(680, 6250, pic.Width(), pic.Height());
        pic.SetVisible(true);
        pic.Cls();
        DrawRowGraphFrame(pic);

        const int start = p.StatsStartRow;
        const int end = p.StatsEndRow;
        PrintRowNumber(pic, kGraphLeft, start);

        const int rows = end - start + 1;
        const int span = rows - 1;
        // Maps a row to its x: for rows 101 to 201, row 151 lies at 50 * 6000 / 100 + 480 = 3480.
        auto x = [&](int row) { return core::IntDiv<int32_t>((row - start) * kGraphSpan, span) + kGraphLeft; };

        const int step = RowLabelStep(rows);
        for (int r = start; r <= end; ++r) {
            // Multiples of the step are labelled, except those so near the start that they would
            // crowd the first row's number. With a step of 10, row 10 is labelled when the range
            // starts at 4 (6 > 5) but not when it starts at 6.
            if (r - start > step / 2 && r % step == 0) {
                pic.Line(x(r), kGraphZeroY - 100, x(r), kGraphZeroY);
                PrintRowNumber(pic, x(r), r);
            }
        }

        // A larger error gives a smaller y, as the graph rises from its zero line. The row has to
        // fit 16 bits.
        auto y = [&](int row) {
            const float v = calcRMSStrikingForRow(p, core::Checked<int16_t>(row));
            return core::CLng(kGraphZeroY - kTwipsPerUnit * static_cast<double>(v));
        };
        // The last six rows' y values; their mean is the line's next point.
        std::array<int32_t, 6> window{};
        window[0] = y(start);
        // Each piece of the curve begins at the current point, where the last one ended. Printing
        // moves that point, so the row numbers must be finished before it is set here.
        pic.SetCurrentX(kGraphLeft);
        pic.SetCurrentY(window[0]);
        int32_t sum = window[0];
        // A range of fewer than six rows plots six all the same, but none
        // past the table's last row.
        for (int i = 1; i <= 5 && start + i <= kMaxFittedRow; ++i) {
            window[static_cast<size_t>(i)] = y(start + i);
            sum += window[static_cast<size_t>(i)];
            // Until six rows are in, the mean is over those read so far: the second row's point is
            // the sum of two values divided by 2.
            pic.Line(pic.CurrentX(), pic.CurrentY(), x(start + i), sum / (i + 1));
            p.DoEvents();
        }
        // The window is a ring: row start + 6 replaces the value of row start in slot 0, start + 7
        // that of start + 1 in slot 1. The sum is adjusted by the one value that changes, so each
        // row is calculated once.
        for (int r = start + 6; r <= end; ++r) {
            int32_t& oldest = window[static_cast<size_t>((r - start) % 6)];
            sum -= oldest;
            oldest = y(r);
            sum += oldest;
            pic.Line(pic.CurrentX(), pic.CurrentY(), x(r), sum / 6);
            p.DoEvents();
        }
    } catch (const std::exception& e) {
        p.MsgBox("DrawErrorVRowPicture Error: " + core::DescriptionOf(e));
    }
}

void DrawStatsForm(Program& p)
{
    try {
        const std::string algorithm = AlgorithmWord(p);

        // A peal of 5040 rows: 2n - 1 gaps per row and a handstroke gap
        // before every row but the first pair's.
        const int32_t pealMs = core::CLng(static_cast<double>(p.AvGap) * 2520 * (2 * p.NoOfBells - 1) +
                                          static_cast<double>(p.AvHG) * 2519);
        // The time is made up of 2520 pairs of rows. Eight bells with both gaps at 230 ms give 230
        // * 2520 * 15 + 230 * 2519 = 9273370 ms, which is 154 whole minutes, shown as 2 hrs 34
        // mins.
        int32_t minutes = pealMs / 60000;
        const int32_t hours = minutes / 60;
        minutes %= 60;

        const int32_t blows = core::Mul<int32_t>(p.StatsEndRow - p.StatsStartRow + 1, p.NoOfBells);
        // TotalFaults is what DrawStatsFrame last added up. 100 rows on 8 bells are 800 blows, so
        // 40 faults give 95%.
        const float goodPercent = core::CSng(core::Divide(static_cast<double>(blows) - p.TotalFaults, blows) * 100);

        FormStatsForm& f = p.FormStats;
        f.SetCaption("Overall statistics for rows " + std::to_string(p.StatsStartRow) + " to " +
                     std::to_string(p.StatsEndRow));

        const float rms = CalcRMSStriking(p);
        const float unevenness = CalcUnevenness(p);

        const forms::Date today = p.platform.Today();
        const std::string crlf = "\r\n";
        f.lblStats.SetCaption("Average gap = " + core::Format(p.AvGap, "0") + " ms" + crlf +
                              "Average Handstroke gap = " + core::Format(p.AvHG, "0") + " ms" + crlf +
                              "Ratio = " + core::Format(p.GapRatio, "#0.00") + crlf +
                              "Peal time (5040) = " + std::to_string(hours) + " hrs " + std::to_string(minutes) +
                              " mins." + crlf + crlf +
                              "RMS value of striking errors = " + core::Format(rms, "0") + " ms" + crlf +
                              "Good blows as % of total blows = " + core::Format(goodPercent, "0") + "%" + crlf +
                              "(" + algorithm + " analysis algorithm)" + crlf +
                              "(Error threshold: " + std::to_string(p.FaultThreshold) + " ms)" + crlf +
                              "Unevenness = " + core::Format(unevenness, "0") + " ms" + crlf + crlf +
                              p.MethodName + crlf + core::ShortDate(today.year, today.month, today.day));
        f.lblWarning.SetVisible(!p.HaveTouchInfo);
        // The window is not modal, so the frame behind it can still be clicked; frmstats_MouseDown
        // relies on that.
        f.Show(false);
    } catch (const std::exception& e) {
        p.MsgBox("DrawStatsForm Error: " + core::DescriptionOf(e));
    }
}

void frmstats_MouseDown(Program& p, int, int, float, float)
{
    forms::Label& line = p.Form1.frmstats.lbl50;
    line.SetVisible(!line.Visible());
    // The click brings the main form forward, so an open statistics window is put back on top.
    if (p.FormStats.Visible()) p.FormStats.ZOrder();
}

void FormStats_cmdOK_Click(Program& p)
{
    p.FormStats.Hide();
    p.Form1.frmstats.SetVisible(false);
    // The graph is shown apart from the frame, even when the frame stays hidden, so it needs
    // hiding by itself.
    p.Form1.frmstats.picStats.SetVisible(false);
    p.Form1.Picture1.SetVisible(true);
    p.Form1.Picture1.SetEnabled(true);
}

void FormStats_Form_Unload(Program& p) { FormStats_cmdOK_Click(p); }

void WireFormStats(Program& p)
{
    // The handlers keep a reference to the Program, which must therefore outlive them.
    p.FormStats.cmdOK.Click = [&p] { FormStats_cmdOK_Click(p); };
    p.FormStats.Unload = [&p] { FormStats_Form_Unload(p); };
}

}  // namespace tanvo
