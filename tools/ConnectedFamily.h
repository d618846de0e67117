#pragma once

// Family texts for measuring the whole viewer at every size, in the two shapes that
// matter for it:
//
// ConnectedFamily: one clan, everyone related to everyone. It starts from one couple;
// every child of a generation marries a newcomer (who comes without parents), a relative
// of the same generation from another household, or stays single, and a few marry twice.
// Couples have one to four children, born 22 to 37 years after their father, so the
// population nearly doubles with each generation, as a farming clan's did. The focus
// member, written first, is a married descendant from the middle generation, so that the
// scene shows ancestors, descendants and ever smaller branches of everyone else: every
// person of the file gets a sign, and the scene grows with the file.
//
// DeepPedigreeWithSiblings: a line of fathers many generations deep, each with a wife
// from outside and one brother, the shape whose side branches see the whole line above
// them.
//
// The same arguments always give the same bytes (a fixed-seed generator, no library
// distributions).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quorvell {

class ConnectedFamily {
public:
    explicit ConnectedFamily(std::size_t count)
        : count(std::max<std::size_t>(count, 2))
    {
        Populate();
    }

    // The persons of the file, the focus member first.
    std::size_t Size() const { return persons.size(); }

    // Writes the whole file; false when writing failed.
    bool Write(std::FILE* out) const
    {
        std::string block;
        for (std::size_t k = 0; k < persons.size(); ++k) {
            block.clear();
            AppendPerson(WrittenAt(k), block);
            if (std::fwrite(block.data(), 1, block.size(), out) != block.size())
                return false;
        }
        return std::fputs("END\n", out) >= 0;
    }

    std::string Text() const
    {
        std::string text;
        for (std::size_t k = 0; k < persons.size(); ++k)
            AppendPerson(WrittenAt(k), text);
        return text + "END\n";
    }

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    static constexpr std::array<const char*, 8> kMen {
        "Karl", "Olof", "Nils", "Erik", "Lars", "Johan", "Per", "Sven",
    };
    static constexpr std::array<const char*, 8> kWomen {
        "Anna", "Eva", "Maria", "Ingrid", "Sofia", "Greta", "Elsa", "Astrid",
    };
    static constexpr std::array<const char*, 16> kSyllables {
        "berg", "lind", "holm", "strom", "dahl",  "gren", "vik", "sjo",
        "ek",   "lund", "fors", "hed",   "qvist", "mark", "by",  "land",
    };
    static constexpr std::array<const char*, 8> kPlaces {
        "Lund", "Malmo", "Ystad", "Uppsala", "Kalmar", "Visby", "Orebro", "Umea",
    };
    static constexpr std::array<const char*, 12> kMonths {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
    };

    struct Record {
        std::uint32_t father = kNone;
        std::uint32_t mother = kNone;
        std::uint32_t surname = 0;
        std::uint32_t generation = 0;
        int born = 0;
        std::uint8_t female = 0;
        std::uint8_t married = 0; // has a partner of the clan or a newcomer
    };
    struct Couple {
        std::uint32_t husband;
        std::uint32_t wife;
        int year;
    };

    std::uint32_t Next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }

    std::uint32_t Add(const Record& r)
    {
        persons.push_back(r);
        return std::uint32_t(persons.size() - 1);
    }

    bool Full() const { return persons.size() >= count; }

    // A newcomer of the other sex, born within a few years of the partner.
    std::uint32_t Newcomer(const Record& partner)
    {
        Record r;
        r.female = partner.female ? 0 : 1;
        r.generation = partner.generation;
        r.born = partner.born - 3 + int(Next() % 7);
        r.surname = Next() % 256;
        return Add(r);
    }

    void Marry(std::uint32_t a, std::uint32_t b)
    {
        const std::uint32_t husband = persons[a].female ? b : a;
        const std::uint32_t wife = persons[a].female ? a : b;
        persons[a].married = persons[b].married = 1;
        couples.push_back(
            { husband, wife, std::max(persons[a].born, persons[b].born) + 20 + int(Next() % 8) });
    }

    void Populate()
    {
        AddFounders();
        std::size_t from = 0; // the couples of the current generation
        while (!Full() && from < couples.size()) {
            const std::size_t to = couples.size();
            std::vector<std::uint32_t> children = AddChildren(from, to);
            from = to;
            MarryOff(children);
        }
        ChooseFocus();
        IndexCouplesByHusband();
    }

    // The first couple, enough generations back that the last one ends near the present
    // day.
    void AddFounders()
    {
        const int generations =
            std::max(3, int(std::ceil(std::log(double(count)) / std::log(1.9))));
        Record founder;
        founder.born = 1990 - 29 * generations;
        founder.surname = 0;
        const std::uint32_t husband = Add(founder);
        founder.female = 1;
        founder.surname = 1;
        Marry(husband, Add(founder));
    }

    // One to four children of each of the couples [from, to), while there is room.
    std::vector<std::uint32_t> AddChildren(std::size_t from, std::size_t to)
    {
        std::vector<std::uint32_t> children;
        for (std::size_t c = from; c < to && !Full(); ++c) {
            const Couple couple = couples[c];
            const std::uint32_t n = 1 + Next() % 4;
            for (std::uint32_t k = 0; k < n && !Full(); ++k) {
                Record child;
                child.father = couple.husband;
                child.mother = couple.wife;
                child.female = std::uint8_t(Next() % 2);
                child.generation = persons[couple.husband].generation + 1;
                child.born = std::max(persons[couple.husband].born + 22, couple.year + 1) +
                    int(k) * 2 + int(Next() % 4);
                child.surname = persons[couple.husband].surname;
                children.push_back(Add(child));
            }
        }
        return children;
    }

    // A generation's children marry: some stay single, some marry a relative of their
    // own generation, the rest a newcomer (and a few a second one).
    void MarryOff(std::vector<std::uint32_t>& children)
    {
        // Households are mixed so that relatives meet relatives from elsewhere.
        for (std::size_t i = children.size(); i > 1; --i)
            std::swap(children[i - 1], children[Next() % i]);
        for (std::size_t i = 0; i < children.size(); ++i) {
            const std::uint32_t a = children[i];
            if (persons[a].married)
                continue;
            const std::uint32_t choice = Next() % 10;
            if (choice == 0)
                continue; // stays single
            if (choice <= 3) {
                // A relative of the same generation and the other sex, not a sibling.
                for (std::size_t j = i + 1; j < std::min(children.size(), i + 8); ++j) {
                    const std::uint32_t b = children[j];
                    if (!persons[b].married && persons[b].female != persons[a].female &&
                        persons[b].father != persons[a].father) {
                        Marry(a, b);
                        break;
                    }
                }
                if (persons[a].married)
                    continue;
            }
            if (Full())
                continue;
            Marry(a, Newcomer(persons[a]));
            if (Next() % 20 == 0 && !Full())
                Marry(a, Newcomer(persons[a])); // widowed and married again
        }
    }

    // The focus: a married descendant of the middle generation, with children if any.
    void ChooseFocus()
    {
        std::uint32_t last = 0;
        for (const Record& r : persons)
            last = std::max(last, r.generation);
        focus = 0;
        std::vector<std::uint8_t> parent(persons.size(), 0);
        for (const Record& r : persons) {
            if (r.father != kNone)
                parent[r.father] = 1;
        }
        for (std::uint32_t i = 0; i < persons.size(); ++i) {
            const Record& r = persons[i];
            if (r.generation == last / 2 && r.father != kNone && parent[i] && !r.female) {
                focus = i;
                break;
            }
        }
    }

    // The couples of each husband, in the order they married.
    void IndexCouplesByHusband()
    {
        byHusband.assign(persons.size() + 1, 0);
        for (const Couple& c : couples)
            ++byHusband[c.husband + 1];
        for (std::size_t i = 1; i < byHusband.size(); ++i)
            byHusband[i] += byHusband[i - 1];
        coupleOrder.resize(couples.size());
        std::vector<std::size_t> fill(byHusband.begin(), byHusband.end() - 1);
        for (std::size_t c = 0; c < couples.size(); ++c)
            coupleOrder[fill[couples[c].husband]++] = std::uint32_t(c);
    }

    std::uint32_t WrittenAt(std::size_t k) const
    {
        if (k == 0)
            return focus;
        return std::uint32_t(k <= focus ? k - 1 : k);
    }

    static std::string Code(std::size_t i)
    {
        std::string code(1, 'Q');
        do {
            code += static_cast<char>('a' + i % 26);
            i /= 26;
        } while (i > 0);
        return code;
    }

    std::string Name(std::uint32_t i) const
    {
        const Record& r = persons[i];
        std::string name = r.female ? kWomen[(i * 7 + i / 5) % 8] : kMen[(i * 5 + i / 3) % 8];
        std::string surname = kSyllables[r.surname % 16];
        surname += kSyllables[(r.surname / 16) % 16];
        surname[0] = static_cast<char>(surname[0] - 'a' + 'A');
        return name + " " + Code(i) + " " + surname;
    }

    void AppendPerson(std::uint32_t i, std::string& out) const
    {
        const Record& r = persons[i];
        out += Name(i);
        out += r.female ? "\n- female\n" : "\n- male\n";
        const std::uint32_t h = i * 2654435761u;
        out += "- born " + std::to_string(1 + h % 28) + " " + kMonths[(h >> 5) % 12] + " " +
            std::to_string(r.born) + " in " + kPlaces[(h >> 9) % 8] + "\n";
        if (r.father != kNone) {
            out += "- father " + Name(r.father) + "\n";
            out += "- mother " + Name(r.mother) + "\n";
        }
        // Each union is written once, in the husband's block.
        for (std::size_t k = byHusband[i]; k < byHusband[i + 1]; ++k) {
            const Couple& c = couples[coupleOrder[k]];
            out += "- married " + Name(c.wife) + " on " + std::to_string(c.year) + " in " +
                kPlaces[(h >> 13) % 8] + "\n";
        }
        const int died = r.born + 45 + int((h >> 17) % 45);
        if (died <= 2020)
            out += "- died " + std::to_string(died) + " in " + kPlaces[(h >> 21) % 8] + "\n";
        if ((h >> 24) % 8 == 0)
            out += "- note Farmed at " + std::string(kPlaces[(h >> 27) % 8]) + " all their life.\n";
    }

    std::size_t count;
    std::uint64_t state = 0xC1A2026ULL;
    std::vector<Record> persons;
    std::vector<Couple> couples;
    std::vector<std::size_t> byHusband; // couples of husband i: byHusband[i] .. [i + 1]
    std::vector<std::uint32_t> coupleOrder;
    std::uint32_t focus = 0;
};

// A line of `generations` fathers above the focus member (written first), each with a wife
// without parents and, from the focus's father up, one brother; the oldest couple has no
// parents of its own.
inline std::string DeepPedigreeWithSiblings(int generations)
{
    auto father = [](int g) { return "Father" + std::to_string(g) + " Line"; };
    auto mother = [](int g) { return "Mother" + std::to_string(g) + " Wed"; };
    std::string text =
        "Focus Line\n- male\n- father " + father(1) + "\n- mother " + mother(1) + "\n";
    for (int g = 1; g <= generations; ++g) {
        text += father(g) + "\n- male\n- married " + mother(g) + "\n";
        if (g < generations) {
            text += "- father " + father(g + 1) + "\n- mother " + mother(g + 1) + "\n";
            text += "Brother" + std::to_string(g) + " Line\n- male\n- father " + father(g + 1) +
                "\n- mother " + mother(g + 1) + "\n";
        }
        text += mother(g) + "\n- female\n";
    }
    return text + "END\n";
}

} // namespace quorvell
