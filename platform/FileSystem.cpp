/*
 * Tests for files and reads regular ones through POSIX calls. Open gives out an object that owns
 * one descriptor; a move passes it on and leaves -1 behind, and the destructor closes what is
 * still held. ReadFileBytes builds on this, checking the size taken at opening before it
 * allocates.
 */
#include "platform/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quorvell {

bool FileExists(const std::string& path)
{
    // stat succeeds for folders and devices too, so true here does not mean that
    // ReadOnlyFile::Open accepts the name.
    struct stat status { };
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

std::optional<ReadOnlyFile> ReadOnlyFile::Open(const std::string& path)
{
    // Without O_NONBLOCK, opening a pipe that has no writer waits for one; the check of
    // the kind comes right after the open, on the opened file itself.
    int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status { };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
        ::close(descriptor);
        return std::nullopt;
    }
    return ReadOnlyFile(descriptor, std::uint64_t(status.st_size));
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1))
    , size(other.size)
{ }

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept
{
    // Without this test a self-move would close the descriptor and then keep its stale number.
    if (this != &other) {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = std::exchange(other.descriptor, -1);
        size = other.size;
    }
    return *this;
}

std::size_t ReadOnlyFile::Read(std::span<std::uint8_t> buffer)
{
    std::size_t got = 0;
    // One read may deliver fewer bytes than asked for, so the loop goes on. End of file and an
    // error both end it, and the caller sees only a short count.
    while (got < buffer.size()) {
        ssize_t n = ::read(descriptor, buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    return got;
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path,
                                                       std::uint64_t maxSize)
{
    auto file = ReadOnlyFile::Open(path);
    if (!file || file->Size() > maxSize)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(std::size_t(file->Size()));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    // A file that shrank since it was opened is a failed read.
    if (file->Read(bytes) != bytes.size())
        return std::nullopt;
    return bytes;
}

} // namespace quorvell
