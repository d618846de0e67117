/*
 * Turns a union into a sign by filling a SignContent with text rows, a colour and an age, which
 * AssembleSign makes into the node. The helpers read the union, its partners and the store without
 * changing them; BuildUnionSign alone writes, setting the union's sign. That pointer and the
 * visited mark are tested first, so a union already handled costs no work.
 */
#include "tree/UnionSign.h"

#include "family/Dates.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "tree/SignAssembly.h"
#include "tree/SignFace.h"
#include "tree/SurnameColour.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quorvell {

namespace {

bool IsNamed(const Person* person)
{
    // A partner with an empty name counts as absent, both for the rows and for the colour.
    return person != nullptr && !person->name.empty();
}

// Row `row`: the partner's name, followed for a dated union by the married name the
// other partner's block gave, or for a woman by her partner's surname.
void SetPartnerLine(SignRows& rows, std::size_t row, const Union& u, const Person& partner,
                    const OptionalText& marriedName, const Person* other)
{
    std::optional<std::string_view> added;
    // An empty married name counts as none and falls through to the surname test.
    if (marriedName.has_value() && !marriedName->empty())
        added = *marriedName;
    else if (partner.gender == kFemale && other != nullptr)
        added = other->SurnameOf();
    if (!u.date.empty() && added.has_value() && !added->empty())
        rows.Set(row, { partner.name, " (", *added, ")" });
    else
        rows.Set(row, { partner.name });
}

SignRows UnionRows(const Union& u)
{
    // Each row has a fixed place whatever is known, with partner2 above partner1; a missing name
    // or date leaves its row unset instead of moving the others up.
    SignRows rows(5);
    if (IsNamed(u.partner2))
        SetPartnerLine(rows, 0, u, *u.partner2, u.marriedName2, u.partner1);
    if (IsNamed(u.partner1) && IsNamed(u.partner2))
        rows.Set(1, { "  - & -  " });
    if (IsNamed(u.partner1))
        SetPartnerLine(rows, 2, u, *u.partner1, u.marriedName1, u.partner2);
    // A divorce date shows only together with a marriage date.
    if (!u.date.empty()) {
        if (!u.divorceDate.empty())
            rows.Set(3, { "- married: ", u.date, " to ", u.divorceDate });
        else
            rows.Set(3, { "- married: ", u.date });
    }
    if (u.place.has_value() && !u.place->empty())
        rows.Set(4, { "- in: ", *u.place });
    return rows;
}

// White without named partners; otherwise the colour of the surnames' middle index.
Colour UnionColour(const FamilyStore& store, const Union& u)
{
    const bool named1 = IsNamed(u.partner1);
    const bool named2 = IsNamed(u.partner2);
    // Indexes 10 and 20 give the colour at 15, between the partners' own.
    if (named1 && named2)
        return SurnameColour(
            store, (store.SurnameIndex(*u.partner1) + store.SurnameIndex(*u.partner2)) / 2);
    if (named1)
        return SurnameColour(store, store.SurnameIndex(*u.partner1));
    if (named2)
        return SurnameColour(store, store.SurnameIndex(*u.partner2));
    return Rgb(255, 255, 255);
}

bool HasBirthDate(const Person* person)
{
    return person != nullptr && !person->birthDate.empty();
}

// The year of the marriage; undated, the year the younger partner turned 25; without
// any year, the store's earliest year.
std::int32_t UnionYear(const FamilyStore& store, const Union& u)
{
    // A year of 0 counts as undated and goes on to the birth dates.
    if (IsYearDate(u.date) && YearOf(u.date) != 0)
        return YearOf(u.date);
    if (HasBirthDate(u.partner1)) {
        // The later birth year is the younger partner's: 1900 and 1910 give 1935.
        if (HasBirthDate(u.partner2))
            return 25 + std::max(BirthYear(*u.partner1), BirthYear(*u.partner2));
        return BirthYear(*u.partner1) + 25;
    }
    if (HasBirthDate(u.partner2))
        return BirthYear(*u.partner2) + 25;
    return store.earliestYear;
}

} // namespace

std::unique_ptr<FamilyNode> BuildUnionSign(FamilyStore& store, Union* u)
{
    if (u == nullptr || u->visited != 0 || u->sign != nullptr)
        return nullptr;

    SignContent content;
    content.union_ = u;
    content.colour = UnionColour(store, *u);
    content.rows = UnionRows(*u);
    content.pictures = &u->pictures;
    // A union of 1950 has age 50 in the year 2000.
    content.age = double(CurrentYear() - UnionYear(store, *u));

    std::unique_ptr<FamilyNode> sign = AssembleSign(store, std::move(content));
    // Taken before ownership passes to the caller; the union keeps just the address.
    u->sign = sign.get();
    return sign;
}

} // namespace quorvell
