#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvell {

// True when a file of that name exists (relative names against the working directory).
// Only an existence test: the file is not opened.
bool FileExists(const std::string& path);

// A regular file opened for reading only. A folder, a device, a pipe or a socket is
// refused before a byte is read, so that a name such as /dev/zero or a pipe can neither
// fill the memory nor block.
class ReadOnlyFile {
public:
    // None when the file cannot be opened or is not a regular file.
    static std::optional<ReadOnlyFile> Open(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // The size in bytes when the file was opened.
    std::uint64_t Size() const { return size; }
    // Reads at the current position until the buffer is full, the file ends or a read
    // fails; the number of bytes read.
    std::size_t Read(std::span<std::uint8_t> buffer);

private:
    ReadOnlyFile(int descriptor, std::uint64_t size)
        : descriptor(descriptor)
        , size(size)
    { }
    int descriptor = -1;
    std::uint64_t size = 0;
};

// The whole content of a regular file of at most maxSize bytes, opened read-only; none
// when it cannot be opened or read, is no regular file, or is larger.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path,
                                                       std::uint64_t maxSize);

} // namespace quorvell
