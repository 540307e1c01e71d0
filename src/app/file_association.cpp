#include "app/file_association.h"

#include <filesystem>

#include "core/errors.h"
#include "program/program.h"

namespace tanvo {

namespace {

void CreateFileAssociation(Program& p, const forms::FileTypeRegistration& registration)
{
    switch (p.platform.RegisterFileType(registration)) {
    case forms::FileTypeResult::Done:
        // The desktop shows no sign of it; the files will use this folder.
        p.MsgBox(registration.extension + " files now open in " + registration.programName + " with the program folder " +
                 registration.programFolder);
        break;
    case forms::FileTypeResult::CannotCreateFolder:
        // Nothing can be written into a folder that is not there.
        p.MsgBox("Error: Creating Key!");
        p.MsgBox("Error Setting String Value!");
        break;
    case forms::FileTypeResult::CannotWrite: p.MsgBox("Error Setting String Value!"); break;
    }
}

}  // namespace

void mnuSetFileAss_Click(Program& p)
{
    try {
        forms::FileTypeRegistration r;
        r.extension = ".tnv";
        r.mimeType = "application/x-tanvo";
        r.description = "Tanvo data file";
        // The desktop starts the program from elsewhere: the folder whole.
        const std::string folder = std::filesystem::absolute(p.paths.folder).lexically_normal().string();
        // A PNG: the desktop shows no Windows icon file.
        r.iconPath = (std::filesystem::path(folder) / "tanvo.png").string();
        r.programName = kProgramTitle;
        r.programFolder = folder;
        CreateFileAssociation(p, r);
    } catch (const std::exception& e) {
        p.MsgBox("mnuSetFileAss error: " + core::DescriptionOf(e));
    }
}

}  // namespace tanvo
