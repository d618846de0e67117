#include "app/Dumps.h"
#include "app/Shell.h"

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kDefaultFamilyFile = "MyFamily.txt";

int Usage(std::ostream& out, int code)
{
    out << "usage: quorvell [--focus NAME] [FILE]\n"
           "       quorvell --dump-family [--focus NAME] [FILE]\n"
           "       quorvell --dump-scene [--focus NAME] [FILE]\n"
           "       quorvell --snapshot OUT.png [--focus NAME] [FILE]\n"
           "       quorvell --convert IN OUT.txt\n"
           "       quorvell --check [FILE]\n"
           "FILE defaults to " << kDefaultFamilyFile << " in the working directory.\n"
           "--focus grows the tree around the person named NAME, written exactly as in the\n"
           "file, instead of the file's first person.\n"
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
    // --focus NAME may stand anywhere after the program's name; the rest keeps its order.
    std::vector<std::string_view> args;
    std::optional<std::string> focus;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--focus") {
            if (i + 1 >= argc || focus)
                return Usage(std::cerr, 2);
            focus = argv[++i];
        } else {
            args.push_back(arg);
        }
    }
    const std::size_t count = args.size();
    const std::string_view mode = count > 0 ? args[0] : std::string_view();
    const bool dumpFamily = mode == "--dump-family";
    const bool dumpScene = mode == "--dump-scene";
    if (dumpFamily || dumpScene) {
        if (count > 2)
            return Usage(std::cerr, 2);
        const std::string file = count == 2 ? std::string(args[1]) : kDefaultFamilyFile;
        return dumpFamily ? quorvell::DumpFamily(file, focus, std::cout, std::cerr)
                          : quorvell::DumpScene(file, focus, std::cout, std::cerr);
    }
    if (mode == "--convert") {
        if (count != 3 || focus || args[1].empty() || args[2].empty())
            return Usage(std::cerr, 2);
        return quorvell::ConvertFamily(std::string(args[1]), std::string(args[2]), std::cerr);
    }
    if (mode == "--check") {
        if (count > 2 || focus)
            return Usage(std::cerr, 2);
        return quorvell::CheckFamily(count == 2 ? std::string(args[1]) : kDefaultFamilyFile, std::cout, std::cerr);
    }
    // Qt sees only the program's name: the file names are ours.
    int qtArgc = 1;
    if (mode == "--snapshot") {
        if (count < 2 || count > 3 || args[1].empty())
            return Usage(std::cerr, 2);
        const std::string file = count == 3 ? std::string(args[2]) : kDefaultFamilyFile;
        return quorvell::RunSnapshot(qtArgc, argv, std::string(args[1]), file, focus);
    }
    if (mode == "--help" || mode == "-h")
        return Usage(std::cout, 0);
    if (!mode.empty() && mode.front() == '-')
        return Usage(std::cerr, 2);
    if (count > 1)
        return Usage(std::cerr, 2);
    const std::string file = count == 1 ? std::string(args[0]) : kDefaultFamilyFile;
    return quorvell::RunViewer(qtArgc, argv, file, focus);
}
