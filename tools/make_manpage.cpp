// Writes the manual page quorvell(1) from the README's "Command-line modes" section, so
// that the two never say different things:
//   make_manpage README.md VERSION OUT.1
// The section's indented block becomes the synopsis, its paragraphs and "- " items the
// description; `code` turns bold. Exits with 1 when the section is not there.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kSection = "## Command-line modes";

// Text made safe for roff: backslashes doubled, hyphens as minus signs (options must
// be typed as such), `code` in bold, and a line that would begin with a control
// character shielded.
std::string Roff(const std::string& text)
{
    std::string out;
    bool bold = false;
    for (char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else if (c == '`') {
            out += bold ? "\\fR" : "\\fB";
            bold = !bold;
        } else {
            out += c;
        }
    }
    if (bold)
        out += "\\fR";
    if (!out.empty() && (out.front() == '.' || out.front() == '\''))
        out.insert(0, "\\&");
    return out;
}

std::string Trimmed(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first);
}

// The lines of the README's section, without its heading; none when it is not there.
std::vector<std::string> SectionLines(const char* readmePath)
{
    std::ifstream readme(readmePath);
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(readme, line);) {
        if (line == kSection) {
            inside = true;
            continue;
        }
        if (inside && line.rfind("## ", 0) == 0)
            break;
        if (inside)
            lines.push_back(line);
    }
    return lines;
}

// The section's paragraphs and items from lines[i] on: a blank line ends one, "- " starts
// an item, and the lines of an item after its first are indented by two spaces.
void WriteDescription(const std::vector<std::string>& lines, std::size_t i, std::ostream& page)
{
    bool paragraphOpen = false;
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) {
            paragraphOpen = false;
            continue;
        }
        if (line.rfind("- ", 0) == 0) {
            page << ".IP \\(bu 2\n" << Roff(line.substr(2)) << "\n";
            paragraphOpen = true;
            continue;
        }
        if (!paragraphOpen) {
            page << ".PP\n";
            paragraphOpen = true;
        }
        page << Roff(Trimmed(line)) << "\n";
    }
}

std::string Page(const std::vector<std::string>& lines, const char* version)
{
    std::ostringstream page;
    page << ".TH QUORVELL 1 \"\" \"Quorvell " << version << "\" \"User Commands\"\n"
         << ".SH NAME\n"
         << "quorvell \\- show a family's genealogy as a three-dimensional tree\n"
         << ".SH SYNOPSIS\n.nf\n";
    std::size_t i = 0;
    while (i < lines.size() && lines[i].empty())
        ++i;
    for (; i < lines.size() && lines[i].rfind("    ", 0) == 0; ++i)
        page << Roff(Trimmed(lines[i])) << "\n";
    page << ".fi\n.SH DESCRIPTION\n"
         << "Quorvell reads a family text file or a GEDCOM file and grows a tree of name "
            "tag signs around one person, the focus member: ancestors above, descendants "
            "below, other relatives as smaller branches at the sides. Without a mode it "
            "opens the viewer; the modes below work without a display.\n";
    WriteDescription(lines, i, page);
    page << ".SH FILES\n"
         << ".TP\n.I MyFamily.txt\n"
         << "the family file read when none is named, in the working folder\n"
         << ".SH SEE ALSO\n"
         << "The README that comes with Quorvell describes the family file, the viewer and "
            "everything it shows.\n";
    return page.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: make_manpage README.md VERSION OUT.1\n";
        return 2;
    }
    const std::vector<std::string> lines = SectionLines(argv[1]);
    if (lines.empty()) {
        std::cerr << "make_manpage: no section \"" << kSection << "\" in " << argv[1] << "\n";
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary);
    out << Page(lines, argv[2]);
    if (!out) {
        std::cerr << "make_manpage: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
