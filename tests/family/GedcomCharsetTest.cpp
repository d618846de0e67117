/*
 * Tests that a GEDCOM file reaches the store as UTF-8 whatever character set it is written in, and
 * that the reader reports what it could not take as it stands. OnePerson builds a tiny file around
 * the raw bytes of a name, and Utf16 widens such a file to two-byte units. The tables pass these
 * bytes through ReadFamilyBytes and compare the name, the set that was used or the full text of
 * the findings.
 */
#include "family/FamilyStore.h"
#include "family/GedcomReader.h"
#include "tests/family/GedcomFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvell {
namespace {

// A one-person file whose header names the set and whose NAME value holds `name` as bytes.
std::string OnePerson(std::string_view charset, std::string_view name)
{
    std::string file = "0 HEAD\n";
    if (!charset.empty())
        file += "1 CHAR " + std::string(charset) + "\n";
    file += "0 @I1@ INDI\n1 NAME " + std::string(name) + "\n0 TRLR\n";
    return file;
}

// Turns each input character into one UTF-16 unit, or two for '^', in the byte order asked for.
// Without the mark, the reader has only the zero bytes between the letters to tell the order by.
std::string Utf16(std::string_view ascii, bool bigEndian, bool mark)
{
    std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    auto unit = [&](char16_t c) {
        char high = static_cast<char>(c >> 8);
        char low = static_cast<char>(c & 0xFF);
        out += bigEndian ? std::string { high, low } : std::string { low, high };
    };
    for (char c : ascii) {
        // '~' stands for ü, '^' for a surrogate pair (U+1F333), so the test can spell them.
        if (c == '~') {
            unit(0x00FC);
        } else if (c == '^') {
            // U+1F333 less 0x10000 is 0xF333. Its upper ten bits, 0x3C, are added to 0xD800 and
            // its lower ten, 0x333, to 0xDC00.
            unit(0xD83C);
            unit(0xDF33);
        } else {
            // Through unsigned char, since a plain char may be signed and a value above 0x7F would
            // then fill the high byte with ones.
            unit(static_cast<unsigned char>(c));
        }
    }
    return out;
}

// The charset is what the reader settled on, which can differ from the header: valid UTF-8 under
// ASCII, ANSEL or ANSI is expected as "UTF-8".
struct CharsetRow {
    const char* label;
    std::string bytes;
    const char* name;    // the person's name as UTF-8
    const char* charset; // CharsetName of what was used
};

TEST(GedcomCharset, EverySetReachesTheStoreAsUtf8)
{
    // Literals are broken where a letter such as "d" or "a" follows an escape, because it would
    // count as another hex digit. With two ANSEL marks before one letter, the first is composed
    // and the second stays a combining mark: E3 E8 "o" becomes C3 B4, then CC 88.
    const CharsetRow rows[] {
        { "UTF-8", OnePerson("UTF-8", "J\xC3\xBCrgen /M\xC3\xBCller/"),
          "J\xC3\xBCrgen M\xC3\xBCller", "UTF-8" },
        { "UTF-8 with a mark, no CHAR", "\xEF\xBB\xBF" + OnePerson("", "\xC3\x85sa /Ek/"),
          "\xC3\x85sa Ek", "UTF-8" },
        // A byte a set does not define is shown as the replacement character.
        { "UTF-8 with a bad byte", OnePerson("UTF-8", "Jos\xE9 /Ruiz/"), "Jos\xEF\xBF\xBD Ruiz",
          "UTF-8" },
        { "UNICODE little-endian", Utf16(OnePerson("UNICODE", "J~rgen /Tree^/"), false, true),
          "J\xC3\xBCrgen Tree\xF0\x9F\x8C\xB3", "UNICODE (UTF-16, little-endian)" },
        { "UNICODE big-endian", Utf16(OnePerson("UNICODE", "J~rgen /Ek/"), true, true),
          "J\xC3\xBCrgen Ek", "UNICODE (UTF-16, big-endian)" },
        { "UNICODE without a mark", Utf16(OnePerson("UNICODE", "J~rgen /Ek/"), false, false),
          "J\xC3\xBCrgen Ek", "UNICODE (UTF-16, little-endian)" },
        // ANSEL: the mark comes before its letter; L-stroke and o-slash are letters of their own.
        { "ANSEL", OnePerson("ANSEL", "J\xE8urgen /\xA1\xE2od\xE2z/"),
          "J\xC3\xBCrgen \xC5\x81\xC3\xB3"
          "d\xC5\xBA",
          "ANSEL" },
        { "ANSEL marks without a precomposed letter", OnePerson("ANSEL", "\xE8q /\xB2\xE3\xE8o/"),
          "q\xCC\x88 \xC3\xB8\xC3\xB4\xCC\x88", "ANSEL" },
        { "ANSEL undefined byte", OnePerson("ANSEL", "A\x90 /B/"), "A\xEF\xBF\xBD B", "ANSEL" },
        { "ANSEL 0xFF, past the last mark", OnePerson("ANSEL", "A\xFF /B/"), "A\xEF\xBF\xBD B",
          "ANSEL" },
        { "ANSEL non-sorting marks", OnePerson("ANSEL", "\x88The\x89 /Berg/"), "The Berg",
          "ANSEL" },
        { "ANSEL accent split from its letter by CONC",
          OnePerson("ANSEL", "Ren\xE2\n2 CONC e /Berg/"), "Ren\xC3\xA9 Berg", "ANSEL" },
        { "ANSEL accent at the end of the value", OnePerson("ANSEL", "Anna /Berg/\xE2"),
          "Anna Berg", "ANSEL" },
        { "ANSI",
          OnePerson("ANSI",
                    "\x80 Jos\xE9 /\x8A"
                    "afr\xE1nek/"),
          "\xE2\x82\xAC Jos\xC3\xA9 \xC5\xA0"
          "afr\xC3\xA1nek",
          "ANSI" },
        { "IBMPC", OnePerson("IBMPC", "J\x81rgen /\x99rn/ \x9B"),
          "J\xC3\xBCrgen \xC3\x96rn \xC2\xA2", "IBMPC" },
        { "IBM WINDOWS", OnePerson("IBM WINDOWS", "J\x81rgen /\x9Drn/ \x9B"),
          "J\xC3\xBCrgen \xC3\x98rn \xC3\xB8", "IBM WINDOWS" },
        { "ASCII", OnePerson("ASCII", "Jos\xE9 /Ruiz/"), "Jos\xEF\xBF\xBD Ruiz", "ASCII" },
        // UTF-8 under an older header is read as UTF-8.
        { "UTF-8 under ASCII", OnePerson("ASCII", "Bj\xC3\xB6rn /Ek/"), "Bj\xC3\xB6rn Ek",
          "UTF-8" },
        { "UTF-8 under ANSEL", OnePerson("ANSEL", "Ren\xC3\xA9 /M\xC3\xBCller/"),
          "Ren\xC3\xA9 M\xC3\xBCller", "UTF-8" },
        { "UTF-8 under ANSI", OnePerson("ANSI", "Bj\xC3\xB6rn /Ek/"), "Bj\xC3\xB6rn Ek", "UTF-8" },
        { "lower-case name of the set", OnePerson("ansel", "J\xE8urgen /Ek/"), "J\xC3\xBCrgen Ek",
          "ANSEL" },
    };
    for (const CharsetRow& row : rows) {
        ReadResult read = ReadFamilyBytes(row.bytes);
        // A UTF-16 file must be recognised as GEDCOM before its set is known, even without a mark.
        ASSERT_EQ(read.info.format, FamilyFormat::Gedcom) << row.label;
        // Guards persons[0] below, and ends the test at the first row that fails it.
        ASSERT_EQ(read.store->persons.size(), 1u) << row.label;
        EXPECT_EQ(read.store->persons[0]->name, row.name) << row.label;
        EXPECT_EQ(CharsetName(read.info.charset), row.charset) << row.label;
    }
}

TEST(GedcomCharset, WhatIsNotReadAsItStandsIsSaidWithItsLine)
{
    // The findings are the whole expected text, one "line: message" for each; an empty string
    // means the reader must stay silent.
    struct Row {
        const char* label;
        std::string bytes;
        const char* findings;
    };
    const Row rows[] {
        { "UTF-8 under ANSEL", OnePerson("ANSEL", "Ren\xC3\xA9 /Berg/"),
          "4: the header says CHAR ANSEL, but the bytes from this line on are UTF-8; the file "
          "is read as UTF-8\n" },
        { "a bad byte", OnePerson("UTF-8", "Jos\xE9 /Ruiz/"),
          "4: this line holds bytes that are not UTF-8; they are shown as the replacement "
          "character\n" },
        { "a lone accent", OnePerson("ANSEL", "Anna /Berg/\xE2"),
          "4: an ANSEL accent at the end of this value has no letter to sit on; it is dropped\n" },
        // Valid UTF-8 alone is no reason to doubt a header of ANSEL: here, an accent before
        // a letter that the UTF-8 reading would not make.
        { "ANSEL that is no UTF-8", OnePerson("ANSEL", "J\xE8urgen /Ek/"), "" },
    };
    for (const Row& row : rows) {
        ReadResult read = ReadFamilyBytes(row.bytes);
        // Compares the complete text, so an extra finding fails the row as surely as a missing
        // one.
        EXPECT_EQ(FindingsText(read.findings), row.findings) << row.label;
    }
}

TEST(GedcomCharset, AnUnknownSetIsReadAsUtf8AndSaidSo)
{
    ReadResult read = ReadFamilyBytes(OnePerson("EBCDIC", "Anna /Berg/"));
    ASSERT_EQ(read.store->persons.size(), 1u);
    EXPECT_EQ(read.store->persons[0]->name, "Anna Berg");
    EXPECT_EQ(FindingsText(read.findings),
              "0: the character set 'EBCDIC' is not one Quorvell knows; read as UTF-8\n");
}

} // namespace
} // namespace quorvell
