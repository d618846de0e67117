#include "family/Dates.h"
#include "family/GedcomDate.h"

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
        { "@#DFRENCH R@ 1795", Kind::Read, "1795", 1795 },
        { "  12   MAR  1931 ", Kind::Read, "12 MAR 1931", 1931 },
        { "850", Kind::Read, "0850", 850 },
        { "ABT 850", Kind::Read, "ABT 0850", 850 },
        // No year: left out, as a yearless date of the family text is.
        { "MAR", Kind::NoYear, "", 0 },
        { "12 MAR", Kind::NoYear, "", 0 },
        { "(unknown)", Kind::NoYear, "", 0 },
        { "44 B.C.", Kind::NoYear, "", 0 },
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

} // namespace
} // namespace quorvell
