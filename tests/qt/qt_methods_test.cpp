// Diagrams mode and Set method... on the Qt platform, driven as a ringer
// does: Ctrl+D or the menu, pick the number of bells, type three letters of
// the method, click its title, Done; or leave the dialog by Quit or by its
// title bar. With TANVO_SHOT_DIR set, the main window is saved there as a
// PNG after each method is drawn, to be looked at.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "methods/library_builder.h"
#include "rung_tower.h"
#include "started_program.h"

using namespace tanvo;
using namespace tanvo::platform;

namespace {

// The program started on the Qt platform in a fresh program folder that
// holds a method library with the methods drawn here.
struct Drawing : Started {
    Drawing()
        : Started([](const QString& folder) {
              Collection collection;
              auto add = [&](const char* title, const char* name, int stage, const char* notation) {
                  collection.methods.push_back({"", title, name, "", notation, "", stage});
              };
              add("Cambridge Surprise Major", "Cambridge", 8, "-38-14-1258-36-14-58-16-78,12");
              add("Bristol Surprise Major", "Bristol", 8, "-58-14.58-58.36.14-14.58-14-18,18");
              add("Camborne Surprise Major", "Camborne", 8, "-38-14-1258-36-14-58-16-18,12");
              add("Stedman Triples", "Stedman", 7, "3.1.7.3.1.3,1");
              add("Grandsire Triples", "Grandsire", 7, "3,1.7.1.7.1.7.1");
              WriteLibrary(BuildLibrary(collection), folder.toStdString() + "/CCCBR_lib");
              return std::string();
          })
    {
        messages.clear();
    }
};

// Ctrl+D (or the menu), then the dialog as the user works it.
void DrawMethod(Drawing& s, bool byKey, const QString& stage, const QString& letters, const QString& title)
{
    Program& p = *s.program;
    QMainWindow* main = s.window();
    if (byKey) {
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keyClick(KeyTarget(main), Qt::Key_D, Qt::ControlModifier);
    } else {
        ClickMenuItem(main, "Tools", "Diagrams...");
    }
    SetMethodDialogForm& d = p.SetMethodDialog;
    QWidget* dialog = s.platform.WindowOf(d);
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    auto* stages = s.widget<QComboBox>(d.cmbNoOfChBells);
    QVERIFY(stages);
    ChooseItem(stages, stage);
    QCOMPARE(d.cmbNoOfChBells.Text(), stage.toStdString());

    auto* search = s.widget<QLineEdit>(d.txtMethodSearch);
    QVERIFY(search && search->isVisible());
    QTRY_VERIFY(search->hasFocus());
    QTest::keyClicks(search, letters.left(2));
    auto* list = s.widget<QListWidget>(d.lstChooseMethod);
    QCOMPARE(list->count(), 0);
    QTest::keyClicks(search, letters.mid(2));
    QVERIFY(list->isVisible());
    QList<QListWidgetItem*> found = list->findItems(title, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    ClickItem(list, list->row(found.first()));
    QCOMPARE(list->count(), 1);

    auto* done = s.widget<QPushButton>(d.cmdDoneMethodChoose);
    QVERIFY(done->isEnabled());
    QTest::mouseClick(done, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
}

void Shoot(Drawing& s, const QString& name)
{
    const QByteArray folder = qgetenv("TANVO_SHOT_DIR");
    if (folder.isEmpty()) return;
    QWidget* main = s.platform.WindowOf(s.program->Form1);
    QTest::qWait(200);
    QVERIFY(main->grab().save(QString::fromUtf8(folder) + "/" + name + ".png"));
}

}  // namespace

class QtMethodsTest : public QObject {
    Q_OBJECT

private slots:
    void ctrlDDrawsCambridgeSurpriseMajor();
    void diagramsMenuDrawsStedmanTriplesWithACover();
    void doneWaitsForATitleOfTheList();
    void leavingTheDialog_data();
    void leavingTheDialog();
    void theLabelShowsTheMethodInForce();
};

void QtMethodsTest::ctrlDDrawsCambridgeSurpriseMajor()
{
    Drawing s;
    Program& p = *s.program;

    DrawMethod(s, true, "8", "cam", "Cambridge Surprise Major");
    QCOMPARE(s.MessageTexts(), std::vector<std::string>{});
    QCOMPARE(p.MethodName, std::string("Cambridge Surprise"));
    QVERIFY(p.DiagramMode && p.MethodKnown);
    QCOMPARE(int(p.NoOfBells), 8);
    QCOMPARE(int(p.NoOfRows), 224);  // a plain course
    QCOMPARE(p.Form1.Caption(), std::string("Tanvo 4_6 Cambridge Surprise Major"));
    QCOMPARE(s.platform.WindowOf(p.Form1)->windowTitle(), QString("Tanvo 4_6 Cambridge Surprise Major"));
    QVERIFY(!p.Form1.Picture1.Ops().empty());
    Shoot(s, "cambridge-surprise-major");
}

void QtMethodsTest::diagramsMenuDrawsStedmanTriplesWithACover()
{
    Drawing s;
    Program& p = *s.program;
    DrawMethod(s, false, "7", "Ste", "Stedman Triples");
    QCOMPARE(s.MessageTexts(), std::vector<std::string>{});
    QCOMPARE(p.MethodName, std::string("Stedman"));
    QCOMPARE(int(p.NoOfBells), 8);   // Triples with a cover
    QCOMPARE(int(p.NoOfRows), 84);
    QCOMPARE(p.RingingData(1, 1).time - p.RingingData(0, 8).time, 600);
    Shoot(s, "stedman-triples");
}

namespace {

// The set-method dialog opened from the menu, on screen.
QWidget* OpenSetMethod(Tower& s)
{
    ClickMenuItem(s.window(), "Tools", "Set method...");
    QWidget* dialog = s.platform.WindowOf(s.program->SetMethodDialog);
    if (dialog && dialog->isVisible()) (void)QTest::qWaitForWindowExposed(dialog);
    return dialog;
}

void Type(Tower& s, const QString& keys)
{
    auto* search = s.widget<QLineEdit>(s.program->SetMethodDialog.txtMethodSearch);
    GiveFocus(search);
    QTest::keyClicks(search, keys);
}

}  // namespace

// A search that lists nothing leaves nothing to set: Done waits for a title
// of the list shown, and the touch followed keeps its calls.
void QtMethodsTest::doneWaitsForATitleOfTheList()
{
    Tower s;
    Program& p = *s.program;
    SetMethodDialogForm& d = p.SetMethodDialog;
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
    QTest::keyClick(KeyTarget(s.window()), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(p.PNList(27), std::string("14B"));
    s.messages.clear();

    QWidget* dialog = OpenSetMethod(s);
    QVERIFY(dialog && dialog->isVisible());
    auto* done = s.widget<QPushButton>(d.cmdDoneMethodChoose);
    QVERIFY(!done->isEnabled());
    ChooseItem(s.widget<QComboBox>(d.cmbNoOfChBells), "6");
    Type(s, "Xyzzy Surprise");
    auto* list = s.widget<QListWidget>(d.lstChooseMethod);
    QCOMPARE(list->count(), 0);
    QVERIFY(!done->isEnabled());
    QTest::mouseClick(done, Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QCOMPARE(p.PNList(27), std::string("14B"));
    QVERIFY(s.messages.empty());

    // A title chosen, then a search that lists nothing again.
    ChooseItem(s.widget<QComboBox>(d.cmbNoOfChBells), "8");
    ChooseItem(s.widget<QComboBox>(d.cmbNoOfChBells), "6");
    Type(s, "Pla");
    QCOMPARE(list->count(), 1);
    ClickItem(list, 0);
    QVERIFY(done->isEnabled());
    Type(s, "x");
    QCOMPARE(list->count(), 0);
    QVERIFY(!done->isEnabled());
    // So does another stage, whose titles are not those listed.
    Type(s, "\b");
    ClickItem(list, 0);
    ChooseItem(s.widget<QComboBox>(d.cmbNoOfChBells), "8");
    QVERIFY(!done->isEnabled());
    QTest::mouseClick(s.widget<QPushButton>(d.cmdQuitMethodChoose), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(p.PNList(27), std::string("14B"));
}

void QtMethodsTest::leavingTheDialog_data()
{
    QTest::addColumn<bool>("diagrams");
    QTest::addColumn<bool>("byTitleBar");
    QTest::newRow("Set method..., Quit") << false << false;
    QTest::newRow("Set method..., title bar") << false << true;
    QTest::newRow("Ctrl+D, Quit") << true << false;
    QTest::newRow("Ctrl+D, title bar") << true << true;
}

// Leaving the dialog without Done leaves the program as it was: the keys
// reach the diagram again, and after Ctrl+D the ringing is still judged and
// followed as ringing.
void QtMethodsTest::leavingTheDialog()
{
    QFETCH(bool, diagrams);
    QFETCH(bool, byTitleBar);
    Tower s;
    Program& p = *s.program;
    SetMethodDialogForm& d = p.SetMethodDialog;
    QMainWindow* main = s.window();
    QVERIFY(QTest::qWaitForWindowActive(main));

    QWidget* dialog = nullptr;
    if (diagrams) {
        QTest::keyClick(KeyTarget(main), Qt::Key_D, Qt::ControlModifier);
        dialog = s.platform.WindowOf(d);
    } else {
        dialog = OpenSetMethod(s);
    }
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    if (byTitleBar) dialog->close();
    else QTest::mouseClick(s.widget<QPushButton>(d.cmdQuitMethodChoose), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY(p.Form1.KeyPreview());
    QVERIFY(d.txtStartRow.Enabled() && d.ChkStartRounds.Enabled());

    // The keys reach the main window's handlers from the diagram.
    GiveFocus(s.platform.WidgetOf(p.Form1.Picture1));
    const bool line2 = p.ShowBellLine(2);
    QTest::keyClick(KeyTarget(main), Qt::Key_2);
    QCOMPARE(p.ShowBellLine(2), !line2);

    QVERIFY(!p.DiagramMode);
    QVERIFY(!d.cmdQuitDiagrams.Visible());
    QCOMPARE(int(p.NoOfRows), int(kTouch.Rows().size()));
    QTest::keyClick(KeyTarget(main), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(s.MessageTexts(), std::vector<std::string>{"Save touch?"});
    QCOMPARE(p.MethodName, std::string("Plain Bob"));
}

// The label over the diagram names the method set by hand, and the method
// that an open loads from the touch information beside the ringing.
void QtMethodsTest::theLabelShowsTheMethodInForce()
{
    Tower s;
    Program& p = *s.program;
    SetMethodDialogForm& d = p.SetMethodDialog;
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
    auto* label = s.widget<QLabel>(p.Form1.lblSorted);
    QVERIFY(label && !label->isVisible());

    QWidget* dialog = OpenSetMethod(s);
    QVERIFY(dialog && dialog->isVisible());
    ChooseItem(s.widget<QComboBox>(d.cmbNoOfChBells), "6");
    Type(s, "Pla");
    ClickItem(s.widget<QListWidget>(d.lstChooseMethod), 0);
    auto* start = s.widget<QLineEdit>(d.txtStartRow);
    GiveFocus(start);
    start->selectAll();
    QTest::keyClicks(start, "5");
    QTest::mouseClick(s.widget<QPushButton>(d.cmdDoneMethodChoose), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY(p.MethodKnown);
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QString("Plain Bob"));

    // Followed, saved with its touch information, and opened again.
    s.window()->activateWindow();
    QTRY_VERIFY(s.window()->isActiveWindow());
    QTest::keyClick(KeyTarget(s.window()), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(s.MessageTexts(), std::vector<std::string>{"Save touch?"});
    QVERIFY(!s.SaveAs().empty());
    p.MethodName.clear();
    s.Reopen();
    QCOMPARE(p.MethodName, std::string("Plain Bob"));
    QVERIFY(p.MethodKnown);
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QString("Plain Bob"));
}

QTEST_MAIN(QtMethodsTest)
#include "qt_methods_test.moc"
