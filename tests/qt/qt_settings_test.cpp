// The settings dialog on the Qt platform, used as a user uses it: typing
// into its boxes and clicking its buttons.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "started_program.h"

using namespace tanvo;
using namespace tanvo::platform;

// Plays the user against the settings dialog and checks what reaches the message boxes and the
// disk. Each test starts a program, queues mouse clicks and typing on a zero timer, then triggers
// the Settings menu action; the queued steps run while that call has the dialog open, and the
// checks after it need the dialog closed again. Message boxes are answered and recorded by the
// harness, so the tests compare their texts.
class QtSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void saveRefusesAValueTheFileCannotHold_data();
    void saveRefusesAValueTheFileCannotHold();
    void okNamesTheFieldOfANumberOutOfRange();
};

void QtSettingsTest::saveRefusesAValueTheFileCannotHold_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The first column must match the Name() of one of the three controls the test looks through.
    QTest::newRow("COM port") << "cmbCOMport" << "COM 3"
                              << "COM port \"COM 3\" cannot be saved: the settings file holds no blank within a value.";
    QTest::newRow("alpha") << "txtAlpha" << "0.4 0.3"
                           << "Alpha \"0.4 0.3\" cannot be saved: the settings file holds no blank within a value.";
    // One blank at the end is enough to be refused, and the message quotes it back inside the
    // quotation marks.
    QTest::newRow("bells in tower") << "txtBellsInTower" << "8 "
                                    << "No of bells in tower \"8 \" cannot be saved: the settings file holds no blank within a value.";
}

// A value with a blank would shift every later token of the settings file:
// Save names the field, keeps the focus there and writes nothing.
void QtSettingsTest::saveRefusesAValueTheFileCannotHold()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Started s;
    SettingsDialogForm& d = s.program->SettingsDialog;
    forms::Control* control = nullptr;
    for (forms::Control* c : std::initializer_list<forms::Control*>{&d.cmbCOMport, &d.txtAlpha, &d.txtBellsInTower})
        if (c->Name() == field.toStdString()) control = c;
    QVERIFY(control);
    // Start-up leaves messages of its own here, so they are dropped and the count of one below is
    // the save's alone.
    s.messages.clear();
    const forms::Control* focusAfterSave = nullptr;
    // Queued before the menu is triggered, since the trigger does not return until the dialog has
    // been left.
    QTimer::singleShot(0, [&] {
        QWidget* box = s.platform.WidgetOf(*control);
        QLineEdit* edit = qobject_cast<QLineEdit*>(box);
        // A combo box takes its typing in an inner line edit, which is null when the box is not
        // editable.
        if (auto* combo = qobject_cast<QComboBox*>(box)) edit = combo->lineEdit();
        QVERIFY(edit);
        QTest::mouseClick(edit, Qt::LeftButton);
        // With everything selected, the first key typed replaces the old value instead of adding
        // to it.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::mouseClick(qobject_cast<QPushButton*>(s.platform.WidgetOf(d.cmdSaveSettings)), Qt::LeftButton);
        // Read before Cancel is clicked, as that click can move the focus and closes the dialog.
        focusAfterSave = d.ActiveControl();
        QTest::mouseClick(qobject_cast<QPushButton*>(s.platform.WidgetOf(d.CancelButton)), Qt::LeftButton);
    });
    s.platform.ActionOf(s.program->Form1.mnuSettings)->trigger();
    QVERIFY(!d.Visible());
    QCOMPARE(s.messages.size(), size_t{1});
    QCOMPARE(QString::fromStdString(s.messages[0].text), message);
    QCOMPARE(focusAfterSave, control);
    // The program folder is fresh for each start, so a settings file here could come only from
    // this run.
    QVERIFY(!QFile::exists(QString::fromStdString(s.program->paths.SettingsFile())));
}

// Cancel keeps what was typed without checking it; OK later names the field
// whose number its setting cannot hold.
void QtSettingsTest::okNamesTheFieldOfANumberOutOfRange()
{
    Started s;
    SettingsDialogForm& d = s.program->SettingsDialog;
    d.cmbCOMport.SetText("");
    auto click = [&](forms::Control& button) {
        QTest::mouseClick(qobject_cast<QPushButton*>(s.platform.WidgetOf(button)), Qt::LeftButton);
    };
    QTimer::singleShot(0, [&] {
        auto* edit = qobject_cast<QLineEdit*>(s.platform.WidgetOf(d.txtTimeOut));
        QVERIFY(edit);
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClicks(edit, "1e30");
        click(d.CancelButton);
    });
    s.platform.ActionOf(s.program->Form1.mnuSettings)->trigger();
    QVERIFY(!d.Visible());
    s.messages.clear();
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(qobject_cast<QLineEdit*>(s.platform.WidgetOf(d.txtAlpha)), Qt::LeftButton);
        click(d.OKButton);
        // A refused OK leaves the dialog open; Cancel then ends it, so that the trigger below
        // returns and the test can go on to its checks.
        if (d.Visible()) click(d.CancelButton);
    });
    s.platform.ActionOf(s.program->Form1.mnuSettings)->trigger();
    QCOMPARE(s.MessageTexts(), std::vector<std::string>{"Problem with Settings Dialog: Time-out \"1e30\" is out of range"});
}

QTEST_MAIN(QtSettingsTest)
#include "qt_settings_test.moc"
