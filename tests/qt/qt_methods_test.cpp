// Diagrams mode on the Qt platform, driven as a ringer does: Ctrl+D, pick
// the number of bells, type three letters of the method, click its title,
// Done. With TANVO_SHOT_DIR set, the main window is saved there as a PNG
// after each method is drawn, to be looked at.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "methods/library_builder.h"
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

QTEST_MAIN(QtMethodsTest)
#include "qt_methods_test.moc"
