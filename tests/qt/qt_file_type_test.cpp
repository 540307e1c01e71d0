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
#include "started_program.h"

using namespace tanvo::platform;

class QtFileTypeTest : public QObject {
    Q_OBJECT

private slots:
    void entryRunsTheProgramFoldersCopyWithItsIcon();
    void iconIsDrawnOnAClearGround();
    void menuCommandSaysWhichFolderTheFilesUse();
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
    QVERIFY2(entry.contains("Exec=\"" + copy + "\" --program-folder \"" + folder.path() + "\" %f\n"), qPrintable(entry));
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

// Tools, "Set .tnv file association" with the program folder set by
// TANVO_DIR: the entry runs the program with that folder, and the command
// says so.
void QtFileTypeTest::menuCommandSaysWhichFolderTheFilesUse()
{
    QTemporaryDir data, config;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    tanvo::Started s;
    const QString folder = s.dir.path();
    s.messages.clear();
    QVERIFY(QTest::qWaitForWindowActive(s.window()));
    tanvo::ClickMenuItem(s.window(), "Tools", "Set .tnv file association");
    QTRY_COMPARE(s.messages.size(), size_t{1});
    QCOMPARE(QString::fromStdString(s.messages[0].text), ".tnv files now open in Tanvo4_6 with the program folder " + folder);
    const QString entry = ReadText(data.filePath("applications/tanvo.desktop"));
    QVERIFY2(entry.contains(" --program-folder \"" + folder + "\" %f\n"), qPrintable(entry));
}

QTEST_MAIN(QtFileTypeTest)
#include "qt_file_type_test.moc"
