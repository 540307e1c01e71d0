// Every caption, title and help line reads whole, with the fonts in use, at
// the size and place the program gives each control. Set TANVO_SCREENSHOTS
// to a folder to keep a picture of each window looked at.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "platform/qt/qt_support.h"
#include "started_program.h"

using namespace tanvo;
using tanvo::platform::Px;

namespace {

QString Where(const forms::Form& form, const forms::Control& c)
{
    return QString::fromStdString(form.Name() + "." + c.Name());
}

// A label has room for its lines (wrapped where it wraps) and its longest word.
void CheckLabel(const QLabel& label, const QString& where, QStringList& cut)
{
    if (label.text().isEmpty() || !label.isVisible()) return;
    const QRect area = label.contentsRect();
    const QFontMetrics metrics(label.font());
    const int wrap = label.wordWrap() ? int(Qt::TextWordWrap) : 0;
    const QRect need = metrics.boundingRect(QRect(0, 0, area.width(), 100000), int(label.alignment()) | wrap, label.text());
    if (need.width() > area.width() || need.height() > area.height())
        cut << QString("%1 \"%2\" needs %3x%4 in %5x%6").arg(where, label.text()).arg(need.width()).arg(need.height()).arg(area.width()).arg(area.height());
}

void CheckLine(const QString& text, const QFont& font, int room, const QString& where, QStringList& cut)
{
    const int need = QFontMetrics(font).horizontalAdvance(text);
    if (need > room) cut << QString("%1 \"%2\" needs %3 in %4").arg(where, text).arg(need).arg(room);
}

// The texts of a form's shown controls, and its title; the controls where
// the form puts them.
QStringList TextsCut(::tanvo::platform::QtPlatform& platform, forms::Form& form, const QString& picture)
{
    QStringList cut;
    QWidget* window = platform.WindowOf(form);
    if (!window || !window->isVisible()) return {form.Name().c_str() + QString(" is not shown")};
    for (forms::Control* c : form.Controls()) {
        QWidget* w = platform.WidgetOf(*c);
        if (!w || !w->isVisibleTo(window)) continue;
        const QString where = Where(form, *c);
        // The fault bars beside a bell's figures: their height is the count.
        static const QStringList kBars = {"lblLateHand", "lblLateBack", "lblEarlyHand", "lblEarlyBack"};
        if (kBars.contains(QString::fromStdString(c->Name()))) continue;
        if (c->Kind() != forms::ControlKind::Label || !static_cast<forms::Label*>(c)->AutoSize()) {
            if (w->pos() != QPoint(Px(c->Left()), Px(c->Top()))) cut << where + " has moved";
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            CheckLabel(*label, where, cut);
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            if (auto* caption = check->findChild<QLabel*>()) CheckLabel(*caption, where, cut);
            else if (check->sizeHint().width() > check->width()) cut << where + " \"" + check->text() + "\" is cut";
        } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
            if (option->sizeHint().width() > option->width()) cut << where + " \"" + option->text() + "\" is cut";
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            CheckLine(button->text(), button->font(), button->width() - 4, where, cut);
        } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
            CheckLine(frame->title(), frame->font(), frame->width() - 8, where, cut);
        } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
            if (static_cast<forms::TextBox*>(c)->VerticalScrollBar()) continue;  // it scrolls
            for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
                if (b.layout() && b.layout()->lineCount() > 1) cut << where + " wraps \"" + b.text() + "\"";
            if (edit->verticalScrollBar()->maximum() > 0) cut << where + " hides lines below";
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->lineEdit()) CheckLine(combo->currentText(), combo->font(), combo->lineEdit()->width() - 2, where, cut);
        }
    }
    // A fixed window's title, in a window manager's bold title font, beside
    // the buttons its title bar has.
    if (form.Border() != forms::BorderStyle::Sizable) {
        QFont title = QApplication::font();
        title.setBold(true);
        int buttons = 0;
        for (Qt::WindowType hint : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
            if (window->windowFlags() & hint) ++buttons;
        CheckLine(window->windowTitle(), title, window->width() - 32 * buttons - 32, QString::fromStdString(form.Name()) + " title", cut);
    }
    if (const QString folder = qEnvironmentVariable("TANVO_SCREENSHOTS"); !folder.isEmpty())
        window->grab().save(folder + "/" + picture + ".png");
    return cut;
}

}  // namespace

class QtTextsFitTest : public QObject {
    Q_OBJECT

private slots:
    void everyTextReadsWhole();
};

void QtTextsFitTest::everyTextReadsWhole()
{
    Example s;
    Program& p = *s.program;
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
    QStringList cut;
    auto look = [&](forms::Form& form, const char* picture = nullptr) {
        cut << TextsCut(s.platform, form, picture ? picture : form.Name().c_str());
    };
    // The main window as it opens, the help beside the diagram.
    look(p.Form1, "Form1-opened");

    // Striking judgments (Ctrl+S): its range dialog, then the statistics.
    OnShow range("StatsDialog", [&](QWidget* dialog) {
        look(p.StatsDialog);
        QTest::keyClick(KeyTarget(dialog), Qt::Key_Return);
    });
    QTest::keyClick(KeyTarget(s.window()), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(p.FormStats.Visible());
    look(p.FormStats);
    // One bell's striking (Alt+3) fills the frame beside the diagram.
    QTest::keyClick(KeyTarget(s.window()), Qt::Key_3, Qt::AltModifier);
    QTRY_VERIFY(p.Form1.Frame1.Visible());
    look(p.Form1, "Form1-bell-frame");
    // The bell's frame locks the menus until its Close; the statistics' OK.
    QTest::mouseClick(s.platform.WidgetOf(p.Form1.Frame1.cmdCloseFrame), Qt::LeftButton);
    QTest::mouseClick(s.platform.WidgetOf(p.FormStats.cmdOK), Qt::LeftButton);
    QVERIFY(p.Form1.mnuSettings.Enabled());

    OnShow print("PrintDialog", [&](QWidget* dialog) {
        look(p.PrintDialog);
        QTest::keyClick(KeyTarget(dialog), Qt::Key_Escape);
    });
    s.platform.ActionOf(p.Form1.mnuPrint)->trigger();
    QCOMPARE(print.shown, 1);

    // The settings with a USB adaptor's port in the COM box.
    p.SettingsDialog.cmbCOMport.AddItem("/dev/ttyUSB0");
    p.SettingsDialog.cmbCOMport.SetText("/dev/ttyUSB0");
    OnShow settings("SettingsDialog", [&](QWidget* dialog) {
        look(p.SettingsDialog);
        QTest::keyClick(KeyTarget(dialog), Qt::Key_Escape);
    });
    s.platform.ActionOf(p.Form1.mnuSettings)->trigger();
    QCOMPARE(settings.shown, 1);

    // The ring dialog, from a right click on the diagram.
    OnShow ring("RingDialog", [&](QWidget* dialog) {
        look(p.RingDialog);
        QTest::keyClick(KeyTarget(dialog), Qt::Key_Escape);
    });
    QTest::mouseClick(s.platform.WidgetOf(p.Form1.Picture1), Qt::RightButton, {}, QPoint(100, 5));
    QCOMPARE(ring.shown, 1);

    // The dialogs a loaded touch does not reach from here: shown as they are.
    for (forms::Form* form : std::initializer_list<forms::Form*>{&p.SetMethodDialog, &p.EditDialog, &p.CallDialog, &p.SoundDialog,
                                                                 &p.Textboxholder}) {
        form->Show(false);
        QTest::qWait(20);
        look(*form);
        form->Hide();
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
}

QTEST_MAIN(QtTextsFitTest)
#include "qt_texts_fit_test.moc"
