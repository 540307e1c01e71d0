/*
 * Prints the report and runs the dialog that asks for it. mnuPrint_Click fills in the printers and
 * suggested page lengths, the validators check the entries, and the OK handler selects the printer
 * and passes the rows to TanvoPrint. That sets the page scale, prints the summary page if ticked,
 * then cuts the rows into pages for PrintPage. Font, colour and position stay on the printer from
 * one step to the next, so the order of calls matters. Errors raised while printing end up in
 * TanvoPrint, which also clears PrintingStats.
 */
#include "print/print.h"

#include <cctype>
#include <string>

#include "analysis/handstroke_gap.h"
#include "analysis/striking_errors.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/ringing_data.h"
#include "display/blue_lines.h"
#include "display/stats_graphics.h"
#include "forms/printer.h"
#include "program/program.h"

namespace tanvo {

namespace {

constexpr forms::Color kBlue = forms::RGB(0, 0, 255);
constexpr forms::Color kRed = forms::RGB(255, 0, 0);
constexpr forms::Color kGreen = forms::RGB(0, 255, 0);
constexpr forms::Color kGrey = forms::RGB(128, 128, 128);
constexpr forms::Color kLightGreen = forms::RGB(64, 255, 64);
constexpr forms::Color kLightRed = forms::RGB(255, 64, 64);

// How a number prints: a blank in place of a sign and one after it.
std::string NumberText(long long n) { return (n < 0 ? "" : " ") + std::to_string(n) + " "; }

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundToInt(double v) { return static_cast<int>(core::RoundHalfEven(v)); }

// Turns a missing printer into errPrinter, which TanvoPrint reports with its own message, so
// callers can use the reference without a null test.
forms::Printer& CurrentPrinter(Program& p)
{
    forms::Printer* printer = p.platform.CurrentPrinter();
    if (!printer) core::Raise(core::errPrinter);
    return *printer;
}

void At(forms::Printer& pr, double x, double y)
{
    pr.SetCurrentX(x);
    pr.SetCurrentY(y);
}

// A box outlined in the fore colour and filled solid with the fill colour.
void OutlinedBox(forms::Printer& pr, double x1, double y1, double x2, double y2, forms::Color fill)
{
    pr.FilledBox(x1, y1, x2, y2, fill);
    pr.Box(x1, y1, x2, y2, pr.DrawColor());
}

// The file name centred over two empty lines; the y below them.
int PrintHeader(Program& p, forms::Printer& pr)
{
    pr.SetFontSize(9);
    pr.SetFontName("Courier");
    pr.SetCurrentX(static_cast<int>((pr.ScaleWidth() - pr.TextWidth(p.DataFileName)) / 2));
    pr.Print(p.DataFileName);
    pr.Print("");
    pr.Print("");
    const int top = RoundToInt(pr.CurrentY());
    pr.SetFontName("Arial");
    return top;
}

// A number whose digits end at x.
void NumberLeftOf(forms::Printer& pr, int n, double x, double y, bool endLine)
{
    At(pr, x - pr.TextWidth(std::to_string(n)), y);
    pr.Print(NumberText(n), endLine);
}

// Each number is centred on 720 + 360 * (b - 1), the middle of the 200 wide bars that start at
// 620. The line is left open, so the y position stays on it for whatever is printed next.
void BellNumbers(Program& p, forms::Printer& pr, double y)
{
    pr.SetFontSize(14);
    At(pr, 350, y);
    pr.Print("Bell:", false);
    for (int b = 1; b <= p.NoOfBells; ++b) {
        pr.SetCurrentX(720 + 360 * (b - 1) - pr.TextWidth(std::to_string(b)) / 2);
        pr.Print(NumberText(b), false);
    }
}

// Every y is an offset from t, the first free position below the header, so the whole page moves
// with the header's height. The two charts come first and the text last.
void PrintSummaryPage(Program& p, forms::Printer& pr)
{
    const int16_t s0 = p.StatsStartRow, e0 = p.StatsEndRow;
    // Stays true while the summary is drawn. If an error leaves this function early, TanvoPrint's
    // handler clears it instead.
    p.PrintingStats = true;
    const std::string algorithm = p.SettingsDialog.UsesAlphaBeta() ? "Alpha-Beta" : "Hawkear";
    const int t = PrintHeader(p, pr);
    auto& frame = p.Form1.Frame1;

    // RMS error per bell, 22 twips per ms above the base line.
    pr.Line(480, t + 490, 480, t + 3130, forms::kBlack);
    for (int k = 0; k <= 5; ++k) {
        // The ticks are 440 apart, which is 20 ms at 22 per ms, and the labels run from 120 down
        // to 20. Zero is printed separately beside the base line.
        pr.Line(440, t + 480 + 440 * k, 520, t + 480 + 440 * k);
        NumberLeftOf(pr, 120 - 20 * k, 380, t + 380 + 440 * k, true);
    }
    NumberLeftOf(pr, 0, 380, t + 3020, true);
    pr.Line(440, t + 3130, 5000, t + 3130);
    BellNumbers(p, pr, t + 3328);
    At(pr, 720, t + 3680);
    pr.Print("RMS values of striking errors (ms) by bell ");
    for (int b = 1; b <= p.NoOfBells; ++b) {
        // BellRMS has no index by bell, so it is read straight after the call for the bell being
        // drawn.
        calcStrikingErrors(p, static_cast<uint8_t>(b));
        const int x = 620 + 360 * (b - 1);
        // An RMS of 50 ms puts the top of the bar at 3130 - 1100 = 2030.
        OutlinedBox(pr, x, t + RoundToInt(3130 - 22.0 * p.BellRMS), x + 200, t + 3130, kBlue);
    }
    // The overall RMS is a thin bar across all the bells. It is 20 high, and the 10 taken off here
    // centres it on the value: 50 ms gives 2020 to 2040.
    const int y0 = RoundToInt(3130 - 22.0 * CalcRMSStriking(p) - 10);
    pr.FilledBox(480, t + y0, 480 + 360 * p.NoOfBells, t + y0 + 20, kBlue);

    // Faults per 100 rows, late above and early below the zero line.
    pr.SetFontSize(9.5);
    pr.Line(480, t + 4520, 480, t + 7520, forms::kBlack);
    for (int k = 0; k <= 6; ++k) {
        pr.Line(440, t + 4520 + 500 * k, 520, t + 4520 + 500 * k);
        // Labels run from 60 to -60 with zero at k = 3, where y is t + 6020. One step of 500
        // stands for 20 faults, so a fault is 25 high.
        NumberLeftOf(pr, 60 - 20 * k, 380, t + 4420 + 500 * k, true);
    }
    OutlinedBox(pr, 120, t + 5020, 220, t + 6020, kGreen);
    const std::string late = "LATE", early = "EARLY";
    for (size_t i = 0; i < late.size(); ++i) {
        At(pr, 140, t + 5120 + 200 * static_cast<int>(i));
        pr.Print(std::string(1, late[i]));
    }
    OutlinedBox(pr, 120, t + 6020, 220, t + 7020, kRed);
    for (size_t i = 0; i < early.size(); ++i) {
        At(pr, 140, t + 6060 + 190 * static_cast<int>(i));
        pr.Print(std::string(1, early[i]));
    }
    pr.Line(440, t + 6020, 5000, t + 6020);
    BellNumbers(p, pr, t + 7770);
    pr.SetFontSize(9.5);
    // BellNumbers left its line open, so y is still that of the numbers. Going up by one text
    // height at the smaller size puts the H and B just above them.
    pr.SetCurrentY(pr.CurrentY() - pr.TextHeight("H"));
    for (int b = 1; b <= p.NoOfBells; ++b) {
        pr.SetCurrentX(660 + 360 * (b - 1));
        pr.Print("H", false);
        pr.SetCurrentX(760 + 360 * (b - 1));
        pr.Print("B", false);
    }
    pr.SetFontSize(14);
    At(pr, 720, t + 8170);
    pr.Print("Faults per 100 rows (" + std::to_string(p.FaultThreshold) + "ms threshold)");
    // Brings the heights of the frame's labels to this chart's scale: a label 440 high prints as
    // 500, one step of the axis.
    const auto scaled = [](int height) { return RoundToInt(height * 25.0 / 22.0); };
    for (int b = 1; b <= p.NoOfBells; ++b) {
        const int q = 620 + 360 * (b - 1);
        // Run again for each bell because the first chart's loop ended with the last bell's
        // figures. The four label heights below are read before the next bell is worked out.
        calcStrikingErrors(p, static_cast<uint8_t>(b));
        OutlinedBox(pr, q, t + 6020 - scaled(frame.lblLateHand.Height()), q + 100, t + 6020, kGreen);
        OutlinedBox(pr, q + 100, t + 6020 - scaled(frame.lblLateBack.Height()), q + 200, t + 6020, kGreen);
        OutlinedBox(pr, q, t + 6020, q + 100, t + 6020 + scaled(frame.lblEarlyHand.Height()), kRed);
        OutlinedBox(pr, q + 100, t + 6020, q + 200, t + 6020 + scaled(frame.lblEarlyBack.Height()), kRed);
    }

    // The overall figures.
    pr.SetFontName("Arial");
    pr.SetFontSize(14);
    DrawStatsFrame(p);
    // 5040 rows make 2520 pairs of rows. Each pair has 2n - 1 gaps inside it, and 2519 handstroke
    // gaps lie between pairs. With 8 bells, a gap of 220 ms and a handstroke gap of 200 ms, that
    // is 8316000 + 503800 = 8819800 ms, or 146 whole minutes, printed as 2 hrs 26 mins.
    const int32_t pealMs = core::CLng(p.AvGap * 2520.0 * (2 * p.NoOfBells - 1) + p.AvHG * 2519.0);
    const int32_t minutes = pealMs / 60000;
    // Both end rows count, hence the 1. Rows 1 to 100 on 8 bells give 800 blows, and 40 faults
    // leave 95.0% good.
    const double blows = (static_cast<double>(e0) - s0 + 1) * p.NoOfBells;
    const float good = core::CSng(core::Divide(blows - p.TotalFaults, blows) * 100);
    const std::string lines[] = {
        "Overall statistics for rows " + std::to_string(s0) + " to " + std::to_string(e0) + ":",
        "Average gap = " + core::Format(p.AvGap, "##0.0") + " ms",
        "Average Handstroke gap = " + core::Format(p.AvHG, "##0.0") + " ms",
        "Ratio = " + core::Format(p.GapRatio, "#0.00"),
        "Peal time (5040) = " + std::to_string(minutes / 60) + " hrs " + std::to_string(minutes % 60) + " mins.",
        "",
        "RMS value of striking errors = " + core::Format(CalcRMSStriking(p), "##0.0") + " ms",
        "Good blows as % of total blows = " + core::Format(good, "##0.0") + "%",
        "",
        "Analysis was produced using " + algorithm + " algorithm.",
    };
    pr.SetCurrentY(t + 10000);
    for (const std::string& line : lines) {
        pr.SetCurrentX(400);
        pr.Print(line);
    }
    p.PrintingStats = false;
}

// The first place of a row that holds the bell; 0 when none does.
int PlaceOf(Program& p, int row, const std::string& symbol)
{
    for (int place = 1; place <= p.NoOfBells; ++place) {
        const char c = p.RingingData(row, place).bell;
        // A place without a blow holds '\0' and is passed over before the comparison.
        if (c != '\0' && core::EqualsNoCase(std::string(1, c), symbol)) return place;
    }
    return 0;
}

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF, and a plain char may be negative.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The row's mark letter: the change made at the row before ends in it.
char RowMark(Program& p, int row)
{
    // The first row is 0 in diagram mode and 1 otherwise. It has no row before it, so its own
    // entry is read, and there only an R counts. The letter comes back in the case it was written
    // in, so callers fold it before comparing.
    const int first = p.DiagramMode ? 0 : 1;
    const std::string& pn = row == first ? p.PNList(row) : p.PNList(row - 1);
    if (pn.empty()) return '\0';
    const char mark = pn.back();
    if (row == first) return Upper(mark) == 'R' ? mark : '\0';
    return mark;
}

}  // namespace

// Works in two passes over the same rows: first the shading and lines bell by bell, then the text
// row by row, so that the symbols lie on top of the filled boxes. Row r has slot d = r - firstRow
// + 1, reaching from t + (d - 1) * h to t + d * h.
void PrintPage(Program& p, int16_t firstRow, int16_t lastRow)
{
    forms::Printer& pr = CurrentPrinter(p);
    pr.SetFontSize(9.5);
    const int h = RoundToInt(pr.TextHeight("1"));
    const int h2 = h / 2;
    const int t = PrintHeader(p, pr);
    const bool shading = p.Form1.chkShading.Ticked();
    const int threshold = p.FaultThreshold;

    // Errors above the threshold are shaded: green late, red early.
    const auto shade = [&](int xs, int xf, int d) {
        // Both positions carry the same half width w, so it drops out of the difference. With a
        // threshold of 50, struck at 1000 and ideal at 940 differ by 60 and shade green; a
        // difference of exactly 50 is left plain.
        if (shading && (xf - xs > threshold || xs - xf > threshold))
            pr.FilledBox(xs, t + (d - 1) * h, xf, t + d * h, xf < xs ? kLightGreen : kLightRed);
    };
    int xs = 0, xf = 0, xn = 0;
    for (int b = 1; b <= p.NoOfBells; ++b) {
        if (!p.ShowBellLine(b)) continue;
        const std::string c = BellChar(p, b);
        const forms::Color colour = c == "1" ? kRed : kBlue;
        // Half the symbol's width, added to each position so that lines run through the middle of
        // the symbols and not along their left edge.
        const int w = RoundToInt(pr.TextWidth(c)) / 2;
        // A row without a fit has no line into or out of it and no shading.
        int d = 1;
        // Stops one short of lastRow because each step draws from row r to row r + 1.
        for (int r = firstRow; r <= lastRow - 1; ++r, ++d) {
            const bool here = RowFitted(p, r), next = RowFitted(p, r + 1);
            if (const int q = here ? PlaceOf(p, r, c) : 0) {
                xs = p.FittedPositions(r, q).actual + w;
                xf = p.FittedPositions(r, q).ideal + w;
            }
            if (const int q = next ? PlaceOf(p, r + 1, c) : 0) xn = p.FittedPositions(r + 1, q).actual + w;
            // Taking off h2 puts both ends at mid-height of their rows, so the piece for the next
            // pair starts where this one stops.
            if (here && next) pr.Line(xs, t + d * h - h2, xn, t + (d + 1) * h - h2, colour);
            if (here) shade(xs, xf, d);
        }
        // The last row has no line going out of it and only needs its shading. After the loop d is
        // already its slot, also when the page holds a single row.
        if (!RowFitted(p, lastRow)) continue;
        if (const int q = PlaceOf(p, lastRow, c)) {
            xs = p.FittedPositions(lastRow, q).actual + w;
            xf = p.FittedPositions(lastRow, q).ideal + w;
        }
        shade(xs, xf, d);
    }

    // The second pass starts again at the top of the rows.
    pr.SetCurrentY(t);
    const bool fitted = p.PrintDialog.chkPrintShb.Ticked();
    int d = 1;
    for (int r = firstRow; r <= lastRow; ++r, ++d) {
        const bool rowFitted = RowFitted(p, r);
        pr.SetCurrentX(0);
        pr.SetFontSize(6);
        // Odd rows are handstrokes, with a bold black row number; even rows get a plain grey one.
        const bool handstroke = r % 2 != 0;
        pr.SetFontBold(handstroke);
        pr.SetDrawColor(handstroke ? forms::kBlack : kGrey);
        pr.Print(NumberText(r), false);
        const char raw = RowMark(p, r), mark = Upper(raw);
        if (mark == 'M' || mark == 'B' || mark == 'S' || mark == 'R' || mark == 'L') pr.Print(std::string(1, raw), false);
        // The first row of a page gets no rule, as there is no row above it on the page to divide
        // it from.
        if (d > 1 && (mark == 'B' || mark == 'S' || mark == 'L' || mark == 'M')) {
            // In the fifth row of a page, B, S or L gives t + 4 * h, the border with the row
            // above; M gives t + 3 * h, one row higher.
            const int y = t + (d - (mark == 'M' ? 2 : 1)) * h;
            // A row without a fit has no ideal position to end the rule at, so the struck position
            // of the last place is used. The width of a W carries the rule past the last symbol.
            const double right = rowFitted ? p.FittedPositions(r, p.NoOfBells).ideal : StruckX(p, r, p.NoOfBells);
            pr.Line(850, y, right + pr.TextWidth("W"), y, forms::kBlack);
            if (mark == 'M') pr.SetCurrentY(pr.CurrentY() + h);
        }
        pr.SetFontBold(false);
        pr.SetFontSize(9.5);
        for (int i = 1; i <= p.NoOfBells; ++i) {
            const BlowRecord& blow = p.RingingData(r, i);
            const std::string symbol = blow.Empty() ? std::string() : std::string(1, blow.bell);
            // The ideal place is printed first in green and the struck one after it in black, so
            // black wins where they overlap.
            if (fitted && rowFitted) {
                pr.SetCurrentX(p.FittedPositions(r, i).ideal);
                pr.SetDrawColor(kGreen);
                pr.Print(symbol, false);
            }
            pr.SetCurrentX(StruckX(p, r, i));
            pr.SetDrawColor(forms::kBlack);
            pr.Print(symbol, false);
        }
        // Everything before this left the line open; the empty print ends it and moves down to the
        // next row.
        pr.Print("");
    }
}

// Expects the printer to be selected already, and page lengths of 1 to 72 as the dialog's
// validators ask for.
void TanvoPrint(Program& p, int16_t startrow, int16_t EndRow, int16_t PageLength1, int16_t PageLengthOthers)
{
    try {
        // This changes the program's own file name and not a copy, so the new ending shows in the
        // headers and remains after printing.
        if (core::EndsWithNoCase(p.DataFileName, "tvt")) p.DataFileName = core::ReplaceLast(p.DataFileName, 3, "tnv");
        forms::Printer& pr = CurrentPrinter(p);
        // Set before any page is printed, because the x positions used from here on are in these
        // units.
        pr.SetScaleWidth(core::CSng(1.3 * p.Form1.HScroll.Value()));
        pr.SetDrawWidth(5);
        pr.SetFontSize(9.5);
        if (p.PrintDialog.chkPrintStats.Ticked()) {
            PrintSummaryPage(p, pr);
            pr.NewPage();
        }
        // Each later page repeats the last row of the page before, so that
        // the lines run on; the last page takes what is left once fewer than
        // 72 rows remain.
        int16_t last;
        // With rows 1 to 200 and both lengths 72, the pages hold rows 1 to 72, 72 to 144 and 144
        // to 200. An end row of 72 fits on the first page, and the loop below is then skipped.
        if (core::Add<int16_t>(startrow, PageLength1) > EndRow) {
            PrintPage(p, startrow, EndRow);
            last = EndRow;
        } else {
            last = core::Sub<int16_t>(core::Add<int16_t>(startrow, PageLength1), 1);
            PrintPage(p, startrow, last);
        }
        pr.NewPage();
        // Each full page moves last on by PageLengthOthers, so a length of at least 1 is needed
        // for the loop to end.
        while (last < EndRow) {
            const int16_t next = core::Add<int16_t>(last, PageLengthOthers);
            // With a length of 40, last = 100 and EndRow = 171, only 71 rows remain, so rows 100
            // to 171 share one page. That is 72 rows counting the repeated one, the most a final
            // page holds while the length is 72 or less.
            if (next <= EndRow && core::Sub<int16_t>(EndRow, last) >= 72) {
                PrintPage(p, last, next);
                last = next;
            } else {
                PrintPage(p, last, EndRow);
                last = EndRow;
            }
            pr.NewPage();
        }
        pr.EndDoc();
    } catch (const std::exception& e) {
        // An error inside the summary page skips the line that clears this flag there.
        p.PrintingStats = false;
        // The user cancelled the PDF file dialog: nothing to say.
        if (core::ErrorNumberOf(e) == core::errCancel) return;
        if (core::ErrorNumberOf(e) == core::errPrinter)
            p.MsgBox("Printer error.\r\nIf printing to PDF check file is not already open", forms::MsgButtons::OK, "");
        else
            p.MsgBox("Print error: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

namespace {

double Number(const forms::TextBox& box) { return core::Val(box.Text()); }

// The end row may be given as a word in place of a number; the OK handler then takes the last row
// of the data.
bool IsEnd(const forms::TextBox& box) { return core::IsEndWord(box.Text()); }

// Whole leads from `start` that fit in a page of rows.
int16_t LeadsInPage(int start, int16_t leadLength)
{
    // Needs a positive leadLength, or the loop would not end; mnuPrint_Click tests for this.
    // Starting from 2 with leads of 16, it goes 18, 34, 50, 66 and stops, as 82 is over 72.
    int a = start;
    while (a + leadLength <= 72) a += leadLength;
    return static_cast<int16_t>(a);
}

}  // namespace

// Prepares the dialog before showing it; printing itself starts from the OK button.
void mnuPrint_Click(Program& p)
{
    try {
        PrintDialogForm& d = p.PrintDialog;
        // Emptied first so that opening the dialog again does not list the printers twice.
        d.lstPrinters.Clear();
        for (const std::string& name : p.platform.PrinterNames()) d.lstPrinters.AddItem(name);
        const double s = Number(p.SetMethodDialog.txtStartRow);
        // Without a positive lead length no number of leads fills a page.
        if (s < 40 && p.HaveTouchInfo && p.LeadLength >= 1) {
            // The s - 1 rows before the start row take up space on the first page, so its count
            // begins with them. With s = 3 and leads of 16 the first page gets 66 rows. Later
            // pages get 64, and since each repeats a row, printing from row 1 breaks at rows 66,
            // 130 and so on, always at a lead's end.
            const uint8_t a = core::CByte(s - 1);
            d.txtPageLength1.SetText(std::to_string(LeadsInPage(a, p.LeadLength)));
            d.txtPageLengthOthers.SetText(std::to_string(LeadsInPage(p.LeadLength, p.LeadLength)));
        } else {
            d.txtPageLength1.SetText("72");
            d.txtPageLengthOthers.SetText("72");
        }
        d.Show(true);
    } catch (const std::exception& e) {
        p.MsgBox("Print menu error: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

// Reads all the entries before it touches the printer or hides the dialog, so a failed conversion
// leaves the user where they were.
void PrintDialog_OKButton_Click(Program& p)
{
    PrintDialogForm& d = p.PrintDialog;
    if (d.lstPrinters.ListIndex() < 0) {
        p.MsgBox("Please select a printer from the list");
        return;
    }
    int16_t start, end, length1, lengthOthers;
    try {
        start = core::CInt(Number(d.txtStartRow));
        end = IsEnd(d.txtEndRow) ? p.NoOfRows : core::CInt(Number(d.txtEndRow));
        length1 = core::CInt(Number(d.txtPageLength1));
        lengthOthers = core::CInt(Number(d.txtPageLengthOthers));
    } catch (const std::exception& e) {
        // A row number or page length too large for a row; the dialog stays.
        p.MsgBox("Print error: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
        return;
    }
    // Must come before TanvoPrint, which asks the platform for its current printer.
    p.platform.SelectPrinter(d.lstPrinters.Text());
    d.Hide();
    TanvoPrint(p, start, end, length1, lengthOthers);
}

void PrintDialog_CancelButton_Click(Program& p) { p.PrintDialog.Hide(); }

void PrintDialog_txtStartRow_Validate(Program& p, bool& cancel)
{
    const double v = Number(p.PrintDialog.txtStartRow);
    // Row 0 is accepted, as it is the first row in diagram mode. cancel is set only on a refusal
    // and otherwise left as the caller had it.
    if (v < 0 || v > p.NoOfRows) {
        p.MsgBox("Invalid start row value", forms::MsgButtons::OK, "Start Row Problem");
        cancel = true;
    }
}

void PrintDialog_txtEndRow_Validate(Program& p, bool& cancel)
{
    const PrintDialogForm& d = p.PrintDialog;
    // The end row must lie beyond the start row, so 5 to 5 is refused. The end word passes without
    // a comparison.
    if (IsEnd(d.txtEndRow) || Number(d.txtStartRow) < Number(d.txtEndRow)) return;
    p.MsgBox("Invalid end row or end row less than start row", forms::MsgButtons::OK, "End row problem");
    cancel = true;
}

namespace {

// One range for both page lengths. The upper limit matches the 72 used in LeadsInPage and
// TanvoPrint, and the lower one keeps TanvoPrint's page loop moving.
void ValidatePageLength(Program& p, const forms::TextBox& box, const std::string& message, bool& cancel)
{
    const double v = Number(box);
    if (v >= 1 && v <= 72) return;
    p.MsgBox(message, forms::MsgButtons::OK, "Page length problem");
    cancel = true;
}

}  // namespace

void PrintDialog_txtPageLength1_Validate(Program& p, bool& cancel)
{
    ValidatePageLength(p, p.PrintDialog.txtPageLength1, "Page length 1 must be 72 rows or less", cancel);
}

void PrintDialog_txtPageLengthOthers_Validate(Program& p, bool& cancel)
{
    ValidatePageLength(p, p.PrintDialog.txtPageLengthOthers, "Page length others must be 72 rows or less", cancel);
}

// The handlers hold a reference to p, so the Program must outlive any event from the dialog. The
// validators pass cancel on by reference, so that a refusal gets back to the form.
void WirePrintDialog(Program& p)
{
    PrintDialogForm& d = p.PrintDialog;
    d.OKButton.Click = [&p] { PrintDialog_OKButton_Click(p); };
    d.CancelButton.Click = [&p] { PrintDialog_CancelButton_Click(p); };
    d.txtStartRow.Validate = [&p](bool& cancel) { PrintDialog_txtStartRow_Validate(p, cancel); };
    d.txtEndRow.Validate = [&p](bool& cancel) { PrintDialog_txtEndRow_Validate(p, cancel); };
    d.txtPageLength1.Validate = [&p](bool& cancel) { PrintDialog_txtPageLength1_Validate(p, cancel); };
    d.txtPageLengthOthers.Validate = [&p](bool& cancel) { PrintDialog_txtPageLengthOthers_Validate(p, cancel); };
}

}  // namespace tanvo
