#include "app/Dumps.h"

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
                 "FILE defaults to " << kDefaultFamilyFile << " in the working directory.\n";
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
    if (mode == "--help" || mode == "-h")
        return Usage(std::cout, 0);
    if (!mode.empty() && mode.front() == '-')
        return Usage(std::cerr, 2);
    std::cerr << "Quorvell: the viewer window is not part of this build yet.\n"
                 "Use --dump-family or --dump-scene to see how a family file is understood.\n";
    return 3;
}
