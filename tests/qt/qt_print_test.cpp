// The printed report on the real printer: the bundled example, fitted, as a
// PDF file. Set TANVO_KEEP_REPORT to a path to keep the file for a look.
#include <QFile>
#include <QListWidget>
#include <QTimer>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "app/wiring.h"
#include "platform/qt/qt_platform.h"
#include "print/print.h"
#include "program/program.h"

using namespace tanvo;
using namespace tanvo::platform;

namespace {

// Drives printing from the program's own commands through to the PDF file and judges it by the
// pages that come out. Fitted builds a program, opens the bundled example through its menu command
// and clears the messages, so text found later comes from the test's own steps. The two PDF tests
// choose a printer, call TanvoPrint and count pages with PageCount, while the dialog test inspects
// the modal print dialog from a timer callback. An answer to a file dialog must be queued before
// the step that asks for it.
int PageCount(const QString& path)
{
    QFile pdf(path);
    if (!pdf.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = pdf.readAll();
    if (!bytes.startsWith("%PDF")) return -1;
    // Counts page objects by their text. The character required after "/Page" keeps "/Type
    // /Pages", the node of the page tree, out of the count.
    return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "));
}

struct Fitted {
    Fitted()
    {
        platform.answerMessage = [this](const forms::MsgBoxRequest& r) {
            messages.push_back(r.text);
            return forms::MsgResult::No;
        };
        platform.answerFileDialog = [this](const forms::FileDialogRequest& r) -> std::optional<std::string> {
            // An empty queue answers as a cancelled dialog does. The cancel case in
            // pdfFileIsOfferedWithoutAnInstalledPrinter relies on this.
            if (answers.empty()) return std::nullopt;
            std::optional<std::string> answer = answers.front();
            answers.erase(answers.begin());
            (void)r;
            return answer;
        };
        program = std::make_unique<Program>(platform, Paths{dir.path().toStdString()});
        WireForms(*program);
        Program& p = *program;
        p.Alpha = 0.4f;
        p.Beta = 0.1f;
        p.FaultThreshold = 50;
        answers.push_back(std::string(TANVO_EXAMPLES) + "/example.tnv");
        p.Form1.mnuOpenT.Choose();
        messages.clear();
    }
    QTemporaryDir dir;
    // Declared before program, so that the platform outlives the program built on it: members are
    // destroyed in reverse order.
    QtPlatform platform;
    std::unique_ptr<Program> program;
    std::vector<std::string> messages;
    std::vector<std::optional<std::string>> answers;
};

}  // namespace

class QtPrintTest : public QObject {
    Q_OBJECT

private slots:
    void exampleReportIsWrittenToPdf();
    void pdfFileIsOfferedWithoutAnInstalledPrinter();
    void dialogListsThePrinters();
};

void QtPrintTest::exampleReportIsWrittenToPdf()
{
    Fitted f;
    Program& p = *f.program;
    QVERIFY(p.Form1.mnuPrint.Enabled());
    const QString kept = qEnvironmentVariable("TANVO_KEEP_REPORT");
    const QString path = kept.isEmpty() ? f.dir.path() + "/report.pdf" : kept;
    f.platform.SelectPdfPrinter(path.toStdString());
    p.PrintDialog.chkPrintStats.SetTicked(true);
    p.ShowBellLine(1) = true;
    p.ShowBellLine(4) = true;
    p.Form1.chkShading.SetTicked(true);
    TanvoPrint(p, 1, p.NoOfRows, 72, 72);
    QVERIFY2(f.messages.empty(), f.messages.empty() ? "" : f.messages.front().c_str());
    // The summary page and the pages of rows, each after the first starting
    // with the last row of the one before.
    int rowPages = 1;
    // Steps by 72 rows while at least 72 remain, then by the remainder, which lands exactly on
    // NoOfRows and ends the loop. With 200 rows, last goes 72, 144, 200 and rowPages ends at 3;
    // with 72 or fewer it stays 1.
    for (int last = 72; last < p.NoOfRows; last += p.NoOfRows - last >= 72 ? 72 : p.NoOfRows - last) ++rowPages;
    QCOMPARE(PageCount(path), 1 + rowPages);
}

void QtPrintTest::pdfFileIsOfferedWithoutAnInstalledPrinter()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("a printer is installed");
    Fitted f;
    Program& p = *f.program;
    QCOMPARE(f.platform.PrinterNames(), std::vector<std::string>{"PDF file"});
    const std::string path = (f.dir.path() + "/chosen.pdf").toStdString();
    // Only this one path is queued. The first print uses it up, so the second finds the queue
    // empty and is cancelled.
    f.answers.push_back(path);
    f.platform.SelectPrinter("PDF file");
    TanvoPrint(p, 1, 20, 72, 72);
    QVERIFY(f.messages.empty());
    QCOMPARE(PageCount(QString::fromStdString(path)), 2);

    // A cancelled file dialog prints nothing, without a word.
    f.platform.SelectPrinter("PDF file");
    TanvoPrint(p, 1, 20, 72, 72);
    QVERIFY(f.messages.empty());
}

void QtPrintTest::dialogListsThePrinters()
{
    Fitted f;
    Program& p = *f.program;
    // The command shows the dialog modally; look at it from inside.
    bool seen = false;
    // Must be queued before mnuPrint_Click, which does not return while the dialog is open; the
    // callback runs in the dialog's event loop.
    QTimer::singleShot(0, [&] {
        QWidget* window = f.platform.WindowOf(p.PrintDialog);
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QString("Print Options"));
        auto* list = qobject_cast<QListWidget*>(f.platform.WidgetOf(p.PrintDialog.lstPrinters));
        QVERIFY(list);
        QCOMPARE(list->count(), static_cast<int>(f.platform.PrinterNames().size()));
        // Row -1 is Qt's value for no current row: no printer is preselected.
        QCOMPARE(list->currentRow(), -1);
        const QString kept = qEnvironmentVariable("TANVO_KEEP_REPORT");
        if (!kept.isEmpty()) window->grab().save(kept + ".png");
        seen = true;
        // Ends the modal dialog, so that mnuPrint_Click below can return.
        p.PrintDialog.CancelButton.Press();
    });
    mnuPrint_Click(p);
    QVERIFY(seen);
    QVERIFY(!p.PrintDialog.Visible());
}

QTEST_MAIN(QtPrintTest)
#include "qt_print_test.moc"
