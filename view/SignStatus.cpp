/*
 * Builds the status texts for a person or a union, leaving out a year that is 0 or a relation that
 * is empty. PersonText extends NameAndBirthText with a relation from the Kinship table, which
 * TableFor builds on first need and keeps for later calls.
 */
#include "view/SignStatus.h"

#include "family/Dates.h"
#include "family/FamilyStore.h"

#include <cstdio>
#include <string>

namespace quorvell {

namespace {

// Widening before the negation keeps the lowest 32-bit year from overflowing; -44 gives "44 BC".
std::string YearText(std::int32_t year)
{
    // A GEDCOM date before Christ has a negative year.
    if (year < 0)
        return std::to_string(-std::int64_t(year)) + " BC";
    char text[16];
    // Pads to four columns, so 987 becomes " 987".
    std::snprintf(text, sizeof text, "%4d", int(year));
    return text;
}

} // namespace

std::string NameAndBirthText(const Person& person)
{
    std::string text = person.name;
    const std::int32_t year = BirthYear(person);
    if (year != 0)
        text += " (born in " + YearText(year) + ") ";
    return text;
}

const Kinship* SignStatus::TableFor(const FamilyStore* store)
{
    if (store == nullptr)
        return nullptr;
    // The kept table serves only while both the store's address and its focus member match.
    if (table == nullptr || tableStore != store || table->Focus() != store->focus) {
        table = std::make_unique<Kinship>(*store, store->focus);
        tableStore = store;
    }
    return table.get();
}

std::string SignStatus::PersonText(const FamilyStore* store, const Person& person)
{
    std::string text = NameAndBirthText(person);
    // The focus member has no relation to name: the start-up's status text makes no table.
    if (store != nullptr && store->focus == &person)
        return text;
    const Kinship* kinship = TableFor(store);
    const std::string relation = kinship != nullptr ? kinship->RelationOf(person) : "";
    // A birth year leaves a trailing space, so the separator then drops its leading one.
    if (!relation.empty())
        text += (text.ends_with(' ') ? "- " : " - ") + relation;
    return text;
}

std::string SignStatus::UnionText(const Union& u)
{
    // A date that fails IsYearDate counts as 0, which omits the joined part.
    const std::int32_t year = IsYearDate(u.date) ? YearOf(u.date) : 0;
    std::string text = u.partner1 != nullptr ? u.partner1->name : std::string();
    text += " & ";
    text += u.partner2 != nullptr ? u.partner2->name : std::string();
    if (year != 0)
        text += " (joined in " + YearText(year) + ") ";
    return text;
}

} // namespace quorvell
