// Message boxes on a screen of a tower's laptop (1920 by 1200): a notice of
// any length keeps its buttons on the screen.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "platform/qt/qt_platform.h"

using namespace tanvo;
using namespace tanvo::platform;

// The one test runs once per data row against the real message box, on the screen that main sets
// up before the application exists.
class QtMessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void aLongNoticeShowsItsFirstLinesOnTheScreen_data();
    void aLongNoticeShowsItsFirstLinesOnTheScreen();
};

void QtMessageBoxTest::aLongNoticeShowsItsFirstLinesOnTheScreen_data()
{
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("note");
    // What a continuous recording of a runaway device says at its end: a
    // touch after touch too long for the rows.
    QStringList touches;
    // arg(i) fills both %1 marks, so touch 7 names two files ending in _7.tnv. The 120 touches are
    // joined by CRLF, one line each before wrapping.
    for (int i = 1; i <= 120; ++i)
        touches << QStringLiteral("The touch is longer than the rows hold: rows 1 to 6502 (78024 blows) are shown and saved as "
                                  "/home/ringer/Tanvo/Tanvo_26_12_27_%1.tnv; all 80000 blows are saved as "
                                  "/home/ringer/Tanvo/DingArray_26_12_27_%1.tnv.")
                       .arg(i);
    QTest::newRow("many lines") << touches.join(QStringLiteral("\r\n")) << touches[0] << QStringLiteral("more lines");
    const QString word = QStringLiteral("blow ");
    // 20000 times 5 characters is 100000 characters without a line break, so counting line breaks
    // cannot keep this notice short.
    QTest::newRow("one line that fills the screen") << word.repeated(20000) << QString() << QStringLiteral("...");
}

void QtMessageBoxTest::aLongNoticeShowsItsFirstLinesOnTheScreen()
{
    QFETCH(QString, notice);
    QFETCH(QString, firstLine);
    QFETCH(QString, note);
    QtPlatform platform;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Shows that the screen configured in main is in force; the geometry checks below mean nothing
    // on another screen.
    QCOMPARE(screen.height(), 1200);
    QRect shut, opened, ok;
    QString shown, details;
    // Queued before MessageBox is called, because that call blocks until the box is answered: the
    // timer fires inside its event loop. The locals captured by reference outlive it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        // A check that fails leaves no box waiting for an answer.
        const std::unique_ptr<QMessageBox, void (*)(QMessageBox*)> closer(box, [](QMessageBox* b) {
            // The deleter does not free the box. It rejects one still visible when a failed
            // QVERIFY returns early from the lambda, since MessageBox would otherwise wait for
            // ever.
            if (b->isVisible()) b->reject();
        });
        shut = box->frameGeometry();
        QAbstractButton* button = box->button(QMessageBox::Ok);
        // A button's position is relative to its parent, so it is mapped to global coordinates to
        // be compared with the screen.
        ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        shown = box->text();
        details = box->detailedText();
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::ActionRole) QTest::mouseClick(b, Qt::LeftButton);  // "Show Details..."
        // Lets the box lay itself out with the details open before it is measured again.
        QApplication::processEvents();
        opened = box->frameGeometry();
        QTest::mouseClick(button, Qt::LeftButton);
    });
    forms::MsgBoxRequest request;
    request.text = notice.toStdString();
    QCOMPARE(platform.MessageBox(request), forms::MsgResult::OK);
    QVERIFY2(screen.contains(shut), qPrintable(QStringLiteral("%1 px tall").arg(shut.height())));
    QVERIFY2(screen.contains(opened), qPrintable(QStringLiteral("%1 px tall with its details").arg(opened.height())));
    QVERIFY(screen.contains(ok));
    QVERIFY(shown.startsWith(firstLine));
    QVERIFY(shown.endsWith(note));
    // The details hold the whole notice, with CRLF turned into LF. replace changes its string in
    // place, hence the copy.
    QCOMPARE(details, QString(notice).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// The offscreen platform's screen is as large as its configuration says.
int main(int argc, char** argv)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1920, "height": 1200,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    // Closing flushes the JSON to disk before QApplication, which reads the platform variable when
    // constructed, loads it.
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    QApplication app(argc, argv);
    QtMessageBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "qt_message_box_test.moc"
