// The .tnv file type on a freedesktop.org desktop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "fake/test_program.h"
#include "platform/desktop/file_type.h"

namespace {

using tanvo::test::TempFolder;

std::string ReadText(const std::string& path)
{
    // Binary mode keeps the bytes exact for the whole-file comparisons. A file that cannot be
    // opened reads as an empty string, so the comparison fails instead of throwing.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

forms::FileTypeRegistration Tnv()
{
    // These values reappear in the XML, the desktop entry and the tool calls expected below, so
    // they must change together.
    return {".tnv", "application/x-tanvo", "Tanvo data file", "/home/ringer/Tanvo/tanvo.ico", "Tanvo4_6", ""};
}

// Takes the place of the real tools, noting each command line and returning a chosen status. The
// runner holds a pointer to this object, so the object must outlive it and stay where it is;
// status is read at each call, so a test can change it between registrations.
struct Recorder {
    std::vector<std::vector<std::string>> calls;
    int status = 0;
    desktop::ToolRunner Runner()
    {
        return [this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return status;
        };
    }
};

TEST(DesktopFileType, WritesTheTypeAndTheEntryAndSetsTheDefault)
{
    TempFolder home;
    Recorder tools;
    const std::string program = "/opt/tanvo/tanvo4_6";
    ASSERT_EQ(desktop::RegisterFileType(Tnv(), program, home.Path(), tools.Runner()), forms::FileTypeResult::Done);
    const std::string mime = ReadText(home.File("mime/packages/tanvo.xml"));
    EXPECT_NE(mime.find("<mime-type type=\"application/x-tanvo\">"), std::string::npos) << mime;
    EXPECT_NE(mime.find("<comment>Tanvo data file</comment>"), std::string::npos);
    EXPECT_NE(mime.find("<glob pattern=\"*.tnv\"/>"), std::string::npos);
    // Compared as a whole, unlike the XML, so the order of the keys and the final newline count
    // too.
    EXPECT_EQ(ReadText(home.File("applications/tanvo.desktop")),
              "[Desktop Entry]\nType=Application\nName=Tanvo4_6\nExec=\"/opt/tanvo/tanvo4_6\" %f\n"
              "Icon=/home/ringer/Tanvo/tanvo.ico\nMimeType=application/x-tanvo;\nNoDisplay=true\nTerminal=false\n");
    // The order matters: both databases are rebuilt before the default is set. The list is
    // compared before the second registration, which adds its own calls to the same recorder.
    const std::vector<std::vector<std::string>> expected{{"update-mime-database", home.File("mime")},
                                                         {"update-desktop-database", home.File("applications")},
                                                         {"xdg-mime", "default", "tanvo.desktop", "application/x-tanvo"}};
    EXPECT_EQ(tools.calls, expected);

    // Twice leaves the same files, and no others.
    const std::string entry = ReadText(home.File("applications/tanvo.desktop"));
    ASSERT_EQ(desktop::RegisterFileType(Tnv(), program, home.Path(), tools.Runner()), forms::FileTypeResult::Done);
    EXPECT_EQ(ReadText(home.File("mime/packages/tanvo.xml")), mime);
    EXPECT_EQ(ReadText(home.File("applications/tanvo.desktop")), entry);
    int files = 0;
    // Folders add 0 and regular files 1. The two expected are the XML package and the desktop
    // entry, so a leftover temporary or backup file would fail the test.
    for (const auto& e : std::filesystem::recursive_directory_iterator(home.Path())) files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

TEST(DesktopFileType, ProgramAndFolderAreQuotedForTheExecLine)
{
    struct Case {
        std::string program, folder, exec;
    };
    // Two layers of escaping add up here. Quoting an argument puts a backslash before a quote,
    // dollar, backquote or backslash, and the desktop file's string escaping then doubles each
    // backslash: $ ends as \\$ and one backslash as four. A newline becomes the two characters \n,
    // and % becomes %%. In the last case the program stays outside env, which would read a name
    // containing = as a variable assignment.
    for (const Case& c : {
             Case{"/a b/tanvo", "", R"("/a b/tanvo" %f)"},
             Case{"/x/$HOME`id`/t", "", R"("/x/\\$HOME\\`id\\`/t" %f)"},
             Case{"/x/\"q\\/t", "", R"("/x/\\"q\\\\/t" %f)"},
             Case{"/home/r/Tanvo/tanvo4_6", "/home/r/Tanvo", R"("/home/r/Tanvo/tanvo4_6" --program-folder "/home/r/Tanvo" %f)"},
             Case{"/my \"bells\" $x/t", "/my \"bells\" $x", R"("/my \\"bells\\" \\$x/t" --program-folder "/my \\"bells\\" \\$x" %f)"},
             Case{"/a\nb/t", "/a\nb", R"("/a\nb/t" --program-folder "/a\nb" %f)"},
             // GLib would look for a program named with the "%%" still in it.
             Case{"/x/100%/t", "/x/100%", R"(env -C "/x/100%%" "./t" --program-folder "/x/100%%" %f)"},
             Case{"/x/100%/a=b", "/x/100%", R"("/x/100%%/a=b" --program-folder "/x/100%%" %f)"},
         })
        EXPECT_EQ(desktop::ExecLine(c.program, c.folder), c.exec) << c.program;
}

// The desktop's own launcher (GLib's, as the file managers of GNOME and Xfce
// use) runs the program with exactly the folder and the file, whatever the
// folder's name holds.
TEST(DesktopFileType, TheDesktopLauncherRunsTheProgramWithItsFolder)
{
    if (desktop::RunTool({"gio", "help", "launch"}) != 0) GTEST_SKIP() << "no gio launch";
    // The second name mixes characters special to a shell, to Exec quoting and to field codes. Its
    // \\n is a backslash followed by the letter n, not a newline.
    for (const std::string name : {"Tanvo", "my \"bells\" $HOME `id` \\n; 100%d & more"}) {
        SCOPED_TRACE(name);
        TempFolder home;
        const std::string folder = home.File(name);
        std::filesystem::create_directories(folder);
        const std::string program = folder + "/tanvo4_6";
        // Stands in for the program: writes the arguments it was given.
        std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$TANVO_ARGS.new\" && "
                                  "mv \"$TANVO_ARGS.new\" \"$TANVO_ARGS\"\n";
        // The launcher can start the script only if it is executable. The temporary stream has
        // closed by now, so the script is complete on disk.
        std::filesystem::permissions(program, std::filesystem::perms(0755));
        // The script fills args.new and then renames it, so once this path exists its content is
        // complete and the wait below cannot read half a list.
        const std::string out = home.File("args");
        // The script inherits this through the launcher, which leaves the command line free for
        // the arguments under test.
        setenv("TANVO_ARGS", out.c_str(), 1);
        forms::FileTypeRegistration r = Tnv();
        r.programFolder = folder;
        // Reporting every tool as missing still writes the files, and leaves the user's own
        // defaults untouched.
        auto noTools = [](const std::vector<std::string>&) { return desktop::kToolMissing; };
        ASSERT_EQ(desktop::RegisterFileType(r, program, home.Path(), noTools), forms::FileTypeResult::Done);
        const std::string opened = home.File("a touch.tnv");
        ASSERT_EQ(desktop::RunTool({"gio", "launch", home.File("applications/tanvo.desktop"), opened}), 0);
        // The launcher does not wait for the program.
        for (int i = 0; i < 3000 && !std::filesystem::exists(out); ++i) usleep(10000);
        unsetenv("TANVO_ARGS");
        // If the 30 seconds of waiting run out, this is empty and the comparison below fails.
        const std::string args = ReadText(out);
        // The script ends each argument with a NUL. The length 17 covers the 16 characters of the
        // option and its NUL, which a plain C string conversion would drop.
        EXPECT_EQ(args, std::string("--program-folder\0", 17) + folder + '\0' + opened + '\0');
    }
}

TEST(DesktopFileType, FailuresAreReportedByKind)
{
    {
        TempFolder home;
        // A regular file named mime makes it impossible to create the packages folder beneath it.
        std::ofstream(home.File("mime")) << "a file where the folder belongs";
        Recorder tools;
        EXPECT_EQ(desktop::RegisterFileType(Tnv(), "/p", home.Path(), tools.Runner()), forms::FileTypeResult::CannotCreateFolder);
        EXPECT_TRUE(tools.calls.empty());
    }
    {
        TempFolder home;
        // A folder with the entry's own name makes writing the entry fail. The XML is written
        // first, so it exists afterwards, but no tool has run.
        std::filesystem::create_directories(home.File("applications/tanvo.desktop"));
        Recorder tools;
        EXPECT_EQ(desktop::RegisterFileType(Tnv(), "/p", home.Path(), tools.Runner()), forms::FileTypeResult::CannotWrite);
        EXPECT_TRUE(std::filesystem::exists(home.File("mime/packages/tanvo.xml")));
        EXPECT_TRUE(tools.calls.empty());
    }
    {
        TempFolder home;
        Recorder tools;
        tools.status = 2;
        EXPECT_EQ(desktop::RegisterFileType(Tnv(), "/p", home.Path(), tools.Runner()), forms::FileTypeResult::CannotWrite);
        // The first tool's failure ends the registration, so the other two are not called.
        EXPECT_EQ(tools.calls.size(), 1u);
        tools.status = desktop::kToolMissing;  // absent tools are passed over
        EXPECT_EQ(desktop::RegisterFileType(Tnv(), "/p", home.Path(), tools.Runner()), forms::FileTypeResult::Done);
    }
}

TEST(DesktopFileType, ToolsRunWithoutAShell)
{
    EXPECT_EQ(desktop::RunTool({"true"}), 0);
    EXPECT_EQ(desktop::RunTool({"false"}), 1);
    // A program that cannot be found has its own result, which lets registration tell it from a
    // tool that ran and failed.
    EXPECT_EQ(desktop::RunTool({"no-such-tool-for-tanvo"}), desktop::kToolMissing);
    // Shell characters reach the program as they are.
    EXPECT_EQ(desktop::RunTool({"test", "a;b $(x)", "=", "a;b $(x)"}), 0);
}

TEST(DesktopFileType, DataHomeFollowsXdg)
{
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards old only tells
    // whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    EXPECT_EQ(desktop::DataHome(), "/tmp/xdg-data");
    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(std::filesystem::path(desktop::DataHome()).filename(), "share");
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    // Tied to the name of the test executable: renaming that target breaks this check.
    EXPECT_EQ(std::filesystem::path(desktop::OwnExecutable()).filename(), "tanvo_platform_tests");
}

}  // namespace

namespace {

TEST(DesktopFileType, TheMimeDatabaseTakesThePackage)
{
    TempFolder home;
    // Only the database of the temporary folder is built: the user's default
    // applications stay as they are.
    auto run = [](const std::vector<std::string>& argv) {
        // The real tool runs on the temporary folder only; the other two commands count as
        // missing, which registration accepts.
        return argv[0] == "update-mime-database" ? desktop::RunTool(argv) : desktop::kToolMissing;
    };
    if (desktop::RunTool({"update-mime-database", "-v"}) == desktop::kToolMissing) GTEST_SKIP() << "no update-mime-database";
    ASSERT_EQ(desktop::RegisterFileType(Tnv(), "/p", home.Path(), run), forms::FileTypeResult::Done);
    // The tool generates globs2 from the package, so finding the pattern there shows that the XML
    // was accepted. Searching for a part allows for the weight that starts each line.
    EXPECT_NE(ReadText(home.File("mime/globs2")).find("application/x-tanvo:*.tnv"), std::string::npos);
}

}  // namespace
