/*
 * Translates between the program's own form types and Qt's: lengths, colours, fonts, key codes,
 * texts, and the requests for message boxes and file dialogs. The dialog builders only prepare a
 * box or dialog and hand it over; the caller runs it, and MessageBoxAnswer then reads a message
 * box's result. Program text passes through FromProgramText on its way to a label or message, so
 * the code behind it meets a single kind of line break. The one value kept between calls is the
 * platform check in NativeKeysOfX11.
 */
#include "platform/qt/qt_support.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <cmath>

namespace tanvo::platform {

// The division is done in double because an integer one would drop the fraction before lround
// could round it. Halves round away from zero, for negative positions too.
int Px(int twips) { return static_cast<int>(std::lround(twips / static_cast<double>(forms::kTwipsPerPixel))); }

QColor ToQColor(forms::Color c) { return QColor(c.r, c.g, c.b); }

int FontPixelSize(double points, double scale)
{
    // A point is 1/72 inch and a logical pixel 1/96, so 8.25 points at scale 1 give 11 pixels and
    // at scale 2 give 22. Qt refuses a pixel size of 0, hence the minimum of 1.
    long px = std::lround(points * 96.0 / 72.0 * scale);
    return static_cast<int>(std::max(1L, px));
}

namespace {

bool NameHas(const QString& name, const char* part) { return name.contains(QLatin1String(part), Qt::CaseInsensitive); }

}  // namespace

QFont MakeQFont(const forms::Font& font, double scale)
{
    QString name = Q(font.name);
    // The old Windows dialog font has no metric twin of its own; Arial is the
    // nearest, and fontconfig knows Arial's (Liberation Sans).
    if (name.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("Microsoft Sans Serif"), Qt::CaseInsensitive) == 0)
        name = QStringLiteral("Arial");
    QFont f(name);
    // Where the family is missing, fontconfig's substitute must at least be
    // of the same kind: the diagram lines its columns up on a fixed pitch.
    if (NameHas(name, "Courier") || NameHas(name, "Mono") || NameHas(name, "Console")) {
        // Tested before the other kinds, so that a name such as "DejaVu Sans Mono" counts as fixed
        // pitch and not as sans serif.
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
    } else if (NameHas(name, "Times") || (NameHas(name, "Serif") && !NameHas(name, "Sans"))) {
        f.setStyleHint(QFont::Serif);
    } else {
        f.setStyleHint(QFont::SansSerif);
    }
    // Set in pixels, not points: Qt would convert points by the screen's own resolution, and the
    // scale is already counted in here.
    f.setPixelSize(FontPixelSize(font.size, scale));
    f.setBold(font.bold);
    return f;
}

bool NativeKeysOfX11()
{
    // Worked out once, at the first call, and kept. The QGuiApplication must exist by then, or the
    // empty platform name would fix the answer at false.
    static const bool known = [] {
        const QString p = QGuiApplication::platformName();
        return p == QLatin1String("xcb") || p.startsWith(QLatin1String("wayland"));
    }();
    return known;
}

// Gives the Windows virtual key code of a key, or 0 when it has none here. The tests run from the
// most specific to the most general: keypad, position on the digit row, plain digits and letters,
// shifted digits, then the table.
int16_t VirtualKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers mods = event.modifiers();
    const bool keypad = mods.testFlag(Qt::KeypadModifier);

    if (keypad) {
        // Keypad digits have codes of their own: 5 gives 101, where the digit row's 5 gives 53.
        // With Num Lock off the same key arrives as an arrow, Home or the like, matches nothing in
        // this block and gets its code from the table below.
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>(96 + (key - Qt::Key_0));
        switch (key) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    } else {
        // Windows codes the digit row by key, not by the symbol that Shift or
        // the layout puts on it (Shift+1 is still 49).
        // X11's scan codes are evdev key codes + 8: 10 to 19 are the digit row.
        const quint32 scan = event.nativeScanCode();
        // The row runs 1 to 9 and then 0, so scan code 10 gives 49 ('1'), 18 gives 57 ('9'), and
        // 19 is the exception that gives 48 ('0').
        if (NativeKeysOfX11() && scan >= 10 && scan <= 19) return static_cast<int16_t>(scan == 19 ? 48 : 49 + (scan - 10));
    }
    // Qt's values for the digits and letters equal the Windows codes: Key_A is 65, with or without
    // Shift.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>(key);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<int16_t>(key);
    if (mods.testFlag(Qt::ShiftModifier) && !keypad) {
        // Without the key's position, a US layout's shifted digits.
        switch (key) {
        case Qt::Key_Exclam: return '1';
        case Qt::Key_At: return '2';
        case Qt::Key_NumberSign: return '3';
        case Qt::Key_Dollar: return '4';
        case Qt::Key_Percent: return '5';
        case Qt::Key_AsciiCircum: return '6';
        case Qt::Key_Ampersand: return '7';
        case Qt::Key_Asterisk: return '8';
        case Qt::Key_ParenLeft: return '9';
        case Qt::Key_ParenRight: return '0';
        default: break;
        }
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<int16_t>(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; here it is Tab again, and the Shift shows only in
    // ShiftMask.
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    // From here on both symbols of a US key share one code, so Shift does not change the result.
    // The keypad's plus, minus, period, comma and slash returned earlier with their own codes and
    // do not get this far.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 222;
    default: return 0;
    }
}

// The bits add up: Shift+Ctrl gives 3, all three keys 7. Other modifiers, the keypad's among them,
// leave no trace.
int16_t ShiftMask(Qt::KeyboardModifiers modifiers)
{
    int16_t mask = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) mask |= 1;
    if (modifiers.testFlag(Qt::ControlModifier)) mask |= 2;
    if (modifiers.testFlag(Qt::AltModifier)) mask |= 4;
    return mask;
}

QString FromProgramText(const std::string& text)
{
    QString s = Q(text);
    // Pairs go first; otherwise the \r of each pair would become a second line break.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QString LabelText(const std::string& caption)
{
    const QString s = FromProgramText(caption);
    QString shown;
    shown.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A single & marks an access key and is dropped, while the character after it is taken as
        // it is: "&File" shows "File", "A && B" shows "A & B". An & at the very end disappears.
        if (s[i] != QLatin1Char('&')) shown += s[i];
        else if (i + 1 < s.size()) shown += s[++i];
    }
    return shown;
}

std::string ToProgramText(const QString& text)
{
    QString s = text;
    // Existing pairs are first reduced to \n, or the next step would turn them into \r\r\n.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return S(s);
}

QString WindowTitle(const std::string& title) { return title.empty() ? QStringLiteral(" ") : Q(title); }

namespace {

// The order counts: MakeMessageBox picks the default button by its place in this list. The list is
// never empty, even for a value outside the enum, and the clamp there depends on that.
std::vector<QMessageBox::StandardButton> ButtonsOf(forms::MsgButtons buttons)
{
    using B = QMessageBox;
    switch (buttons) {
    case forms::MsgButtons::OK: return {B::Ok};
    case forms::MsgButtons::OKCancel: return {B::Ok, B::Cancel};
    case forms::MsgButtons::AbortRetryIgnore: return {B::Abort, B::Retry, B::Ignore};
    case forms::MsgButtons::YesNoCancel: return {B::Yes, B::No, B::Cancel};
    case forms::MsgButtons::YesNo: return {B::Yes, B::No};
    case forms::MsgButtons::RetryCancel: return {B::Retry, B::Cancel};
    }
    return {B::Ok};
}

QMessageBox::Icon IconOf(forms::MsgIcon icon)
{
    switch (icon) {
    case forms::MsgIcon::Critical: return QMessageBox::Critical;
    case forms::MsgIcon::Question: return QMessageBox::Question;
    case forms::MsgIcon::Exclamation: return QMessageBox::Warning;
    case forms::MsgIcon::Information: return QMessageBox::Information;
    case forms::MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Height of text wrapped at width.
int WrappedHeight(const QFontMetrics& metrics, int width, const QString& text)
{
    // The rectangle only sets the width to wrap at; its height just has to exceed what a text
    // needs, and the result is the height really used.
    return metrics.boundingRect(QRect(0, 0, width, INT_MAX / 2), Qt::TextWordWrap, text).height();
}

// The first lines of a text too tall for the screen (a long notice after a
// runaway recording) and how many more there are; the whole text goes
// under "Show Details...". The box may not wrap more narrowly than Qt's
// message box does (at most half the screen, 500 pixels), and the frame,
// buttons and the opened details take the reserve.
void FitToScreen(QMessageBox& box, const QString& text, const QWidget* parent)
{
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    constexpr int kReserve = 300, kIconAndMargins = 120;
    const int room = area.height() - kReserve;
    // On a screen 1920 pixels wide this gives min(960, 500) - 120 = 380 pixels for the text.
    const int width = std::max(100, std::min(area.width() / 2, 500) - kIconAndMargins);
    const QFontMetrics metrics(box.font());
    if (WrappedHeight(metrics, width, text) <= room) return;

    const QStringList lines = text.split(QLatin1Char('\n'));
    // Room for the note about the remaining lines is set aside before lines are counted, so that
    // adding the note cannot push the text past the limit.
    const int noteHeight = 2 * metrics.lineSpacing();
    int used = 0;
    qsizetype kept = 0;
    for (; kept < lines.size(); ++kept) {
        const int h = WrappedHeight(metrics, width, lines[kept]);
        if (used + h > room - noteHeight) break;
        used += h;
    }
    QString shown = QStringList(lines.mid(0, kept)).join(QLatin1Char('\n'));
    if (kept == 0) {
        // One line alone too tall: as much of it as fits.
        qsizetype lo = 0, hi = lines[0].size();
        // Binary search for the longest beginning that fits. Rounding mid up is what ends it: with
        // lo 4 and hi 5, rounding down would give mid 4 and set lo to 4 for ever.
        while (lo < hi) {
            const qsizetype mid = (lo + hi + 1) / 2;
            if (WrappedHeight(metrics, width, lines[0].left(mid)) <= room - noteHeight) lo = mid;
            else hi = mid - 1;
        }
        shown = lines[0].left(lo) + QStringLiteral("...");
        kept = 1;
    }
    // A line cut short counts as kept, so the note gives only lines left out whole: 40 lines with
    // 12 kept end in "... and 28 more lines". A text of one cut line gets no note.
    const qsizetype rest = lines.size() - kept;
    if (rest > 0) shown += QStringLiteral("\n... and %1 more line%2").arg(rest).arg(rest == 1 ? "" : "s");
    box.setText(shown);
    box.setDetailedText(text);
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const forms::MsgBoxRequest& request, QWidget* parent)
{
    // With a parent given, Qt would delete the box along with it, so the returned pointer must be
    // let go before the parent is destroyed.
    auto box = std::make_unique<QMessageBox>(parent);
    // Keeps Qt from taking a message that contains something like "<b>" for rich text.
    box->setTextFormat(Qt::PlainText);
    const QString text = FromProgramText(request.text);
    box->setText(text);
    // Must follow setText, since it replaces the text when that is too tall.
    FitToScreen(*box, text, parent);
    box->setWindowTitle(WindowTitle(request.title));
    box->setIcon(IconOf(request.icon));
    const auto buttons = ButtonsOf(request.buttons);
    for (auto b : buttons) box->addButton(b);
    // The request counts buttons from 1: 2 with YesNoCancel means No. Numbers out of range go to
    // the nearest end, so 0 gives the first button.
    const int index = std::clamp(request.defaultButton, 1, static_cast<int>(buttons.size())) - 1;
    // Qt looks this button up among those already in the box, so it has to come after the
    // addButton loop.
    box->setDefaultButton(buttons[static_cast<size_t>(index)]);
    return box;
}

forms::MsgResult MessageBoxAnswer(const QMessageBox& box)
{
    // No clicked button counts as Cancel, whichever buttons the box had.
    QAbstractButton* clicked = box.clickedButton();
    switch (clicked ? box.standardButton(clicked) : QMessageBox::Cancel) {
    case QMessageBox::Ok: return forms::MsgResult::OK;
    case QMessageBox::Abort: return forms::MsgResult::Abort;
    case QMessageBox::Retry: return forms::MsgResult::Retry;
    case QMessageBox::Ignore: return forms::MsgResult::Ignore;
    case QMessageBox::Yes: return forms::MsgResult::Yes;
    case QMessageBox::No: return forms::MsgResult::No;
    default: return forms::MsgResult::Cancel;
    }
}

QStringList NameFilters(const std::string& filter)
{
    QStringList parts = Q(filter).split(QLatin1Char('|'));
    QStringList result;
    // The filter is description and patterns in turn, split at "|": "PDF files (*.pdf)|*.pdf" is
    // one pair. A last part without a partner is ignored, and an empty filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            // "*.*" means every file; for Qt it would need a dot in the name.
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
            if (!p.isEmpty()) patterns << p;
        }
        if (patterns.isEmpty()) continue;
        // Qt reads the patterns from the bracket at the end: replace the
        // description's own so that the two cannot disagree.
        QString desc = parts[i].trimmed();
        if (desc.endsWith(QLatin1Char(')'))) {
            qsizetype open = desc.lastIndexOf(QLatin1Char('('));
            if (open >= 0) desc = desc.left(open).trimmed();
        }
        // Without a description the patterns stand in for it: "|*.txt;*.bak" becomes "*.txt *.bak
        // (*.txt *.bak)".
        if (desc.isEmpty()) desc = patterns.join(QLatin1Char(' '));
        result << desc + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

std::unique_ptr<QFileDialog> MakeFileDialog(const forms::FileDialogRequest& request, QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent);
    // Set before everything else, as Qt asks: the other settings should reach the dialog that will
    // really be shown.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    if (!request.title.empty()) dialog->setWindowTitle(Q(request.title));
    dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The flag counts only when opening; a save dialog has to accept the name of a new file.
    const bool mustExist = !request.save && (request.flags & forms::kFileMustExist);
    dialog->setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The sense is reversed: Qt asks before overwriting unless told not to, the request only when
    // its flag is set.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & forms::kOverwritePrompt));
    const QStringList filters = NameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        // Counted from 1 and clamped like the default button of a message box.
        const int index = std::clamp(request.filterIndex, 1, static_cast<int>(filters.size())) - 1;
        dialog->selectNameFilter(filters[index]);
    }
    if (!request.initialDir.empty() && QDir(Q(request.initialDir)).exists()) dialog->setDirectory(Q(request.initialDir));
    // Comes after setDirectory: a full path, such as the one SelectPrinter passes, moves the
    // dialog to its own folder, and a later setDirectory would move it away again.
    if (!request.fileName.empty()) dialog->selectFile(Q(request.fileName));
    return dialog;
}

}  // namespace tanvo::platform
