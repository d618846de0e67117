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
#include "tests/support/TemporaryFile.h"

#include <memory>
#include <string_view>

namespace quorvell {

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
