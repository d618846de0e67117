#pragma once

// The input of one fuzz run as a file the readers can open by name: an anonymous file in
// memory, rewritten for each input, named through /proc/self/fd. It is a regular file to
// every reader and costs no disk.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace quorvell::fuzz {

class FuzzFile {
public:
    FuzzFile()
    {
        descriptor = ::memfd_create("quorvell-fuzz-input", MFD_CLOEXEC);
        if (descriptor < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        path = "/proc/self/fd/" + std::to_string(descriptor);
    }
    ~FuzzFile() { ::close(descriptor); }
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;

    // Makes the file hold exactly these bytes.
    void Set(const std::uint8_t* data, std::size_t size)
    {
        if (::ftruncate(descriptor, 0) != 0 ||
            ::pwrite(descriptor, data, size, 0) != ssize_t(size)) {
            std::perror("memfd write");
            std::abort();
        }
    }

    std::string path;

private:
    int descriptor = -1;
};

// Stops the run with a message when a property does not hold.
inline void Require(bool holds, const std::string& what)
{
    if (!holds) {
        std::fprintf(stderr, "property failed: %s\n", what.c_str());
        std::abort();
    }
}

} // namespace quorvell::fuzz
