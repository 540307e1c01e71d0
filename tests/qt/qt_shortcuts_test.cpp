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
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("submenu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("byTitleBar");
    QTest::addColumn<bool>("realBoxes");
    struct Row {
        const char* name;
        const char* menu;
        const char* submenu;
        const char* item;
        bool escapes;
    };
    for (const Row& r : {Row{"settings", "Settings", "", "", true}, Row{"set method", "Tools", "", "Set method...", true},
                         Row{"number of bells", "Tools", "Record ringing...", "Record from keyboard", true},
                         Row{"message", "Tools", "", "Check COM ports", true}, Row{"open file", "File", "", "Open (Tanvo)", true},
                         // Its question answered OK; the window has no cancel button for Escape.
                         Row{"text window", "Edit", "", "Check double", false}})
        for (bool byTitleBar : {false, true})
            if (byTitleBar || r.escapes)
                QTest::newRow(qPrintable(QString("%1, %2").arg(r.name, byTitleBar ? "title bar" : "Escape")))
                    << r.menu << r.submenu << r.item << byTitleBar << r.escapes;
}

// A dialog opened from a menu and left by Escape or by its title bar's close
// button gives the keys back to the main window's shortcuts.
void QtShortcutsTest::everyShortcutRunsAfterADialogIsLeft()
{
    QFETCH(QString, menu);
    QFETCH(QString, submenu);
    QFETCH(QString, item);
    QFETCH(bool, byTitleBar);
    QFETCH(bool, realBoxes);
    Started s;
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
        dialog->setProperty("left", true);
        ++left;
        if (byTitleBar) dialog->close();
        else QTest::keyClick(KeyTarget(dialog), Qt::Key_Escape);
    };
    QTimer::singleShot(20, main, leaveDialogs);
    QMenuBar* bar = main->menuBar();
    QAction* title = ActionTitled(bar->actions(), menu);
    QVERIFY(title);
    if (item.isEmpty()) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    } else {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        QMenu* opened = title->menu();
        QTRY_VERIFY(opened->isVisible());
        if (!submenu.isEmpty()) {
            QAction* inner = ActionTitled(opened->actions(), submenu);
            QVERIFY(inner && inner->menu());
            QTest::mouseClick(opened, Qt::LeftButton, {}, opened->actionGeometry(inner).center());
            opened = inner->menu();
            QTRY_VERIFY(opened->isVisible());
        }
        QAction* chosen = ActionTitled(opened->actions(), item);
        QVERIFY(chosen);
        QTest::mouseClick(opened, Qt::LeftButton, {}, opened->actionGeometry(chosen).center());
    }
    QTRY_VERIFY(left >= 1 && !OtherActiveWindow(main) && QApplication::activeModalWidget() == nullptr);
    ended = true;
    // The main window has the keys again, as a user sees before typing on.
    QTRY_VERIFY(QApplication::activeWindow() == main && (!QApplication::focusWidget() || QApplication::focusWidget()->window() == main));
    CountedShortcuts shortcuts(s.program->Form1);
    shortcuts.PressEach(main);
}

QTEST_MAIN(QtShortcutsTest)
#include "qt_shortcuts_test.moc"
