#pragma once

// Results recorded from a run of the program and compared on every later run: pixels of
// panes, picks, dumps. Large results are kept as a 64-bit hash of their bytes, small ones
// literally. One file per case, a line "key value" per result, in the order recorded.
// Run a test with QUORVELL_RECORD_RESULTS=1 to rewrite its file after an intended change;
// review the difference and commit it with the reason.
//
// A large result recorded with its parts (AddPixels, AddText) also keeps a hash of each
// part in a second file beside the first (".parts"), so that a failure names the first
// part that differs: a region of the pixels, a range of lines.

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

    // Pixels of a width x height picture, row by row: the hash of all of them, and of each
    // of kTiles x kTiles regions.
    void AddPixels(const std::string& key, std::span<const std::uint32_t> pixels, int width,
                   int height)
    {
        Add(key, HashOf(AsBytes(pixels)));
        for (int ty = 0; ty < kTiles; ++ty) {
            for (int tx = 0; tx < kTiles; ++tx) {
                const int x0 = width * tx / kTiles, x1 = width * (tx + 1) / kTiles;
                const int y0 = height * ty / kTiles, y1 = height * (ty + 1) / kTiles;
                std::string region;
                for (int y = y0; y < y1; ++y) {
                    const auto row =
                        pixels.subspan(std::size_t(y) * std::size_t(width) + std::size_t(x0),
                                       std::size_t(x1 - x0));
                    const auto bytes = AsBytes(row);
                    region.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
                }
                const std::string name = "pixels x " + std::to_string(x0) + "-" +
                    std::to_string(x1 - 1) + ", y " + std::to_string(y0) + "-" +
                    std::to_string(y1 - 1);
                parts.push_back({ key, name, HashOf(region) });
            }
        }
    }

    // A text: the hash of all of it, and of each run of kLinesPerPart lines.
    void AddText(const std::string& key, std::string_view text)
    {
        Add(key, HashOf(text));
        std::size_t line = 1;
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = at;
            std::size_t lines = 0;
            while (end < text.size() && lines < kLinesPerPart) {
                const std::size_t feed = text.find('\n', end);
                end = feed == std::string_view::npos ? text.size() : feed + 1;
                ++lines;
            }
            const std::string name =
                "lines " + std::to_string(line) + "-" + std::to_string(line + lines - 1);
            parts.push_back({ key, name, HashOf(text.substr(at, end - at)) });
            line += lines;
            at = end;
        }
    }

    // Writes the results (and their parts) as the recorded ones.
    ::testing::AssertionResult Record() const
    {
        std::ofstream out(path, std::ios::binary);
        for (const auto& [key, value] : results)
            out << key << ' ' << value << '\n';
        if (!parts.empty()) {
            std::ofstream partsOut(PartsPath(), std::ios::binary);
            for (const Part& part : parts)
                partsOut << part.key << '\t' << part.name << '\t' << part.hash << '\n';
            if (!partsOut)
                return ::testing::AssertionFailure() << "cannot write " << PartsPath();
        }
        return out ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << "cannot write " << path;
    }

    // Compares every result with the recorded one, naming each that differs, or rewrites
    // the file in record mode.
    ::testing::AssertionResult Check() const
    {
        const char* mode = std::getenv("QUORVELL_RECORD_RESULTS");
        if (mode != nullptr && std::string(mode) == "1")
            return Record();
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
        std::string first;
        for (const auto& [key, value] : results) {
            auto found = recorded.find(key);
            if (found == recorded.end())
                differences << "\n  " << key << ": not recorded (now " << value << ")";
            else if (found->second != value)
                differences << "\n  " << key << ": recorded " << found->second << ", now " << value;
            else
                continue;
            if (first.empty())
                first = key + FirstPartDiffering(key);
        }
        if (results.size() != order.size())
            differences << "\n  " << order.size() << " results recorded, " << results.size()
                        << " now";
        const std::string text = differences.str();
        if (text.empty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "results differ from " << path << "; the first that differs: " << first << text;
    }

private:
    static constexpr int kTiles = 4;
    static constexpr std::size_t kLinesPerPart = 256;

    struct Part {
        std::string key;
        std::string name;
        std::string hash;
    };

    static std::span<const std::uint8_t> AsBytes(std::span<const std::uint32_t> pixels)
    {
        return { reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size_bytes() };
    }

    std::filesystem::path PartsPath() const
    {
        std::filesystem::path parts = path;
        return parts.replace_extension(".parts");
    }

    // ", in <part>" for the first part of key whose hash is not the recorded one, or
    // nothing when key has no parts recorded.
    std::string FirstPartDiffering(const std::string& key) const
    {
        std::ifstream in(PartsPath(), std::ios::binary);
        std::map<std::pair<std::string, std::string>, std::string> recorded;
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t a = line.find('\t');
            const std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
            if (b != std::string::npos)
                recorded[{ line.substr(0, a), line.substr(a + 1, b - a - 1) }] = line.substr(b + 1);
        }
        for (const Part& part : parts) {
            if (part.key != key)
                continue;
            auto found = recorded.find({ part.key, part.name });
            if (found == recorded.end())
                return ", in " + part.name + " (no part recorded there)";
            if (found->second != part.hash)
                return ", in " + part.name;
        }
        return "";
    }

    std::filesystem::path path;
    std::vector<std::pair<std::string, std::string>> results;
    std::vector<Part> parts;
};

} // namespace quorvell
