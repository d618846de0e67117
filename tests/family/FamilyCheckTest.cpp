/*
 * Checks the findings reported for a family file: lines that are ignored or doubtful, persons
 * linked to nobody, pictures that are missing or cannot be drawn, and the keyword suggested for a
 * misspelt one. Short family texts are read from memory or from temporary files, and FindingsText
 * turns the findings into one text. That text is compared as a whole, so an additional finding, a
 * changed order or a wrong line number fails as well.
 */
#include "family/FamilyCheck.h"
#include "family/FamilyFile.h"
#include "family/FamilyReader.h"
#include "tests/family/GedcomFixture.h"

#include <gtest/gtest.h>

namespace quorvell {
namespace {

struct MistakeRow {
    const char* lines;    // after "Anna Berg\n", which is line 1
    const char* findings; // exactly, as "LINE: message" lines
};

TEST(FamilyCheck, ExplainsEveryLineTheReaderPassesOver)
{
    // Some rows carry more than the mistake they are about, so that it stays the only finding: the
    // "Karl Berg born 1900" row names Anna as mother, as an unlinked person would be reported too.
    // In the long date, "12 September" alone fills the 12 characters kept, so the year is cut off.
    // The rows without findings show that a note may contain keywords, that "born" may have a
    // place and no date, and that the space after the dash may be left out.
    const MistakeRow rows[] {
        { "- mohter Eva Berg\n",
          "2: unknown keyword 'mohter' (did you mean 'mother'?); the line is ignored\n" },
        { "- maried Olof Lind\n",
          "2: unknown keyword 'maried' (did you mean 'married'?); the line is ignored\n" },
        { "- deceased 1999\n",
          "2: unknown keyword 'deceased' (did you mean 'deceased:'?); the line is ignored\n" },
        { "- Born 1900\n",
          "2: unknown keyword 'Born' (did you mean 'born'?); the line is ignored\n" },
        { "- xyzzy 1900\n", "2: unknown keyword 'xyzzy'; the line is ignored\n" },
        { "- born\t1900\n",
          "2: a tab follows 'born'; keywords are separated from values by spaces, so the line is "
          "ignored\n" },
        { "-\n", "2: a '-' line without a keyword is ignored\n" },
        { "- divorced 1958\n", "2: 'divorced' cannot begin a line; the line is ignored\n" },
        { "- father\n", "2: 'father' needs a name\n" },
        { "- born\n", "2: 'born' needs a date\n" },
        { "- born March\n", "2: the date 'March' does not end in a year; it is ignored\n" },
        { "- died 1999 in\n", "2: 'in' needs a place\n" },
        { "- born 12 September 1931\n",
          "2: the date '12 September 1931' is kept as its first 12 characters, '12 September', "
          "which have no year\n" },
        { "- born 1900 father Karl Berg\n", "2: 'father' is ignored on a 'born' line\n" },
        { "- married Olof Lind on\n", "2: 'on' needs a date\n" },
        { "- married Olof Lind divorced soon\n",
          "2: the date 'soon' does not end in a year; it is ignored\n" },
        { "- married Olof Lind marriedname\n", "2: 'marriedname' needs a name\n" },
        { "- picture caption Anna\n", "2: 'picture' needs a file name\n" },
        { "- note caption is fine here\n", "" },
        { "- born in Lund\n", "" },
        { "-died 1999\n", "" },
        { "Karl Berg born 1900\n- mother Anna Berg\n",
          "2: 'Karl Berg born 1900' is read as the name of a person; it looks like an attribute "
          "line without its '-'\n" },
        { "Karl Berg\n- father Erik Berg\nAnna Berg\n- mother Karl Berg\nKarl Berg\n- father Nils "
          "Berg\n",
          "3: 'Karl Berg' has the father 'Erik Berg' here, but a later line makes it 'Nils "
          "Berg'\n" },
        { "Olof Lind\n", "2: 'Olof Lind' is not linked to 'Anna Berg' and is never drawn\n" },
        { "- picture nowhere.bmp\n", "2: the picture 'nowhere.bmp' does not exist\n" },
    };
    for (const MistakeRow& row : rows) {
        ReadResult read = ReadFamilyBytes(std::string("Anna Berg\n") + row.lines, ".txt");
        EXPECT_EQ(FindingsText(read.findings), row.findings) << row.lines;
    }
}

// The reader ignores what follows a NUL byte on a line; the line still counts, so that the
// findings after it name their own lines.
TEST(FamilyCheck, ALineCutShortByANulByteStillCountsAsALine)
{
    using namespace std::string_literals;
    // Past the head, where a NUL byte would make it no family file.
    std::string text = "Anna Berg\n";
    // Counts the lines in the text so far, beginning with the name. The loop adds notes until the
    // text is longer than the head.
    std::size_t lines = 1;
    for (; text.size() <= kFamilyHeadBytes; ++lines)
        text += "- note a line that the reader keeps as a note\n";
    // The s suffix makes this a std::string with its full length; appended as a plain literal, the
    // text would end at the NUL byte. The born line is number lines + 1 and the misspelt one lines
    // + 2, the number expected below.
    text += "- born 1900\0 junk\n- mohter Eva Berg\n"s;
    ReadResult read = ReadFamilyBytes(text, ".txt");
    EXPECT_EQ(FindingsText(read.findings),
              std::to_string(lines + 2) +
                  ": unknown keyword 'mohter' (did you mean 'mother'?); the line is ignored\n");
}

TEST(FamilyCheck, AttributeLinesBeforeTheFirstPersonAndPicturesThatCannotBeDrawn)
{
    TemporaryFile notAPicture("not a bitmap", ".bmp");
    TemporaryFile file("- female\nAnna Berg\n- picture " + notAPicture.path + "\n");
    FamilyStore store;
    FamilyFindings findings;
    // The callback refuses every picture. The file does exist, so the finding is that it cannot be
    // drawn, not that it is missing.
    ReadAndCheckFamilyFile(file.path, store, findings, [](const std::string&) { return false; });
    EXPECT_EQ(FindingsText(findings),
              "1: an attribute line before the first person is ignored\n"
              "3: the picture '" +
                  notAPicture.path + "' is not a picture Quorvell can draw\n");
}

// Editors that save UTF-8 often begin the file with a byte-order mark; it is no part of the
// first person's name, so the blocks that name that person later find them.
TEST(FamilyCheck, AByteOrderMarkIsNoPartOfTheFirstName)
{
    // The literal is split after the mark because the A of "Anna" is a hex digit and would be read
    // as part of the last escape. Anna has two blocks: if the mark stayed in the first name, the
    // second block would make a third person.
    TemporaryFile file("\xEF\xBB\xBF" "Anna Berg\r\n- father Olof Berg\r\nOlof Berg\r\n"
                       "- born 1870\r\nAnna Berg\r\n- born 1900\r\n");
    // Read, read and checked, and by the text reader itself.
    for (const int way : { 0, 1, 2 }) {
        // Each way starts with an empty store, so the persons of one reading cannot hide a failure
        // of the next. Only way 1 is given the findings, which stay empty for the others; in way
        // 2, constructing the reader already does the reading.
        FamilyStore store;
        FamilyFindings findings;
        if (way == 1)
            ReadAndCheckFamilyFile(file.path, store, findings,
                                   [](const std::string&) { return true; });
        else if (way == 2)
            const FamilyReader reader(file.path, store);
        else
            ReadFamilyFile(file.path, store);
        ASSERT_EQ(store.persons.size(), 2u) << way;
        ASSERT_NE(store.focus, nullptr);
        EXPECT_EQ(store.focus->name, "Anna Berg") << way;
        EXPECT_EQ(FindingsText(findings), "") << way;
    }
}

// Swapped letters, a wrong last character and a missing letter still find their keyword, and the
// form without a colon is returned. An empty result means that nothing is near enough. A single
// letter such as "x" gets no suggestion, although it is just one letter away from short keywords
// such as "b" or "m".
TEST(FamilyCheck, SuggestsOnlyKeywordsThatAreNear)
{
    EXPECT_EQ(NearestKeyword("fahter"), "father");
    EXPECT_EQ(NearestKeyword("note;"), "note");
    EXPECT_EQ(NearestKeyword("pictur"), "picture");
    EXPECT_EQ(NearestKeyword("Lund"), "");
    EXPECT_EQ(NearestKeyword("x"), "");
}

} // namespace
} // namespace quorvell
