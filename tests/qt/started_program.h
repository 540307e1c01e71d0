#pragma once
// A program started on the Qt platform, for the tests of its real windows.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/wiring.h"
#include "portless_platform.h"
#include "program/program.h"

namespace tanvo {

// A program started on the Qt platform in a fresh program folder, with the
// message boxes and file dialogs answered and recorded. The machine's serial
// ports are out of its sight: without a settings file, the first start's
// port search finds none.
struct Started {
    // prepare puts files into the program folder and gives the command line.
    explicit Started(const std::function<std::string(const QString& folder)>& prepare = {})
    {
        qputenv("TANVO_DIR", dir.path().toUtf8());
        const std::string commandLine = prepare ? prepare(dir.path()) : std::string();
        platform.answerMessage = [this](const forms::MsgBoxRequest& r) {
            messages.push_back(r);
            return r.buttons == forms::MsgButtons::YesNo ? forms::MsgResult::No : forms::MsgResult::OK;
        };
        platform.answerFileDialog = [this](const forms::FileDialogRequest& r) -> std::optional<std::string> {
            fileRequests.push_back(r);
            return std::nullopt;
        };
        platform.onQuit = [this] { ++quits; };
        program = std::make_unique<Program>(platform, Paths{dir.path().toStdString()});
        WireForms(*program);
        platform.Attach(program->Form1);
        Form_Load(*program, commandLine);
    }
    QMainWindow* window() { return qobject_cast<QMainWindow*>(platform.WindowOf(program->Form1)); }
    template <class W>
    W* widget(const forms::Control& c)
    {
        return qobject_cast<W*>(platform.WidgetOf(c));
    }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& m : messages) texts.push_back(m.text);
        return texts;
    }
    bool Shown(const std::string& text, const std::string& title) const
    {
        for (const auto& m : messages)
            if (m.text == text && m.title == title) return true;
        return false;
    }

    QTemporaryDir dir;
    PortlessQtPlatform platform;
    std::unique_ptr<Program> program;
    std::vector<forms::MsgBoxRequest> messages;
    std::vector<forms::FileDialogRequest> fileRequests;
    int quits = 0;
};

// The usual settings, naming a port that no machine has.
inline void WriteUsualSettings(const QString& folder)
{
    QFile settings(folder + "/Tanvo.ini");
    if (!settings.open(QIODevice::WriteOnly)) QFAIL("cannot write the settings file");
    settings.write(QByteArray(kNoSuchPort) + " 0.4 0.1 50 2 10 AB HIDEGRAPHICS NORM QUIET IMMED NON OTHER "
                                             "346 346 391 346 346 346 346 346 346 346 346 346 \r\n");
}

// A ringing-data file: rounds on the bells, rows of them.
inline void WriteRounds(const QString& path, int bells, int rows)
{
    QByteArray bytes;
    auto put = [&](char symbol, int32_t value) {
        bytes.append(symbol);
        for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>(static_cast<uint32_t>(value) >> (8 * i)));
    };
    put('\0', bells);
    int32_t t = 1000;
    for (int r = 0; r < rows; ++r)
        for (int q = 0; q < bells; ++q, t += 200) put("1234567890ET"[q], t);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) QFAIL("cannot write the ringing-data file");
    file.write(bytes);
}

// Each time the window of the form named `name` is shown, runs `step` on it
// once the show has settled (inside the modal loop that shows it).
class OnShow : public QObject {
public:
    OnShow(const QString& name, std::function<void(QWidget*)> step) : name_(name), step_(std::move(step))
    {
        qApp->installEventFilter(this);
    }
    ~OnShow() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType() && object->objectName() == name_ &&
            static_cast<QWidget*>(object)->isWindow()) {
            ++shown;
            QPointer<QWidget> window = static_cast<QWidget*>(object);
            QTimer::singleShot(20, this, [this, window] {
                if (!window || !window->isVisible()) return;
                // A user types once the window is active; on a busy machine
                // that can come later than the show.
                (void)QTest::qWaitForWindowActive(window);  // the step runs either way
                if (!window) return;
                step_(window);
                // A failed check leaves the step early: close the window so
                // that its modal loop ends and the failure is reported.
                if (QTest::currentTestFailed() && window && window->isVisible()) window->close();
            });
        }
        return false;
    }

private:
    QString name_;
    std::function<void(QWidget*)> step_;
};

// Runs step on the next modal dialog of kind D (a box with a modal loop of
// its own) once it is up and has the keys, as a user acts; context keeps the
// watch alive.
template <class D>
void OnNextModal(QObject* context, std::function<void(D*)> step)
{
    QTimer::singleShot(20, context, [context, step = std::move(step)]() mutable {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        const QWidget* focus = QApplication::focusWidget();
        if (dialog && dialog->isActiveWindow() && (!focus || focus->window() == dialog)) step(dialog);
        else OnNextModal<D>(context, std::move(step));
    });
}

// The focus put in a control as a user's click would: its window made
// active first, since the offscreen platform can leave no window active
// for a moment after another has closed.
inline void GiveFocus(QWidget* widget)
{
    widget->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(widget->window()));
    widget->setFocus();
    QTRY_VERIFY(widget->hasFocus());
}

// The widget that takes the keys now.
inline QWidget* KeyTarget(QWidget* window) { return QApplication::focusWidget() ? QApplication::focusWidget() : window; }

// A menu item's caption as shown, without its shortcut keys (after a tab).
inline QString MenuCaption(const QAction* action) { return action->text().section(QLatin1Char('\t'), 0, 0).remove('&'); }

// The item of the menu bar's menu clicked, the menu opened first by a click
// on its title.
inline void ClickMenuItem(QMainWindow* main, const QString& menuTitle, const QString& itemTitle)
{
    QMenuBar* bar = main->menuBar();
    QAction* menuAction = nullptr;
    for (QAction* a : bar->actions())
        if (a->text().remove('&') == menuTitle) menuAction = a;
    QVERIFY(menuAction);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuAction).center());
    QMenu* menu = menuAction->menu();
    QTRY_VERIFY(menu->isVisible());
    for (QAction* a : menu->actions())
        if (MenuCaption(a) == itemTitle) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
}

inline void ClickItem(QAbstractItemView* view, int row)
{
    const QRect r = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

// The combo box's list opened and the item with the text clicked.
inline void ChooseItem(QComboBox* combo, const QString& text)
{
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QTRY_VERIFY(view->isVisible());
    ClickItem(view, combo->findText(text));
}

// The bundled example, opened at start-up with the usual settings and no
// serial port.
struct Example : Started {
    Example()
        : Started([](const QString& folder) {
              WriteUsualSettings(folder);
              QFile::copy(QString(TANVO_EXAMPLES) + "/example.tnv", folder + "/example.tnv");
              return (folder + "/example.tnv").toStdString();
          })
    {
        messages.clear();
    }
    QWidget* Window(forms::Form& form) { return platform.WindowOf(form); }
    QWidget* Widget(forms::Control& control) { return platform.WidgetOf(control); }
};

}  // namespace tanvo
