// The "Set .tnv file association" command and its messages.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/file_association.h"
#include "fake/test_program.h"

namespace tanvo::test {
namespace {

// The platform records each registration and leaves the desktop untouched, so every field can be
// compared. The count is asserted first because the record is then read by reference.
TEST(FileAssociation, RegistersTheTnvType)
{
    TestProgram t;
    mnuSetFileAss_Click(t.p());
    ASSERT_EQ(t.platform.fileTypes.size(), 1u);
    const auto& r = t.platform.fileTypes[0];
    EXPECT_EQ(r.extension, ".tnv");
    EXPECT_EQ(r.description, "Tanvo data file");
    EXPECT_EQ(r.iconPath, t.folder.File("tanvo.png"));
    EXPECT_EQ(r.programName, "Tanvo4_6");
    // The program folder's copy opens the files, not wherever this one runs from.
    EXPECT_EQ(r.programFolder, t.folder.Path());
    // Said, with the folder the desktop will start the program with.
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{".tnv files now open in Tanvo4_6 with the program folder " + t.folder.Path()});
}

// A desktop starts the program from a directory of its own, so a relative folder would lead
// nowhere. "./Tanvo" must be registered as a full path without the dot, and the icon path built
// from it.
TEST(FileAssociation, ARelativeProgramFolderIsRegisteredWhole)
{
    TestProgram t;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(t.folder.Path());
    t.p().paths.folder = "./Tanvo";
    mnuSetFileAss_Click(t.p());
    // The working directory belongs to the whole process, so it is put back before the assertion,
    // which could leave the test early.
    std::filesystem::current_path(before);
    ASSERT_EQ(t.platform.fileTypes.size(), 1u);
    EXPECT_EQ(t.platform.fileTypes[0].programFolder, t.folder.File("Tanvo"));
    EXPECT_EQ(t.platform.fileTypes[0].iconPath, t.folder.File("Tanvo/tanvo.png"));
}

// A folder that cannot be created also leaves the value unwritten, so that failure gives two
// messages in this order; a failed write gives only the second.
TEST(FileAssociation, FailuresShowTheirMessages)
{
    struct Case {
        forms::FileTypeResult result;
        std::vector<std::string> messages;
    };
    for (const Case& c : {Case{forms::FileTypeResult::CannotCreateFolder, {"Error: Creating Key!", "Error Setting String Value!"}},
                          Case{forms::FileTypeResult::CannotWrite, {"Error Setting String Value!"}}}) {
        // A new program for each case keeps the first case's messages out of the second.
        TestProgram t;
        t.platform.fileTypeResult = c.result;
        mnuSetFileAss_Click(t.p());
        EXPECT_EQ(t.platform.MessageTexts(), c.messages);
        for (const auto& m : t.platform.messages) EXPECT_EQ(m.title, "Tanvo4_6");
    }
}

// An error raised during registration, unlike a failure result, is reported with the command's
// name and the error's text.
TEST(FileAssociation, OtherErrorsNameTheCommand)
{
    TestProgram t;
    t.platform.fileTypeError = core::errPathNotFound;
    mnuSetFileAss_Click(t.p());
    EXPECT_EQ(t.platform.MessageTexts(), std::vector<std::string>{"mnuSetFileAss error: Path not found"});
}

}  // namespace
}  // namespace tanvo::test
