/*
 * Takes a year from the last four bytes of a date text and turns it into year ranges and age
 * labels. The DateText overloads first ask for a year given apart from the text and fall back to
 * the bytes when there is none. RecordYear moves the two ends of a range, and AgeLabel counts from
 * the birth year or, without one, from the earliest year recorded in the store.
 */
#include "family/Dates.h"

#include "family/FamilyStore.h"
#include "platform/Clock.h"

namespace quorvell {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool IsYearDate(std::string_view text)
{
    // Without this guard size() - 4 would wrap around for a shorter text, and substr would throw.
    if (text.size() < 4)
        return false;
    std::string_view last = text.substr(text.size() - 4);
    for (char c : last) {
        if (!IsDigit(c))
            return false;
    }
    return true;
}

std::int32_t YearOf(std::string_view text)
{
    if (!IsYearDate(text))
        return 0;
    std::int32_t year = 0;
    // "12 May 1987" goes through 1, 19 and 198 to 1987.
    for (char c : text.substr(text.size() - 4))
        year = year * 10 + (c - '0');
    return year;
}

bool IsYearDate(const DateText& date)
{
    // kNoYear is itself a given value, so such a date ends here and digits at the end of its text
    // are not consulted.
    if (const auto given = date.GivenYear())
        return *given != DateText::kNoYear;
    return IsYearDate(date.view());
}

std::int32_t YearOf(const DateText& date)
{
    if (const auto given = date.GivenYear())
        return *given == DateText::kNoYear ? 0 : *given;
    return YearOf(date.view());
}

std::int32_t BirthYear(const Person& person)
{
    return YearOf(person.birthDate);
}

std::int32_t CurrentYear()
{
    return LocalYearNow();
}

void RecordYear(FamilyStore& store, std::string_view text)
{
    RecordYear(store, text, CurrentYear());
}

void RecordYear(FamilyStore& store, std::string_view text, std::int32_t currentYear)
{
    RecordYear(store.earliestYear, store.latestYear, text, currentYear);
}

void RecordYear(FamilyStore& store, const DateText& date)
{
    if (!date.GivenYear()) {
        RecordYear(store, date.view());
        return;
    }
    if (!IsYearDate(date))
        return;
    const std::int32_t year = YearOf(date);
    const std::int32_t currentYear = CurrentYear();
    // With 2024 as the current year and both ends at 9999, a first 1950 sets both ends; a later
    // 1900 then moves just the earliest.
    if (store.earliestYear > currentYear || year < store.earliestYear)
        store.earliestYear = year;
    if (store.latestYear > currentYear || year > store.latestYear)
        store.latestYear = year;
}

void RecordYear(std::int32_t& earliestYear, std::int32_t& latestYear, std::string_view text,
                std::int32_t currentYear)
{
    if (!IsYearDate(text))
        return;
    std::int32_t year = YearOf(text);
    // A range end later than now is "not set", so the next year replaces it.
    if (earliestYear > currentYear || year < earliestYear)
        earliestYear = year;
    if (latestYear > currentYear || year > latestYear)
        latestYear = year;
}

std::string_view AgeLabel(const FamilyStore& store, const Person* person, double& age)
{
    return AgeLabel(store, person, age, CurrentYear());
}

std::string_view AgeLabel(const FamilyStore& store, const Person* person, double& age,
                          std::int32_t currentYear)
{
    age = currentYear - store.earliestYear;
    if (!person)
        return "- male";
    bool female = person->gender == kFemale;
    std::int32_t birthYear = BirthYear(*person);
    // YearOf gives 0 for a missing year, and a text ending in 0000 takes this path as well.
    if (birthYear == 0) {
        age = currentYear - store.earliestYear;
        if (person->gender == kOpenSex)
            return "-";
        return female ? "- female" : "- male";
    }
    // The limits below are inclusive: in 2024 someone born in 2022 is 2 and a baby, someone born
    // in 2021 is 3 and a child. A birth year after the current one gives a negative age, which
    // also meets the first limit.
    age = static_cast<double>(currentYear - birthYear);
    if (person->gender == kOpenSex) {
        if (age <= 2.0)
            return "- baby";
        if (age <= 12.0)
            return "- child";
        if (age <= 19.0)
            return "- teenager";
        if (age <= 25.0)
            return "- young adult";
        return "- adult";
    }
    // Each threshold belongs to the row it closes.
    if (age <= 2.0)
        return female ? "- baby girl" : "- baby boy";
    if (age <= 12.0)
        return female ? "- young girl" : "- young boy";
    if (age <= 19.0)
        return female ? "- teenage girl" : "- teenage boy";
    if (age <= 25.0)
        return female ? "- young woman" : "- young man";
    return female ? "- woman" : "- man";
}

} // namespace quorvell
