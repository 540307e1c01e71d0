#pragma once
// Translations between the forms layer and Qt: fonts, colours, key codes,
// message boxes, file-dialog filters and the painting of drawing operations.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "forms/platform.h"

class QFileDialog;
class QKeyEvent;
class QMessageBox;
class QWidget;

namespace tanvo::platform {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

// Twips to logical pixels, 15 to the pixel.
int Px(int twips);

QColor ToQColor(forms::Color c);

// Fonts are sized in pixels (points at 96 per inch) so that measuring and
// painting agree whatever the screen's resolution; scale is device pixels
// per logical pixel (a printer's).
int FontPixelSize(double points, double scale = 1.0);
QFont MakeQFont(const forms::Font& font, double scale = 1.0);

// A key as the program's handlers take it: the Windows virtual key code
// (0 when it has none) and the modifier mask (1 Shift, 2 Ctrl, 4 Alt).
int16_t VirtualKeyCode(const QKeyEvent& event);
int16_t ShiftMask(Qt::KeyboardModifiers modifiers);
// Whether a real key event's native scan code and modifiers are X11's, as
// under xcb and Wayland.
bool NativeKeysOfX11();

// Line breaks of the program's texts ("\r\n") and of Qt's ("\n").
QString FromProgramText(const std::string& text);
// A label's caption as it shows: "&" marks an access key and is not shown,
// "&&" shows one "&".
QString LabelText(const std::string& caption);
std::string ToProgramText(const QString& text);

// A message box set up as the request asks; the answer of a clicked button
// (or of closing the box without one).
std::unique_ptr<QMessageBox> MakeMessageBox(const forms::MsgBoxRequest& request, QWidget* parent);
forms::MsgResult MessageBoxAnswer(const QMessageBox& box);
// Window titles: Qt shows the application's name for an empty one.
QString WindowTitle(const std::string& title);

// A dialog that had the keys has gone: its owner gets them back, as Windows
// gives an owned window's activation to its owner. Without a window manager
// that does so no window would have the keys, and the main window's
// shortcuts would be dead until it is clicked. Nothing is taken from a
// window that is active, or from a modal dialog that is up.
void GiveActivationBack(QWidget* owner);

// "Desc|*.a;*.b|Desc|*" as Qt name filters ("Desc (*.a *.b)").
QStringList NameFilters(const std::string& filter);
std::unique_ptr<QFileDialog> MakeFileDialog(const forms::FileDialogRequest& request, QWidget* parent);

}  // namespace tanvo::platform
