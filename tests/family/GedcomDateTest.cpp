#include "family/Dates.h"
#include "family/FamilyStore.h"
#include "family/GedcomDate.h"
#include "tests/support/FamilyFixture.h"

#include <gtest/gtest.h>

namespace quorvell {
namespace {

using Kind = GedcomDate::Kind;

struct DateRow {
    const char* value;
    Kind kind;
    const char* text; // as stored: at most 12 bytes, ending in the year
    int year;         // YearOf the stored text: the year ages and colours use
};

TEST(GedcomDate, KeepsTheTextReadableAndEndsItInTheYearTheDateNames)
{
    const DateRow rows[] {
        { "12 MAR 1931", Kind::Read, "12 MAR 1931", 1931 },
        { "1931", Kind::Read, "1931", 1931 },
        { "MAR 1931", Kind::Read, "MAR 1931", 1931 },
        { "14 Sep 1932", Kind::Read, "14 Sep 1932", 1932 },
        { "ABT 1850", Kind::Read, "ABT 1850", 1850 },
        { "CAL 1850", Kind::Read, "CAL 1850", 1850 },
        { "EST 1850", Kind::Read, "EST 1850", 1850 },
        { "BEF 1 JAN 1900", Kind::Read, "BEF JAN 1900", 1900 },
        { "AFT 1900", Kind::Read, "AFT 1900", 1900 },
        { "ABT 12 MAR 1931", Kind::Read, "ABT MAR 1931", 1931 },
        // Ranges name their first year; the text keeps that end.
        { "BET 1750 AND 1760", Kind::Read, "BET 1750", 1750 },
        { "FROM 1750 TO 1760", Kind::Read, "FROM 1750", 1750 },
        { "FROM 3 MAR 1750", Kind::Read, "FROM 1750", 1750 },
        { "TO 1760", Kind::Read, "TO 1760", 1760 },
        // A dual year names the later year.
        { "1750/51", Kind::Read, "1750/1751", 1751 },
        { "12 MAR 1750/51", Kind::Read, "1750/1751", 1751 },
        { "1799/00", Kind::Read, "1799/1800", 1800 },
        { "INT 1750 (about the war)", Kind::Read, "INT 1750", 1750 },
        { "@#DJULIAN@ 12 MAR 1700", Kind::Read, "12 MAR 1700", 1700 },
        { "BEF @#DJULIAN@ 24 JAN 1686/87", Kind::Read, "BEF JAN 1687", 1687 },
        { "  12   MAR  1931 ", Kind::Read, "12 MAR 1931", 1931 },
        { "850", Kind::Read, "0850", 850 },
        { "ABT 850", Kind::Read, "ABT 0850", 850 },
        // No year: left out, as a yearless date of the family text is.
        { "MAR", Kind::NoYear, "", 0 },
        { "12 MAR", Kind::NoYear, "", 0 },
        { "(unknown)", Kind::NoYear, "", 0 },

        { "", Kind::NoYear, "", 0 },
        // Not the grammar: the year from the last four digits, as the text format does.
        { "circa 1900", Kind::Unreadable, "circa 1900", 1900 },
        { "3/12/1931", Kind::Unreadable, "3/12/1931", 1931 },
        { "12 March 1931", Kind::Unreadable, "March 1931", 1931 },
        { "BET 1750", Kind::Unreadable, "BET 1750", 1750 },
        { "sometime", Kind::Unreadable, "", 0 },
        { "@#DJULIAN", Kind::NoYear, "", 0 },
    };
    for (const DateRow& row : rows) {
        GedcomDate date = ReadGedcomDate(row.value);
        EXPECT_EQ(date.kind, row.kind) << "'" << row.value << "'";
        EXPECT_EQ(date.text, row.text) << "'" << row.value << "'";
        EXPECT_LE(date.text.size(), 12u) << "'" << row.value << "'";
        EXPECT_EQ(YearOf(date.text), row.year)
            << "'" << row.value << "' stored as '" << date.text << "'";
    }
}

struct ApartRow {
    const char* value;
    Kind kind;
    const char* text; // as stored, as written as far as it fits
    int year;         // the year ages and depth use; 0 for none
    bool shortened;
};

// Dates whose text does not end in their year: other calendars, and before Christ.
TEST(GedcomDate, CarriesTheYearOfOtherCalendarsApartFromTheText)
{
    ScopedYear now(2026);
    const ApartRow rows[] {
        // Tishri to Tevet lie mostly in the Gregorian year before, the rest after.
        { "@#DHEBREW@ 5660", Kind::Read, "5660", 1900, false },
        { "@#DHEBREW@ 1 TSH 5660", Kind::Read, "1 TSH 5660", 1899, false },
        { "@#DHEBREW@ 15 NSN 5660", Kind::Read, "15 NSN 5660", 1900, false },
        { "ABT @#DHEBREW@ 5660", Kind::Read, "ABT 5660", 1900, false },
        { "HEBREW 1 TSH 5660", Kind::Read, "1 TSH 5660", 1899, false },
        // Year 1 began on 22 September 1792.
        { "@#DFRENCH R@ 8", Kind::Read, "8", 1800, false },
        { "@#DFRENCH R@ 1 VEND 8", Kind::Read, "1 VEND 8", 1799, false },
        { "@#DFRENCH R@ 5 NIVO 8", Kind::Read, "5 NIVO 8", 1799, false },
        { "@#DFRENCH R@ 25 NIVO 8", Kind::Read, "25 NIVO 8", 1800, false },
        { "FRENCH_R 12 THER 2", Kind::Read, "12 THER 2", 1794, false },
        // A converted year past this one is no year.
        { "@#DFRENCH R@ 1795", Kind::TextOnly, "1795", 0, false },
        { "@#DJULIAN@ 12 MAR 1700", Kind::Read, "12 MAR 1700", 1700, false },
        { "500 BC", Kind::Read, "500 BC", -500, false },
        { "ABT 44 B.C.", Kind::Read, "ABT 44 B.C.", -44, false },
        { "ABT 15 MAR 44 B.C.", Kind::Read, "ABT 44 B.C.", -44, true },
        { "44 BCE", Kind::Read, "44 BCE", -44, false },
        { "@#DROMAN@ 753", Kind::TextOnly, "753", 0, false },
        { "@#DUNKNOWN@ 12 MAR 1700", Kind::TextOnly, "12 MAR 1700", 0, false },
        { "@#DHEBREW@ 15 NISAN 5660", Kind::Unreadable, "", 0, false },
    };
    for (const ApartRow& row : rows) {
        GedcomDate date = ReadGedcomDate(row.value);
        DateText stored(date.text);
        if (date.year)
            stored.SetYear(*date.year);
        EXPECT_EQ(date.kind, row.kind) << "'" << row.value << "'";
        EXPECT_EQ(date.text, row.text) << "'" << row.value << "'";
        EXPECT_EQ(YearOf(stored), row.year) << "'" << row.value << "'";
        EXPECT_EQ(IsYearDate(stored), row.year != 0) << "'" << row.value << "'";
        EXPECT_EQ(date.shortened, row.shortened) << "'" << row.value << "'";
    }
}

TEST(GedcomDate, AShortenedDateKeepsItsQualifierLongest)
{
    const DateRow rows[] {
        { "BEF 24 JAN 1686/87", Kind::Read, "BEF JAN 1687", 1687 },
        { "ABT 12 MAR 1750/51", Kind::Read, "ABT MAR 1751", 1751 },
        { "CAL 12 SEP 1750", Kind::Read, "CAL SEP 1750", 1750 },
        { "EST 30 NOV 1850/1851", Kind::Read, "EST NOV 1851", 1851 },
    };
    for (const DateRow& row : rows) {
        GedcomDate date = ReadGedcomDate(row.value);
        EXPECT_EQ(date.text, row.text) << "'" << row.value << "'";
        EXPECT_EQ(YearOf(date.text), row.year) << "'" << row.value << "'";
        EXPECT_TRUE(date.shortened) << "'" << row.value << "'";
    }
}

} // namespace
} // namespace quorvell
