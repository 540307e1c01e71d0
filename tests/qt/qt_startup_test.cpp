// Start-up on the Qt platform: the main window with its menus, shortcuts
// reaching their commands, a file named on the command line, and the close.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/resource.h>

#include "app/startup.h"
#include "app/wiring.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_support.h"
#include "program/program.h"
#include "started_program.h"

using namespace tanvo;
using namespace tanvo::platform;

namespace {

// Starts the whole program in a fresh folder for each case and checks the real Qt widgets against
// the state the program should have given them. The main window's sizes and texts are compared
// with fixed values, and its menus with a table read in order. Other tests press shortcuts, pass a
// file on the command line, close the window, open a dialog and make a save fail. Message boxes,
// file dialogs and quitting are caught by the harness, which records them, so tests clear the
// recorded messages before they count new ones.
struct MenuRow {
    const char* menu;
    // Empty for an item directly in the menu; otherwise the caption of the entry in that menu
    // whose submenu holds the item.
    const char* submenu;
    const char* caption;
    const char* shortcut;
    // Compared only when the row is visible, because a hidden QAction reports itself as disabled
    // whatever the program set.
    bool enabled;
    bool visible;
};

// The menu bar at start: captions, shortcuts, disabled and hidden items.
const MenuRow kMenus[] = {
    {"File", "", "Print", "", false, true},
    {"File", "", "Open (Tanvo)", "", true, true},
    {"File", "", "Open (Lowndes)", "", true, true},
    {"File", "", "Open(.csv blow-by-blow)", "", true, true},
    {"File", "", "Open (.csv row-by-row)", "", true, true},
    {"File", "", "Open (Abel)", "", true, true},
    {"File", "", "Load touch script...", "", true, true},
    {"File", "", "Save touch script...", "", true, true},
    {"File", "", "Save as...", "", false, true},
    {"File", "", "Export as CSV (blow-by-blow)", "", false, true},
    {"File", "", "Export as CSV (row-by-row)", "", false, true},
    {"File", "", "Export Lowndes", "", false, true},
    {"File", "", "Export Corrected", "", false, true},
    {"Tools", "", "GapsSD", "", false, false},
    {"Tools", "", "Auto-detect method", "Ctrl+M", true, true},
    {"Tools", "", "Analyse and display", "Ctrl+A", false, false},
    {"Tools", "", "Set method...", "", true, true},
    {"Tools", "", "Diagrams...", "Ctrl+D", true, true},
    {"Tools", "", "Record ringing...", "", true, true},
    {"Tools", "Record ringing...", "Record continuously from bells", "Ctrl+C", true, true},
    {"Tools", "Record ringing...", "Record touch from bells", "Ctrl+B", true, true},
    {"Tools", "Record ringing...", "Record from keyboard", "Ctrl+K", true, true},
    {"Tools", "", "Striking judgments", "Ctrl+S", false, true},
    {"Tools", "", "Initialise Tanvo interface box", "Ctrl+I", true, false},
    {"Tools", "", "Check COM ports", "", true, true},
    {"Tools", "", "Test a bell", "Ctrl+T", true, true},
    {"Tools", "", "Test Oddness", "Ctrl+O", true, true},
    {"Tools", "", "Wait for sensor pulses", "Ctrl+N", true, true},
    {"Tools", "", "Set .tnv file association", "", true, true},
    {"Edit", "", "Time sort", "", true, true},
    {"Edit", "", "Row sort", "", true, true},
    {"Edit", "", "Check missing", "", true, true},
    {"Edit", "", "Check double", "", true, true},
    {"Edit", "", "Undo", "", false, true},
    {"Edit", "", "Delete from row...", "", true, true},
    {"Edit", "", "Delete to row...", "", true, true},
};

// Skips an action that has no menu, even if its title matches, and returns null when none is left.
// The whole text is compared, so a title with keys after a tab would not be found.
QMenu* MenuTitled(const QList<QAction*>& actions, const QString& title)
{
    for (QAction* a : actions)
        if (a->menu() && a->text() == title) return a->menu();
    return nullptr;
}

}  // namespace

class QtStartupTest : public QObject {
    Q_OBJECT

private slots:
    void startupBuildsTheMainWindow();
    void menuBarMatchesTheDesign();
    void shortcutsReachTheirCommands_data();
    void shortcutsReachTheirCommands();
    void commandLineFileIsRead();
    void closingTheMainWindowEndsTheProgram();
    void dialogBelongsToTheMainWindow();
    void saveBeyondTheFileSizeLimitEndsInItsMessage();
};

void QtStartupTest::startupBuildsTheMainWindow()
{
    Started s;
    Program& p = *s.program;
    QMainWindow* window = s.window();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QString("Tanvo4_6"));
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window->width(), 741);  // 11115 twips
    // Fifteen twips make a pixel, and adding 7 before the division rounds to the nearest one: a
    // screen height of 11508 twips gives (11508 - 500 + 7) / 15 = 734, for an exact 733.87.
    QCOMPARE(window->height(), (p.platform.ScreenHeightTwips() - 500 + 7) / 15);
    QCOMPARE(window->pos().y(), 0);

    QWidget* picture = s.platform.WidgetOf(p.Form1.Picture1);
    QVERIFY(picture->isVisible());
    QCOMPARE(picture->geometry().topLeft(), QPoint(40, 32));
    QCOMPARE(picture->width(), 609);
    // Follows the form's height, with the same rounding from twips, so it holds on a screen of any
    // size.
    QCOMPARE(picture->height(), (p.Form1.Height() - 1400 + 7) / 15);
    QCOMPARE(picture->parentWidget(), window->centralWidget());
    auto* zoom = qobject_cast<QScrollBar*>(s.platform.WidgetOf(p.Form1.HScroll));
    QCOMPARE(zoom->geometry(), QRect(392, 3, 145, 25));
    QVERIFY(!zoom->isEnabled());
    QVERIFY(!s.platform.WidgetOf(p.Form1.chkShading)->isEnabled());
    QVERIFY(!s.platform.WidgetOf(p.Form1.lblWaiting)->isVisible());

    auto* help = qobject_cast<QPlainTextEdit*>(s.platform.WidgetOf(p.Form1.txtTooltip));
    QVERIFY(help->isReadOnly());
    const QStringList lines = help->toPlainText().split('\n');
    QCOMPARE(lines.size(), 15);
    QCOMPARE(lines.first(), QString("Mouse clicks -"));
    // The eighth line is a blank one, and it counts among the 15.
    QCOMPARE(lines[7], QString());
    QCOMPARE(lines.last(), QString("Ctrl-M: find Method"));

    // A first start that meets no serial port (the harness shows it none of
    // the machine's): the search says so and opens nothing.
    QVERIFY(s.Shown("No COM ports found.", "Tanvo4_6"));
    QVERIFY(!p.MSComm1->IsOpen());
}

void QtStartupTest::menuBarMatchesTheDesign()
{
    Started s;
    QMenuBar* bar = s.window()->menuBar();
    QStringList titles;
    for (QAction* a : bar->actions()) titles << a->text();
    QCOMPARE(titles, (QStringList{"File", "Tools", "Settings", "Edit"}));
    // Settings has no items: the title is itself the command.
    QAction* settings = bar->actions()[2];
    QVERIFY(!settings->menu());
    QVERIFY(settings->isEnabled());

    // How many table rows each menu has used so far, which makes the order of the table the order
    // of the items. A submenu counts for itself: "Record ringing..." is at index 5 of Tools, its
    // three items take 0 to 2 of their own menu, and "Striking judgments" goes on at 6 of Tools.
    std::map<QMenu*, int> next;
    for (const MenuRow& row : kMenus) {
        const QString where = QString("%1 / %2").arg(row.menu, row.caption);
        QMenu* menu = MenuTitled(bar->actions(), row.menu);
        QVERIFY2(menu, qPrintable(where));
        if (*row.submenu) menu = MenuTitled(menu->actions(), row.submenu);
        QVERIFY2(menu, qPrintable(where));
        const QList<QAction*> actions = menu->actions();
        const int index = next[menu]++;
        // Checked before the list is indexed, so a menu shorter than its rows fails with the name
        // of the row.
        QVERIFY2(index < actions.size(), qPrintable(where));
        QAction* action = actions[index];
        QCOMPARE(MenuCaption(action), QString(row.caption));
        // The keys are shown beside the caption; the window's shortcut takes them.
        QCOMPARE(action->text().section('\t', 1), QString(row.shortcut));
        QVERIFY(action->shortcut().isEmpty());
        // Qt disables hidden actions; the shortcut cases tell those apart.
        if (row.visible) QVERIFY2(action->isEnabled() == row.enabled, qPrintable(where));
        QVERIFY2(action->isVisible() == row.visible, qPrintable(where));
    }
    // The loop above finds an item for each row; this finds the reverse, an item that has no row.
    // Tools, for one, must have exactly 13, not counting the submenu's.
    for (const auto& [menu, count] : next) QCOMPARE(menu->actions().size(), count);

    // Changes of the program's menus show.
    s.program->Form1.mnuSave.SetEnabled(true);
    s.program->Form1.mnuTestIFB.SetVisible(true);
    QVERIFY(s.platform.ActionOf(s.program->Form1.mnuSave)->isEnabled());
    QVERIFY(s.platform.ActionOf(s.program->Form1.mnuTestIFB)->isVisible());
}

// QtTest calls this before the test of the same name, which it then runs once for each row. The
// key is pressed together with Ctrl, and expected is how often the command must run.
void QtStartupTest::shortcutsReachTheirCommands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("toolsDisabled");
    QTest::addColumn<int>("expected");
    // Ctrl+I: the hidden "Initialise Tanvo interface box" works all the same.
    QTest::newRow("hidden item") << "mnuTestIFB" << int(Qt::Key_I) << false << 1;
    QTest::newRow("visible item") << "mnuDetectMethod" << int(Qt::Key_M) << false << 1;
    QTest::newRow("in a submenu") << "mnuRecC" << int(Qt::Key_C) << false << 1;
    // Being disabled is what stops this one: the first case is hidden too, but enabled, and runs.
    QTest::newRow("hidden and disabled item") << "mnuA_D" << int(Qt::Key_A) << false << 0;
    QTest::newRow("disabled item") << "mnuSJ" << int(Qt::Key_S) << false << 0;
    // While recording, the disabled menus keep their commands out.
    QTest::newRow("in a disabled menu") << "mnuTestB" << int(Qt::Key_T) << true << 0;
}

void QtStartupTest::shortcutsReachTheirCommands()
{
    QFETCH(QString, item);
    QFETCH(int, key);
    QFETCH(bool, toolsDisabled);
    QFETCH(int, expected);
    Started s;
    MainForm& f = s.program->Form1;
    forms::MenuItem* target = nullptr;
    for (forms::MenuItem* m : {&f.mnuTestIFB, &f.mnuDetectMethod, &f.mnuRecC, &f.mnuA_D, &f.mnuSJ, &f.mnuTestB})
        if (m->Name() == item.toStdString()) target = m;
    QVERIFY(target);
    int chosen = 0;
    // A count takes the place of the command, so pressing the keys starts no recording and opens
    // no dialog.
    target->Click = [&] { ++chosen; };
    // Only the parent menu is disabled; the item itself is left as it was, so a result of 0 shows
    // that the parent's state counts.
    if (toolsDisabled) f.mnuTools.SetEnabled(false);
    // Qt matches shortcuts against the active window, so keys sent any earlier could be lost.
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
    QTest::keyClick(KeyTarget(s.window()), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(chosen, expected);
}

void QtStartupTest::commandLineFileIsRead()
{
    // The file name holds a blank, so the pass without quotes also shows that the command line is
    // taken whole and not cut at the blank.
    for (bool quoted : {false, true}) {
        std::string file;
        // The harness calls this while it is being constructed, before the program starts, so the
        // file is there when the command line is read. It also sets the name that the checks below
        // use.
        Started s([&](const QString& folder) {
            WriteRounds(folder + "/my touch.tnv", 6, 4);
            file = (folder + "/my touch.tnv").toStdString();
            return quoted ? "\"" + file + "\"" : file;
        });
        QVERIFY(s.Shown("4 rows of data read from disk", "File read"));
        QCOMPARE(s.window()->windowTitle(), QString::fromStdString("Tanvo4_6       " + file));
        // A file named on the command line is opened without asking the user for one.
        QVERIFY(s.fileRequests.empty());
        QVERIFY(s.platform.ActionOf(s.program->Form1.mnuSave)->isEnabled());
    }
}

void QtStartupTest::closingTheMainWindowEndsTheProgram()
{
    Started s;
    // QWidget::close returns false when the close event was refused. The end comes through the
    // platform's quit callback instead, which the harness only counts, so the test itself goes on.
    QVERIFY(s.window()->close() == false);  // the program decides, not Qt
    QCOMPARE(s.quits, 1);
}

void QtStartupTest::dialogBelongsToTheMainWindow()
{
    Started s;
    SettingsDialogForm& settings = s.program->SettingsDialog;
    // Shown directly and not through the menu, this returns with the dialog still open, so its
    // window can be examined here.
    settings.Show();
    QWidget* dialog = s.platform.WindowOf(settings);
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString::fromStdString(settings.Caption()));
    // No task-bar entry: a dialog of the main window. Fixed, without a maximise button.
    QCOMPARE(dialog->parentWidget(), static_cast<QWidget*>(s.window()));
    QCOMPARE(dialog->windowType(), Qt::Dialog);
    QVERIFY(!(dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(dialog->minimumSize(), QSize(Px(settings.Width()), Px(settings.Height())));
    // Equal smallest and largest sizes are what keep the user from resizing it.
    QCOMPARE(dialog->maximumSize(), dialog->minimumSize());
    // Centred on the main window, inside the screen.
    const QPoint offset = dialog->frameGeometry().center() - s.window()->frameGeometry().center();
    // One pixel of difference is allowed for rounding, as when one width is odd and the other
    // even. A dialog pushed to the screen's edge may be further off.
    QVERIFY2(std::abs(offset.x()) <= 1 || dialog->x() == 0, qPrintable(QString::number(offset.x())));
    QVERIFY(std::abs(offset.y()) <= 1 || dialog->y() == 0);
    settings.Hide();
    QVERIFY(!dialog->isVisible());
}

// Under a file-size limit (ulimit -f) the write fails: Save as ends in its
// message, no temporary file is left, and the program goes on.
void QtStartupTest::saveBeyondTheFileSizeLimitEndsInItsMessage()
{
    // Written before the limit is lowered, so the input is complete; its 400 rows are there to
    // make the saved file outgrow the limit.
    Started s([](const QString& folder) {
        WriteRounds(folder + "/touch.tnv", 6, 400);
        return (folder + "/touch.tnv").toStdString();
    });
    const QString saved = s.dir.path() + "/saved.tnv";
    // Replaces the harness's answer, which is that the user cancelled, by a path to save to.
    s.platform.answerFileDialog = [&](const forms::FileDialogRequest&) -> std::optional<std::string> { return saved.toStdString(); };
    s.messages.clear();
    rlimit before{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, which lets an ordinary
    // process raise the soft one again afterwards.
    rlimit small = before;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process, so getting beyond
    // this line already needs the program to survive the signal and see a failed write.
    s.platform.ActionOf(s.program->Form1.mnuSave)->trigger();
    // Put back before any check, because a failing QCOMPARE returns at once and the limit holds
    // for the whole process, later tests and their output included.
    setrlimit(RLIMIT_FSIZE, &before);
    QCOMPARE(s.messages.size(), size_t{1});
    // Just the start of the text is compared; what follows the prefix is left open.
    QVERIFY2(s.messages[0].text.rfind("File save error: ", 0) == 0, s.messages[0].text.c_str());
    // Hidden files are listed too, so a leftover whose name starts with a dot would show. The list
    // must hold the input alone, which also rules out a partly written saved.tnv.
    QCOMPARE(QDir(s.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"touch.tnv"});
}

QTEST_MAIN(QtStartupTest)
#include "qt_startup_test.moc"
