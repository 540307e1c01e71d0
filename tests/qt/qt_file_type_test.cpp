// The .tnv file type as the desktop gets it from the Qt platform: the entry
// runs the program folder's copy of the program, and its icon is there.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "platform/desktop/file_type.h"
#include "platform/qt/qt_icon.h"
#include "platform/qt/qt_platform.h"

using namespace tanvo::platform;

class QtFileTypeTest : public QObject {
    Q_OBJECT

private slots:
    void entryRunsTheProgramFoldersCopyWithItsIcon();
    void iconIsDrawnOnAClearGround();
};

namespace {

QString ReadText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

}  // namespace

void QtFileTypeTest::entryRunsTheProgramFoldersCopyWithItsIcon()
{
    QTemporaryDir data, config, folder;
    QVERIFY(data.isValid() && config.isValid() && folder.isValid());
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const std::string running = desktop::OwnExecutable();
    const QString copy = folder.filePath(QString::fromStdString(std::filesystem::path(running).filename().string()));

    QtPlatform platform;
    forms::FileTypeRegistration r{".tnv", "application/x-tanvo", "Tanvo data file", folder.filePath("tanvo.png").toStdString(),
                                  "Tanvo4_6", folder.path().toStdString()};
    QCOMPARE(platform.RegisterFileType(r), forms::FileTypeResult::Done);

    const QString entry = ReadText(data.filePath("applications/tanvo.desktop"));
    QVERIFY2(entry.contains("Exec=\"" + copy + "\" %f\n"), qPrintable(entry));
    QVERIFY2(entry.contains("Icon=" + folder.filePath("tanvo.png") + "\n"), qPrintable(entry));
    // No copy was there: the running program is put there, whole.
    QVERIFY(QFile::exists(copy));
    QCOMPARE(QFileInfo(copy).size(), QFileInfo(QString::fromStdString(running)).size());
    QVERIFY(QFileInfo(copy).isExecutable());
    const QImage icon(folder.filePath("tanvo.png"));
    QCOMPARE(icon.size(), QSize(256, 256));

    // A copy that is there (the one scripts/run keeps current) is left as it is.
    QFile::remove(copy);
    {
        QFile kept(copy);
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("kept");
    }
    QCOMPARE(platform.RegisterFileType(r), forms::FileTypeResult::Done);
    QCOMPARE(QFileInfo(copy).size(), qint64(4));
}

void QtFileTypeTest::iconIsDrawnOnAClearGround()
{
    const QImage icon = DrawProgramIcon(64);
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);           // the corner outside the rounded square
    QCOMPARE(QColor(icon.pixel(6, 40)), QColor(255, 255, 192));  // the diagram's yellow
    QCOMPARE(QColor(icon.pixel(32, 30)).blue() < 100, true);    // the bronze bell, over the line
}

QTEST_MAIN(QtFileTypeTest)
#include "qt_file_type_test.moc"
