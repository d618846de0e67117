// Writes a family as a GEDCOM file:
//     generate_gedcom PERSONS TEXT.txt OUT.ged   the generated family of generate_family,
//                                                as a family text file and as GEDCOM
//     generate_gedcom --from FAMILY OUT.ged      any family file, as GEDCOM
// The same PERSONS always gives the same two files.

#include "family/FamilyFile.h"
#include "family/FamilyStore.h"
#include "tools/FamilyGenerator.h"
#include "tools/GedcomExport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

int WriteGedcom(const std::string& family, const std::string& out)
{
    quorvell::FamilyStore store;
    if (!quorvell::ReadFamilyFile(family, store).Opened())
        return 1;
    std::ofstream file(out, std::ios::binary);
    if (!file || !quorvell::GedcomExport(store).Write(file)) {
        std::fprintf(stderr, "generate_gedcom: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--from")
        return WriteGedcom(argv[2], argv[3]);
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: generate_gedcom PERSONS TEXT.txt OUT.ged\n"
                     "       generate_gedcom --from FAMILY OUT.ged\n");
        return 2;
    }
    char* end = nullptr;
    unsigned long long persons = std::strtoull(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0') {
        std::fprintf(stderr, "generate_gedcom: PERSONS must be a number\n");
        return 2;
    }
    std::FILE* text = std::fopen(argv[2], "w");
    bool written = text && quorvell::FamilyGenerator(persons).Write(text);
    if (text)
        written = std::fclose(text) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "generate_gedcom: cannot write %s\n", argv[2]);
        return 1;
    }
    return WriteGedcom(argv[2], argv[3]);
}
