// The reader's threads: a family file large enough to be read in parts on several
// threads, and taken apart in stretches on several more, against the same bytes through
// a pipe, which is read on one thread from start to end. The thread sanitizer's build
// runs these too (quorvell.sh).

#include "family/FamilyFile.h"
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "family/WorkerThreads.h"
#include "tests/support/StoreChecks.h"
#include "tests/support/TemporaryFile.h"
#include "tools/FamilyGenerator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quorvell {
namespace {

// What a reading made of one person, in store order: enough to tell two readings apart.
std::string PersonRow(const Person& p)
{
    std::string row = p.name + '|' + std::string(p.birthDate.view()) + '|' +
        std::string(p.deathDate.view()) + '|' + (p.mother ? p.mother->name : "-") + '|' +
        (p.father ? p.father->name : "-") + '|' + std::to_string(p.unions.size());
    for (const Union* u : p.unions)
        row += '|' + std::to_string(u->children.size());
    return row;
}

std::vector<std::string> Rows(const FamilyStore& store)
{
    std::vector<std::string> rows;
    for (const auto& person : store.persons)
        rows.push_back(PersonRow(*person));
    return rows;
}

TEST(ThreadedRead, ALargeFileReadInPartsGivesWhatAPipeOfItsBytesGives)
{
    // 100,000 generated persons are about 15 MB: past the size read in parts, and many
    // stretches of a megabyte each.
    TemporaryFile file("");
    {
        std::FILE* out = std::fopen(file.path.c_str(), "w");
        ASSERT_NE(out, nullptr);
        ASSERT_TRUE(FamilyGenerator(100000).Write(out));
        std::fclose(out);
    }
    ASSERT_GT(std::filesystem::file_size(file.path), std::uintmax_t(12) << 20);
    std::ifstream in(file.path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    FamilyStore parted;
    ASSERT_TRUE(ReadFamilyFile(file.path, parted).Opened());
    EXPECT_EQ(FirstStoreDisagreement(parted), "");

    const std::string pipe = (std::filesystem::temp_directory_path() /
                              ("quorvell-threads-" + std::to_string(getpid())))
                                 .string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << bytes; });
    FamilyStore piped;
    const bool opened = ReadFamilyFile(pipe, piped).Opened();
    writer.join();
    std::filesystem::remove(pipe);
    ASSERT_TRUE(opened);

    const std::vector<std::string> a = Rows(parted);
    const std::vector<std::string> b = Rows(piped);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(a.size(), 100000u);
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "the first person that differs is at " << i;
    EXPECT_EQ(parted.unions.size(), piped.unions.size());
}

// The kind of work that fails, and how often a worker began such work.
std::string_view failingWork;
std::atomic<int> failingStarts { 0 };

void FailAtWork(std::string_view work)
{
    if (work != failingWork)
        return;
    ++failingStarts;
    if (work == "find")
        throw std::length_error("the finder's own failure");
    throw std::bad_alloc();
}

TEST(ThreadedRead, AFailureOnAnyThreadOfTheReadingIsThrownWhereItWasAskedFor)
{
    TemporaryFile file("");
    {
        std::FILE* out = std::fopen(file.path.c_str(), "w");
        ASSERT_NE(out, nullptr);
        ASSERT_TRUE(FamilyGenerator(100000).Write(out));
        std::fclose(out);
    }
    // The scanners, the finder, the sorting of each part, the merging of the parts, the
    // sorting of the persons' and unions' lists. (With one processor some of them run on
    // the reading's own thread, and fail there.)
    for (const std::string_view work : { "scan", "find", "sort", "merge", "lists" }) {
        failingWork = work;
        failingStarts = 0;
        workerFault = FailAtWork;
        FamilyStore store;
        if (work == "find")
            EXPECT_THROW(ReadFamilyFile(file.path, store), std::length_error) << work;
        else
            EXPECT_THROW(ReadFamilyFile(file.path, store), std::bad_alloc) << work;
        workerFault = nullptr;
        if (std::thread::hardware_concurrency() > 1) {
            EXPECT_GT(failingStarts.load(), 0) << work;
        }
    }
    // Nothing of a failed reading is left running or held: the next one reads it all.
    FamilyStore store;
    ASSERT_TRUE(ReadFamilyFile(file.path, store).Opened());
    EXPECT_EQ(store.persons.size(), 100000u);
    EXPECT_EQ(FirstStoreDisagreement(store), "");
}

} // namespace
} // namespace quorvell
