// Writes a large synthetic family file for measuring the reader:
//     generate_family PERSONS [FILE]
// The same PERSONS always gives the same file; without FILE it goes to standard output.

#include "tools/FamilyGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: generate_family PERSONS [FILE]\n");
        return 2;
    }
    char* end = nullptr;
    unsigned long long persons = std::strtoull(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0') {
        std::fprintf(stderr, "generate_family: PERSONS must be a number\n");
        return 2;
    }
    std::FILE* out = argc == 3 ? std::fopen(argv[2], "w") : stdout;
    if (!out) {
        std::fprintf(stderr, "generate_family: cannot write %s\n", argv[2]);
        return 1;
    }
    bool written = quorvell::FamilyGenerator(persons).Write(out);
    if (out != stdout)
        written = std::fclose(out) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "generate_family: writing failed\n");
        return 1;
    }
    return 0;
}
