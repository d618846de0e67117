// GEDCOM names and values are cut to what a line of a family text holds: a name of
// megabytes would stall every sign drawn with it.

#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "tests/family/GedcomFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvell {
namespace {

TEST(GedcomCaps, LongNamesAndValuesAreCutWithAFinding)
{
    // A two-byte character across the limit is not cut in half.
    const std::string name = std::string(kLinePieceLength - 2, 'a') + "\xC3\xA9" + "aaaa";
    const std::string place(3 * kLinePieceLength, 'p');
    ReadResult read = ReadFamilyBytes("0 HEAD\n0 @I1@ INDI\n1 NAME " + name +
                                      "\n1 BIRT\n2 PLAC " + place + "\n1 OCCU " + place +
                                      "\n1 OBJE\n2 FILE a.bmp\n3 TITL " + place +
                                      "\n0 @I2@ INDI\n1 NAME Bo /Ek/\n1 BIRT\n2 PLAC Lund\n"
                                      "0 TRLR\n");
    ASSERT_EQ(read.store->persons.size(), 2u);
    const Person* long_ = read.store->focus;
    ASSERT_NE(long_, nullptr);
    EXPECT_EQ(long_->name, std::string(kLinePieceLength - 2, 'a'));
    EXPECT_EQ(long_->birthPlace.value_or("").size(), kLinePieceLength - 1);
    ASSERT_EQ(long_->facts.size(), 1u);
    EXPECT_EQ(long_->facts[0]->text.size(), kLinePieceLength - 1);
    ASSERT_EQ(long_->pictures.size(), 1u);
    ASSERT_NE(long_->pictures[0]->caption, nullptr);
    EXPECT_EQ(long_->pictures[0]->caption->text.size(), kLinePieceLength - 1);
    const Person* bo = read.store->FindPerson("Bo Ek");
    ASSERT_NE(bo, nullptr);
    EXPECT_EQ(bo->birthPlace.value_or(""), "Lund");
    int cut = 0;
    for (const Finding& finding : read.findings.items)
        cut += finding.message.find("is longer than a line of a family text") != std::string::npos;
    EXPECT_EQ(cut, 4) << "the name, the place, the occupation and the caption";
}

TEST(GedcomCaps, LongNoteLinesAreCutWithOneFindingForEachNote)
{
    const std::string row(2 * kLinePieceLength, 'n');
    // An inline note of two long rows and a short one, and a long shared note cited by
    // three persons: each note is told once, at its own line.
    std::string file = "0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Berg/\n1 NOTE " + row +
        "\n2 CONT Short\n2 CONT " + row + "\n";
    for (int i = 2; i <= 4; ++i)
        file += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME P" + std::to_string(i) +
            " /Berg/\n1 NOTE @N1@\n";
    file += "0 @N1@ NOTE " + row + "\n0 TRLR\n";
    ReadResult read = ReadFamilyBytes(file);
    ASSERT_EQ(read.store->persons.size(), 4u);
    const Person* anna = read.store->FindPerson("Anna Berg");
    ASSERT_NE(anna, nullptr);
    ASSERT_EQ(anna->notes.size(), 3u);
    EXPECT_EQ(anna->notes[0]->text, std::string(kLinePieceLength - 1, 'n'));
    EXPECT_EQ(anna->notes[1]->text, "Short");
    EXPECT_EQ(anna->notes[2]->text.size(), kLinePieceLength - 1);
    for (int i = 2; i <= 4; ++i) {
        const Person* cited = read.store->FindPerson("P" + std::to_string(i) + " Berg");
        ASSERT_NE(cited, nullptr);
        ASSERT_EQ(cited->notes.size(), 1u);
        EXPECT_EQ(cited->notes[0]->text.size(), kLinePieceLength - 1);
    }
    std::vector<std::size_t> lines;
    for (const Finding& finding : read.findings.items) {
        if (finding.message.find("is longer than a line of a family text") != std::string::npos)
            lines.push_back(finding.line);
    }
    EXPECT_EQ(lines, (std::vector<std::size_t> { 4, 16 }));
}

} // namespace
} // namespace quorvell
