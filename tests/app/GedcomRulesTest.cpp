// One small file for each rule of reading GEDCOM as real files write it, and for the
// files that are no family at all, in tests/app/gedcom_rules: each is dumped and checked
// as --dump-family and --check do it, and the outcome is compared with the readable
// <file>.expected beside it. QUORVELL_RECORD_RESULTS=1 rewrites those after an intended
// change; review the difference before committing it.

#include "app/Dumps.h"
#include "tests/support/FamilyFixture.h"
#include "tests/support/TemporaryFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace quorvell {
namespace {

const std::filesystem::path kFolder = QUORVELL_SOURCE_DIR "/tests/app/gedcom_rules";

std::vector<std::string> Fixtures()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
        if (entry.path().extension() != ".expected")
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string WithoutFolder(std::string text, const std::string& folder)
{
    for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
        text.replace(at, folder.size() + 1, "");
    return text;
}

// What the two modes make of the file: exit codes, standard error and standard output.
std::string Outcome(const std::string& path)
{
    ScopedYear year(2026);
    std::ostringstream dump;
    std::ostringstream dumpErrors;
    const int dumpCode = DumpFamily(path, std::nullopt, dump, dumpErrors);
    std::ostringstream check;
    std::ostringstream checkErrors;
    const int checkCode = CheckFamily(path, check, checkErrors);
    std::string text = "--dump-family exits " + std::to_string(dumpCode) + "\n" + dumpErrors.str() +
        dump.str() + "--check exits " + std::to_string(checkCode) + "\n" + checkErrors.str() +
        check.str();
    // The round trip: converted to a family text, and that text dumped.
    if (std::filesystem::path(path).filename().string().starts_with("5_")) {
        TemporaryFolder folder;
        const std::string converted = (folder.path / "converted.txt").string();
        std::ostringstream convertErrors;
        const int convertCode = ConvertFamily(path, converted, convertErrors);
        std::ostringstream again;
        std::ostringstream againErrors;
        DumpFamily(converted, std::nullopt, again, againErrors);
        text += "--convert exits " + std::to_string(convertCode) + "\n" + convertErrors.str() +
            "--dump-family of the converted file\n" +
            WithoutFolder(againErrors.str() + again.str(), folder.path.string());
    }
    return WithoutFolder(text, kFolder.string());
}

class GedcomRules : public ::testing::TestWithParam<std::string> { };

TEST_P(GedcomRules, GiveTheStoreAndFindingsExpected)
{
    const std::string path = (kFolder / GetParam()).string();
    const std::string expectedPath = path + ".expected";
    const std::string outcome = Outcome(path);
    const char* record = std::getenv("QUORVELL_RECORD_RESULTS");
    if (record != nullptr && std::string(record) == "1") {
        std::ofstream(expectedPath, std::ios::binary) << outcome;
        return;
    }
    std::ifstream in(expectedPath, std::ios::binary);
    ASSERT_TRUE(in) << expectedPath << " is missing: record it with QUORVELL_RECORD_RESULTS=1";
    const std::string expected((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(outcome, expected) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, GedcomRules, ::testing::ValuesIn(Fixtures()), [](const auto& info) {
        std::string name = info.param;
        std::replace_if(
            name.begin(), name.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

} // namespace
} // namespace quorvell
