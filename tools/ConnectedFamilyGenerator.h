#pragma once

// One connected family of a given size, for judging and measuring what large real
// families look like in the viewer. The first person is the focus member. From them the
// family grows outward, nearest relatives first: every person is given parents (with
// brothers and sisters), a partner and children until the family has its size, so every
// person is related to the focus member. Generations are about 28 years apart; surnames
// pass from father to child and some carry letters beyond ASCII (Östling, Ågren,
// Łukasik). The same size and seed always give the same text.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace quorvell {

class ConnectedFamilyGenerator {
public:
    ConnectedFamilyGenerator(std::size_t count, std::uint64_t seed)
        : count(count)
        , state(seed * 0x9E3779B97F4A7C15ULL + 1)
    {
        Grow();
    }

    // The family file: one block per person, each marriage in the husband's block.
    std::string Text() const
    {
        std::string text;
        for (const Member& m : members) {
            text += m.name + "\n";
            text += m.female ? "- female\n" : "- male\n";
            text += "- born " + std::to_string(m.born) + "\n";
            if (m.father >= 0)
                text += "- father " + At(m.father).name + "\n";
            if (m.mother >= 0)
                text += "- mother " + At(m.mother).name + "\n";
            for (std::size_t k = 0; k < m.partners.size() && !m.female; ++k)
                text += "- married " + At(m.partners[k]).name + " on " +
                    std::to_string(m.marriedIn[k]) + "\n";
        }
        return text + "END\n";
    }

private:
    static constexpr const char* kMen[] = {
        "Karl",   "Olof",   "Nils",   "Erik",  "Lars",   "Johan",  "Per",   "Sven",
        "Gustaf", "Albin",  "Harald", "Tomas", "Henrik", "Axel",   "Oskar", "Emil",
        "Anton",  "Viktor", "Ivar",   "Åke",   "Göran",  "Björn",  "Mats",  "Ulf",
        "Stig",   "Leif",   "Rune",   "Bengt", "Jöns",   "Ragnar",
    };
    static constexpr const char* kWomen[] = {
        "Anna",  "Eva",   "Maria",  "Ingrid", "Sofia", "Greta", "Elsa",   "Astrid",
        "Marta", "Signe", "Hedvig", "Karin",  "Britt", "Agnes", "Ebba",   "Ida",
        "Selma", "Tyra",  "Märta",  "Åsa",    "Ellen", "Hanna", "Linnea", "Vera",
        "Alma",  "Frida", "Stina",  "Elin",   "Ylva",  "Dagny",
    };
    static constexpr const char* kFirstSyllables[] = {
        "Berg",  "Lind",   "Holm", "Ström", "Dahl", "Gren",  "Sjö",   "Ek",   "Lund", "Fors",
        "Hed",   "Ös",     "Å",    "Ny",    "Sand", "Björk", "Rosen", "Wall", "Nord", "Söder",
        "Öster", "Väster", "Al",   "Ask",   "Gran", "Lönn",  "Tall",  "Łuk",  "Čer",  "Ž",
    };
    static constexpr const char* kLastSyllables[] = {
        "qvist", "berg", "lund", "ström", "gren", "man",  "ling",  "holm",
        "dahl",  "vall", "asik", "ny",    "ek",   "blad", "feldt",
    };

    struct Member {
        std::string name;
        bool female = false;
        int born = 0;
        int father = -1;
        int mother = -1;
        std::vector<int> partners;  // in order of marriage
        std::vector<int> marriedIn; // the year of each marriage
        bool parentsDone = false;
        bool familyDone = false;
    };

    // splitmix64: the same seed gives the same numbers on every machine.
    std::uint64_t Next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int Below(std::size_t n) { return int(Next() % n); }
    int Between(int lo, int hi) { return lo + Below(std::size_t(hi - lo + 1)); }
    bool Chance(int percent) { return Below(100) < percent; }

    Member& At(int i) { return members[std::size_t(i)]; }
    const Member& At(int i) const { return members[std::size_t(i)]; }
    bool Full() const { return members.size() >= count; }

    void Grow()
    {
        Add(false, 1960, Surname());
        queue.push_back(0);
        while (!Full() && !queue.empty()) {
            const int i = queue.front();
            queue.pop_front();
            if (!At(i).parentsDone)
                GiveParents(i);
            if (!At(i).familyDone)
                GiveFamily(i);
        }
    }

    std::string Surname()
    {
        return std::string(kFirstSyllables[Below(std::size(kFirstSyllables))]) +
            kLastSyllables[Below(std::size(kLastSyllables))];
    }

    static std::string SurnameOf(const std::string& name)
    {
        return name.substr(name.rfind(' ') + 1);
    }

    // A new person with a name nobody else has: middle names are added while it clashes.
    int Add(bool female, int born, const std::string& surname)
    {
        auto given = [&] {
            return std::string(female ? kWomen[Below(std::size(kWomen))]
                                      : kMen[Below(std::size(kMen))]);
        };
        std::string first = given();
        std::string name = first + " " + surname;
        while (!names.insert(name).second) {
            first += " " + given();
            name = first + " " + surname;
        }
        Member m;
        m.name = name;
        m.female = female;
        m.born = born;
        members.push_back(m);
        return int(members.size()) - 1;
    }

    void Join(int a, int b, int year)
    {
        At(a).partners.push_back(b);
        At(a).marriedIn.push_back(year);
        At(b).partners.push_back(a);
        At(b).marriedIn.push_back(year);
    }

    // Children of husband and wife, with his surname; at least one when must is set.
    void GiveChildren(int husband, int wife, int married, bool must)
    {
        const int motherBorn = At(wife).born;
        int children = Between(0, 5);
        if (must)
            children = std::max(children, 1);
        for (int c = 0; c < children && !Full(); ++c) {
            const int born = std::max(married, motherBorn + 19) + Between(0, 16);
            if (born > 2020 || born > motherBorn + 44)
                break;
            const int child = Add(Chance(50), born, SurnameOf(At(husband).name));
            At(child).father = husband;
            At(child).mother = wife;
            At(child).parentsDone = true;
            queue.push_back(child);
        }
    }

    // Parents for person i, married, with brothers and sisters of i.
    void GiveParents(int i)
    {
        At(i).parentsDone = true;
        const int born = At(i).born;
        if (Full() || born < 1650)
            return;
        const std::string surname = SurnameOf(At(i).name);
        const int fatherBorn = born - Between(22, 38);
        const int father = Add(false, fatherBorn, surname);
        const int mother = Add(true, fatherBorn + Between(-2, 6), Surname());
        At(i).father = father;
        At(i).mother = mother;
        const int married = std::max(fatherBorn, At(mother).born) + 20;
        Join(father, mother, married);
        for (int p : { father, mother }) {
            At(p).familyDone = true;
            queue.push_back(p);
        }
        GiveChildren(father, mother, married, false);
    }

    // A partner (now and then two) for person i, and their children.
    void GiveFamily(int i)
    {
        At(i).familyDone = true;
        const int born = At(i).born;
        if (Full() || born > 2000 || Chance(15))
            return;
        const int marriages = Chance(12) ? 2 : 1;
        for (int k = 0; k < marriages && !Full(); ++k) {
            const int year = born + Between(20, 30) + 12 * k;
            const bool female = At(i).female;
            const int partner = Add(!female, born + Between(-4, 4), Surname());
            At(partner).parentsDone = Chance(60); // some in-laws get parents of their own
            At(partner).familyDone = true;
            Join(i, partner, year);
            queue.push_back(partner);
            GiveChildren(female ? partner : i, female ? i : partner, year, false);
        }
    }

    std::size_t count;
    std::uint64_t state;
    std::vector<Member> members;
    std::set<std::string> names;
    std::deque<int> queue;
};

} // namespace quorvell
