// Writes a family file for measuring the viewer at every size:
//     generate_clan PERSONS [FILE]
//     generate_clan --deep-pedigree GENERATIONS [FILE]
// The first is one clan in which everyone is related and gets a sign; the second a line
// of fathers, each with a wife and a brother. The same arguments always give the same
// file; without FILE it goes to standard output.

#include "tools/ConnectedFamily.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const bool deep = argc > 1 && std::string(argv[1]) == "--deep-pedigree";
    const int first = deep ? 2 : 1;
    if (argc < first + 1 || argc > first + 2) {
        std::fprintf(stderr, "usage: generate_clan [--deep-pedigree] COUNT [FILE]\n");
        return 2;
    }
    char* end = nullptr;
    const unsigned long long n = std::strtoull(argv[first], &end, 10);
    if (end == argv[first] || *end != '\0' || n == 0 || (deep && n > 10'000'000)) {
        std::fprintf(stderr, "generate_clan: COUNT must be a positive number\n");
        return 2;
    }
    std::FILE* out = argc == first + 2 ? std::fopen(argv[first + 1], "w") : stdout;
    if (!out) {
        std::fprintf(stderr, "generate_clan: cannot write %s\n", argv[first + 1]);
        return 1;
    }
    bool written = true;
    if (deep) {
        const std::string text = quorvell::DeepPedigreeWithSiblings(int(n));
        written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    } else {
        written = quorvell::ConnectedFamily(std::size_t(n)).Write(out);
    }
    if (out != stdout)
        written = std::fclose(out) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "generate_clan: writing failed\n");
        return 1;
    }
    return 0;
}
