#include "app/Dumps.h"
#include "app/ImageDecoder.h"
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
           "FILE defaults to " << kDefaultFamilyFile << " in the working directory.\n"
           "--snapshot draws the main window as it looks after start-up, without a display,\n"
           "into the PNG file OUT.png.\n";
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    // Pictures in PNG, JPEG and other formats, in every mode.
    quorvell::RegisterImageDecoder();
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
