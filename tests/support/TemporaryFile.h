#pragma once

// Temporary files and folders for tests, removed on destruction. Header-only, so that
// any test executable can use them without linking anything more.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace quorvell {

// A file with the given bytes in the temporary folder, removed on destruction.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string_view bytes, std::string_view suffix = ".txt")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvell-XXXXXX").string();
        pattern += suffix;
        int descriptor = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
        if (descriptor < 0)
            std::abort();
        path = pattern;
        std::size_t written = 0;
        while (written < bytes.size()) {
            ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
            if (n <= 0)
                std::abort();
            written += static_cast<std::size_t>(n);
        }
        ::close(descriptor);
    }
    ~TemporaryFile() { std::remove(path.c_str()); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::string path;
};

// An empty folder in the temporary folder, removed with its content on destruction.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvell-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::filesystem::path path;
};

} // namespace quorvell
