// Both dumps of a table of families, against digests recorded from the reader and dump
// writers as they were before reading was made flat, the scene dumps with the status text
// of each person sign added since: every byte must stay the same.
// The clock is fixed, and the line naming the file (a temporary path) is left out.

#include "app/Dumps.h"
#include "tests/support/FamilyFixture.h"
#include "tests/support/LayoutFamilies.h"
#include "tests/support/TemporaryFile.h"
#include "tools/ConnectedFamilyGenerator.h"
#include "tools/FamilyGenerator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace quorvell {
namespace {

std::string GeneratedFamily(std::size_t persons)
{
    TemporaryFile file("");
    std::FILE* out = std::fopen(file.path.c_str(), "w");
    EXPECT_TRUE(out && FamilyGenerator(persons).Write(out));
    std::fclose(out);
    std::ifstream in(file.path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ExampleFamily()
{
    std::ifstream in(QUORVELL_SOURCE_DIR "/examples/MyFamily.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Repeated(std::string_view text, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// A name line of exactly `length` bytes before its line feed.
std::string NameOfLength(std::size_t length)
{
    std::string name = "Karl ";
    name += std::string(length - name.size(), 'b');
    return name;
}

using namespace std::string_literals;
using layout_test::AncestorLine;
using layout_test::DescendantLine;
using layout_test::RandomPedigree;

struct Family {
    const char* name;
    std::function<std::string()> text;
    const char* familyDigest; // of --dump-family; none for a file that is refused
    const char* sceneDigest;  // of --dump-scene; none for families too large to lay out here
};

const Family kFamilies[] = {
    { "example", ExampleFamily, "6ddb03823eb1ae68", "5cd0c9992fe30ad6" },
    { "generated_5000", [] { return GeneratedFamily(5000); }, "2665323f07177ae9",
      "5303d11444e03500" },
    { "generated_100000", [] { return GeneratedFamily(100000); }, "5572f91ee51da5dd", nullptr },
    { "connected_2000", [] { return ConnectedFamilyGenerator(2000, 1).Text(); }, "f0dbb38c286f2166",
      "09ce65f1c4643a82" },
    { "random_pedigree", [] { return RandomPedigree(7, 12, 0.8); }, "b2b45ab11d7acaa6",
      "4f688e577236eabd" },
    { "ancestor_line", [] { return AncestorLine(200, "fmm"); }, "d1e2ab25324db8e3",
      "49a146b40e486077" },
    { "descendant_line", [] { return DescendantLine(200); }, "ce6ba9c9e7145d0e",
      "241f137ba9f4a8d3" },
    { "empty_file", [] { return ""s; }, "d19c7d22415741fc", "cd345c6513d81a0a" },
    { "attributes_before_anyone",
      [] { return "- born 1900\n- father Karl Berg\nAnna Berg\n- female\n"s; }, "ee87af33afb91a2c",
      "0ed92c6f8c58ae00" },
    // No text: refused alone; within a larger file, past its head, read as before.
    { "nul_bytes",
      [] {
          return "Anna\0Berg\n- born 1931\0 in Lund\n- father Karl\0\n\0Olof Lind\n- married Anna\n"s;
      },
      nullptr, nullptr },
    { "invalid_utf8",
      [] {
          return "Anna \xC5str\xF6m\n- born 1931 in G\xE4vle\n- mother \xFF\xFE Berg\n"
                 "Olof \xE2\x82 Lind\n- married Anna \xC5str\xF6m in \xED\xA0\x80 Ystad\n"
                 "- note \xF4\x90\x80\x80 over the top\n- picture \xC0\xAF.bmp caption \xE2\x82\xAC a euro\n"s;
      },
      "13edc8e1aa5f3f1c", "9e98613be0487e42" },
    { "crlf_and_whitespace",
      [] {
          return "Anna   Berg\r\n-\tborn  1931\t\tin \v Lund \r\n  - female\r\n\r\n \t \r\n"
                 "-married   Olof Lind  on 1955\r\nOlof Lind\r\n- married:  Anna Berg marriedName: "
                 "Anna Lind\r\n"
                 "END\r\nEva Berg\r\n- b: 1905\r\n- deceased: 1990\r\n"s;
      },
      "d412e4289517f9b6", "5421fbac47811131" },
    { "no_final_line_feed", [] { return "Anna Berg\n- born 1931\nKarl Berg\n- d 1975"s; },
      "4d0ca7dee8143440", "bb9e895b1ff5cf0e" },
    { "long_lines",
      [] {
          return NameOfLength(9997) + "\n- born 1931\n" + NameOfLength(9998) + "\n- father " +
              NameOfLength(9997) + "\n" + NameOfLength(9999) + "\n" + NameOfLength(25000) +
              "\n- note " + Repeated("word ", 5000) + "\n- born 1700\n";
      },
      "77ca76229966fb80", "3276b123ce48535a" },
    { "every_keyword_form",
      [] {
          return "Anna Berg\n- f\n- b 1 Jan 1931 in Lund b 1932 in Ystad\n- mother: Eva Berg\n- "
                 "father: Karl Berg\n"
                 "- mated Olof Lind in 1955 in Malmo marriedname Anna Lind picture w.bmp caption "
                 "The boat\n"
                 "- married: Per Holm on 1960 divorced 1970 marriedName: Anna Holm\n"
                 "- photo a.bmp photo: b.bmp caption: B at home\n- note: first note: with a note\n"
                 "- d 2001 in Lund\n- male female\nKarl Berg\n- m\n- born: 1900\n- died 1975\n"
                 "Per Holm\n- mated: Anna Berg\n- divorced 1999\n- in Lund\nEva Berg\n- born 19o5\n"
                 "- born 12345\n"s;
      },
      "78a57f24036ade13", "650db7acf8518afe" },
    { "repeated_and_self_references",
      [] {
          return "Anna Berg\n- mother Anna Berg\n- father Karl Berg\nAnna Berg\n- father Olof "
                 "Lind\n"
                 "- married Anna Berg\nKarl Berg\n- married Eva Berg\n- married Eva Berg on 1950\n"
                 "Eva Berg\n- married Karl Berg in 1951\n- mother\n- father\n"s;
      },
      "c9701e52a4cf7a3a", "91bda9b79952500f" },
};

// Every small family of the table one after another, over and over, into a file of
// several megabytes: a file this large is taken apart in stretches on several threads,
// and where a stretch begins must change nothing.
std::string SmallFamiliesRepeated()
{
    std::string round;
    for (const Family& family : kFamilies) {
        std::string_view name = family.name;
        if (!name.starts_with("generated") && !name.starts_with("connected"))
            round += family.text() + "\n";
    }
    std::string text;
    for (std::size_t times = 0; text.size() < (std::size_t(6) << 20); ++times) {
        // A line of a different length each round, so that stretches start elsewhere.
        text += "Round " + Repeated("x", times) + "\n";
        text += round;
    }
    return text;
}

std::uint64_t Digest(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// The digest of a dump without its "file" line, as 16 hex digits.
std::string DumpDigest(int (*dump)(const std::string&, const std::optional<std::string>&,
                                   std::ostream&, std::ostream&),
                       const std::string& path)
{
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(dump(path, std::nullopt, out, err), 0) << err.str();
    std::string text = out.str();
    std::size_t file = text.find("\n  \"file\": ");
    if (file != std::string::npos)
        text.erase(file + 1, text.find('\n', file + 1) - file);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Digest(text)));
    return hex;
}

TEST(RecordedDumps, EveryFamilyDumpsAsRecorded)
{
    ScopedYear year(2026);
    for (const Family& family : kFamilies) {
        TemporaryFile file(family.text());
        if (!family.familyDigest) {
            std::ostringstream out;
            std::ostringstream err;
            EXPECT_EQ(DumpFamily(file.path, std::nullopt, out, err), 1) << family.name;
            continue;
        }
        EXPECT_EQ(DumpDigest(DumpFamily, file.path), family.familyDigest)
            << family.name << ": --dump-family";
        if (family.sceneDigest) {
            EXPECT_EQ(DumpDigest(DumpScene, file.path), family.sceneDigest)
                << family.name << ": --dump-scene";
        }
    }
}

TEST(RecordedDumps, SmallFamiliesRepeatedDumpAsRecorded)
{
    ScopedYear year(2026);
    TemporaryFile file(SmallFamiliesRepeated());
    // Recorded from the reader as it was before it read in stretches.
    EXPECT_EQ(DumpDigest(DumpFamily, file.path), "8566ccb034942545");
}

} // namespace
} // namespace quorvell
