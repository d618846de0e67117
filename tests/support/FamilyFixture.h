#pragma once

// Test helpers for anything that needs a family: write a family text to a temporary
// file and read it with the real reader, and fix the clock's year.
//
//     ScopedYear year(2026);                       // before the store is made
//     auto store = ReadFamilyText("Anna Berg\n- born 1931\n");
//
// Header-only on purpose: the helpers are compiled into the test that uses them, so
// every test executable links them against its own libraries.

#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "platform/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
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

// A store read by FamilyReader from a file holding exactly these bytes.
inline std::unique_ptr<FamilyStore> ReadFamilyText(std::string_view text)
{
    TemporaryFile file(text);
    auto store = std::make_unique<FamilyStore>();
    FamilyReader reader(file.path, *store);
    return store;
}

// Makes the clock's year `year` until destruction, then gives back the real clock.
class ScopedYear {
public:
    explicit ScopedYear(int year)
    {
        SetYearSourceForTesting([year] { return year; });
    }
    ~ScopedYear() { SetYearSourceForTesting({}); }
    ScopedYear(const ScopedYear&) = delete;
    ScopedYear& operator=(const ScopedYear&) = delete;
};

} // namespace quorvell
