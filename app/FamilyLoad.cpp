#include "app/FamilyLoad.h"

#include "app/PictureProbe.h"
#include "family/FamilyFile.h"
#include "family/FamilyStore.h"

namespace quorvell {

namespace {

// Why a family file could not be read, in words a user can act on.
std::string ReasonText(ReadFailure reason)
{
    switch (reason) {
    case ReadFailure::NoSuchFile:
        return "No such file";
    case ReadFailure::PermissionDenied:
        return "Permission denied";
    case ReadFailure::Folder:
        return "It is a folder, not a file";
    case ReadFailure::Unreadable:
        break;
    }
    return "The file cannot be read";
}

} // namespace

std::optional<std::string> LoadFamilyFile(const std::string& path, FamilyStore& store,
                                          FamilyFindings* findings, FamilyFileInfo* info)
{
    const FamilyFileInfo read = findings != nullptr
        ? ReadAndCheckFamilyFile(path, store, *findings, DrawablePicture)
        : ReadFamilyFile(path, store);
    if (info != nullptr)
        *info = read;
    if (read.error)
        return ReasonText(read.error->reason);
    return std::nullopt;
}

std::string FamilyFileFilter()
{
    return "Family files (*.txt *.ged *.GED);;GEDCOM files (*.ged *.GED);;All files (*)";
}

std::string FamilyFileErrorText(const std::string& path, const std::string& reason)
{
    return "Error Reading Family File\n" + path + '\n' + reason;
}

std::string OneLine(const std::string& text)
{
    std::string line;
    for (char c : text) {
        if (c == '\n')
            line += ": ";
        else
            line += c;
    }
    return line;
}

} // namespace quorvell
