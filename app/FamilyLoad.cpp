#include "app/FamilyLoad.h"

#include "app/PictureProbe.h"
#include "family/FamilyFile.h"
#include "family/FamilyStore.h"
#include "platform/ErrorMessage.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvell {

namespace {

// Why a file the reader could not read is unreadable, in words a user can act on.
std::string ReasonFor(const std::string& path)
{
    struct stat status { };
    if (path.empty() || ::stat(path.c_str(), &status) != 0) {
        if (errno == EACCES)
            return "Permission denied";
        return "No such file";
    }
    if (S_ISDIR(status.st_mode))
        return "It is a folder, not a file";
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (descriptor < 0)
        return errno == EACCES ? "Permission denied" : "The file cannot be read";
    ::close(descriptor);
    return "The file cannot be read";
}

} // namespace

std::optional<std::string> LoadFamilyFile(const std::string& path, FamilyStore& store,
                                          FamilyFindings* findings, FamilyFileInfo* info)
{
    // The readers announce a failure with a bare title; the caller reports it with the
    // file's name and the reason instead.
    ErrorMessageHook previous = ExchangeErrorMessageHook([](const std::string&) {});
    const FamilyFileInfo read = findings != nullptr
        ? ReadAndCheckFamilyFile(path, store, *findings, DrawablePicture)
        : ReadFamilyFile(path, store);
    ExchangeErrorMessageHook(std::move(previous));
    if (info != nullptr)
        *info = read;
    if (!read.notFamily.empty())
        return "Not a family file: " + std::string(read.notFamily);
    if (!read.opened)
        return ReasonFor(path);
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
