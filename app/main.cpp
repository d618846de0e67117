#include "app/Dumps.h"
#include "app/Shell.h"

#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr const char* kDefaultFamilyFile = "MyFamily.txt";

int Usage(std::ostream& out, int code)
{
    out << "usage: quorvell [FILE]\n"
           "       quorvell --dump-family [FILE]\n"
           "       quorvell --dump-scene [FILE]\n"
           "       quorvell --snapshot OUT.png [FILE]\n"
           "       quorvell --convert IN OUT.txt\n"
           "       quorvell --check [FILE]\n"
           "FILE defaults to " << kDefaultFamilyFile << " in the working directory.\n"
           "--snapshot draws the main window as it looks after start-up, without a display,\n"
           "into the PNG file OUT.png.\n"
           "FILE and IN may be a family text file or a GEDCOM file, told apart by content.\n"
           "--convert writes IN as a new family text file OUT.txt; it never writes over a file.\n"
           "--check lists every line of FILE that could not be used or looks like a mistake;\n"
           "it exits with 0 when there is none and 1 when there is some.\n";
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    std::string_view mode = argc > 1 ? std::string_view(argv[1]) : std::string_view();
    bool dumpFamily = mode == "--dump-family";
    bool dumpScene = mode == "--dump-scene";
    if (dumpFamily || dumpScene) {
        if (argc > 3)
            return Usage(std::cerr, 2);
        std::string file = argc == 3 ? argv[2] : kDefaultFamilyFile;
        return dumpFamily ? quorvell::DumpFamily(file, std::cout, std::cerr)
                          : quorvell::DumpScene(file, std::cout, std::cerr);
    }
    if (mode == "--convert") {
        if (argc != 4 || std::string_view(argv[2]).empty() || std::string_view(argv[3]).empty())
            return Usage(std::cerr, 2);
        return quorvell::ConvertFamily(argv[2], argv[3], std::cerr);
    }
    if (mode == "--check") {
        if (argc > 3)
            return Usage(std::cerr, 2);
        return quorvell::CheckFamily(argc == 3 ? argv[2] : kDefaultFamilyFile, std::cout, std::cerr);
    }
    if (mode == "--snapshot") {
        if (argc < 3 || argc > 4 || std::string_view(argv[2]).empty())
            return Usage(std::cerr, 2);
        std::string file = argc == 4 ? argv[3] : kDefaultFamilyFile;
        // Qt sees only the program's name: the file names are ours.
        int qtArgc = 1;
        return quorvell::RunSnapshot(qtArgc, argv, argv[2], file);
    }
    if (mode == "--help" || mode == "-h")
        return Usage(std::cout, 0);
    if (!mode.empty() && mode.front() == '-')
        return Usage(std::cerr, 2);
    if (argc > 2)
        return Usage(std::cerr, 2);
    std::string file = argc == 2 ? argv[1] : kDefaultFamilyFile;
    int qtArgc = 1;
    return quorvell::RunViewer(qtArgc, argv, file);
}
