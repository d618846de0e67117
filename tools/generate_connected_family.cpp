// Writes a family file of one connected family (see tools/ConnectedFamilyGenerator.h):
//     generate_connected_family PERSONS [SEED] [FILE]
// The same PERSONS and SEED always give the same bytes; without FILE it goes to standard
// output.

#include "tools/ConnectedFamilyGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool ParseNumber(const char* text, unsigned long long& value)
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
    if (!ParseNumber(argv[1], persons) || persons == 0) {
        std::fprintf(stderr, "generate_connected_family: PERSONS must be a positive number\n");
        return 2;
    }
    if (argc >= 3 && !ParseNumber(argv[2], seed)) {
        std::fprintf(stderr, "generate_connected_family: SEED must be a number\n");
        return 2;
    }
    const std::string text = quorvell::ConnectedFamilyGenerator(persons, seed).Text();
    std::FILE* out = argc == 4 ? std::fopen(argv[3], "w") : stdout;
    if (out == nullptr) {
        std::fprintf(stderr, "generate_connected_family: cannot write %s\n", argv[3]);
        return 1;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out != stdout)
        written = std::fclose(out) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "generate_connected_family: writing failed\n");
        return 1;
    }
    return 0;
}
