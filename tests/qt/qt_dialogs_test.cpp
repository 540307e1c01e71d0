// Keys and dialogs as a user meets them on the real windows: a key whose
// handler shows a dialog, the ring dialog's checks, the print dialog's
// choice of printer and a cancelled PDF file.
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPrinterInfo>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "started_program.h"

using namespace tanvo;

class QtDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void keyWhoseDialogIsLeftByAKeyIsHandledOnce_data();
    void keyWhoseDialogIsLeftByAKeyIsHandledOnce();
    void ringDialogNeverTrapsTheUser();
    void printerIsChosenByTheUserAndACancelledFileEndsSilently();
    void titleBarButtonsAreEachWindowsOwn();
    void keyboardRecordingNotBegunLeavesTheDiagram_data();
    void keyboardRecordingNotBegunLeavesTheDiagram();
    void exportOverTheFileReadSaysSoAndCancelKeepsIt();
};

namespace {

// The buttons a window's title bar offers, as "close min max" with those it has.
QString TitleBarButtons(const QWidget* window)
{
    const Qt::WindowFlags flags = window->windowFlags();
    if (!(flags & Qt::CustomizeWindowHint)) return "the window manager's";
    QStringList buttons;
    if (flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)) buttons << "close";
    if (flags & Qt::WindowMinimizeButtonHint) buttons << "min";
    if (flags & Qt::WindowMaximizeButtonHint) buttons << "max";
    return buttons.join(' ');
}

}  // namespace

void QtDialogsTest::keyWhoseDialogIsLeftByAKeyIsHandledOnce_data()
{
    QTest::addColumn<int>("leaveBy");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

// Alt with a bell key asks for the rows in a modal dialog; however the user
// leaves it, the key is not handled a second time.
void QtDialogsTest::keyWhoseDialogIsLeftByAKeyIsHandledOnce()
{
    QFETCH(int, leaveBy);
    Example s;
    Program& p = *s.program;
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
    OnShow range("StatsDialog", [&](QWidget* dialog) {
        QTest::keyClick(KeyTarget(dialog), Qt::Key(leaveBy));
        // As under X11, where the main window is active again only later.
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    });
    QTest::keyClick(KeyTarget(s.window()), Qt::Key_3, Qt::AltModifier);
    QTest::qWait(200);
    QCOMPARE(range.shown, 1);
    QString said;
    for (const auto& m : s.messages) said += QString::fromStdString(m.text) + "; ";
    QVERIFY2(p.Form1.Frame1.Visible(), qPrintable(said));
}

// The ring dialog hidden with the focus in its To box opens next time with
// the box empty and disabled: Cancel, Escape and Play must still get out.
void QtDialogsTest::ringDialogNeverTrapsTheUser()
{
    Example s;
    Program& p = *s.program;
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
    RingDialogForm& d = p.RingDialog;
    int showing = 0;
    OnShow ring("RingDialog", [&](QWidget* dialog) {
        switch (++showing) {
        case 1:
            // Repeat ticked, the focus in the To box, then Escape.
            QTest::mouseClick(s.Widget(d.chkRepeat), Qt::LeftButton, {}, QPoint(5, s.Widget(d.chkRepeat)->height() / 2));
            QTest::mouseClick(s.Widget(d.txtToRow), Qt::LeftButton);
            QTRY_COMPARE(QApplication::focusWidget(), s.Widget(d.txtToRow));
            QTest::keyClick(KeyTarget(dialog), Qt::Key_Escape);
            break;
        case 2: QTest::keyClick(KeyTarget(dialog), Qt::Key_Escape); break;
        case 3: QTest::mouseClick(s.Widget(d.cmdCancel), Qt::LeftButton); break;
        case 4:
            // Play: stop the playback at once with Escape in the main window.
            QTimer::singleShot(50, [&] { QTest::keyClick(KeyTarget(s.window()), Qt::Key_Escape); });
            QTest::mouseClick(s.Widget(d.cmdPlay), Qt::LeftButton);
            break;
        }
        // A dialog that stayed open is closed by its title bar, as a trapped user would.
        QTimer::singleShot(200, dialog, [dialog] {
            if (dialog->isVisible()) dialog->close();
        });
    });
    QWidget* picture = s.Widget(p.Form1.Picture1);
    for (int click = 1; click <= 4; ++click) {
        QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(100, 5));
        QTest::qWait(300);
        for (const auto& m : s.messages) QVERIFY2(m.title != "Ring row problem", qPrintable(QString("click %1: %2").arg(click).arg(m.text.c_str())));
        QVERIFY(!d.Visible());
        QCOMPARE(p.RingCancelled, click < 4);
    }
    QCOMPARE(showing, 4);
}

// The list of printers takes the focus without choosing one: OK asks for a
// choice. A PDF file dialog that is cancelled ends the print without a word.
void QtDialogsTest::printerIsChosenByTheUserAndACancelledFileEndsSilently()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("a printer is installed: no PDF file dialog");
    Example s;
    Program& p = *s.program;
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
    PrintDialogForm& d = p.PrintDialog;
    OnShow print("PrintDialog", [&](QWidget* dialog) {
        // Whatever goes wrong below, the dialog does not stay up.
        QTimer::singleShot(1000, dialog, [dialog] { dialog->close(); });
        auto* list = qobject_cast<QListWidget*>(s.Widget(d.lstPrinters));
        QVERIFY(list);
        // Tab round to the list: it has the focus and nothing chosen.
        for (int i = 0; i < 12 && QApplication::focusWidget() != list; ++i) QTest::keyClick(KeyTarget(dialog), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(d.lstPrinters.ListIndex(), -1);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QVERIFY(s.Shown("Please select a printer from the list", "Tanvo4_6"));
        // The user's choice, then OK.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::keyClick(list, Qt::Key_Return);
    });
    s.platform.ActionOf(p.Form1.mnuPrint)->trigger();
    QTRY_VERIFY(!d.Visible());
    QCOMPARE(s.fileRequests.size(), size_t{1});  // the PDF file, cancelled
    QCOMPARE(print.shown, 1);
    for (const auto& m : s.messages) QVERIFY2(m.text.rfind("Print", 0) != 0 || m.text.rfind("Please", 0) == 0, m.text.c_str());
    QCOMPARE(s.messages.size(), size_t{1});
}

// Ctrl+S asks for the rows in a range dialog without a control box; its OK
// shows the statistics window, which has none either: each is left by its
// own buttons. The main window and the settings dialog keep theirs.
void QtDialogsTest::titleBarButtonsAreEachWindowsOwn()
{
    Example s;
    Program& p = *s.program;
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
    QCOMPARE(TitleBarButtons(s.window()), QString("close min"));

    QString rangeButtons;
    OnShow range("StatsDialog", [&](QWidget* dialog) {
        rangeButtons = TitleBarButtons(dialog);
        QTest::keyClick(KeyTarget(dialog), Qt::Key_Return);
    });
    QTest::keyClick(KeyTarget(s.window()), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(p.FormStats.Visible());
    QCOMPARE(range.shown, 1);
    QCOMPARE(rangeButtons, QString(""));
    QWidget* stats = s.Window(p.FormStats);
    QVERIFY(stats && stats->isVisible());
    QCOMPARE(TitleBarButtons(stats), QString(""));
    QTest::mouseClick(s.Widget(p.FormStats.cmdOK), Qt::LeftButton);
    QTRY_VERIFY(!stats->isVisible());

    QString settingsButtons;
    OnShow settings("SettingsDialog", [&](QWidget* dialog) {
        settingsButtons = TitleBarButtons(dialog);
        QTest::mouseClick(s.Widget(p.SettingsDialog.CancelButton), Qt::LeftButton);
    });
    s.platform.ActionOf(p.Form1.mnuSettings)->trigger();
    QCOMPARE(settings.shown, 1);
    QCOMPARE(settingsButtons, QString("close"));
}

void QtDialogsTest::keyboardRecordingNotBegunLeavesTheDiagram_data()
{
    QTest::addColumn<QString>("leaveBy");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("title bar") << "title bar";
    QTest::newRow("invalid number of bells") << "3";
}

// Ctrl+K asks for the number of bells: left there, or answered with a number
// it refuses, the diagram shows what it showed before.
void QtDialogsTest::keyboardRecordingNotBegunLeavesTheDiagram()
{
    QFETCH(QString, leaveBy);
    Example s;
    Program& p = *s.program;
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
    QWidget* picture = s.Widget(p.Form1.Picture1);
    QVERIFY(!p.Form1.Picture1.Ops().empty());  // the example's rows are drawn
    const QImage before = picture->grab().toImage();
    bool asked = false;
    OnNextModal<QInputDialog>(s.window(), [&](QInputDialog* box) {
        asked = true;
        if (leaveBy == "Cancel") {
            QTest::mouseClick(box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        } else if (leaveBy == "Escape") {
            QTest::keyClick(KeyTarget(box), Qt::Key_Escape);
        } else if (leaveBy == "title bar") {
            box->close();
        } else {
            QTest::keyClicks(KeyTarget(box), leaveBy);
            QTest::keyClick(KeyTarget(box), Qt::Key_Return);
        }
    });
    QTest::keyClick(KeyTarget(s.window()), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(asked);
    QCOMPARE(s.Shown("invalid number of bells", "Recording from keyboard"), leaveBy == "3");
    QVERIFY(!p.KbdRecording);
    QVERIFY(picture->isVisible());
    QVERIFY(p.Form1.mnuFile.Enabled() && p.Form1.mnuTools.Enabled());
    QVERIFY(picture->grab().toImage() == before);
}

// A blow-by-blow file opened, then the row-by-row export chosen: its
// question says that the file read will be replaced, and Cancel keeps it.
void QtDialogsTest::exportOverTheFileReadSaysSoAndCancelKeepsIt()
{
    Started s;
    Program& p = *s.program;
    const QString path = s.dir.filePath("practice.csv");
    QByteArray blows = "Bell,Time\r\n";
    for (int i = 0; i < 24; ++i) blows += QByteArray::number(i % 6 + 1) + "," + QByteArray::number(1000 + i * 250) + "\r\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(blows);
    }
    s.platform.answerFileDialog = [&](const forms::FileDialogRequest&) -> std::optional<std::string> { return path.toStdString(); };
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
    ClickMenuItem(s.window(), "File", "Open(.csv blow-by-blow)");
    QTRY_VERIFY(p.DataReady);

    s.platform.answerMessage = nullptr;  // the real question
    QString asked;
    OnNextModal<QMessageBox>(s.window(), [&](QMessageBox* box) {
        asked = box->text();
        QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    });
    ClickMenuItem(s.window(), "File", "Export as CSV (row-by-row)");
    QTRY_VERIFY(!asked.isEmpty());
    QVERIFY2(asked.endsWith("\n\n" + path + " is the file this ringing was read from: it will be replaced (Cancel keeps it)."),
             qPrintable(asked));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), blows);
}

QTEST_MAIN(QtDialogsTest)
#include "qt_dialogs_test.moc"
