#include "app/file_association.h"

#include "core/errors.h"
#include "program/program.h"

namespace tanvo {

namespace {

void CreateFileAssociation(Program& p, const forms::FileTypeRegistration& registration)
{
    switch (p.platform.RegisterFileType(registration)) {
    case forms::FileTypeResult::Done: break;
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
        // A PNG: the desktop shows no Windows icon file.
        r.iconPath = p.paths.In("tanvo.png");
        r.programName = kProgramTitle;
        r.programFolder = p.paths.folder;
        CreateFileAssociation(p, r);
    } catch (const std::exception& e) {
        p.MsgBox("mnuSetFileAss error: " + core::DescriptionOf(e));
    }
}

}  // namespace tanvo
