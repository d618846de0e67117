/*
 * Runs one reading of a family file and turns the failures it expects into texts for the user.
 * LoadFamilyFile fills the caller's store and hands back either nothing or a reason, so no failure
 * text is shown from here. A caller wraps that reason with FamilyFileErrorText for a message box,
 * and passes the result through OneLine when it goes to standard error. Running out of memory is
 * caught here as well, with the count of persons taken from the partly filled store.
 */
#include "app/FamilyLoad.h"

#include "app/PictureProbe.h"
#include "family/FamilyFile.h"
#include "family/FamilyStore.h"

#include <new>
#include <system_error>
#include <sys/stat.h>

namespace quorvell {

namespace {

// Why a family file could not be read, in words a user can act on.
std::string ReasonText(const FamilyFileError& error)
{
    switch (error.reason) {
    case ReadFailure::NoSuchFile:
        return "No such file";
    case ReadFailure::PermissionDenied:
        return "Permission denied";
    case ReadFailure::Folder:
        return "It is a folder, not a file";
    case ReadFailure::NotFamily:
        return "Not a family file: " + std::string(error.notFamily);
    case ReadFailure::Unreadable:
        break;
    }
    return "The file cannot be read";
}

} // namespace

std::string NotEnoughMemory(const std::string& path, std::size_t persons)
{
    struct stat status { };
    // Rounds up to whole megabytes, so 1 byte gives 1 and 1048577 bytes give 2. A file whose size
    // cannot be asked counts as 0.
    const long long megabytes =
        ::stat(path.c_str(), &status) == 0 ? (status.st_size + (1 << 20) - 1) >> 20 : 0;
    return "Not enough memory to read it (" + std::to_string(persons) +
        (persons == 1 ? " person" : " persons") + " read of " + std::to_string(megabytes) + " MB)";
}

std::string NotEnoughMemoryToShow(std::size_t persons)
{
    return "Not enough memory to show it (" + std::to_string(persons) +
        (persons == 1 ? " person" : " persons") + " read)";
}

std::optional<std::string> LoadFamilyFile(const std::string& path, FamilyStore& store,
                                          FamilyFindings* findings, FamilyFileInfo* info,
                                          PipeFiles pipes)
{
    struct stat status { };
    // Folders and paths that stat cannot reach pass this test on purpose: the reading below then
    // fails with its own, more exact reason.
    if (pipes == PipeFiles::Refuse && ::stat(path.c_str(), &status) == 0 &&
        !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        return std::string("It is a pipe or a device, not a file");
    FamilyFileInfo read;
    try {
        read = findings != nullptr ? ReadAndCheckFamilyFile(path, store, *findings, DrawablePicture)
                                   : ReadFamilyFile(path, store);
    } catch (const std::bad_alloc&) {
        return NotEnoughMemory(path, store.persons.size());
    } catch (const std::system_error& error) {
        // A thread of the reading that could not start, for want of memory for its stack.
        if (error.code() != std::errc::resource_unavailable_try_again)
            throw;
        return NotEnoughMemory(path, store.persons.size());
    }
    // Filled in before the error is looked at, so the caller gets it for a failed reading too,
    // though not when memory ran out.
    if (info != nullptr)
        *info = read;
    if (read.error)
        return ReasonText(*read.error);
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
