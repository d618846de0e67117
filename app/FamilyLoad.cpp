#include "app/FamilyLoad.h"

#include "app/PictureProbe.h"
#include "family/FamilyFile.h"
#include "family/FamilyStore.h"
#include "platform/ErrorMessage.h"

#include <cerrno>
#include <new>
#include <system_error>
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

std::string NotEnoughMemory(const std::string& path, std::size_t persons)
{
    struct stat status { };
    const long long megabytes =
        ::stat(path.c_str(), &status) == 0 ? (status.st_size + (1 << 20) - 1) >> 20 : 0;
    return "Not enough memory to read it (" + std::to_string(persons) +
        (persons == 1 ? " person" : " persons") + " read of " + std::to_string(megabytes) + " MB)";
}

std::optional<std::string> LoadFamilyFile(const std::string& path, FamilyStore& store,
                                          FamilyFindings* findings, FamilyFileInfo* info)
{
    // The readers announce a failure with a bare title; the caller reports it with the
    // file's name and the reason instead.
    ErrorMessageHook previous = ExchangeErrorMessageHook([](const std::string&) {});
    FamilyFileInfo read;
    try {
        read = findings != nullptr ? ReadAndCheckFamilyFile(path, store, *findings, DrawablePicture)
                                   : ReadFamilyFile(path, store);
    } catch (const std::bad_alloc&) {
        ExchangeErrorMessageHook(std::move(previous));
        return NotEnoughMemory(path, store.persons.size());
    } catch (const std::system_error& error) {
        // A thread of the reading that could not start, for want of memory for its stack.
        ExchangeErrorMessageHook(std::move(previous));
        if (error.code() != std::errc::resource_unavailable_try_again)
            throw;
        return NotEnoughMemory(path, store.persons.size());
    }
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
