/*
 * Draws the ringing in the main form's picture: shaded bands, a coloured line for each chosen
 * bell, and the rows as text. DrawBlueLines first has SizeBands set the row height, rows on screen
 * and font size in Program, which the later steps read. It then paints boxes, lines and text in
 * that order, so later layers lie over earlier ones. Fitted positions place the lines, while the
 * text of a row without a fit falls back to its strike times. The scroll and zoom handlers adjust
 * the picture and redraw through the same path once DataReady is set.
 */
#include "display/blue_lines.h"

#include <cctype>
#include <cmath>
#include <string>

#include "core/numbers.h"
#include "core/text.h"
#include "data/ringing_data.h"
#include "program/program.h"

namespace tanvo {

// The fit leaves a row it did not reach (the Hawkear filter stops at a pull
// it cannot fit) with every position at {0, 0}.
bool RowFitted(const Program& p, int row)
{
    // One position other than zero is enough, so a fitted row may still hold a zero at some
    // places.
    for (int q = 1; q <= p.NoOfBells; ++q) {
        const FittedPosition& f = p.FittedPositions(row, q);
        if (f.actual != 0 || f.ideal != 0) return true;
    }
    return false;
}

double StruckX(const Program& p, int row, int place)
{
    if (RowFitted(p, row)) return p.FittedPositions(row, place).actual;
    // Without a fit, the distance is the time since the row's own first blow: times 5000 and 5230
    // put the second blow 230 right of the margin.
    return kLeftMargin + static_cast<double>(p.RingingData(row, place).time) - p.RingingData(row, 1).time;
}

namespace {

using forms::RGB;

constexpr forms::Color kYellow = RGB(255, 255, 0);
constexpr forms::Color kSilver = RGB(192, 192, 192);
constexpr forms::Color kGreen = RGB(0, 255, 0);
constexpr forms::Color kRed = RGB(255, 0, 0);
constexpr forms::Color kBlue = RGB(0, 0, 255);
constexpr forms::Color kGrey = RGB(128, 128, 128);

constexpr double kStartFontSize = 12;

// The cast to unsigned char matters because toupper is undefined for negative values, which a
// plain char can hold.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The mark letter of a place-notation entry is its last character.
char MarkLetter(const std::string& entry) { return entry.empty() ? '\0' : Upper(entry.back()); }

// The bell whose places are shown at lead ends: the treble when it is not
// one of the lead head's first two bells, else the tenor.
struct Marker {
    std::string text;
    int number;
    forms::Color colour;
};

Marker FindMarker(const Program& p)
{
    // With LeadHead "23154" the 1 stands third, so the treble is marked; with "13524" it stands
    // first, so the bell numbered Stage is marked instead.
    if (core::InStrNoCase(p.LeadHead, "1") >= 3) return {"1", 1, kRed};
    return {std::to_string(p.Stage), p.Stage, kBlue};
}

// Where a bell's symbol stands in a row, at the symbol's centre.
struct BellPoint {
    bool found = false;
    int16_t struck = 0;
    int16_t fitted = 0;
};

BellPoint FindBell(const Program& p, int row, char symbol, uint8_t halfChar)
{
    // A point built from an unfitted row's zeros would drag the line to the left edge, so the row
    // counts as not found.
    if (!RowFitted(p, row)) return {};
    for (int q = 1; q <= p.NoOfBells; ++q) {
        // Only the table's letter is folded here, so the caller must pass the symbol in upper
        // case.
        if (Upper(p.RingingData(row, q).bell) != symbol) continue;
        const FittedPosition& f = p.FittedPositions(row, q);
        // The position loses its fraction before half a character is added: 412.7 with a half
        // width of 5 gives 417.
        return {true, core::Checked<int16_t>(static_cast<long long>(f.actual) + halfChar),
                core::Checked<int16_t>(static_cast<long long>(f.ideal) + halfChar)};
    }
    return {};
}

// Top of band i.
int16_t BandTop(int16_t i, int16_t rowHeight) { return core::Mul<int16_t>(i, rowHeight); }

void ShadeRow(Program& p, int16_t band, const BellPoint& at)
{
    MainForm& f = p.Form1;
    // The legend labels follow the tick box alone: they show even when this bell has no point in
    // the row or its error is too small to shade.
    if (!f.chkShading.Ticked()) {
        f.lblEarly.SetVisible(false);
        f.lblLate.SetVisible(false);
        return;
    }
    if (at.found) {
        int e = at.struck - at.fitted;
        // Positive e means struck after the fitted position. With a threshold of 40, struck 450
        // against fitted 400 shades green, struck 350 shades red, and struck 430 shades nothing.
        if (std::abs(e) >= p.FaultThreshold) {
            int16_t top = BandTop(band, p.RowHeight);
            int16_t bottom = BandTop(core::Add<int16_t>(band, 1), p.RowHeight);
            f.Picture1.FilledBox(at.struck, top, at.fitted, bottom, at.fitted < at.struck ? kGreen : kRed);
        }
    }
    f.lblEarly.SetVisible(true);
    f.lblLate.SetVisible(true);
}

// Bands and font for the picture's present height: a whole lead must fit.
void SizeBands(Program& p)
{
    forms::PictureBox& pic = p.Form1.Picture1;
    p.RowHeight = core::CInt(pic.TextHeight("1"));
    int16_t height = core::CInt(pic.ScaleHeight());
    // One is taken off because drawing runs from band 0 to band RowsOnScreen inclusive: height 600
    // and row height 20 give 29, which is 30 bands.
    p.RowsOnScreen = core::Sub<int16_t>(core::IntDiv<int16_t>(height, p.RowHeight), 1);

    // Too few rows for a lead means thinner bands. For height 600 and a lead of 40, 600 / 41 is
    // cut to 14, and 600 / 14 is cut to 42, less 1, giving 41 rows.
    if (p.RowsOnScreen < p.LeadLength) {
        double bands = core::Add<int16_t>(p.LeadLength, 1);
        p.RowHeight = core::Checked<int16_t>(std::trunc(core::Divide(pic.ScaleHeight(), bands)));
        p.RowsOnScreen = core::Sub<int16_t>(
            core::Checked<int16_t>(std::trunc(core::Divide(pic.ScaleHeight(), p.RowHeight))), 1);
    }

    // Font sizes stop at 1 point: a band too thin for any font would
    // otherwise never end the search.
    pic.SetFontSize(kStartFontSize);
    // Text may be a third taller than its band: a text height of 20 is accepted in a band of 15,
    // since three quarters of it is exactly 15.
    while (0.75 * pic.TextHeight("1") > p.RowHeight && pic.DrawFont().size > 1)
        pic.SetFontSize(pic.DrawFont().size - 1);
    p.DiagramFontSize = static_cast<float>(pic.DrawFont().size);
}

void DrawBoxes(Program& p, int16_t v, int16_t k, const Marker& marker, double textWidthT)
{
    forms::PictureBox& pic = p.Form1.Picture1;
    const int n = p.NoOfBells;
    const int16_t rh = p.RowHeight;
    // Taken from row 1 for all rows, so the places stand in one straight column.
    const double leadEndPlacesX = 200.0 + p.FittedPositions(1, n).actual;

    int16_t start = 0;
    // Row 0 has no blows to measure, so its box borrows the width of row 1 and shows the marker
    // bell itself as heading. Starting the loop at 1 also keeps PNList(r - 1) from being asked for
    // entry -1.
    if (v == 0) {
        pic.FilledBox(kLeftMargin, 0, textWidthT + p.FittedPositions(1, n).actual, rh, kYellow);
        if (p.ShowLeadEndPlaces) {
            pic.SetCurrentX(leadEndPlacesX);
            pic.SetCurrentY(0);
            pic.SetDrawColor(marker.colour);
            pic.Print(marker.text);
        }
        start = 1;
    }

    for (int16_t i = start; i <= k; ++i) {
        int r = v + i;
        double right = textWidthT + StruckX(p, r, n);
        int16_t top = BandTop(i, rh);
        int16_t bottom = BandTop(core::Add<int16_t>(i, 1), rh);
        char here = MarkLetter(p.PNList(r));
        char before = MarkLetter(p.PNList(r - 1));

        // 'M' marks its own row, while 'L' marks the row after it: an entry 8 ending in "L"
        // colours row 9. 'R' colours the following row only in diagram mode.
        if (here == 'M' || before == 'L' || (p.DiagramMode && before == 'R')) {
            pic.FilledBox(kLeftMargin, top, right, bottom, kYellow);
            if (p.ShowLeadEndPlaces) {
                for (int q = 1; q <= n; ++q) {
                    if (BellNumber(p.RingingData(r, q).bell) != marker.number) continue;
                    pic.SetCurrentX(leadEndPlacesX);
                    pic.SetCurrentY(top);
                    pic.SetDrawColor(marker.colour);
                    pic.Print(std::to_string(q));
                }
            }
        }
        // Painted after the yellow box, so a row that qualifies for both ends up silver.
        if (before == 'S' || before == 'B') pic.FilledBox(kLeftMargin, top, right, bottom, kSilver);
    }
}

// A bell missing from a row (an incomplete last row), or a row without a
// fit, breaks the line there: no segment into or out of that row and no
// shading for it.
void DrawBellLines(Program& p, int16_t v, int16_t k, uint8_t halfRow, uint8_t halfChar)
{
    forms::PictureBox& pic = p.Form1.Picture1;
    const int16_t rh = p.RowHeight;
    // k is negative when the scroll position lies beyond the last row; the final ShadeRow call
    // below would otherwise still run.
    if (k < 0) return;

    for (int b = 1; b <= p.NoOfBells; ++b) {
        if (!p.ShowBellLine(b)) continue;
        char symbol = Upper(BellSymbol(p, b));
        forms::Color colour = BellColour(symbol);

        // The end point of each segment becomes the start of the next, so each row is searched
        // once for each bell.
        BellPoint from = FindBell(p, v, symbol, halfChar);
        for (int16_t i = 0; i < k; ++i) {
            BellPoint to = FindBell(p, v + i + 1, symbol, halfChar);
            if (from.found && to.found) {
                int16_t y1 = core::Add<int16_t>(BandTop(i, rh), halfRow);
                int16_t y2 = core::Add<int16_t>(BandTop(core::Add<int16_t>(i, 1), rh), halfRow);
                // This chooses which positions the line joins; the shading always compares struck
                // with fitted.
                if (p.ShowCorrected)
                    pic.Line(from.fitted, y1, to.fitted, y2, colour);
                else
                    pic.Line(from.struck, y1, to.struck, y2, colour);
            }
            ShadeRow(p, i, from);
            from = to;
        }
        // The loop shades only the row each segment starts from, so the last row needs its own
        // call. When k is 0 this is the only one.
        ShadeRow(p, k, from);
    }
}

}  // namespace

forms::Color BellColour(char symbol)
{
    // Letters are folded here, so either case works. Bell 10 has two cases because BellSymbol may
    // give '0' or 'O'.
    switch (Upper(symbol)) {
    case '1': return RGB(255, 0, 0);
    case '2': return RGB(255, 105, 180);
    case '3': return RGB(247, 181, 56);
    case '4': return RGB(216, 87, 42);
    case '5': return RGB(0, 180, 0);
    case '6': return RGB(0, 0, 255);
    case '7': return RGB(143, 0, 255);
    case '8': return RGB(128, 128, 128);
    case '9': return RGB(0, 200, 200);
    case '0': case 'O': return RGB(0, 0, 0);
    case 'E': return RGB(110, 245, 86);
    case 'T': return RGB(139, 0, 0);
    default: return forms::kBlack;
    }
}

void DrawBlueLines(Program& p)
{
    try {
        // With fewer than two rows the picture is left as it stands, not cleared.
        if (p.NoOfRows < 2) return;
        forms::PictureBox& pic = p.Form1.Picture1;
        Marker marker = FindMarker(p);

        SizeBands(p);
        uint8_t halfRow = core::Checked<uint8_t>(p.RowHeight / 2);
        // Measured after SizeBands has set the font. Text is printed from its left edge, so lines
        // are moved right by this half width to pass through the symbols' centres.
        uint8_t halfChar = core::Checked<uint8_t>(core::CInt(pic.TextWidth("1")) / 2);

        int16_t v = core::Checked<int16_t>(p.Form1.VScroll.Value());
        // k is the offset of the last row drawn. From row 90 with 29 rows on screen and 100 in
        // all, 119 is past the end, so k is 10 and rows 90 to 100 are drawn.
        int16_t k = core::Add<int16_t>(v, p.RowsOnScreen) < p.NoOfRows ? p.RowsOnScreen
                                                                         : core::Sub<int16_t>(p.NoOfRows, v);

        pic.Cls();
        DrawBoxes(p, v, k, marker, pic.TextWidth("T"));
        DrawBellLines(p, v, k, halfRow, halfChar);

        pic.SetCurrentY(0);
        ShowRowsText(p, v);
    } catch (const std::exception& e) {
        p.MsgBox("DrawBlueLines error: " + core::DescriptionOf(e), forms::MsgButtons::OK, "");
    }
}

// Relies on RowsOnScreen, RowHeight and DiagramFontSize, so SizeBands must have run for the
// present picture size.
void ShowRowsText(Program& p, int16_t firstRow)
{
    MainForm& f = p.Form1;
    forms::PictureBox& pic = f.Picture1;
    int16_t lastRow = core::Add<int16_t>(firstRow, p.RowsOnScreen);
    if (lastRow >= p.NoOfRows) lastRow = p.NoOfRows;

    p.Textboxholder.Hide();
    pic.SetVisible(true);
    pic.SetCurrentY(0);
    pic.SetDrawColor(forms::kBlack);
    pic.SetEnabled(true);
    pic.SetFocus();
    // The picture is enabled above so that it can take the focus, and disabled again only
    // afterwards while recording.
    if (p.RecContinuous || p.RecTouch) pic.SetEnabled(false);

    // Kept across rows: in diagram mode an empty entry leaves the mark of the row above standing,
    // while outside it an empty entry from row 2 on clears the mark.
    std::string mark;
    for (int r = firstRow; r <= lastRow; ++r) {
        pic.SetCurrentX(0);
        bool handstroke = r % 2 != 0;
        pic.SetFontSize(p.DiagramFontSize - 1.5);
        pic.SetFontBold(handstroke);
        pic.SetDrawColor(handstroke ? forms::kBlack : kGrey);

        if (p.DiagramMode) {
            if (r == 0) {
                mark = "R";
            } else {
                const std::string& entry = p.PNList(r - 1);
                if (!entry.empty()) mark = entry.substr(entry.size() - 1);
            }
        } else if (r == 1) {
            // Row 1 looks at its own entry, and only for R or C; later rows take their mark from
            // the entry before them.
            if (core::EndsWithNoCase(p.PNList(1), "R"))
                mark = "R";
            else if (core::EndsWithNoCase(p.PNList(1), "C"))
                mark = "C";
        } else if (r > 1) {
            const std::string& entry = p.PNList(r - 1);
            mark = entry.empty() ? std::string() : entry.substr(entry.size() - 1);
        }
        // An entry "14L" gives L, but "14" gives 4, which is no mark and becomes a space, so a row
        // number is always followed by one character.
        if (mark.size() != 1 || std::string("RLBSMC").find(Upper(mark[0])) == std::string::npos) mark = " ";

        pic.Print(std::to_string(r) + mark, false);
        pic.SetFontBold(false);
        pic.SetFontSize(p.DiagramFontSize);

        const bool fitted = RowFitted(p, r);
        // Ideal positions are printed first in green, so the struck symbols in black lie over
        // them. Both loops stop at the first empty place, leaving out blows after a gap.
        for (int q = 1; fitted && q <= p.NoOfBells && !p.RingingData(r, q).Empty(); ++q) {
            pic.SetCurrentX(p.FittedPositions(r, q).ideal);
            pic.SetDrawColor(kGreen);
            pic.Print(std::string(1, p.RingingData(r, q).bell), false);
        }
        for (int q = 1; q <= p.NoOfBells && !p.RingingData(r, q).Empty(); ++q) {
            pic.SetCurrentX(StruckX(p, r, q));
            pic.SetDrawColor(forms::kBlack);
            pic.Print(std::string(1, p.RingingData(r, q).bell), false);
        }
        // Rows advance by the band height rather than the text height, which keeps the text level
        // with the boxes and lines.
        pic.SetCurrentY(pic.CurrentY() + p.RowHeight);
    }
}

void chkShading_Click(Program& p) { DrawBlueLines(p); }

// Runs with AutoRedraw on, undoing the setting that VScroll_Scroll leaves behind after a drag.
void VScroll_Change(Program& p)
{
    p.Form1.Picture1.SetAutoRedraw(true);
    if (p.DataReady) DrawBlueLines(p);
}

void VScroll_Scroll(Program& p)
{
    forms::PictureBox& pic = p.Form1.Picture1;
    pic.Cls();
    pic.SetAutoRedraw(false);
    if (p.DataReady) DrawBlueLines(p);
}

// Every change of the zoom bar sets the width, not only a drag: a click on
// its arrows zooms, and the commands that set 4000 get 4000 ms across.
void HScroll_Change(Program& p)
{
    forms::PictureBox& pic = p.Form1.Picture1;
    // The scale is set before redrawing because DrawBlueLines measures text widths in the
    // picture's current units.
    pic.SetScaleWidth(p.Form1.HScroll.Value());
    pic.SetAutoRedraw(true);
    if (p.DataReady) DrawBlueLines(p);
}

void HScroll_Scroll(Program& p)
{
    forms::PictureBox& pic = p.Form1.Picture1;
    pic.SetScaleWidth(p.Form1.HScroll.Value());
    // Cleared while AutoRedraw still has its earlier setting, and only then switched off for the
    // redraws during the drag.
    pic.Cls();
    pic.SetAutoRedraw(false);
    if (p.DataReady) DrawBlueLines(p);
}

}  // namespace tanvo
