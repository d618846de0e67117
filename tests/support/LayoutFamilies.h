#pragma once

// Family texts for the layout tests: pedigrees drawn at random from a seed, and family
// lines many generations long.

#include <random>
#include <string>
#include <vector>

namespace quorvell::layout_test {

// "Name Surname" with a given name of `letters` letters, unique through `index`.
inline std::string PersonName(int index, int letters, const std::string& surname)
{
    std::string given;
    for (int i = 0; i < letters; ++i)
        given.push_back(char('a' + (index * 7 + i * 3) % 26));
    given[0] = char(given[0] - 'a' + 'A');
    return given + std::to_string(index) + " " + surname;
}

// A random pedigree above person 0: each person has a father and a mother with the given
// chance, up to `generations` rows; now and then a parent is someone already in an older
// row (pedigree collapse). Names of random lengths and some birth years vary the signs'
// widths and depths. The first person of the text is the member.
inline std::string RandomPedigree(unsigned seed, int generations, double parentChance)
{
    std::mt19937 random(seed);
    auto chance = [&](double p) {
        return std::uniform_real_distribution<double>(0, 1)(random) < p;
    };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const std::string surnames[] = { "Berg", "Lind", "Holm", "Ekstrom", "Ny" };
    struct P {
        std::string name;
        int generation;
        int gender; // 0 male, 1 female
        int father = -1;
        int mother = -1;
        int born = 0;
    };
    std::vector<P> people;
    people.push_back({ PersonName(0, 3 + pick(10), surnames[pick(5)]), 0, pick(2) });
    for (std::size_t i = 0; i < people.size(); ++i) {
        if (people[i].generation + 1 >= generations)
            continue;
        for (int role = 0; role < 2; ++role) {
            if (!chance(parentChance))
                continue;
            int parent = -1;
            // An older person of that role, now and then, instead of someone new.
            if (chance(0.15)) {
                std::vector<int> older;
                for (std::size_t k = 0; k < people.size(); ++k)
                    if (people[k].generation > people[i].generation && people[k].gender == role &&
                        int(k) != people[i].father && int(k) != people[i].mother)
                        older.push_back(int(k));
                if (!older.empty())
                    parent = older[std::size_t(pick(int(older.size())))];
            }
            if (parent < 0) {
                parent = int(people.size());
                P p { PersonName(parent, 3 + pick(12), surnames[pick(5)]), people[i].generation + 1,
                      role };
                if (chance(0.6))
                    p.born = 1990 - 30 * p.generation - pick(10);
                people.push_back(p);
            }
            (role == 0 ? people[i].father : people[i].mother) = parent;
        }
    }
    std::string text;
    for (const P& p : people) {
        text += p.name + "\n";
        text += p.gender == 0 ? "- male\n" : "- female\n";
        if (p.father >= 0)
            text += "- father " + people[std::size_t(p.father)].name + "\n";
        if (p.mother >= 0)
            text += "- mother " + people[std::size_t(p.mother)].name + "\n";
        if (p.born != 0)
            text += "- born " + std::to_string(p.born) + "\n";
    }
    return text;
}

// A family line of `generations` persons, the first the youngest: each next one is the
// father ('f') or the mother ('m') of the one before, by the steps repeated in turn.
inline std::string AncestorLine(int generations, const std::string& steps)
{
    std::string text;
    for (int i = 0; i < generations; ++i) {
        text += "Person" + std::to_string(i) + " Line\n";
        if (i + 1 < generations) {
            const char step = steps[std::size_t(i) % steps.size()];
            text += std::string(step == 'f' ? "- father " : "- mother ") + "Person" +
                std::to_string(i + 1) + " Line\n";
        }
    }
    return text;
}

// A family line of `generations` persons, the first the oldest: each next one is the
// only child of the one before.
inline std::string DescendantLine(int generations)
{
    std::string text;
    for (int i = 0; i < generations; ++i) {
        text += "Person" + std::to_string(i) + " Line\n";
        if (i > 0)
            text += "- father Person" + std::to_string(i - 1) + " Line\n";
    }
    return text;
}

} // namespace quorvell::layout_test
