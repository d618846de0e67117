#pragma once

// Results recorded from a run of the program and compared on every later run: pixels of
// panes, picks, dumps. Large results are kept as a 64-bit hash of their bytes, small ones
// literally. One file per case, a line "key value" per result, in the order recorded.
// Run a test with QUORVELL_RECORD_RESULTS=1 to rewrite its file after an intended change;
// review the difference and commit it with the reason.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvell {

// FNV-1a over the bytes, as 16 hex digits.
inline std::string HashOf(std::span<const std::uint8_t> bytes)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ULL;
    }
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

inline std::string HashOf(std::string_view text)
{
    return HashOf(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

class RecordedResults {
public:
    // path: the file of this case, under the source tree.
    explicit RecordedResults(std::filesystem::path path)
        : path(std::move(path))
    { }

    void Add(const std::string& key, const std::string& value) { results.emplace_back(key, value); }

    // Compares every result with the recorded one, naming each that differs, or rewrites
    // the file in record mode.
    ::testing::AssertionResult Check() const
    {
        const char* mode = std::getenv("QUORVELL_RECORD_RESULTS");
        if (mode != nullptr && std::string(mode) == "1") {
            std::ofstream out(path, std::ios::binary);
            for (const auto& [key, value] : results)
                out << key << ' ' << value << '\n';
            return out ? ::testing::AssertionSuccess()
                       : ::testing::AssertionFailure() << "cannot write " << path;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return ::testing::AssertionFailure() << "no recorded results at " << path;
        std::map<std::string, std::string> recorded;
        std::vector<std::string> order;
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t space = line.find(' ');
            if (space == std::string::npos)
                continue;
            recorded[line.substr(0, space)] = line.substr(space + 1);
            order.push_back(line.substr(0, space));
        }
        std::ostringstream differences;
        for (const auto& [key, value] : results) {
            auto found = recorded.find(key);
            if (found == recorded.end())
                differences << "\n  " << key << ": not recorded (now " << value << ")";
            else if (found->second != value)
                differences << "\n  " << key << ": recorded " << found->second << ", now " << value;
        }
        if (results.size() != order.size())
            differences << "\n  " << order.size() << " results recorded, " << results.size()
                        << " now";
        const std::string text = differences.str();
        if (text.empty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "results differ from " << path << ":" << text;
    }

private:
    std::filesystem::path path;
    std::vector<std::pair<std::string, std::string>> results;
};

} // namespace quorvell
