/*
 * Checks how a year is taken from a date text and what is then derived from it: the family's range
 * of years, a person's age and the label for that age. Tables of inputs run through the functions,
 * mostly with ScopedYear fixing the current year so that the expected ages stay constant.
 * RecordYear fills the range in a FamilyStore, and AgeLabel falls back on the earliest year there
 * when a person has no birth year. The last test takes the same path from a family text through
 * the reader.
 */
#include "family/Dates.h"
#include "family/FamilyStore.h"
#include "tests/support/FamilyFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quorvell {
namespace {

// What stands before the last four characters is not checked, so "abc1931" gives 1931, while "12
// March 190" ends in a space and three digits and gives nothing. YearOf returns 0 both for "0000"
// and for a text without a year; IsYearDate tells the two apart.
TEST(Dates, YearIsReadFromTheLastFourCharactersOnly)
{
    struct Row {
        std::string text;
        bool dated;
        int year;
    };
    // The literal with the high byte is split in two because a hex escape takes in all the hex
    // digits that follow it, here 931.
    const std::vector<Row> rows {
        { "1931", true, 1931 },
        { "12 Mar 1931", true, 1931 },
        { "abc1931", true, 1931 },
        { "3/12/1931", true, 1931 },
        { "0042", true, 42 },
        { "0000", true, 0 },
        { "1931?", false, 0 },
        { "31", false, 0 },
        { "Mar 31", false, 0 },
        { "193", false, 0 },
        { "", false, 0 },
        { "12 March 190", false, 0 },
        { "\xb9"
          "931",
          false, 0 }, // a byte above 0x7f is no digit
    };
    for (const auto& row : rows) {
        EXPECT_EQ(IsYearDate(row.text), row.dated) << '"' << row.text << '"';
        EXPECT_EQ(YearOf(row.text), row.year) << '"' << row.text << '"';
    }
}

TEST(Dates, CurrentYearFollowsTheClockAtEveryCall)
{
    int year = 1999;
    // The lambda holds the variable by reference, so the later assignment shows at the next call
    // unless the year was cached.
    SetYearSourceForTesting([&year] { return year; });
    EXPECT_EQ(CurrentYear(), 1999);
    year = 2040;
    EXPECT_EQ(CurrentYear(), 2040);
    // The lambda refers to a local variable, so it must be taken out before the test returns.
    SetYearSourceForTesting({});
}

// With the year fixed at 2026, an empty range has both ends at 2027, one past the current year. A
// latest year in the future gives way to the next year recorded, even a lower one: 1931, 2100,
// 1800 ends as 1800 to 1800, and 1931 no longer counts as the latest.
TEST(Dates, RecordYearWidensTheRangeAndReplacesFutureYears)
{
    ScopedYear now(2026);
    struct Row {
        const char* name;
        std::vector<std::string> dates;
        int earliest;
        int latest;
    };
    const std::vector<Row> rows {
        { "nothing recorded", {}, 2027, 2027 },
        { "undated texts are ignored", { "Mar 31", "" }, 2027, 2027 },
        { "first year sets both ends", { "1950" }, 1950, 1950 },
        { "two years", { "1975", "1931" }, 1931, 1975 },
        { "inner year changes nothing", { "1931", "1975", "1960" }, 1931, 1975 },
        { "future first year is replaced", { "2100", "1931" }, 1931, 1931 },
        { "this year is a real year", { "2026", "1931" }, 1931, 2026 },
        { "future year later resets latest", { "1931", "2100", "1800" }, 1800, 1800 },
        { "full text counts, not the cut one", { "12 March 1901" }, 1901, 1901 },
    };
    for (const auto& row : rows) {
        FamilyStore store;
        for (const auto& date : row.dates)
            RecordYear(store, date);
        EXPECT_EQ(store.earliestYear, row.earliest) << row.name;
        EXPECT_EQ(store.latestYear, row.latest) << row.name;
    }
}

// The age is the plain difference of years, and the rows sit on both sides of each limit: up to 2
// a baby, 3 to 12 young, 13 to 19 teenage, 20 to 25 a young adult, then an adult. A birth after
// the current year gives a negative age (2002 - 2010 = -8) and still a baby.
TEST(Dates, AgeLabelByAgeAndGender)
{
    ScopedYear now(2002);
    struct Row {
        std::string birthDate;
        double age;
        const char* male;
        const char* female;
    };
    const std::vector<Row> rows {
        { "2010", -8, "- baby boy", "- baby girl" },
        { "2002", 0, "- baby boy", "- baby girl" },
        { "2000", 2, "- baby boy", "- baby girl" },
        { "1999", 3, "- young boy", "- young girl" },
        { "1990", 12, "- young boy", "- young girl" },
        { "1989", 13, "- teenage boy", "- teenage girl" },
        { "1983", 19, "- teenage boy", "- teenage girl" },
        { "1982", 20, "- young man", "- young woman" },
        { "1977", 25, "- young man", "- young woman" },
        { "1976", 26, "- man", "- woman" },
        { "12 Mar 1850", 152, "- man", "- woman" },
    };
    FamilyStore store;
    // An age wrongly taken from the range would be 2002 - 1900 = 102, which no row expects.
    RecordYear(store, "1900");
    for (const auto& row : rows) {
        Person person("Test Person");
        person.birthDate = row.birthDate;
        person.deathDate = "1851"; // death plays no part
        double age = 0;
        EXPECT_EQ(AgeLabel(store, &person, age), row.male) << row.birthDate;
        EXPECT_EQ(age, row.age) << row.birthDate;
        // The first call relied on the default gender, which is labelled male. Only the wording
        // may change now, not the age.
        person.gender = kFemale;
        EXPECT_EQ(AgeLabel(store, &person, age), row.female) << row.birthDate;
        EXPECT_EQ(age, row.age) << row.birthDate;
    }
}

// An open sex (GEDCOM's SEX U or X) leaves the label without one; the same thresholds.
TEST(Dates, AgeLabelOfAnOpenSexLeavesTheSexOut)
{
    ScopedYear now(2002);
    const std::pair<const char*, const char*> rows[] {
        { "2000", "- baby" },        { "1999", "- child" },
        { "1990", "- child" },       { "1989", "- teenager" },
        { "1982", "- young adult" }, { "1977", "- young adult" },
        { "1976", "- adult" },       { "", "-" },
    };
    // No year is recorded here, so the last row, without a birth date, has no age to go by and its
    // label is the bare dash.
    FamilyStore store;
    for (const auto& [birthDate, label] : rows) {
        Person person("Alex Berg");
        person.gender = kOpenSex;
        person.birthDate = birthDate;
        double age = 0;
        EXPECT_EQ(AgeLabel(store, &person, age), label) << "'" << birthDate << "'";
    }
}

// A year carried apart from the text (another calendar, before Christ) is the one that
// counts: for the age, the family's range and a union's order.
TEST(Dates, AYearGivenApartFromTheTextCounts)
{
    ScopedYear now(2026);
    FamilyStore store;
    Person person("Gaius Caesar");
    // The text ends in "B.C.", not in four digits, so it has no year until SetYear supplies one.
    person.birthDate = "ABT 100 B.C.";
    EXPECT_FALSE(IsYearDate(person.birthDate));
    person.birthDate.SetYear(-100);
    EXPECT_TRUE(IsYearDate(person.birthDate));
    EXPECT_EQ(BirthYear(person), -100);
    RecordYear(store, person.birthDate);
    EXPECT_EQ(store.earliestYear, -100);
    double age = 0;
    EXPECT_EQ(AgeLabel(store, &person, age), "- man");
    // 2026 - (-100) = 2126; the missing year zero is not allowed for.
    EXPECT_EQ(age, 2126);
    // A text of four digits that are no year, and a new text that takes the year back.
    DateText roman("0753");
    roman.SetYear(DateText::kNoYear);
    EXPECT_FALSE(IsYearDate(roman));
    EXPECT_EQ(YearOf(roman), 0);
    roman = "1753";
    EXPECT_EQ(YearOf(roman), 1753);
}

// Without a birth year the label names only the sex, even when an age can be estimated. The
// estimate is the current year less the earliest recorded one, 2026 - 1931 = 95, or -1 when no
// year is recorded. A null person is accepted and labelled male.
TEST(Dates, WithoutBirthYearTheAgeIsThatOfTheEarliestYear)
{
    ScopedYear now(2026);
    FamilyStore undatedFile;
    Person him("Karl Berg");
    Person her("Eva Berg");
    her.gender = kFemale;
    her.birthDate = "about then"; // not a date
    double age = 0;
    EXPECT_EQ(AgeLabel(undatedFile, &him, age), "- male");
    EXPECT_EQ(age, -1);
    EXPECT_EQ(AgeLabel(undatedFile, &her, age), "- female");
    EXPECT_EQ(age, -1);
    EXPECT_EQ(AgeLabel(undatedFile, nullptr, age), "- male");
    EXPECT_EQ(age, -1);

    FamilyStore dated;
    RecordYear(dated, "1931");
    EXPECT_EQ(AgeLabel(dated, &her, age), "- female");
    EXPECT_EQ(age, 95);
    EXPECT_EQ(AgeLabel(dated, nullptr, age), "- male");
    EXPECT_EQ(age, 95);
}

// "12 March 1901" has 13 characters and the person keeps 12, which loses the last digit of the
// year. The range is taken from the full text, so 1901 survives there and the age of 125 comes
// from the range, not from her own date.
TEST(Dates, BirthYearOfACutDateIsNone)
{
    ScopedYear now(2026);
    auto store = ReadFamilyText("Anna Berg\n- female\n- born 12 March 1901\n");
    ASSERT_EQ(store->persons.size(), 1u);
    const Person& anna = *store->persons[0];
    EXPECT_EQ(anna.birthDate, "12 March 190");
    EXPECT_EQ(BirthYear(anna), 0);
    EXPECT_EQ(store->earliestYear, 1901);
    double age = 0;
    EXPECT_EQ(AgeLabel(*store, &anna, age), "- female");
    EXPECT_EQ(age, 2026 - 1901);
}

} // namespace
} // namespace quorvell
