#include "tree/PersonSign.h"

#include "family/Dates.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "tree/SignAssembly.h"
#include "tree/SignFace.h"
#include "tree/SurnameColour.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace quorvell {

namespace {

bool HasText(const OptionalText& text)
{
    return text.has_value() && !text->empty();
}

// The name, the age label, birth, parents, one row per title or occupation and per
// note, and the death; a row whose fact is missing stays none and shows as a blank row.
SignRows PersonRows(const Person& person, std::string_view label)
{
    const std::size_t factCount = person.facts.size();
    const std::size_t noteCount = factCount + person.notes.size();
    SignRows rows(noteCount + 7);
    rows.Set(0, { person.name });
    rows.Set(1, { label });
    if (!person.birthDate.empty())
        rows.Set(2, { "- birthdate: ", person.birthDate });
    if (HasText(person.birthPlace))
        rows.Set(3, { "- birthplace: ", *person.birthPlace });
    if (person.father != nullptr && !person.father->name.empty())
        rows.Set(4, { "- father: ", person.father->name });
    if (person.mother != nullptr && !person.mother->name.empty())
        rows.Set(5, { "- mother: ", person.mother->name });
    for (std::size_t k = 0; k < noteCount; ++k) {
        const TextItem* note =
            k < factCount ? person.facts[k].get() : person.notes[k - factCount].get();
        if (note != nullptr && !note->text.empty())
            rows.Set(6 + k, { "-- ", note->text });
    }
    if (!person.deathDate.empty()) {
        // A death place that is present but empty still adds " in ".
        if (person.deathPlace.has_value())
            rows.Set(6 + noteCount, { "- d ", person.deathDate, " in ", *person.deathPlace });
        else
            rows.Set(6 + noteCount, { "- d ", person.deathDate });
    }
    return rows;
}

} // namespace

DepthScale AgeDepth(double age, double a, double b)
{
    // The earliest year lies kDepthOfAllYears back (a store of one year counts 100 years);
    // every 25 years make a sign 0.9 times as large.
    constexpr double kDepthOfAllYears = 5000.0;
    constexpr double kShrinkPerStep = 0.9;
    constexpr double kStepsPerYear = 0.04;
    double span = a - b;
    if (a == b)
        span = 100.0;
    const double f = age - b;
    return DepthScale { -((kDepthOfAllYears / span) * f),
                        std::pow(kShrinkPerStep, kStepsPerYear * f) };
}

std::unique_ptr<FamilyNode> BuildPersonSign(FamilyStore& store, Person* person)
{
    if (person == nullptr || person->name.empty() || person->visited != 0 ||
        person->sign != nullptr)
        return nullptr;

    SignContent content;
    content.person = person;
    const std::string_view label = AgeLabel(store, person, content.age);
    content.rows = PersonRows(*person, label);
    content.colour = SurnameColour(store, store.SurnameIndex(*person));
    content.pictures = &person->pictures;

    std::unique_ptr<FamilyNode> sign = AssembleSign(store, std::move(content));
    person->sign = sign.get();
    return sign;
}

} // namespace quorvell
