#pragma once

// Dates are free text; Quorvell understands only their year, read from the last four
// characters. Ages are whole calendar years against the current local year.

#include <cstdint>
#include <string_view>

namespace quorvell {

class DateText;
class FamilyStore;
class Person;

// True when the text has at least four bytes and its last four are '0' to '9'.
// An empty text is a missing date.
bool IsYearDate(std::string_view text);
// The decimal value of the last four bytes when IsYearDate holds, else 0.
std::int32_t YearOf(std::string_view text);
// The same for a stored date, whose year may have been given apart from its text (a
// date of another calendar, or before Christ): that year then counts, and a date given
// DateText::kNoYear has none.
bool IsYearDate(const DateText& date);
std::int32_t YearOf(const DateText& date);
// YearOf the person's birthDate.
std::int32_t BirthYear(const Person& person);
// The calendar year of the local time, read from the platform clock at every call.
std::int32_t CurrentYear();
// Widens the store's year range by the year of a date text (given as written in the
// file, before it is cut). A year later than the current one stands for "not set".
void RecordYear(FamilyStore& store, std::string_view text);
// The same against a current year the caller read once, for a reader that records
// many dates.
void RecordYear(FamilyStore& store, std::string_view text, std::int32_t currentYear);
// The same for a stored date, with its year as YearOf gives it.
void RecordYear(FamilyStore& store, const DateText& date);
// The same on a year range kept apart from a store.
void RecordYear(std::int32_t& earliestYear, std::int32_t& latestYear, std::string_view text,
                std::int32_t currentYear);

// The age-and-gender label of a person ("- young woman", "- baby boy", ...), with the
// age in years given back through `age`. A person without a birth year, and no
// person at all (nullptr), get the age of the store's earliest year and the label
// "- female" or "- male". A person of open sex gets the label without the sex
// ("- baby", "- child", "- teenager", "- young adult", "- adult"; without a birth
// year "-"). The returned text is a constant with static lifetime.
std::string_view AgeLabel(const FamilyStore& store, const Person* person, double& age);
// The same against a current year the caller read once, for one answer over many persons.
std::string_view AgeLabel(const FamilyStore& store, const Person* person, double& age,
                          std::int32_t currentYear);

} // namespace quorvell
