// The main window's shortcuts as a user meets them: every one still runs its
// command after a menu was closed with Escape, and after a dialog was left
// by Escape or by its title bar.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <map>

#include "started_program.h"

using namespace tanvo;

class QtShortcutsTest : public QObject {
    Q_OBJECT

private slots:
    void everyShortcutRunsAfterAMenuIsClosedWithEscape_data();
    void everyShortcutRunsAfterAMenuIsClosedWithEscape();
    void everyShortcutRunsAfterADialogIsLeft_data();
    void everyShortcutRunsAfterADialogIsLeft();
};

namespace {

void ItemsWithShortcuts(forms::MenuItem& item, std::vector<forms::MenuItem*>& found)
{
    if (!item.Shortcut().empty()) found.push_back(&item);
    for (forms::MenuItem* child : item.Children()) ItemsWithShortcuts(*child, found);
}

// Every item of the main window's menus that has a shortcut, enabled, its
// command replaced by a count of its runs.
class CountedShortcuts {
public:
    explicit CountedShortcuts(MainForm& f)
    {
        for (forms::MenuItem* top : f.MenuBar()) ItemsWithShortcuts(*top, items_);
        for (forms::MenuItem* item : items_) {
            item->SetEnabled(true);
            runs_[item] = 0;
            item->Click = [this, item] { ++runs_[item]; };
        }
    }
    // Each shortcut pressed once where the keys go now: each runs its own
    // command, once.
    void PressEach(QWidget* window)
    {
        QVERIFY(items_.size() >= 10);
        for (forms::MenuItem* item : items_) {
            const QKeyCombination keys = QKeySequence::fromString(QString::fromStdString(item->Shortcut()))[0];
            const std::map<forms::MenuItem*, int> before = runs_;
            QTest::keyClick(KeyTarget(window), keys.key(), keys.keyboardModifiers());
            for (forms::MenuItem* other : items_)
                QVERIFY2(runs_[other] == before.at(other) + (other == item ? 1 : 0),
                         qPrintable(QString::fromStdString(item->Shortcut() + " ran " + other->Name())));
        }
    }

private:
    std::vector<forms::MenuItem*> items_;
    std::map<forms::MenuItem*, int> runs_;
};

QAction* ActionTitled(const QList<QAction*>& actions, const QString& title)
{
    for (QAction* a : actions)
        if (MenuCaption(a) == title) return a;
    return nullptr;
}

// The window the user deals with now, other than the main window: the
// active one, once there is one.
QWidget* OtherActiveWindow(QWidget* main)
{
    QWidget* active = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    return active && active != main ? active : nullptr;
}

}  // namespace

void QtShortcutsTest::everyShortcutRunsAfterAMenuIsClosedWithEscape_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("submenu");
    QTest::newRow("File") << "File" << "";
    QTest::newRow("Tools") << "Tools" << "";
    QTest::newRow("Edit") << "Edit" << "";
    QTest::newRow("Record ringing") << "Tools" << "Record ringing...";
}

// Escape leaves the menu bar with the keys; the shortcuts work all the same.
void QtShortcutsTest::everyShortcutRunsAfterAMenuIsClosedWithEscape()
{
    QFETCH(QString, menu);
    QFETCH(QString, submenu);
    Started s;
    QMainWindow* main = s.window();
    CountedShortcuts shortcuts(s.program->Form1);
    QVERIFY(QTest::qWaitForWindowActive(main));
    QMenuBar* bar = main->menuBar();
    QAction* title = ActionTitled(bar->actions(), menu);
    QVERIFY(title && title->menu());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    QMenu* opened = title->menu();
    QTRY_VERIFY(opened->isVisible());
    if (!submenu.isEmpty()) {
        QAction* inner = ActionTitled(opened->actions(), submenu);
        QVERIFY(inner && inner->menu());
        opened->setActiveAction(inner);
        QTest::keyClick(opened, Qt::Key_Right);
        QTRY_VERIFY(inner->menu()->isVisible());
        QTest::keyClick(inner->menu(), Qt::Key_Escape);
        QTRY_VERIFY(!inner->menu()->isVisible());
    }
    QTest::keyClick(opened, Qt::Key_Escape);
    QTRY_VERIFY(!opened->isVisible());
    shortcuts.PressEach(main);
    // And once more after a second menu, opened and closed the same way.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    QTRY_VERIFY(opened->isVisible());
    QTest::keyClick(opened, Qt::Key_Escape);
    QTRY_VERIFY(!opened->isVisible());
    shortcuts.PressEach(main);
}

void QtShortcutsTest::everyShortcutRunsAfterADialogIsLeft_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<bool>("byTitleBar");
    QTest::addColumn<bool>("realBoxes");
    struct Row {
        const char* name;
        const char* open;  // the menu items clicked, one after the other, or the mouse or key
        bool escapes, titleBar;
    };
    for (const Row& r : {Row{"settings", "Settings", true, true}, Row{"set method", "Tools/Set method...", true, true},
                         Row{"number of bells", "Tools/Record ringing.../Record from keyboard", true, true},
                         Row{"message", "Tools/Check COM ports", true, true}, Row{"open file", "File/Open (Tanvo)", true, true},
                         Row{"print", "File/Print", true, true}, Row{"ring", "right click", true, true},
                         // No title bar buttons of its own.
                         Row{"rows of a bell's striking", "Alt+3", true, false},
                         // Its question answered OK; no cancel button for Escape.
                         Row{"text window", "Edit/Check double", false, true}})
        for (bool byTitleBar : {false, true})
            if (byTitleBar ? r.titleBar : r.escapes)
                QTest::newRow(qPrintable(QString("%1, %2").arg(r.name, byTitleBar ? "title bar" : "Escape")))
                    << r.open << byTitleBar << r.escapes;
}

// A dialog opened by a menu, the mouse or a key and left by Escape or by its
// title bar's close button gives the keys back to the main window.
void QtShortcutsTest::everyShortcutRunsAfterADialogIsLeft()
{
    QFETCH(QString, open);
    QFETCH(bool, byTitleBar);
    QFETCH(bool, realBoxes);
    Example s;
    QMainWindow* main = s.window();
    // The real message boxes and file dialogs, as the user sees them.
    if (realBoxes) s.platform.answerMessage = nullptr;
    s.platform.answerFileDialog = nullptr;
    QVERIFY(QTest::qWaitForWindowActive(main));

    // Every dialog the command shows is left the same way, until it ends.
    int left = 0;
    bool ended = false;
    std::function<void()> leaveDialogs = [&] {
        if (ended) return;
        QTimer::singleShot(20, main, leaveDialogs);
        QPointer<QWidget> dialog = OtherActiveWindow(main);
        if (!dialog || dialog->property("left").toBool()) return;
        // A user acts once the dialog has the keys; on a busy machine that
        // can come later than its show.
        const QWidget* focus = QApplication::focusWidget();
        if (!dialog->isActiveWindow() || (focus && focus->window() != dialog)) return;
        dialog->setProperty("left", true);
        ++left;
        if (byTitleBar) dialog->close();
        else QTest::keyClick(KeyTarget(dialog), Qt::Key_Escape);
    };
    QTimer::singleShot(20, main, leaveDialogs);
    if (open == "right click") {
        QTest::mouseClick(s.Widget(s.program->Form1.Picture1), Qt::RightButton, {}, QPoint(100, 5));
    } else if (open == "Alt+3") {
        QTest::keyClick(KeyTarget(main), Qt::Key_3, Qt::AltModifier);
    } else {
        const QStringList path = open.split('/');
        QList<QAction*> actions = main->menuBar()->actions();
        QWidget* at = main->menuBar();
        for (const QString& caption : path) {
            QAction* chosen = ActionTitled(actions, caption);
            QVERIFY2(chosen, qPrintable(caption));
            const QRect place = at == main->menuBar() ? main->menuBar()->actionGeometry(chosen) : static_cast<QMenu*>(at)->actionGeometry(chosen);
            QTest::mouseClick(at, Qt::LeftButton, {}, place.center());
            if (!chosen->menu()) break;
            QTRY_VERIFY(chosen->menu()->isVisible());
            at = chosen->menu();
            actions = chosen->menu()->actions();
        }
    }
    QTRY_VERIFY(left >= 1 && !OtherActiveWindow(main) && QApplication::activeModalWidget() == nullptr);
    ended = true;
    // A bell's striking, shown with the rest of the window disabled, is
    // closed by its own button first.
    if (s.program->Form1.Frame1.Visible()) QTest::mouseClick(s.Widget(s.program->Form1.Frame1.cmdCloseFrame), Qt::LeftButton);
    // The main window has the keys again, as a user sees before typing on.
    QTRY_VERIFY(QApplication::activeWindow() == main && (!QApplication::focusWidget() || QApplication::focusWidget()->window() == main));
    CountedShortcuts shortcuts(s.program->Form1);
    shortcuts.PressEach(main);
}

QTEST_MAIN(QtShortcutsTest)
#include "qt_shortcuts_test.moc"
