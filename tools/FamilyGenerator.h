#pragma once

// A large, realistic family text for measuring the reader: couples married in their
// blocks, children naming both parents, dates, places, notes and pictures. The same
// count always gives the same bytes (a fixed-seed generator, no library distributions).
//
// Person i is named "<Given> <Code> <Surname>"; the code spells i in letters, so every
// name is distinct, and surnames come from a few hundred made-up ones. Persons 2k and
// 2k+1 are a couple; every person after the first generation is a child of an earlier
// couple, and a son's children carry his surname.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quorvell {

class FamilyGenerator {
public:
    explicit FamilyGenerator(std::size_t count)
        : count(count)
    {
        surnames.resize(count, 0);
        born.resize(count, 0);
    }

    // Writes the whole file; false when writing failed.
    bool Write(std::FILE* out)
    {
        std::string block;
        for (std::size_t i = 0; i < count; ++i) {
            block.clear();
            AppendPerson(i, block);
            if (std::fwrite(block.data(), 1, block.size(), out) != block.size())
                return false;
        }
        return std::fputs("END\n", out) >= 0;
    }

private:
    static constexpr std::array<const char*, 16> kGiven {
        "Anna",  "Karl", "Eva",   "Olof",  "Maria", "Nils", "Ingrid", "Erik",
        "Sofia", "Lars", "Greta", "Johan", "Elsa",  "Per",  "Astrid", "Sven",
    };
    static constexpr std::array<const char*, 16> kSyllables {
        "berg", "lind", "holm", "strom", "dahl",  "gren", "vik", "sjo",
        "ek",   "lund", "fors", "hed",   "qvist", "mark", "by",  "land",
    };
    static constexpr std::array<const char*, 8> kPlaces {
        "Lund", "Malmo", "Ystad", "Uppsala", "Kalmar", "Visby", "Orebro", "Umea",
    };
    static constexpr std::size_t kFirstGeneration = 1000;

    std::uint32_t Next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }

    static std::string Surname(std::uint32_t index)
    {
        std::string name = kSyllables[index % 16];
        name += kSyllables[(index / 16) % 16];
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
        return name;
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

    std::string Name(std::size_t i) const
    {
        // Even persons are men (odd entries of kGiven), odd ones women.
        std::string name = kGiven[(i * 7 + i / 3) % 8 * 2 + 1 - (i & 1)];
        return name + " " + Code(i) + " " + Surname(surnames[i]);
    }

    void AppendPerson(std::size_t i, std::string& out)
    {
        std::size_t father = 0;
        bool hasParents = i >= kFirstGeneration;
        if (hasParents) {
            // A couple among the recent ones, but not the most recent, so that at most
            // sixteen generations pass from the top of the file to its end and no one
            // is born after 2004.
            std::size_t window =
                std::min<std::size_t>(i / 2, std::max<std::size_t>(500, count / 16));
            std::size_t distance = window / 2 + Next() % (window - window / 2);
            father = (i / 2 - 1 - distance) * 2;
            born[i] = born[father] + 20 + static_cast<int>(Next() % 10);
        } else {
            born[i] = 1500 + static_cast<int>(Next() % 40);
        }
        if ((i & 1) == 0) {
            // A man keeps his father's surname; his wife, written after him but named on
            // his married line, gets hers now.
            surnames[i] = hasParents ? surnames[father] : Next() % 256;
            if (i + 1 < count)
                surnames[i + 1] = Next() % 256;
        }

        out += Name(i);
        out += (i & 1) ? "\n- female\n" : "\n- male\n";
        out += "- born " + std::to_string(1 + Next() % 28) + " Mar " + std::to_string(born[i]);
        out += " in ";
        out += kPlaces[Next() % kPlaces.size()];
        out += '\n';
        if (hasParents) {
            out += "- father " + Name(father) + "\n";
            out += "- mother " + Name(father + 1) + "\n";
        }
        if ((i & 1) == 0 && i + 1 < count) {
            out += "- married " + Name(i + 1) + " on " + std::to_string(born[i] + 22);
            out += " in ";
            out += kPlaces[Next() % kPlaces.size()];
            out += '\n';
        }
        int died = born[i] + 40 + static_cast<int>(Next() % 50);
        if (Next() % 4 == 0 && died <= 2020)
            out += "- died " + std::to_string(died) + "\n";
        if (Next() % 8 == 0)
            out += "- note Moved to " + std::string(kPlaces[Next() % kPlaces.size()]) +
                " as a child.\n";
        if (Next() % 16 == 0)
            out += "- picture p" + std::to_string(i) + ".bmp caption At home\n";
    }

    std::size_t count;
    std::uint64_t state = 0x5eed2026ULL;
    std::vector<std::uint32_t> surnames;
    std::vector<int> born;
};

} // namespace quorvell
