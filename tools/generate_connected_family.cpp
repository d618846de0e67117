// Writes a family file of one connected family, for judging and measuring what large
// real families look like in the viewer:
//     generate_connected_family PERSONS [SEED] [FILE]
// The first person is the focus member. From them the family grows outward, nearest
// relatives first: every person is given parents (with brothers and sisters), a partner
// and children until PERSONS persons exist, so every person is related to the focus
// member. Generations are about 28 years apart; surnames pass from father to child and
// some of them carry letters beyond ASCII (Östling, Ågren, Łukasik). The same PERSONS and
// SEED always give the same bytes; without FILE it goes to standard output.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kMen[] = {
    "Karl", "Olof", "Nils", "Erik", "Lars", "Johan", "Per", "Sven", "Gustaf", "Albin",
    "Harald", "Tomas", "Henrik", "Axel", "Oskar", "Emil", "Anton", "Viktor", "Ivar", "Åke",
    "Göran", "Björn", "Mats", "Ulf", "Stig", "Leif", "Rune", "Bengt", "Jöns", "Ragnar",
};
const char* const kWomen[] = {
    "Anna", "Eva", "Maria", "Ingrid", "Sofia", "Greta", "Elsa", "Astrid", "Marta", "Signe",
    "Hedvig", "Karin", "Britt", "Agnes", "Ebba", "Ida", "Selma", "Tyra", "Märta", "Åsa",
    "Ellen", "Hanna", "Linnea", "Vera", "Alma", "Frida", "Stina", "Elin", "Ylva", "Dagny",
};
const char* const kFirstSyllables[] = {
    "Berg", "Lind", "Holm", "Ström", "Dahl", "Gren", "Sjö", "Ek", "Lund", "Fors", "Hed",
    "Ös", "Å", "Ny", "Sand", "Björk", "Rosen", "Wall", "Nord", "Söder", "Öster", "Väster",
    "Al", "Ask", "Gran", "Lönn", "Tall", "Łuk", "Čer", "Ž",
};
const char* const kLastSyllables[] = {
    "qvist", "berg", "lund", "ström", "gren", "man", "ling", "holm", "dahl", "vall", "ström",
    "asik", "ny", "ek", "blad", "feldt",
};

class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    // splitmix64: the same seed gives the same numbers on every machine.
    std::uint64_t Next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int Below(int n) { return int(Next() % std::uint64_t(n)); }
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::uint64_t state;
};

struct Member {
    std::string name;
    bool female = false;
    int born = 0;
    int father = -1;
    int mother = -1;
    std::vector<int> partners;     // in order of marriage
    std::vector<int> marriedIn;    // year of each marriage
    bool parentsDone = false;
    bool familyDone = false;
};

class ConnectedFamily {
public:
    ConnectedFamily(std::size_t count, std::uint64_t seed) : count(count), random(seed) {}

    void Grow()
    {
        Add(false, 1960, Surname());
        queue.push_back(0);
        while (members.size() < count && !queue.empty()) {
            const int i = queue.front();
            queue.pop_front();
            if (!members[std::size_t(i)].parentsDone)
                GiveParents(i);
            if (!members[std::size_t(i)].familyDone)
                GiveFamily(i);
        }
    }

    bool Write(std::FILE* out) const
    {
        std::string text;
        for (const Member& m : members) {
            text += m.name + "\n";
            text += m.female ? "- female\n" : "- male\n";
            text += "- born " + std::to_string(m.born) + "\n";
            if (m.father >= 0)
                text += "- father " + members[std::size_t(m.father)].name + "\n";
            if (m.mother >= 0)
                text += "- mother " + members[std::size_t(m.mother)].name + "\n";
            for (std::size_t k = 0; k < m.partners.size(); ++k) {
                // Each marriage is written once, in the husband's block.
                if (m.female)
                    continue;
                text += "- married " + members[std::size_t(m.partners[k])].name + " on " +
                        std::to_string(m.marriedIn[k]) + "\n";
            }
        }
        text += "END\n";
        return std::fwrite(text.data(), 1, text.size(), out) == text.size();
    }

private:
    std::string Surname()
    {
        return std::string(kFirstSyllables[random.Below(int(std::size(kFirstSyllables)))]) +
               kLastSyllables[random.Below(int(std::size(kLastSyllables)))];
    }

    // A new person with a name nobody else has: a middle name is added while it clashes.
    int Add(bool female, int born, const std::string& surname)
    {
        auto given = [&] {
            return std::string(female ? kWomen[random.Below(int(std::size(kWomen)))]
                                      : kMen[random.Below(int(std::size(kMen)))]);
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

    static std::string SurnameOf(const std::string& name)
    {
        return name.substr(name.rfind(' ') + 1);
    }

    bool Full() const { return members.size() >= count; }

    int Marry(int i, int year)
    {
        Member& m = members[std::size_t(i)];
        const int partner = Add(!m.female, m.born + random.Between(-4, 4), Surname());
        members[std::size_t(partner)].parentsDone = random.Chance(40);   // some in-laws get parents
        members[std::size_t(partner)].familyDone = true;
        members[std::size_t(i)].partners.push_back(partner);
        members[std::size_t(i)].marriedIn.push_back(year);
        members[std::size_t(partner)].partners.push_back(i);
        members[std::size_t(partner)].marriedIn.push_back(year);
        queue.push_back(partner);
        return partner;
    }

    // Children of the couple (husband, wife), carrying the husband's surname.
    void GiveChildren(int husband, int wife, int married, int except)
    {
        const int mother = members[std::size_t(wife)].born;
        int children = random.Between(0, 5);
        if (except >= 0)
            children = std::max(children, 1);
        for (int c = 0; c < children && !Full(); ++c) {
            const int born = std::max(married, mother + 19) + random.Between(0, 16);
            if (born > 2020 || born > mother + 44)
                break;
            const int child = Add(random.Chance(50), born,
                                  SurnameOf(members[std::size_t(husband)].name));
            members[std::size_t(child)].father = husband;
            members[std::size_t(child)].mother = wife;
            members[std::size_t(child)].parentsDone = true;
            queue.push_back(child);
        }
    }

    void GiveParents(int i)
    {
        members[std::size_t(i)].parentsDone = true;
        const int born = members[std::size_t(i)].born;
        if (Full() || born < 1650)
            return;
        const std::string surname = SurnameOf(members[std::size_t(i)].name);
        const int fatherBorn = born - random.Between(22, 38);
        const int father = Add(false, fatherBorn, surname);
        const int mother = Add(true, fatherBorn + random.Between(-2, 6), Surname());
        members[std::size_t(i)].father = father;
        members[std::size_t(i)].mother = mother;
        const int married = std::max(fatherBorn, members[std::size_t(mother)].born) + 20;
        for (int p : { father, mother }) {
            members[std::size_t(p)].familyDone = true;
            queue.push_back(p);
        }
        members[std::size_t(father)].partners.push_back(mother);
        members[std::size_t(father)].marriedIn.push_back(married);
        members[std::size_t(mother)].partners.push_back(father);
        members[std::size_t(mother)].marriedIn.push_back(married);
        GiveChildren(father, mother, married, i);   // brothers and sisters
    }

    void GiveFamily(int i)
    {
        members[std::size_t(i)].familyDone = true;
        const int born = members[std::size_t(i)].born;
        if (Full() || born > 2000 || random.Chance(15))
            return;
        const int marriages = random.Chance(12) ? 2 : 1;
        for (int k = 0; k < marriages && !Full(); ++k) {
            const int year = born + random.Between(20, 30) + 12 * k;
            const int partner = Marry(i, year);
            const bool female = members[std::size_t(i)].female;
            GiveChildren(female ? partner : i, female ? i : partner, year, -1);
        }
    }

    std::size_t count;
    Random random;
    std::vector<Member> members;
    std::set<std::string> names;
    std::deque<int> queue;
};

bool ParseCount(const char* text, unsigned long long& value)
{
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return end != text && *end == '\0';
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: generate_connected_family PERSONS [SEED] [FILE]\n");
        return 2;
    }
    unsigned long long persons = 0;
    unsigned long long seed = 1;
    if (!ParseCount(argv[1], persons) || persons == 0) {
        std::fprintf(stderr, "generate_connected_family: PERSONS must be a positive number\n");
        return 2;
    }
    if (argc >= 3 && !ParseCount(argv[2], seed)) {
        std::fprintf(stderr, "generate_connected_family: SEED must be a number\n");
        return 2;
    }
    ConnectedFamily family(persons, seed);
    family.Grow();
    std::FILE* out = argc == 4 ? std::fopen(argv[3], "w") : stdout;
    if (out == nullptr) {
        std::fprintf(stderr, "generate_connected_family: cannot write %s\n", argv[3]);
        return 1;
    }
    bool written = family.Write(out);
    if (out != stdout)
        written = std::fclose(out) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "generate_connected_family: writing failed\n");
        return 1;
    }
    return 0;
}
