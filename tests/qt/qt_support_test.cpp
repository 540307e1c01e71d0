// Translations to Qt: key codes, message boxes, file dialogs, fonts and the
// printer.
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_printer.h"
#include "platform/qt/qt_support.h"

using namespace tanvo::platform;

// Feeds requests made by hand to the helpers that turn the program's key, message box, file
// dialog, font and print calls into Qt ones, and checks the Qt objects or values that come back.
// Qt Test runs each private slot; where a slot has a namesake ending in _data, that one fills a
// table first and the test runs once per row, reading its columns with QFETCH by name and type.
// The dialogs are built and inspected but not run modally, so nothing waits for a user. The slots
// share no state: each builds its own requests, platform and temporary folder.
class QtSupportTest : public QObject {
    Q_OBJECT

private slots:
    void keyCodesAreWindowsVirtualKeys_data();
    void keyCodesAreWindowsVirtualKeys();
    void messageBoxHasButtonsDefaultIconAndTitle_data();
    void messageBoxHasButtonsDefaultIconAndTitle();
    void messageBoxAnswerIsTheClickedButton();
    void filterTextBecomesNameFilters_data();
    void filterTextBecomesNameFilters();
    void labelCaptionsShowAnAmpersandDoubled_data();
    void labelCaptionsShowAnAmpersandDoubled();
    void fileDialogFollowsTheRequest();
    void fontsMapToInstalledFamiliesAndMeasureInPixels();
    void printerPaintsPagesToPdf();
};

void QtSupportTest::keyCodesAreWindowsVirtualKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("mask");
    // Plain ints, because the modifiers column is declared int and QFETCH must read the same type
    // that a row stored.
    const int shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier, pad = Qt::KeypadModifier;
    QTest::newRow("digit 1") << int(Qt::Key_1) << 0 << 49 << 0;
    QTest::newRow("digit 0") << int(Qt::Key_0) << 0 << 48 << 0;
    QTest::newRow("letter e is its capital") << int(Qt::Key_E) << 0 << 69 << 0;
    QTest::newRow("Shift+T") << int(Qt::Key_T) << shift << 84 << 1;
    QTest::newRow("Alt+O") << int(Qt::Key_O) << alt << 79 << 4;
    // The mask adds one bit per modifier: Shift is 1, Ctrl 2 and Alt 4, so Ctrl with Alt gives 6.
    QTest::newRow("Ctrl+Alt+S") << int(Qt::Key_S) << (ctrl | alt) << 83 << 6;
    // With Shift held, Qt names the key by the character it types. The code must still be that of
    // the digit's key, so ! goes back to 1 (49) and, in the next row, ) goes back to 0 (48).
    QTest::newRow("Shift+1 typed as !") << int(Qt::Key_Exclam) << shift << 49 << 1;
    QTest::newRow("Shift+0 typed as )") << int(Qt::Key_ParenRight) << shift << 48 << 1;
    // Qt gives keypad digits the same key value as the top row; just the keypad modifier tells
    // them apart. Their codes are 96 plus the digit, so 9 gives 105, and the modifier adds nothing
    // to the mask.
    QTest::newRow("keypad 0") << int(Qt::Key_0) << pad << 96 << 0;
    QTest::newRow("keypad 9") << int(Qt::Key_9) << pad << 105 << 0;
    // The keypad flag has to win over the shifted-character rule, which would make * the digit 8
    // (56). Shift still shows in the mask.
    QTest::newRow("keypad * is not Shift+8") << int(Qt::Key_Asterisk) << (pad | shift) << 106 << 1;
    // The keypad flag alone does not make a digit: an arrow from the keypad keeps the plain
    // arrow's code, 40, not the 98 of keypad 2.
    QTest::newRow("keypad Down without Num Lock") << int(Qt::Key_Down) << pad << 40 << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << 27 << 0;
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << 38 << 0;
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << 40 << 0;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << 33 << 0;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << 34 << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << 13 << 0;
    QTest::newRow("F5") << int(Qt::Key_F5) << 0 << 116 << 0;
    // A key without a counterpart gives 0 rather than Qt's own key value.
    QTest::newRow("no Windows code") << int(Qt::Key_Eacute) << 0 << 0 << 0;
}

void QtSupportTest::keyCodesAreWindowsVirtualKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    QFETCH(int, mask);
    // The event carries no text and no native key code, so the result can come from the key and
    // the modifiers alone.
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(int(VirtualKeyCode(event)), code);
    QCOMPARE(int(ShiftMask(event.modifiers())), mask);
}

void QtSupportTest::messageBoxHasButtonsDefaultIconAndTitle_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<int>("expectedDefault");
    using B = QMessageBox;
    using M = forms::MsgButtons;
    QTest::newRow("OK") << int(M::OK) << 1 << QList<int>{B::Ok} << int(B::Ok);
    // The default button counts from 1 in the order the buttons are named, so 2 of OK and Cancel
    // is Cancel.
    QTest::newRow("OK Cancel, second") << int(M::OKCancel) << 2 << QList<int>{B::Ok, B::Cancel} << int(B::Cancel);
    QTest::newRow("Yes No") << int(M::YesNo) << 1 << QList<int>{B::Yes, B::No} << int(B::Yes);
    QTest::newRow("Yes No Cancel, third") << int(M::YesNoCancel) << 3 << QList<int>{B::Yes, B::No, B::Cancel} << int(B::Cancel);
    QTest::newRow("Abort Retry Ignore, second") << int(M::AbortRetryIgnore) << 2 << QList<int>{B::Abort, B::Retry, B::Ignore}
                                                << int(B::Retry);
    // A default past the end falls on the last button: 3 of two buttons gives Cancel.
    QTest::newRow("Retry Cancel, beyond the last") << int(M::RetryCancel) << 3 << QList<int>{B::Retry, B::Cancel} << int(B::Cancel);
}

void QtSupportTest::messageBoxHasButtonsDefaultIconAndTitle()
{
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(QList<int>, expected);
    QFETCH(int, expectedDefault);
    forms::MsgBoxRequest request;
    request.text = "Do you wish to save this touch?\r\nSecond line";
    request.buttons = static_cast<forms::MsgButtons>(buttons);
    request.defaultButton = defaultButton;
    request.icon = forms::MsgIcon::Exclamation;
    request.title = "User interrupted recording process";
    auto box = MakeMessageBox(request, nullptr);
    QList<int> shown;
    for (QAbstractButton* b : box->buttons()) shown << int(box->standardButton(b));
    // QMessageBox lists its buttons in an order that may differ from the request's, so both lists
    // are sorted. The check covers which buttons are there, not their order.
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(shown, expected);
    QCOMPARE(int(box->standardButton(box->defaultButton())), expectedDefault);
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->windowTitle(), QString("User interrupted recording process"));
    // The CR LF pair in the request reaches the box as a single line feed.
    QCOMPARE(box->text(), QString("Do you wish to save this touch?\nSecond line"));
    // Qt's default is to guess whether a text is rich text; plain text keeps any markup-like
    // characters in a message visible as typed.
    QCOMPARE(box->textFormat(), Qt::PlainText);
}

void QtSupportTest::messageBoxAnswerIsTheClickedButton()
{
    forms::MsgBoxRequest request;
    request.text = "OK to load touch information file?";
    request.buttons = forms::MsgButtons::YesNo;
    auto box = MakeMessageBox(request, nullptr);
    // Qt would put the application's name in an empty title: a blank keeps it empty.
    QCOMPARE(box->windowTitle().trimmed(), QString());
    // click() records the clicked button without the box being shown. button() returns null for a
    // button the box lacks, so this relies on YesNo having made a No.
    box->button(QMessageBox::No)->click();
    QCOMPARE(MessageBoxAnswer(*box), forms::MsgResult::No);

    request.buttons = forms::MsgButtons::AbortRetryIgnore;
    box = MakeMessageBox(request, nullptr);
    box->button(QMessageBox::Retry)->click();
    QCOMPARE(MessageBoxAnswer(*box), forms::MsgResult::Retry);
}

void QtSupportTest::filterTextBecomesNameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    // The filter is a run of description and pattern pairs split by bars. "*.*" turns into "*",
    // since Qt's wildcard with a dot would leave out names that have none.
    QTest::newRow("own and all files") << "Tanvo files (*.tnv)|*.tnv|All files (*.*)|*.*"
                                       << QStringList{"Tanvo files (*.tnv)", "All files (*)"};
    QTest::newRow("description without patterns") << "CSV files|*.csv" << QStringList{"CSV files (*.csv)"};
    // Semicolons part the patterns in the request; Qt wants spaces between them.
    QTest::newRow("several patterns") << "Text|*.txt;*.TXT" << QStringList{"Text (*.txt *.TXT)"};
    // The pattern decides what is listed, so the one in the description's brackets is replaced:
    // *.lwd gives way to *.txt.
    QTest::newRow("description disagreeing with its pattern") << "Lowndes files (*.lwd)|*.txt"
                                                              << QStringList{"Lowndes files (*.txt)"};
    // Three pieces make one pair and a leftover; the description without a pattern is dropped.
    QTest::newRow("dangling description") << "Abel striking files (*.stk)|*.stk|Other" << QStringList{"Abel striking files (*.stk)"};
    QTest::newRow("empty") << "" << QStringList{};
}

void QtSupportTest::filterTextBecomesNameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(NameFilters(filter.toStdString()), expected);
}

void QtSupportTest::labelCaptionsShowAnAmpersandDoubled_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    // A doubled ampersand shows as one, while a single one marks an access key and is left out of
    // the label.
    QTest::newRow("two methods") << "Plain Bob && Grandsire" << "Plain Bob & Grandsire";
    QTest::newRow("an access key") << "&Done" << "Done";
    QTest::newRow("none") << "Row-sorted" << "Row-sorted";
    // An ampersand with nothing after it is dropped too, so reading the character that follows
    // must allow for the end of the text.
    QTest::newRow("last") << "a&" << "a";
}

void QtSupportTest::labelCaptionsShowAnAmpersandDoubled()
{
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    QCOMPARE(LabelText(caption.toStdString()), shown);
}

void QtSupportTest::fileDialogFollowsTheRequest()
{
    QTemporaryDir dir;
    forms::FileDialogRequest open;
    open.filter = "Tanvo files (*.tnv)|*.tnv|All files (*.*)|*.*";
    // Counts from 1, so 2 selects "All files (*)", the second filter.
    open.filterIndex = 2;
    open.flags = forms::kFileMustExist | forms::kExplorer;
    open.initialDir = dir.path().toStdString();
    open.fileName = "touch.tnv";
    auto d = MakeFileDialog(open, nullptr);
    QVERIFY(d->testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(d->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(d->fileMode(), QFileDialog::ExistingFile);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(d->nameFilters(), (QStringList{"Tanvo files (*.tnv)", "All files (*)"}));
    QCOMPARE(d->selectedNameFilter(), QString("All files (*)"));
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    QCOMPARE(QDir(d->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());

    forms::FileDialogRequest save;
    save.save = true;
    save.filter = "Tanvo files (*.tnv)|*.tnv";
    save.flags = forms::kOverwritePrompt;
    // No initial folder is set here, so the dialog must take its folder from the file name's path.
    save.fileName = (dir.path() + "/saved.tnv").toStdString();
    d = MakeFileDialog(save, nullptr);
    QCOMPARE(d->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(d->fileMode(), QFileDialog::AnyFile);
    QVERIFY(!d->testOption(QFileDialog::DontConfirmOverwrite));
    QCOMPARE(QDir(d->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    // value(0) gives an empty string when nothing is selected, so the comparison fails instead of
    // reading past the list's end.
    QCOMPARE(QFileInfo(d->selectedFiles().value(0)).fileName(), QString("saved.tnv"));

    // The overwrite flag and Qt's option are opposites: without kOverwritePrompt,
    // DontConfirmOverwrite must be set.
    save.flags = 0;
    QVERIFY(MakeFileDialog(save, nullptr)->testOption(QFileDialog::DontConfirmOverwrite));
    // Without kFileMustExist even an open dialog accepts a name that does not exist yet.
    open.flags = 0;
    QCOMPARE(MakeFileDialog(open, nullptr)->fileMode(), QFileDialog::AnyFile);
}

void QtSupportTest::fontsMapToInstalledFamiliesAndMeasureInPixels()
{
    forms::Font courier;
    courier.name = "Courier New";
    courier.size = 12;
    // The diagram's columns need a fixed pitch, whatever fontconfig substitutes.
    QVERIFY(QFontInfo(MakeQFont(courier)).fixedPitch());
    // Points become pixels at 96 to the inch: 12 * 96 / 72 = 16. By the same sum 8.25 points give
    // 11 and 24 give 32.
    QCOMPARE(MakeQFont(courier).pixelSize(), 16);
    forms::Font text1;
    text1.name = "Courier";
    QVERIFY(QFontInfo(MakeQFont(text1)).fixedPitch());
    forms::Font sans;  // "MS Sans Serif", 8.25 points
    QCOMPARE(MakeQFont(sans).pixelSize(), 11);
    QVERIFY(!QFontInfo(MakeQFont(sans)).fixedPitch());
    // As wide as Arial, the nearest to the old dialog font.
    forms::Font arial11 = sans;
    arial11.name = "Arial";
    QCOMPARE(QFontInfo(MakeQFont(sans)).family(), QFontInfo(MakeQFont(arial11)).family());
    forms::Font arial;
    arial.name = "Arial";
    arial.size = 24;
    arial.bold = true;
    QCOMPARE(MakeQFont(arial).pixelSize(), 32);
    QVERIFY(QFontInfo(MakeQFont(arial)).bold());

    QtPlatform platform;
    const auto m = platform.MeasureText(courier, "M");
    const auto mmmm = platform.MeasureText(courier, "MMMM");
    QVERIFY(m.width > 0);
    QCOMPARE(mmmm.width, 4 * m.width);
    // The narrow letter measures as wide as the broad one, which holds only when the pitch is
    // fixed.
    QCOMPARE(platform.MeasureText(courier, "iiii").width, mmmm.width);
    // The same size at any screen resolution: pixels, not points.
    QCOMPARE(m.height, QFontMetricsF(MakeQFont(courier)).height());
    // Several lines: the widest, and all their heights.
    const auto two = platform.MeasureText(courier, "MM\r\nMMMM");
    QCOMPARE(two.width, mmmm.width);
    // CR LF counts as one break; taken as two, the text would have three lines and the height
    // would be 3 * m.height.
    QCOMPARE(two.height, 2 * m.height);
    QVERIFY(platform.MeasureText(arial, "W").width > platform.MeasureText(sans, "W").width);
}

void QtSupportTest::printerPaintsPagesToPdf()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/report.pdf";
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->setOutputFormat(QPrinter::PdfFormat);
    device->setOutputFileName(path);
    // Declared before the printer that is given a reference to it, so it is destroyed after the
    // printer.
    QtPlatform platform;
    // The printer takes over the device, already set to write the PDF; from here on the test
    // reaches it through Device().
    QtPrinter printer(platform, std::move(device));
    // Without a scale of its own the page measures in twips.
    const double inches = printer.Device().pageRect(QPrinter::Inch).width();
    // A page 8 inches wide would give 8 * 1440 = 11520; a difference below one twip passes as
    // rounding.
    QVERIFY(std::abs(printer.ScaleWidth() - inches * 1440) < 1);
    // From here the page is 4000 units wide whatever its paper, so the line drawn from 0 to 4000
    // on the second page spans its full width.
    printer.SetScaleWidth(4000);
    printer.FilledBox(100, 100, 2000, 600, forms::RGB(255, 0, 0));
    printer.SetCurrentX(100);
    printer.SetCurrentY(1000);
    printer.Print("Striking report");
    printer.NewPage();
    // The position had been moved down to 1000 before the text; a new page starts again at the
    // top.
    QCOMPARE(printer.CurrentY(), 0.0);
    printer.Line(0, 0, 4000, 1000);
    // Ends the document before the file is read, since the PDF is complete only once painting has
    // finished.
    printer.EndDoc();
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // The character after /Page is part of each search so that the page tree's "/Type /Pages" is
    // not counted. Two are expected, one on each side of NewPage, so EndDoc must not add a blank
    // third.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);
}

// Makes the QApplication that widgets and fonts need, then runs the slots. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(QtSupportTest)
#include "qt_support_test.moc"
