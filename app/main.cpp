#include "app/Dumps.h"
#include "app/ImageDecoder.h"
#include "app/OutputFile.h"
#include "app/Shell.h"

#include <charconv>
#include <filesystem>
#include <cstdint>
#include <iostream>
#include <new>
#include <system_error>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr const char* kDefaultFamilyFile = "MyFamily.txt";
// The snapshot's limits: a window side in pixels, the scale, and the pixels drawn (those
// of the largest picture the window draws at once, about 100 MB).
constexpr int kMinSide = 200;
constexpr int kMaxSide = 8000;
constexpr int kMaxScale = 8;
constexpr std::int64_t kMaxPixels = std::int64_t(25) * 1000 * 1000;
// The height of the names on a poster, in millimetres.
constexpr int kMinNameMm = 1;
constexpr int kMaxNameMm = 50;

int Usage(std::ostream& out, int code)
{
    out << "usage: quorvell [--focus NAME] [FILE]\n"
           "       quorvell --dump-family [--focus NAME] [FILE]\n"
           "       quorvell --dump-scene [--focus NAME] [FILE]\n"
           "       quorvell --snapshot OUT.png [--size WxH] [--scale N] [--focus NAME] [FILE]\n"
           "       quorvell --poster OUT.pdf --pages CxR [--name-size MM] [--focus NAME] [FILE]\n"
           "       quorvell --convert IN OUT.txt\n"
           "       quorvell --check [FILE]\n"
           "FILE defaults to "
        << kDefaultFamilyFile
        << " in the working directory; when there is none there, the\n"
           "viewer opens with the Open dialog.\n"
           "--focus grows the tree around the person named NAME, written exactly as in the\n"
           "file, instead of the file's first person.\n"
           "--snapshot draws the main window as it looks after start-up, without a display,\n"
           "into the PNG file OUT.png. --size sets the main window's size in pixels (default\n"
           "800x650, each side "
        << kMinSide << " to " << kMaxSide
        << "); --scale draws it at N times its pixels\n"
           "(1 to "
        << kMaxScale << "), at most " << kMaxPixels / 1000000
        << " million pixels in all (5000x5000). OUT.png must end in .png and is\n"
           "written over only when it is a PNG picture, never when it is the family file\n"
           "or a picture it shows.\n"
           "FILE and IN may be a family text file or a GEDCOM file, told apart by content.\n"
           "--poster prints the whole tree across C x R pages of A4 into the new PDF file\n"
           "OUT.pdf, with the names written MM millimetres high (default 4); it never\n"
           "writes over a file.\n"
           "--convert writes IN as a new family text file OUT.txt; it never writes over a file.\n"
           "--check lists every line of FILE that could not be used or looks like a mistake;\n"
           "it exits with 0 when there is none and 1 when there is some.\n";
    return code;
}

// A whole decimal number from first to last, or none.
std::optional<int> WholeNumber(std::string_view text, int first, int last)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit a number, so its end must be the
    // text's end: "12px" is refused, and so is an empty text or a number too large for int.
    if (error != std::errc() || end != text.data() + text.size() || value < first || value > last)
        return std::nullopt;
    return value;
}

// The snapshot's options after OUT.png: --size and --scale, then at most one FILE. A
// nonsense value is named on standard error; the result is then none.
std::optional<std::pair<quorvell::SnapshotSize, std::string>> SnapshotOptions(
    std::span<const std::string_view> options)
{
    quorvell::SnapshotSize size;
    std::string file = kDefaultFamilyFile;
    bool fileGiven = false;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string_view argument = options[i];
        if (argument == "--size" || argument == "--scale") {
            if (i + 1 >= options.size()) {
                std::cerr << "quorvell: " << argument << " needs a value\n";
                return std::nullopt;
            }
            // Steps over the value as well, so the loop does not take it for FILE.
            const std::string_view value = options[++i];
            if (argument == "--scale") {
                const auto scale = WholeNumber(value, 1, kMaxScale);
                if (!scale) {
                    std::cerr << "quorvell: --scale " << value << ": give a whole number from 1 to "
                              << kMaxScale << "\n";
                    return std::nullopt;
                }
                size.scale = *scale;
                continue;
            }
            // The first "x" divides the value: "800x650" gives 800 and 650, while "800x650x2"
            // leaves "650x2" as the height, which WholeNumber refuses.
            const std::size_t cross = value.find('x');
            const auto width = cross == std::string_view::npos
                ? std::nullopt
                : WholeNumber(value.substr(0, cross), kMinSide, kMaxSide);
            const auto height = cross == std::string_view::npos
                ? std::nullopt
                : WholeNumber(value.substr(cross + 1), kMinSide, kMaxSide);
            if (!width || !height) {
                std::cerr << "quorvell: --size " << value
                          << ": give WIDTHxHEIGHT in pixels, each from " << kMinSide << " to "
                          << kMaxSide << "\n";
                return std::nullopt;
            }
            size.width = *width;
            size.height = *height;
        } else if (!argument.empty() && argument.front() == '-') {
            std::cerr << "quorvell: unknown option " << argument << "\n";
            return std::nullopt;
        } else if (fileGiven) {
            std::cerr << "quorvell: one family file at most\n";
            return std::nullopt;
        } else {
            file = std::string(argument);
            fileGiven = true;
        }
    }
    // Checked after the loop, as --size and --scale may come in either order. The product is taken
    // in 64 bits, since 8000x8000 at scale 8 is 4,096,000,000 pixels, more than a 32-bit int
    // holds. The default 800x650 passes at scale 6 (18,720,000) but not at 7 (25,480,000).
    if (std::int64_t(size.width) * size.scale * std::int64_t(size.height) * size.scale >
        kMaxPixels) {
        std::cerr << "quorvell: a snapshot of " << size.width * size.scale << "x"
                  << size.height * size.scale << " pixels is too large\n";
        return std::nullopt;
    }
    return std::make_pair(size, file);
}

// The poster's options after OUT.pdf: --pages CxR (needed) and --name-size MM, then at
// most one FILE; none, with the reason on standard error, for a nonsense value.
std::optional<std::pair<quorvell::PosterRequest, std::string>> PosterOptions(
    std::span<const std::string_view> options)
{
    quorvell::PosterRequest request;
    std::string file = kDefaultFamilyFile;
    bool fileGiven = false;
    bool pagesGiven = false;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string_view argument = options[i];
        if (argument == "--pages" || argument == "--name-size") {
            if (i + 1 >= options.size()) {
                std::cerr << "quorvell: " << argument << " needs a value\n";
                return std::nullopt;
            }
            const std::string_view value = options[++i];
            if (argument == "--name-size") {
                const auto size = WholeNumber(value, kMinNameMm, kMaxNameMm);
                if (!size) {
                    std::cerr << "quorvell: --name-size " << value
                              << ": give the names' height in millimetres, a whole number from "
                              << kMinNameMm << " to " << kMaxNameMm << "\n";
                    return std::nullopt;
                }
                request.nameMm = *size;
                continue;
            }
            const std::size_t cross = value.find('x');
            const auto columns = cross == std::string_view::npos
                ? std::nullopt
                : WholeNumber(value.substr(0, cross), 1, quorvell::kMaxPosterPages);
            const auto rows = cross == std::string_view::npos
                ? std::nullopt
                : WholeNumber(value.substr(cross + 1), 1, quorvell::kMaxPosterPages);
            if (!columns || !rows) {
                std::cerr << "quorvell: --pages " << value << ": give COLUMNSxROWS, each from 1 to "
                          << quorvell::kMaxPosterPages << "\n";
                return std::nullopt;
            }
            request.columns = *columns;
            request.rows = *rows;
            pagesGiven = true;
        } else if (!argument.empty() && argument.front() == '-') {
            std::cerr << "quorvell: unknown option " << argument << "\n";
            return std::nullopt;
        } else if (fileGiven) {
            std::cerr << "quorvell: one family file at most\n";
            return std::nullopt;
        } else {
            file = std::string(argument);
            fileGiven = true;
        }
    }
    if (!pagesGiven) {
        std::cerr << "quorvell: --poster needs --pages COLUMNSxROWS\n";
        return std::nullopt;
    }
    return std::make_pair(request, file);
}

// The family file the mode works on, for the message when the memory runs out.
std::string familyFileInUse;

// --snapshot PNG [options]: args as Run has them, the mode first.
int SnapshotMode(std::span<const std::string_view> args, int& qtArgc, char** argv,
                 const std::optional<std::string>& focus)
{
    if (args.size() < 2 || args[1].empty() || args[1].front() == '-')
        return Usage(std::cerr, 2);
    const auto options = SnapshotOptions(args.subspan(2));
    if (!options)
        return Usage(std::cerr, 2);
    const std::string inputs[] = { options->second };
    if (const auto refusal =
            quorvell::OutputRefusal(std::string(args[1]), "--snapshot", quorvell::kPngOutput,
                                    quorvell::ExistingOutput::ReplaceSameFormat, inputs)) {
        std::cerr << "quorvell: " << *refusal << "\n";
        return 2;
    }
    familyFileInUse = options->second;
    return quorvell::RunSnapshot(qtArgc, argv, std::string(args[1]), options->second, focus,
                                 options->first);
}

// --poster PDF [options], as --snapshot.
int PosterMode(std::span<const std::string_view> args, int& qtArgc, char** argv,
               const std::optional<std::string>& focus)
{
    if (args.size() < 2 || args[1].empty() || args[1].front() == '-')
        return Usage(std::cerr, 2);
    const auto options = PosterOptions(args.subspan(2));
    if (!options)
        return Usage(std::cerr, 2);
    const std::string inputs[] = { options->second };
    if (const auto refusal =
            quorvell::OutputRefusal(std::string(args[1]), "--poster", quorvell::kPdfOutput,
                                    quorvell::ExistingOutput::Refuse, inputs)) {
        std::cerr << "quorvell: " << *refusal << "\n";
        // A file in the way is 1, as for --convert; a name it may not take is a mistake.
        std::error_code error;
        return args[1].ends_with(quorvell::kPdfOutput.extension) &&
                std::filesystem::exists(std::string(args[1]), error)
            ? 1
            : 2;
    }
    familyFileInUse = options->second;
    return quorvell::RunPoster(qtArgc, argv, std::string(args[1]), options->second, focus,
                               options->first);
}

int Run(int argc, char** argv)
{
    // Pictures in PNG, JPEG and other formats, in every mode.
    quorvell::RegisterImageDecoder();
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
        familyFileInUse = file;
        return dumpFamily ? quorvell::DumpFamily(file, focus, std::cout, std::cerr)
                          : quorvell::DumpScene(file, focus, std::cout, std::cerr);
    }
    if (mode == "--convert") {
        if (count != 3 || focus || args[1].empty() || args[2].empty())
            return Usage(std::cerr, 2);
        familyFileInUse = args[1];
        return quorvell::ConvertFamily(std::string(args[1]), std::string(args[2]), std::cerr);
    }
    if (mode == "--check") {
        if (count > 2 || focus)
            return Usage(std::cerr, 2);
        familyFileInUse = count == 2 ? std::string(args[1]) : kDefaultFamilyFile;
        return quorvell::CheckFamily(familyFileInUse, std::cout, std::cerr);
    }
    // Qt sees only the program's name: the file names are ours.
    int qtArgc = 1;
    if (mode == "--snapshot")
        return SnapshotMode(args, qtArgc, argv, focus);
    if (mode == "--poster")
        return PosterMode(args, qtArgc, argv, focus);
    if (mode == "--help" || mode == "-h")
        return Usage(std::cout, 0);
    if (!mode.empty() && mode.front() == '-')
        return Usage(std::cerr, 2);
    if (count > 1)
        return Usage(std::cerr, 2);
    // Without a file and without MyFamily.txt here there is nothing to report: the user
    // chooses a file. One that is there but cannot be read is reported as any other.
    std::error_code error;
    if (count == 0 && !std::filesystem::exists(kDefaultFamilyFile, error)) {
        if (focus) {
            std::cerr << "quorvell: --focus needs a family file, and there is no "
                      << kDefaultFamilyFile << " here\n";
            return 2;
        }
        return quorvell::RunViewerWithoutFile(qtArgc, argv);
    }
    const std::string file = count == 1 ? std::string(args[0]) : kDefaultFamilyFile;
    familyFileInUse = file;
    return quorvell::RunViewer(qtArgc, argv, file, focus);
}

} // namespace

int main(int argc, char** argv)
{
    // Reading runs out of memory as a reason the family file cannot be read; whatever
    // else runs out of it (a scene, a picture too large) ends the mode with a message too.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "quorvell: not enough memory for " << familyFileInUse << '\n';
        return 1;
    } catch (const std::system_error& error) {
        // A thread that could not start for want of memory for its stack.
        if (error.code() != std::errc::resource_unavailable_try_again)
            throw;
        std::cerr << "quorvell: not enough memory for " << familyFileInUse << '\n';
        return 1;
    }
}
