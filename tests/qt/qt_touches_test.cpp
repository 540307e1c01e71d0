// Calls and touch collections on the real windows, worked as a ringer works
// them: Ctrl+M, then Ctrl+click on the diagram and a call picked in the call
// dialog with the mouse or typed; File, "Load touch script...", a title
// clicked, the start row typed and Done; and those windows and the
// set-method dialog left without Done.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <functional>

#include "rung_tower.h"
#include "started_program.h"

using namespace tanvo;

namespace {

// The Plain Bob Minor rows and changes are those kept before.
void ExpectTheRows(const Program& p, const core::Table1<std::string>& pnList, const core::Table2<char>& methodRows)
{
    // Runs one past the last row, so the slot after the ringing is compared too. The inner loop
    // stops at bell 6, the six bells Plain Bob Minor works with.
    for (long r = 0; r <= p.NoOfRows + 1; ++r) {
        QCOMPARE(p.PNList(r), pnList(r));
        for (int q = 1; q <= 6; ++q) QCOMPARE(p.MethodRows(r, q), methodRows(r, q));
    }
}

// A single by hand within the second lead (ALLOW, typed, Enter) finishes
// that lead where it ends.
void ExpectASingleByHandToEndItsLead(Tower& s, const core::Table1<std::string>& pnList)
{
    Program& p = *s.program;
    s.messages.clear();
    CallDialogForm& d = p.CallDialog;
    {
        // The step is set up before the click that opens the call dialog. ALLOW has to come first,
        // since row 20 lies inside a lead, where the call lists are locked until it is pressed.
        OnShow step("CallDialog", [&](QWidget*) {
            QTest::mouseClick(s.widget<QPushButton>(d.cmdAllow), Qt::LeftButton);
            QComboBox* single = s.widget<QComboBox>(d.cmbSingle);
            GiveFocus(single);
            QTest::keyClicks(single, "1234");
            QTest::keyClick(single, Qt::Key_Return);
        });
        s.CtrlClickRow(20);
    }
    QCOMPARE(s.MessageTexts(), std::vector<std::string>{});
    // A call made at a row is kept in the change leading to it, one index lower: row 20 gives
    // PNList(19).
    QCOMPARE(p.PNList(19), std::string("1234S"));
    // Stops at 26 because the lead's last change, 27, is meant to differ: the bob found there
    // gives way to a plain lead end, "12L".
    for (long r = 20; r <= 26; ++r) QCOMPARE(p.PNList(r), pnList(r));
    QCOMPARE(p.PNList(27), std::string("12L"));
}

}  // namespace

// QTest runs each slot as a test, except those ending in _data, which supply the rows for the slot
// they are named after. Each test builds its own Tower, so no calls, messages or settings pass
// from one to the next.
class QtTouchesTest : public QObject {
    Q_OBJECT

private slots:
    void callsArePickedInTheCallDialog();
    void aTouchIsReplayedFromTheTouchWindow();
    void afterSetMethodAndQuitACallAndSaveAsKeepTheStage();
    void aRefusedCallLeavesTheRows();
    void aReplayStopsWhenItsStartRowIsRefused();
    void aMinorTouchWithTheSeventhCoveringIsReplayedOverItsRinging();
    void leavingTheTouchWindowAfterRunInDiagrams_data();
    void leavingTheTouchWindowAfterRunInDiagrams();
    void aTouchSavedAfterTheSetMethodDialogIsLeft_data();
    void aTouchSavedAfterTheSetMethodDialogIsLeft();
};

// Works one touch through four openings of the call dialog in turn: a call at a lead end, a call
// within a lead, a close and a Quit. The order matters, as the last two must make no call after
// earlier ones succeeded.
void QtTouchesTest::callsArePickedInTheCallDialog()
{
    Tower s;
    Program& p = *s.program;
    // Shortcuts such as Ctrl+M are only matched in the active window, so the key must wait for
    // this.
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
    // Ctrl+M: the method is found and the touch followed; "Save touch?" is answered No.
    QTest::keyClick(KeyTarget(s.window()), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(p.MethodName, std::string("Plain Bob"));
    QCOMPARE(p.PNList(27), std::string("14B"));
    // With the method starting at row 5, the first twelve-change lead is changes 4 to 15, so 15 is
    // its lead end. It is plain here, which lets the bob called at row 16 show as a change from
    // "12L" to "14B".
    QCOMPARE(p.PNList(15), std::string("12L"));
    // The count is checked before messages[0] is read, which would be out of range on an empty
    // list.
    QCOMPARE(s.messages.size(), size_t(1));
    QCOMPARE(s.messages[0].text, std::string("Save touch?"));
    s.messages.clear();

    // At a lead end: the bob picked from its list with the mouse, then Done.
    CallDialogForm& d = p.CallDialog;
    // The checks in the step run only if the dialog opens. This flag makes the test fail when it
    // never does, rather than pass with nothing looked at.
    bool seen = false;
    {
        OnShow step("CallDialog", [&](QWidget* dialog) {
            seen = true;
            // A QCOMPARE or QVERIFY that fails in here returns from the lambda only. The failure
            // is recorded, but the test function itself goes on.
            QCOMPARE(s.widget<QLabel>(d.lblAtRow)->text(), QString("Call at row 16"));
            // At a lead end a call needs no leave, so ALLOW is hidden. It appears for row 20
            // below.
            QVERIFY(!s.widget<QPushButton>(d.cmdAllow)->isVisible());
            QCOMPARE(s.widget<QComboBox>(d.cmbOther)->count(), 4);
            ChooseItem(s.widget<QComboBox>(d.cmbBob), "14");
            // One call is made at a time: picking a bob locks the other lists.
            QVERIFY(!s.widget<QComboBox>(d.cmbSingle)->isEnabled());
            QVERIFY(!s.widget<QComboBox>(d.cmbOther)->isEnabled());
            QTest::mouseClick(s.widget<QPushButton>(d.cmdDoneChooseCall), Qt::LeftButton);
            QVERIFY(!dialog->isVisible());
        });
        s.CtrlClickRow(16);
    }
    QVERIFY(seen);
    QCOMPARE(p.PNList(15), std::string("14B"));
    QVERIFY(s.messages.empty());
    // Done must undo the locking, or the next opening would start with lists disabled by the last
    // call.
    for (forms::ComboBox* c : {&d.cmbBob, &d.cmbSingle, &d.cmbNormal, &d.cmbOther}) QVERIFY(c->Enabled());

    // Within a lead: ALLOW, then a single typed into its list and Enter.
    seen = false;
    {
        OnShow step("CallDialog", [&](QWidget*) {
            seen = true;
            auto* allow = s.widget<QPushButton>(d.cmdAllow);
            QVERIFY(allow->isVisible());
            QVERIFY(!s.widget<QComboBox>(d.cmbBob)->isEnabled());
            QTest::mouseClick(allow, Qt::LeftButton);
            QComboBox* single = s.widget<QComboBox>(d.cmbSingle);
            QVERIFY(single->isEnabled());
            GiveFocus(single);
            QTest::keyClicks(single, "1234");
            // Typed text must leave the bob list locked, as a picked item does for the others.
            QVERIFY(!s.widget<QComboBox>(d.cmbBob)->isEnabled());
            QTest::keyClick(single, Qt::Key_Return);
        });
        s.CtrlClickRow(20);
    }
    QVERIFY(seen);
    QCOMPARE(p.PNList(19), std::string("1234S"));

    // Closing the window (after a Done last time) makes no call.
    const std::string before = p.PNList(39);
    {
        OnShow step("CallDialog", [&](QWidget* dialog) { dialog->close(); });
        s.CtrlClickRow(40);
    }
    // Row 40 belongs to change 39. If the dialog still held the single entered last time, closing
    // it would write that call here.
    QCOMPARE(p.PNList(39), before);
    QVERIFY(s.messages.empty());

    // Nor does Quit.
    {
        OnShow step("CallDialog", [&](QWidget*) { QTest::mouseClick(s.widget<QPushButton>(d.cmdQuit), Qt::LeftButton); });
        s.CtrlClickRow(40);
    }
    QCOMPARE(p.PNList(39), before);
    QVERIFY(s.messages.empty());
}

// Loads a collection of two titles and replays the second, so that a replay of the wrong entry
// would show in the calls and in the window title.
void QtTouchesTest::aTouchIsReplayedFromTheTouchWindow()
{
    Tower s;
    Program& p = *s.program;
    const std::string collection = s.dir.path().toStdString() + "/touches.tvc";
    // Binary mode keeps each "\r\n" as written on platforms that translate line ends. The unnamed
    // stream is closed at the end of the statement, so the whole file is there before the program
    // reads it.
    std::ofstream(collection, std::ios::binary) << "\r\nTitle: Plain course\r\nPlain Bob,6 -----\r\nEnd\r\n"
                                                << "\r\nTitle: The touch\r\nPlain Bob,6 -BS-BS\r\nEnd\r\n";
    s.platform.answerFileDialog = [&](const forms::FileDialogRequest&) -> std::optional<std::string> { return collection; };
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
    ClickMenuItem(s.window(), "File", "Load touch script...");

    TouchDialogForm& d = p.TouchDialog;
    QWidget* dialog = s.platform.WindowOf(d);
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto* done = s.widget<QPushButton>(d.cmdDoneTouchSelect);
    // Done stays locked until a title is chosen, so there is always a touch to replay.
    QVERIFY(!done->isEnabled());
    auto* titles = s.widget<QListWidget>(d.lstTitles);
    QCOMPARE(titles->count(), 2);
    // The click goes to the viewport, since that is the widget that takes a list's mouse events
    // and the one visualItemRect measures from. Item 1 is the second title.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, titles->visualItemRect(titles->item(1)).center());
    QVERIFY(done->isEnabled());
    auto* start = s.widget<QLineEdit>(d.txtStartRow);
    QTest::mouseClick(start, Qt::LeftButton);
    QTest::keyClicks(start, "5");
    QTest::mouseClick(done, Qt::LeftButton);

    QVERIFY(!dialog->isVisible());
    QVERIFY(s.messages.empty());
    // From start row 5 the leads end at changes 15, 27, 39, 51, 63 and 75. Laid over these,
    // "-BS-BS" puts bobs at 27 and 63 and singles at 39 and 75.
    for (long r : {27L, 63L}) QCOMPARE(p.PNList(r), std::string("14B"));
    for (long r : {39L, 75L}) QCOMPARE(p.PNList(r), std::string("1234S"));
    QCOMPARE(s.window()->windowTitle(), QString("Tanvo 4_6 The touch"));
}

// Seven bells ring a method on six. Opening and leaving the set-method dialog must not disturb
// that stage, which the later call, the saved line and the reopened touch all depend on.
void QtTouchesTest::afterSetMethodAndQuitACallAndSaveAsKeepTheStage()
{
    Tower s(kTouchOnSeven);
    Program& p = *s.program;
    s.DetectMethod();
    QCOMPARE(p.SetMethodDialog.cmbNoOfChBells.Text(), std::string("6"));
    // Set method..., then Quit.
    ClickMenuItem(s.window(), "Tools", "Set method...");
    QWidget* dialog = s.platform.WindowOf(p.SetMethodDialog);
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTest::mouseClick(s.widget<QPushButton>(p.SetMethodDialog.cmdQuitMethodChoose), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());

    // A bob by hand at the first lead end: the covering 7th keeps its place.
    s.CallBob(16);
    QCOMPARE(s.MessageTexts(), std::vector<std::string>{});
    // The bob's places are 14, as on six bells; the 7 is added because the covering bell stays in
    // its place.
    QCOMPARE(p.PNList(15), std::string("147B"));

    // Save as: the touch information beside the data holds the stage and the bob.
    const std::string line = s.SaveAs();
    QCOMPARE(s.messages.size(), size_t(1));
    // rfind from position 0 matches only at the start of the line. The 6 is the stage of the
    // method, not the seven bells ringing.
    QVERIFY2(line.rfind("Plain Bob\t6 5 ", 0) == 0, line.c_str());
    // Kept before Reopen, which fills the program's table again from the files.
    const core::Table1<std::string> pnList = p.PNList;

    // Opened again, with Yes to its touch information: the touch is back.
    s.Reopen();
    QCOMPARE(s.MessageTexts().back(), std::string("OK to load touch information file?"));
    QVERIFY(p.MethodKnown);
    QCOMPARE(p.PNList(15), std::string("147B"));
    for (long r = 0; r <= p.NoOfRows; ++r) QCOMPARE(p.PNList(r), pnList(r));
}

// The call is refused with an error message, and the method must stay known with its rows and
// changes as they were.
void QtTouchesTest::aRefusedCallLeavesTheRows()
{
    Tower s;
    Program& p = *s.program;
    s.DetectMethod();
    const core::Table2<char> methodRows = p.MethodRows;
    const core::Table1<std::string> pnList = p.PNList;
    // Two changes typed where Plain Bob takes one.
    s.CallBob(28, "1,4");
    QCOMPARE(s.MessageTexts(), std::vector<std::string>{"Error in Implement Call routine: Subscript out of range"});
    QVERIFY(p.MethodKnown);
    ExpectTheRows(p, pnList, methodRows);
    // A failed check in the helper returns only from the helper, so the test has to stop itself
    // here.
    if (QTest::currentTestFailed()) return;
    // A further call shows that the refusal left a touch that can still be worked on, not just
    // tables that look right.
    ExpectASingleByHandToEndItsLead(s, pnList);
}

// The refusal must come before anything is altered: caption, method and changes are all compared
// with what stood before the replay.
void QtTouchesTest::aReplayStopsWhenItsStartRowIsRefused()
{
    Tower s;
    Program& p = *s.program;
    s.DetectMethod();
    const std::string caption = p.Form1.Caption();
    const core::Table1<std::string> pnList = p.PNList;
    const std::string collection = s.dir.path().toStdString() + "/touches.tvc";
    std::ofstream(collection, std::ios::binary) << "\r\nTitle: Bobs\r\nPlain Bob,6 BBBBB\r\nEnd\r\n";
    s.ReplayTouch(collection, 0, "2");
    QCOMPARE(s.MessageTexts(), std::vector<std::string>{"Invalid start row"});
    QCOMPARE(p.Form1.Caption(), caption);
    QCOMPARE(p.MethodName, std::string("Plain Bob"));
    QVERIFY(p.MethodKnown);
    // Five bobs replayed in spite of the message would show here as altered lead ends.
    for (long r = 0; r <= p.NoOfRows + 1; ++r) QCOMPARE(p.PNList(r), pnList(r));
}

// Saves the touch found in the ringing to a collection and replays it over the same ringing, so
// the calls must come back at the same changes.
void QtTouchesTest::aMinorTouchWithTheSeventhCoveringIsReplayedOverItsRinging()
{
    Tower s(kTouchOnSeven);
    Program& p = *s.program;
    s.DetectMethod();
    const std::map<long, std::string> calls = test::CallsFound(p);
    QCOMPARE(calls.at(27), std::string("147B"));
    // File, "Save touch script...": a title typed, the collection chosen.
    const std::string collection = s.dir.path().toStdString() + "/touches.tvc";
    s.platform.answerInput = [](const std::string&, const std::string&, const std::string&) { return std::string("On seven"); };
    s.platform.answerFileDialog = [&](const forms::FileDialogRequest&) -> std::optional<std::string> { return collection; };
    ClickMenuItem(s.window(), "File", "Save touch script...");
    QCOMPARE(s.MessageTexts(), std::vector<std::string>{"Touch \"On seven\" saved in " + collection});
    // The script has one sign a lead, so the call at change 27, the second lead end, is the first
    // B. The stage is written as 6, although seven bells ring.
    QCOMPARE(test::FileText(collection), std::string("\r\nTitle: On seven\r\nPlain Bob,6 -BS-BS\r\nEnd\r\n"));
    s.messages.clear();

    s.ReplayTouch(collection, 0, "5");
    QCOMPARE(s.MessageTexts(), std::vector<std::string>{});
    // The script's 6 must not replace the number of bells ringing.
    QCOMPARE(int(p.NoOfBells), 7);
    QVERIFY(test::CallsFound(p) == calls);
    QCOMPARE(s.window()->windowTitle(), QString("Tanvo 4_6 On seven"));
}

void QtTouchesTest::leavingTheTouchWindowAfterRunInDiagrams_data()
{
    QTest::addColumn<QString>("leaving");
    QTest::newRow("Quit") << "Quit";
    QTest::newRow("title bar") << "title bar";
    // This row reaches the last branch below, where the touch is refused because it names a jump
    // method.
    QTest::newRow("Done refused") << "Done";
}

// "Run in Diagrams?" ticked, then the window left without a replay: the
// ringing is still judged and followed as ringing, and the window opens
// again as it was.
void QtTouchesTest::leavingTheTouchWindowAfterRunInDiagrams()
{
    QFETCH(QString, leaving);
    Tower s;
    Program& p = *s.program;
    TouchDialogForm& d = p.TouchDialog;
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
    const std::string collection = s.dir.path().toStdString() + "/touches.tvc";
    std::ofstream(collection, std::ios::binary) << "\r\nTitle: Jumps\r\nDouble Jump Bob,6 BBBBB\r\nEnd\r\n";
    s.platform.answerFileDialog = [&](const forms::FileDialogRequest&) -> std::optional<std::string> { return collection; };
    ClickMenuItem(s.window(), "File", "Load touch script...");
    QWidget* dialog = s.platform.WindowOf(d);
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto* box = s.widget<QCheckBox>(d.chkRunInDiagrams);
    auto* start = s.widget<QLineEdit>(d.txtStartRow);
    QTest::mouseClick(start, Qt::LeftButton);
    // Typed before the box is ticked, because the tick disables this field. The text is looked for
    // again when the window is reopened.
    QTest::keyClicks(start, "5");
    QTest::mouseClick(box, Qt::LeftButton);
    // The tick takes effect at once, without waiting for Done, so each way of leaving has to turn
    // DiagramMode off again.
    QVERIFY(p.DiagramMode && !start->isEnabled());
    if (leaving == "title bar") {
        dialog->close();
    } else if (leaving == "Quit") {
        QTest::mouseClick(s.widget<QPushButton>(d.cmdQuit), Qt::LeftButton);
    } else {
        ClickItem(s.widget<QListWidget>(d.lstTitles), 0);
        QTest::mouseClick(s.widget<QPushButton>(d.cmdDoneTouchSelect), Qt::LeftButton);
        QCOMPARE(s.MessageTexts(), std::vector<std::string>{"Tanvo doesn't currently handle jump methods"});
        s.messages.clear();
    }
    QVERIFY(!dialog->isVisible());
    QVERIFY(!p.DiagramMode);
    QVERIFY(!p.DiagramInit);
    QVERIFY(s.messages.empty());

    // The closed window had the focus; without this Ctrl+M might not reach the main window's
    // shortcut.
    s.window()->activateWindow();
    QTRY_VERIFY(s.window()->isActiveWindow());
    QTest::keyClick(KeyTarget(s.window()), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(s.MessageTexts(), std::vector<std::string>{"Save touch?"});
    QCOMPARE(p.MethodName, std::string("Plain Bob"));
    QCOMPARE(p.PNList(27), std::string("14B"));

    ClickMenuItem(s.window(), "File", "Load touch script...");
    // The same pointer serves for both openings: the window is hidden when left and shown again,
    // so what its controls hold carries over.
    QVERIFY(dialog->isVisible());
    QVERIFY(!box->isChecked());
    QVERIFY(start->isEnabled() && s.widget<QLabel>(d.lblChanges)->isEnabled());
    QCOMPARE(start->text(), QString("5"));
}

void QtTouchesTest::aTouchSavedAfterTheSetMethodDialogIsLeft_data()
{
    QTest::addColumn<QString>("leaving");
    // Ctrl+D and Change Method are expected to alter the start-row box by themselves; only the
    // third way types into it.
    QTest::newRow("Ctrl+D, Quit") << "Ctrl+D";
    QTest::newRow("Change Method, Quit") << "Change Method";
    QTest::newRow("Set method..., a start row typed, Quit") << "Set method";
}

// The set-method dialog left by Quit with its start-row box changed, then
// Save as: the touch opened again starts where the method in force did and
// makes every row the diagram showed.
void QtTouchesTest::aTouchSavedAfterTheSetMethodDialogIsLeft()
{
    QFETCH(QString, leaving);
    Tower s;
    Program& p = *s.program;
    SetMethodDialogForm& sm = p.SetMethodDialog;
    s.DetectMethod();
    QCOMPARE(int(p.MethodStartRow), 5);
    const core::Table2<char> methodRows = p.MethodRows;
    const core::Table1<std::string> pnList = p.PNList;

    QWidget* dialog = nullptr;
    if (leaving == "Ctrl+D") {
        QTest::keyClick(KeyTarget(s.window()), Qt::Key_D, Qt::ControlModifier);
    } else if (leaving == "Change Method") {
        CallDialogForm& d = p.CallDialog;
        // Choosing "Change Method" and Done makes no call but leads on to the set-method dialog,
        // with a caption of its own.
        OnShow step("CallDialog", [&](QWidget*) {
            ChooseItem(s.widget<QComboBox>(d.cmbOther), "Change Method");
            QTest::mouseClick(s.widget<QPushButton>(d.cmdDoneChooseCall), Qt::LeftButton);
        });
        s.CtrlClickRow(40);
        QCOMPARE(sm.Caption(), std::string("Change method at row..."));
    } else {
        ClickMenuItem(s.window(), "Tools", "Set method...");
    }
    dialog = s.platform.WindowOf(sm);
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    if (leaving == "Set method") {
        auto* start = s.widget<QLineEdit>(sm.txtStartRow);
        GiveFocus(start);
        // Selected first so that the 9 replaces the old number instead of being added to it.
        start->selectAll();
        QTest::keyClicks(start, "9");
    }
    // Makes sure the box really differs from the method's start row; otherwise the checks after
    // Quit would prove nothing.
    QVERIFY(sm.txtStartRow.Text() != "5");
    QTest::mouseClick(s.widget<QPushButton>(sm.cmdQuitMethodChoose), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY(s.messages.empty());

    const std::string line = s.SaveAs();
    // The 5 must come from the method in force, not from the box, which held something else when
    // the dialog was left.
    QVERIFY2(line.rfind("Plain Bob\t6 5 ", 0) == 0, line.c_str());
    s.Reopen();
    QCOMPARE(s.MessageTexts().back(), std::string("OK to load touch information file?"));
    QVERIFY(p.MethodKnown);
    QCOMPARE(int(p.MethodStartRow), 5);
    // Reopening has to bring the box back into step with MethodStartRow.
    QCOMPARE(sm.txtStartRow.Text(), std::string("5"));
    ExpectTheRows(p, pnList, methodRows);
    if (QTest::currentTestFailed()) return;
    // A single within a lead depends on where the leads end, so it also tests that the start row
    // read back is used.
    ExpectASingleByHandToEndItsLead(s, pnList);
}

QTEST_MAIN(QtTouchesTest)
#include "qt_touches_test.moc"
