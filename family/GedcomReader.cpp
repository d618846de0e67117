#include "family/GedcomReader.h"

#include "family/Dates.h"
#include "family/FamilyFindings.h"
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "family/FamilyWriter.h"
#include "family/GedcomDate.h"
#include "family/GedcomLines.h"
#include "family/GedcomStore.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace quorvell {

namespace {

// The byte order mark in UTF-8. A file that starts with it is read as UTF-8 whatever its header
// says.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// What copies of shared notes and pictures may take in all, however small the file.
constexpr std::size_t kLeastSharedCopies = std::size_t(1) << 20;

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The sizes are compared first because std::equal is given no end for b and would read past it.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                   std::toupper(static_cast<unsigned char>(y));
           });
}

// One line of a record, with its place in the record's tree.
struct Node {
    // Links are indexes into the record's vector, since pointers would dangle when the vector
    // grows. -1 ends a list of children or siblings.
    RawLine line;
    int firstChild = -1;
    int nextSibling = -1;
};

// Enough to find a record again without keeping its lines: ParseRecord restarts a cursor at the
// offset. The tag and the id are views into the file's bytes.
struct Record {
    std::size_t offset = 0; // of its level-0 line
    std::size_t line = 0;   // the level-0 line's number, 1-based
    std::string_view tag;
    std::string_view xref;
};

// Record ids to record positions, the first record of an id winning. Open addressing:
// a large file asks once for every link, and a node-based map spends that time
// waiting for memory.
class XrefTable {
public:
    void Build(const std::vector<Record>& records)
    {
        // A power of two, so that SlotOf can mask instead of divide, and at least twice the number
        // of records, so that half the slots or more stay empty: 100 records get 256 slots.
        std::size_t capacity = 16;
        while (capacity < records.size() * 2)
            capacity *= 2;
        slots.assign(capacity, Slot {});
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i].xref.empty())
                continue;
            Slot& slot = SlotOf(records[i].xref, HashOf(records[i].xref));
            // A repeated id finds its slot taken and is dropped, which is how the first record
            // wins.
            if (slot.position == kEmpty)
                slot = Slot { HashOf(records[i].xref), records[i].xref, i };
        }
    }

    std::optional<std::size_t> Find(std::string_view xref) const
    {
        // Before Build there is no slot to probe, and the mask size() - 1 would wrap round.
        if (slots.empty())
            return std::nullopt;
        // The cast changes nothing in the table: SlotOf only searches, and is not const because
        // Build writes through the reference it returns.
        const Slot& slot = const_cast<XrefTable*>(this)->SlotOf(xref, HashOf(xref));
        if (slot.position == kEmpty)
            return std::nullopt;
        return slot.position;
    }

private:
    static constexpr std::size_t kEmpty = ~std::size_t(0);

    struct Slot {
        std::uint64_t hash = 0;
        std::string_view xref;
        std::size_t position = kEmpty;
    };

    // Mixes the bytes in one by one. The last shift folds high bits into the low ones, which alone
    // choose the first slot to probe.
    static std::uint64_t HashOf(std::string_view text)
    {
        std::uint64_t hash = 0xcbf29ce484222325ULL;
        for (char c : text)
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        return hash ^ (hash >> 29);
    }

    // The slot holding the id, or the empty slot where it belongs.
    Slot& SlotOf(std::string_view xref, std::uint64_t hash)
    {
        // Probes slot after slot, wrapping at the end. The loop ends because Build leaves empty
        // slots; a full table would make it run for ever on an unknown id. Comparing hashes first
        // spares most comparisons of the ids themselves.
        std::size_t mask = slots.size() - 1;
        std::size_t at = static_cast<std::size_t>(hash) & mask;
        while (slots[at].position != kEmpty && (slots[at].hash != hash || slots[at].xref != xref))
            at = (at + 1) & mask;
        return slots[at];
    }

    std::vector<Slot> slots;
};

// A caption of none means that the FILE line had no title of its own, and lets ReadObject fill in
// the title of the whole object.
struct Picture {
    std::string file;
    std::optional<std::string> caption;
};

// The event fields the store keeps.
struct Event {
    DateText date;
    std::optional<std::string> place;
    // Set once the event's line has been seen, even if it gave neither date nor place, so that a
    // later line of the same tag does not replace it.
    bool present = false;
};

class GedcomParser {
public:
    // The budget for shared copies is fixed here, from the size of the bytes after any conversion:
    // a file of 100 KiB gets the least amount of 1 MiB, one of 300 KiB gets 1200 KiB. The folder
    // is kept by reference and must outlive the parser.
    GedcomParser(std::string_view bytes, const std::string& folder, FamilyStore& store,
                 FamilyFindings* findings, GedcomCharset charset)
        : bytes(bytes)
        , folder(folder)
        , store(store)
        , findings(findings)
        , charset(charset)
        , sharedBytesLeft(std::max<std::size_t>(kLeastSharedCopies, 4 * bytes.size()))
    { }

    void Run()
    {
        IndexRecords();
        ReadHeader();
        personOfRecord.assign(records.size(), 0);
        if (findings) {
            findings->personLines.reserve(records.size());
            findings->personIds.reserve(records.size());
        }
        GedcomFamily family(store);
        for (std::size_t r = 0; r < records.size(); ++r) {
            if (records[r].tag == "INDI")
                ReadPerson(r, family);
        }
        for (std::size_t r = 0; r < records.size(); ++r) {
            if (records[r].tag == "FAM")
                ReadFamily(r, family);
            else if (records[r].tag != "INDI")
                CountOtherRecord(records[r]);
        }
        CheckFamilyPointers();
        family.Link(findings);
        ReportSkipped();
        if (!sawTrailer)
            Note(lastLine, "the file ends without its TRLR line: it may have been cut short");
    }

private:
    // Without findings the message is dropped and the reading goes on just the same.
    void Note(std::size_t line, std::string message)
    {
        if (findings)
            findings->Add(line, std::move(message));
    }

    // A name or a value no longer than a line of a family text holds, so that a sign
    // draws it and --convert writes it as a family text would have it; a longer one is
    // cut there (never inside a character), with a finding. The finding comes once for
    // a line: a note cited by many persons, or a note of many long rows, is told once.
    std::string Capped(std::string text, std::size_t line, std::string_view what)
    {
        constexpr std::size_t kMostBytes = kLinePieceLength - 1;
        if (text.size() <= kMostBytes)
            return text;
        std::size_t length = kMostBytes;
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
        if (notedCuts.insert(line).second)
            Note(line,
                 std::string(what) + " of " + std::to_string(text.size()) +
                     " bytes is longer than a line of a family text and is cut to " +
                     std::to_string(length));
        text.resize(length);
        return text;
    }

    void IndexRecords()
    {
        LineCursor cursor(bytes, 0, 0);
        std::string_view text;
        std::size_t number = 0;
        RawLine line;
        while (cursor.Next(text, number)) {
            lastLine = number;
            if (!ParseLine(text, line)) {
                // Reported here and not in ParseRecord, because this pass meets each line once
                // while a shared record can be read many times. Lines of blanks alone pass without
                // a finding.
                if (text.find_first_not_of(" \t") != std::string_view::npos)
                    Note(number,
                         "this line is not a GEDCOM line (level, tag, value) and is skipped");
                continue;
            }
            if (line.level != 0)
                continue;
            if (line.tag == "TRLR")
                sawTrailer = true;
            records.push_back({ cursor.LineStart(), number, line.tag, line.xref });
        }
        byXref.Build(records);
    }

    // The version (escapes differ from version 7 on); a file without a header is read
    // all the same.
    void ReadHeader()
    {
        if (records.empty())
            return;
        if (records[0].tag != "HEAD") {
            Note(records[0].line,
                 "the file does not begin with its HEAD record; it is read as GEDCOM all the "
                 "same");
            return;
        }
        std::vector<Node> nodes;
        ParseRecord(0, nodes, false);
        for (int c = nodes[0].firstChild; c >= 0;
             c = nodes[static_cast<std::size_t>(c)].nextSibling) {
            if (nodes[static_cast<std::size_t>(c)].line.tag != "GEDC")
                continue;
            for (int v = nodes[static_cast<std::size_t>(c)].firstChild; v >= 0;
                 v = nodes[static_cast<std::size_t>(v)].nextSibling) {
                const RawLine& line = nodes[static_cast<std::size_t>(v)].line;
                if (line.tag == "VERS")
                    version7 = NormaliseLine(line.value).substr(0, 1) == "7";
            }
        }
    }

    // The lines of record r as a tree in `nodes` (node 0 is the record line). A line
    // deeper than one below its predecessor is read one level below it.
    void ParseRecord(std::size_t r, std::vector<Node>& nodes, bool report)
    {
        nodes.clear();
        // The cursor counts from the number of lines before its start, hence the - 1: the record
        // line then gets its own number again.
        LineCursor cursor(bytes, records[r].offset, records[r].line - 1);
        std::string_view text;
        std::size_t number = 0;
        // Both lists are members so that their memory serves record after record. They are done
        // with when ParseRecord returns, so reading a shared record in the middle of a person does
        // no harm, as long as that record gets its own nodes.
        std::vector<int>& open = openNodes; // the last node of each level
        std::vector<int>& lastChild = lastChildren;
        open.clear();
        lastChild.clear();
        RawLine line;
        while (cursor.Next(text, number)) {
            if (!ParseLine(text, line))
                continue;
            // The first level-0 line is the record itself and finds nodes empty; the next one
            // starts another record.
            if (!nodes.empty() && line.level == 0)
                break;
            line.number = number;
            int level = line.level;
            // After a level 1 line open holds two entries, so a level 3 line is read as level 2.
            // Without this step the parent looked up below could be missing. The node's own line
            // keeps the level as written.
            if (level > static_cast<int>(open.size())) {
                // Shared records are read with report off, or each pointer to them would repeat
                // the finding.
                if (report)
                    Note(number,
                         "level " + std::to_string(level) + " follows level " +
                             std::to_string(open.size() - 1) + "; read as level " +
                             std::to_string(open.size()));
                level = static_cast<int>(open.size());
            }
            // Cuts the lists back to the ancestors of this line. After levels 0, 1, 2 a new level
            // 1 line leaves just the record line in open, which becomes its parent.
            open.resize(static_cast<std::size_t>(level));
            lastChild.resize(static_cast<std::size_t>(level));
            int index = static_cast<int>(nodes.size());
            nodes.push_back({ line, -1, -1 });
            if (level > 0) {
                int parent = open[static_cast<std::size_t>(level) - 1];
                // The last child so far of the parent, or -1. The new node is hung behind it, or
                // becomes the first child, which keeps the children in file order without walking
                // the list. The reference must be used before the push_back below, which may move
                // the vector's memory.
                int& previous = lastChild[static_cast<std::size_t>(level) - 1];
                if (previous < 0 || nodes[static_cast<std::size_t>(parent)].firstChild < 0)
                    nodes[static_cast<std::size_t>(parent)].firstChild = index;
                else
                    nodes[static_cast<std::size_t>(previous)].nextSibling = index;
                previous = index;
            }
            open.push_back(index);
            lastChild.push_back(-1);
        }
    }

    // Appends one line's value with "@@" read as "@": anywhere before version 7, only
    // at the start of the value from version 7 on.
    void AppendUnescaped(std::string_view raw, std::string& out) const
    {
        if (version7) {
            if (StartsWith(raw, "@@"))
                raw.remove_prefix(1);
            out += raw;
            return;
        }
        for (std::size_t at = raw.find("@@"); at != std::string_view::npos; at = raw.find("@@")) {
            out += raw.substr(0, at + 1);
            raw.remove_prefix(at + 2);
        }
        out += raw;
    }

    // The bytes of a value (one line's, or several joined by CONC) as UTF-8; what could
    // not be decoded is noted once for the line where the value starts.
    std::string Decode(std::string_view raw, std::size_t line)
    {
        std::string out;
        const DecodeFaults faults = AppendDecoded(raw, charset, out);
        out.erase(std::remove(out.begin(), out.end(), '\0'), out.end());
        if (faults.invalidBytes > 0 && notedBytes.insert(line).second)
            Note(line,
                 "this line holds bytes that are not " + std::string(CharsetName(charset)) +
                     "; they are shown as the replacement character");
        if (faults.loneMarks > 0 && notedMarks.insert(line).second)
            Note(line,
                 "an ANSEL accent at the end of this value has no letter to sit on; "
                 "it is dropped");
        return out;
    }

    // The node's value with its CONC and CONT lines; CONT starts a new line. CONC joins
    // the bytes before they are decoded, so a character or an accent split over two
    // lines is whole again.
    std::string FullText(const std::vector<Node>& nodes, int index)
    {
        const Node& node = nodes[static_cast<std::size_t>(index)];
        // Most values are one line without an escape: decoded where they lie.
        if (node.firstChild < 0 && node.line.value.find("@@") == std::string_view::npos)
            return Decode(node.line.value, node.line.number);
        std::string raw;
        AppendUnescaped(node.line.value, raw);
        std::size_t rawLine = node.line.number;
        std::string text;
        for (int child = node.firstChild; child >= 0;
             child = nodes[static_cast<std::size_t>(child)].nextSibling) {
            const RawLine& line = nodes[static_cast<std::size_t>(child)].line;
            if (line.tag == "CONC") {
                AppendUnescaped(line.value, raw);
            } else if (line.tag == "CONT") {
                text += Decode(raw, rawLine);
                text += '\n';
                raw.clear();
                rawLine = line.number;
                AppendUnescaped(line.value, raw);
            }
        }
        text += Decode(raw, rawLine);
        return text;
    }

    // The text on one line, as the family text keeps texts.
    std::string OneLine(const std::vector<Node>& nodes, int index)
    {
        std::string text = FullText(nodes, index);
        std::replace(text.begin(), text.end(), '\n', ' ');
        return NormaliseLine(text);
    }

    // Counts by tag and remembers the line where the tag first came up. Callers do not go into the
    // lines below a skipped one, so a whole structure counts once.
    void Skip(const RawLine& line)
    {
        auto& entry = skipped[std::string(line.tag)];
        if (entry.first++ == 0)
            entry.second = line.number;
    }

    // The test for a space keeps ordinary text such as "@home or @work@" from being taken for a
    // pointer. "@@" is too short to name a record.
    static bool IsPointer(std::string_view value)
    {
        return value.size() > 2 && value.front() == '@' && value.back() == '@' &&
            value.find(' ') == std::string_view::npos;
    }

    // The record a pointer to a note or a picture names, or none with a finding. Such a
    // record is read again and copied for every pointer to it: a small file of many
    // pointers to one large record would make a family thousands of times its own size.
    // The copies share a budget of four times the file (at least kLeastSharedCopies);
    // a pointer beyond it is skipped.
    std::optional<std::size_t> ResolveShared(const RawLine& line, std::string_view expectedTag,
                                             std::string_view what)
    {
        // A pointer that names nothing usable returns here and costs nothing of the budget.
        std::optional<std::size_t> found = Resolve(line, expectedTag, what);
        if (!found)
            return found;
        // A record reaches to the start of the next one, or to the end of the bytes for the last.
        // Its size in the file stands for the cost of a copy.
        const std::size_t end =
            *found + 1 < records.size() ? records[*found + 1].offset : bytes.size();
        const std::size_t size = end - records[*found].offset;
        // With a budget of 1024 KiB a record of 90 KiB is copied 11 times and the twelfth pointer
        // is skipped. Smaller records may still fit after that, since a refused pointer takes
        // nothing away.
        if (size > sharedBytesLeft) {
            Note(line.number,
                 std::string(line.value) +
                     " is copied so often that the copies would outgrow the file; " +
                     std::string(line.tag) + " is skipped");
            return std::nullopt;
        }
        sharedBytesLeft -= size;
        return found;
    }

    // The record a pointer value names, or none with a finding.
    std::optional<std::size_t> Resolve(const RawLine& line, std::string_view expectedTag,
                                       std::string_view what)
    {
        // ParseLine leaves blanks at the end of a value, and with them the id would not be found.
        std::string_view value = line.value;
        while (!value.empty() && IsBlank(value.back()))
            value.remove_suffix(1);
        // Version 7 says "no record" in so many words.
        if (value == "@VOID@")
            return std::nullopt;
        std::optional<std::size_t> found = byXref.Find(value);
        if (!found) {
            Note(line.number,
                 std::string(value) + " is not a record of this file; " + std::string(line.tag) +
                     " is skipped");
            return std::nullopt;
        }
        // Callers rely on this check. PersonIndex looks the record up in personOfRecord, where any
        // record other than INDI has 0 and would pass for the first person.
        if (records[*found].tag != expectedTag) {
            Note(line.number,
                 std::string(value) + " is a " + std::string(records[*found].tag) +
                     " record, not " + std::string(what) + "; " + std::string(line.tag) +
                     " is skipped");
            return std::nullopt;
        }
        return found;
    }

    // A name as genealogy programs show it: prefix, given names, surname, suffix, and
    // the surname the value marks out between slashes, if it does.
    struct Name {
        std::string text;
        std::optional<std::string> surname;
    };

    static bool EndsWithWords(std::string_view text, std::string_view end)
    {
        return text.size() >= end.size() && text.substr(text.size() - end.size()) == end &&
            (text.size() == end.size() || text[text.size() - end.size() - 1] == ' ');
    }

    // The pieces joined with single spaces. A prefix or a suffix the rest already holds
    // (written both in the value and as NPFX or NSFX) is not added again.
    static Name JoinName(std::string_view prefix, std::string_view given,
                         std::optional<std::string_view> surname, std::string_view suffix)
    {
        Name name;
        std::string text =
            NormaliseLine(std::string(given) + ' ' + std::string(surname.value_or("")));
        const std::string start = NormaliseLine(prefix);
        if (!start.empty() &&
            !(StartsWith(text, start) &&
              (text.size() == start.size() || text[start.size()] == ' ')))
            text = start + ' ' + text;
        const std::string end = NormaliseLine(suffix);
        if (!end.empty() && !EndsWithWords(text, end))
            text += ' ' + end;
        name.text = NormaliseLine(text);
        if (surname)
            name.surname = NormaliseLine(*surname);
        return name;
    }

    // "Given /Surname/ Suffix". The surname's slashes are the first that stand at the
    // start of a word, so that a slash inside a given name ("Mary/Maria /Jones/") stays
    // part of it. A value without slashes keeps its words, its last word the surname as
    // in a family text.
    static Name SplitName(std::string_view value, std::string_view prefix, std::string_view suffix)
    {
        std::size_t open = std::string_view::npos;
        for (std::size_t at = value.find('/'); at != std::string_view::npos;
             at = value.find('/', at + 1)) {
            if (at == 0 || IsBlank(value[at - 1])) {
                open = at;
                break;
            }
        }
        if (open == std::string_view::npos)
            open = value.find('/');
        if (open == std::string_view::npos) {
            const std::string words = NormaliseLine(value);
            const std::size_t space = words.rfind(' ');
            const std::string last = space == std::string::npos ? words : words.substr(space + 1);
            Name name = JoinName(prefix, words, std::nullopt, suffix);
            // A suffix added after the words must not become the surname.
            if (name.text != words)
                name.surname = last;
            return name;
        }
        const std::size_t close = value.find('/', open + 1);
        const std::string_view given = value.substr(0, open);
        const std::string_view surname = close == std::string_view::npos
            ? value.substr(open + 1)
            : value.substr(open + 1, close - open - 1);
        std::string own = NormaliseLine(close == std::string_view::npos ? std::string_view()
                                                                        : value.substr(close + 1));
        const std::string end = NormaliseLine(suffix);
        if (!end.empty() && !EndsWithWords(own, end))
            own = NormaliseLine(own + ' ' + end);
        return JoinName(prefix, given, surname, own);
    }

    Name NameOf(const std::vector<Node>& nodes, int index)
    {
        std::string value = OneLine(nodes, index);
        std::string given;
        std::optional<std::string> surname;
        std::string prefix;
        std::string suffix;
        for (int c = nodes[static_cast<std::size_t>(index)].firstChild; c >= 0;
             c = nodes[static_cast<std::size_t>(c)].nextSibling) {
            std::string_view tag = nodes[static_cast<std::size_t>(c)].line.tag;
            if (tag == "GIVN")
                given = OneLine(nodes, c);
            else if (tag == "SURN")
                surname = OneLine(nodes, c);
            else if (tag == "NPFX")
                prefix = OneLine(nodes, c);
            else if (tag == "NSFX")
                suffix = OneLine(nodes, c);
        }
        if (!value.empty())
            return SplitName(value, prefix, suffix);
        if (surname)
            return JoinName(prefix, given, *surname, suffix);
        Name name = JoinName(prefix, given, std::nullopt, suffix);
        // Given names only: the last of them is the surname, as in a family text, unless
        // that word is the suffix.
        if (!NormaliseLine(suffix).empty())
            name.surname = std::string();
        return name;
    }

    // Backslashes are turned round before the test for an absolute path, so "C:\a.jpg" becomes
    // "C:/a.jpg" and is left at that. With the folder "trees", "pics\a.jpg" becomes
    // "trees/pics/a.jpg". An empty name stays empty instead of naming the folder.
    std::string ResolvePicture(std::string file) const
    {
        if (StartsWith(file, "file://"))
            file.erase(0, 7);
        std::replace(file.begin(), file.end(), '\\', '/');
        bool absolute =
            !file.empty() && (file.front() == '/' || (file.size() > 1 && file[1] == ':'));
        if (absolute || folder.empty() || file.empty())
            return file;
        return folder + '/' + file;
    }

    // The pictures of an OBJE structure (inline or the record it points to). The
    // record's own line is never followed again: a record may point to itself.
    void ReadObject(const std::vector<Node>& nodes, int index, std::vector<Picture>& pictures)
    {
        const Node& node = nodes[static_cast<std::size_t>(index)];
        if (node.line.level > 0 && IsPointer(node.line.value)) {
            auto record = ResolveShared(node.line, "OBJE", "a picture");
            if (!record)
                return;
            std::vector<Node> object;
            ParseRecord(*record, object, false);
            ReadObject(object, 0, pictures);
            return;
        }
        std::optional<std::string> title;
        std::size_t first = pictures.size();
        for (int c = node.firstChild; c >= 0; c = nodes[static_cast<std::size_t>(c)].nextSibling) {
            const RawLine& line = nodes[static_cast<std::size_t>(c)].line;
            if (line.tag == "TITL") {
                title = Capped(OneLine(nodes, c), line.number, "a caption");
            } else if (line.tag == "FILE") {
                Picture picture { ResolvePicture(OneLine(nodes, c)), std::nullopt };
                for (int t = nodes[static_cast<std::size_t>(c)].firstChild; t >= 0;
                     t = nodes[static_cast<std::size_t>(t)].nextSibling) {
                    if (nodes[static_cast<std::size_t>(t)].line.tag == "TITL")
                        picture.caption = Capped(OneLine(nodes, t),
                                                 nodes[static_cast<std::size_t>(t)].line.number,
                                                 "a caption");
                }
                if (findings)
                    findings->pictureLines.emplace(picture.file, line.number);
                pictures.push_back(std::move(picture));
            } else if (line.tag != "FORM" && line.tag != "CONC" && line.tag != "CONT") {
                Skip(line);
            }
        }
        for (std::size_t p = first; p < pictures.size(); ++p) {
            if (!pictures[p].caption)
                pictures[p].caption = title;
        }
    }

    // The date of an event line, or nothing, with a finding when it cannot be used.
    DateText DateOf(const std::vector<Node>& nodes, int index)
    {
        std::string value = OneLine(nodes, index);
        GedcomDate date = ReadGedcomDate(value);
        std::size_t line = nodes[static_cast<std::size_t>(index)].line.number;
        if (date.kind == GedcomDate::Kind::NoYear)
            Note(line, "the date '" + value + "' has no year; it is left out");
        else if (date.kind == GedcomDate::Kind::Unreadable && date.text.empty())
            Note(line, "the date '" + value + "' could not be read; it is left out");
        else if (date.kind == GedcomDate::Kind::Unreadable)
            Note(line, "the date '" + value + "' could not be read; kept as '" + date.text + "'");
        else if (date.kind == GedcomDate::Kind::TextOnly && !date.calendar.empty() &&
                 date.calendar != "Hebrew" && date.calendar != "French Republican")
            Note(line,
                 "the date '" + value + "' is of " +
                     (date.calendar == "Roman" ? "the Roman" : std::string(date.calendar)) +
                     " calendar, whose years Quorvell cannot count; kept as '" + date.text +
                     "' without a year");
        else if (date.kind == GedcomDate::Kind::TextOnly)
            Note(line,
                 "the date '" + value + "' of the " + std::string(date.calendar) +
                     " calendar falls after this year; kept as '" + date.text + "' without a year");
        else if (date.shortened)
            Note(line,
                 "the date '" + value + "' is too long to keep whole; kept as '" + date.text + "'");
        DateText stored(date.text);
        if (date.year)
            stored.SetYear(*date.year);
        return stored;
    }

    Event ReadEvent(const std::vector<Node>& nodes, int index)
    {
        Event event;
        event.present = true;
        for (int c = nodes[static_cast<std::size_t>(index)].firstChild; c >= 0;
             c = nodes[static_cast<std::size_t>(c)].nextSibling) {
            const RawLine& line = nodes[static_cast<std::size_t>(c)].line;
            if (line.tag == "DATE") {
                if (event.date.empty())
                    event.date = DateOf(nodes, c);
            } else if (line.tag == "PLAC") {
                std::string place = Capped(OneLine(nodes, c), line.number, "a place");
                if (!event.place && !place.empty())
                    event.place = std::move(place);
            } else {
                Skip(line);
            }
        }
        return event;
    }

    void AddNotes(Person& person, const std::vector<Node>& nodes, int index)
    {
        const Node& node = nodes[static_cast<std::size_t>(index)];
        std::string text;
        std::size_t line = node.line.number; // where a cut row is told
        if (IsPointer(node.line.value)) {
            auto record =
                ResolveShared(node.line, node.line.tag == "SNOTE" ? "SNOTE" : "NOTE", "a note");
            if (!record)
                return;
            std::vector<Node> note;
            ParseRecord(*record, note, false);
            text = FullText(note, 0);
            line = records[*record].line;
        } else {
            text = FullText(nodes, index);
        }
        // Each line of a note is a note row of the sign.
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string row = NormaliseLine(std::string_view(text).substr(start, end - start));
            if (!row.empty())
                person.AddNote(Capped(std::move(row), line, "a note line"));
            start = end + 1;
        }
    }

    // What a person's lines give before it goes into the person: the first of each kind
    // wins.
    struct PersonLines {
        Name name;
        bool named = false;
        std::optional<std::string> marriedName;
        std::string marriedSurname;
        Event births[3]; // BIRT, CHR, BAPM
        Event deaths[2]; // DEAT, BURI
        std::vector<Picture> pictures;
    };

    void ReadPerson(std::size_t r, GedcomFamily& family)
    {
        std::vector<Node>& nodes = buffer;
        ParseRecord(r, nodes, true);
        GedcomPerson entry;
        entry.line = records[r].line;
        PersonLines lines;
        Person* person = family.AddPerson();
        entry.person = person;
        // Until the file says otherwise: neither a man nor a woman.
        person->gender = kOpenSex;
        for (int c = nodes[0].firstChild; c >= 0;
             c = nodes[static_cast<std::size_t>(c)].nextSibling)
            ReadPersonLine(nodes, c, entry, lines);
        person->name = Capped(lines.name.text, records[r].line, "a name");
        if (lines.name.surname)
            person->surname = *lines.name.surname;
        std::optional<std::string> marriedName = MarriedNameOf(lines);
        if (marriedName)
            marriedName = Capped(std::move(*marriedName), records[r].line, "a married name");
        entry.marriedName = std::move(marriedName);
        // A birth with a date or a place; a christening or a baptism stands in for it.
        for (const Event& event : lines.births) {
            if (event.present && (!event.date.empty() || event.place)) {
                person->birthDate = event.date;
                person->birthPlace = event.place;
                break;
            }
        }
        for (const Event& event : lines.deaths) {
            if (event.present && (!event.date.empty() || event.place)) {
                person->deathDate = event.date;
                person->deathPlace = event.place;
                break;
            }
        }
        for (Picture& picture : lines.pictures) {
            PictureRef* added = person->AddPicture(std::move(picture.file));
            if (picture.caption)
                added->caption = std::make_unique<TextItem>(std::move(*picture.caption));
        }
        personOfRecord[r] = family.persons.size();
        family.persons.push_back(std::move(entry));
        if (findings) {
            findings->personLines.emplace(person, records[r].line);
            if (!records[r].xref.empty())
                findings->personIds.emplace(person, records[r].xref);
        }
    }

    // One line below a person's record, at nodes[c].
    void ReadPersonLine(const std::vector<Node>& nodes, int c, GedcomPerson& entry,
                        PersonLines& lines)
    {
        Person& person = *entry.person;
        const RawLine& line = nodes[static_cast<std::size_t>(c)].line;
        std::string_view tag = line.tag;
        if (tag == "NAME") {
            ReadPersonName(nodes, c, lines);
        } else if (tag == "_MARNM") {
            lines.marriedSurname = OneLine(nodes, c);
        } else if (tag == "SEX") {
            std::string sex = NormaliseLine(Decode(line.value, line.number));
            if (!sex.empty() && (sex[0] == 'F' || sex[0] == 'f')) {
                person.gender = kFemale;
                entry.sexGiven = true;
            } else if (!sex.empty() && (sex[0] == 'M' || sex[0] == 'm')) {
                person.gender = kMale;
                entry.sexGiven = true;
            } else if (!sex.empty()) {
                // "U" (unknown), "X" (neither): the file says so, a family role does
                // not overrule it.
                person.gender = kOpenSex;
                entry.sexGiven = true;
            }
        } else if (tag == "TITL" || tag == "OCCU") {
            std::string fact = Capped(OneLine(nodes, c), line.number, "a title or occupation");
            if (!fact.empty())
                person.AddFact(std::move(fact));
        } else if (tag == "BIRT" || tag == "CHR" || tag == "BAPM") {
            Event& slot = lines.births[tag == "BIRT" ? 0 : tag == "CHR" ? 1 : 2];
            if (!slot.present)
                slot = ReadEvent(nodes, c);
        } else if (tag == "DEAT" || tag == "BURI") {
            Event& slot = lines.deaths[tag == "DEAT" ? 0 : 1];
            if (!slot.present)
                slot = ReadEvent(nodes, c);
        } else if (tag == "NOTE" || tag == "SNOTE") {
            AddNotes(person, nodes, c);
        } else if (tag == "OBJE") {
            ReadObject(nodes, c, lines.pictures);
        } else if (tag == "FAMC" || tag == "FAMS") {
            // The FAM records say who belongs to a family; these only point back.
            if (findings)
                pendingFamilyPointers.push_back(line);
        } else {
            Skip(line);
        }
    }

    // A NAME line: the first name that is not a married one is the person's; the first
    // married one, and a married surname below any name, give the married name.
    void ReadPersonName(const std::vector<Node>& nodes, int c, PersonLines& lines)
    {
        bool married = false;
        for (int t = nodes[static_cast<std::size_t>(c)].firstChild; t >= 0;
             t = nodes[static_cast<std::size_t>(t)].nextSibling) {
            const RawLine& sub = nodes[static_cast<std::size_t>(t)].line;
            if (sub.tag == "TYPE" &&
                EqualsIgnoringCase(NormaliseLine(Decode(sub.value, sub.number)), "married"))
                married = true;
            else if (sub.tag == "_MARNM")
                lines.marriedSurname = OneLine(nodes, t);
        }
        if (married && !lines.marriedName)
            lines.marriedName = NameOf(nodes, c).text;
        else if (!lines.named) {
            lines.name = NameOf(nodes, c);
            lines.named = true;
        }
    }

    // The married name: a married NAME, else the name with the married surname put in
    // place of the one it marks out (or of its last word), uncapped.
    static std::optional<std::string> MarriedNameOf(const PersonLines& lines)
    {
        if (lines.marriedName || lines.marriedSurname.empty())
            return lines.marriedName;
        const Name& name = lines.name;
        const std::string& surname = lines.marriedSurname;
        if (surname.find('/') != std::string::npos)
            return SplitName(surname, {}, {}).text;
        if (name.surname && !name.surname->empty() &&
            name.text.rfind(*name.surname) != std::string::npos) {
            // The surname the name marks out gives way to the married one.
            std::string married = name.text;
            married.replace(married.rfind(*name.surname), name.surname->size(), surname);
            return NormaliseLine(married);
        }
        std::size_t space = name.text.rfind(' ');
        std::string given = space == std::string::npos ? std::string() : name.text.substr(0, space);
        return NormaliseLine(given + ' ' + surname);
    }

    std::optional<std::size_t> PersonIndex(const RawLine& line)
    {
        // Resolve lets only INDI records through, and all of them were read in the first pass of
        // Run, so the index found is valid.
        auto record = Resolve(line, "INDI", "a person");
        if (!record)
            return std::nullopt;
        return personOfRecord[*record];
    }

    void ReadFamily(std::size_t r, GedcomFamily& family)
    {
        std::vector<Node>& nodes = buffer;
        ParseRecord(r, nodes, true);
        GedcomUnion entry;
        entry.line = records[r].line;
        // Copied as a string, so the union does not depend on the file's bytes.
        entry.id = std::string(records[r].xref);
        std::vector<Picture> pictures;
        for (int c = nodes[0].firstChild; c >= 0;
             c = nodes[static_cast<std::size_t>(c)].nextSibling) {
            const RawLine& line = nodes[static_cast<std::size_t>(c)].line;
            std::string_view tag = line.tag;
            if (tag == "HUSB" || tag == "WIFE") {
                auto index = PersonIndex(line);
                auto& slot = tag == "HUSB" ? entry.husband : entry.wife;
                // The first usable HUSB or WIFE is kept. The optional tells an empty slot from
                // person 0, which is a valid index.
                if (index && !slot)
                    slot = *index;
            } else if (tag == "CHIL") {
                // Children stay in file order. One whose pointer fails is left out, and the others
                // move up.
                if (auto index = PersonIndex(line))
                    entry.children.push_back(*index);
            } else if (tag == "MARR") {
                Event event = ReadEvent(nodes, c);
                // Unlike a birth, a marriage may be put together from several MARR lines: the
                // first date and the first place found are kept, even if they come from different
                // lines.
                if (entry.date.empty())
                    entry.date = event.date;
                if (!entry.place)
                    entry.place = event.place;
            } else if (tag == "DIV") {
                // A divorce without a date is a divorce the store cannot show.
                Event event = ReadEvent(nodes, c);
                if (entry.divorceDate.empty())
                    entry.divorceDate = event.date;
            } else if (tag == "OBJE") {
                ReadObject(nodes, c, pictures);
            } else {
                Skip(line);
            }
        }
        for (Picture& picture : pictures)
            entry.pictures.emplace_back(std::move(picture.file), std::move(picture.caption));
        family.unions.push_back(std::move(entry));
    }

    void CountOtherRecord(const Record& record)
    {
        // The header, the trailer and the submitter are the file's frame, not its content.
        if (record.tag == "HEAD" || record.tag == "TRLR" || record.tag == "SUBM" ||
            record.tag == "SUBN" || record.tag == "NOTE" || record.tag == "SNOTE" ||
            record.tag == "OBJE")
            return;
        RawLine line;
        line.tag = record.tag;
        line.number = record.line;
        Skip(line);
    }

    // FAMC and FAMS only point back at the families; a pointer to nothing is reported.
    void CheckFamilyPointers()
    {
        // Called for the finding alone; the record it returns is not used.
        for (const RawLine& line : pendingFamilyPointers)
            Resolve(line, "FAM", "a family");
    }

    void ReportSkipped()
    {
        // The map is sorted, so the tags are reported in alphabetical order, each at its first
        // line.
        for (const auto& [tag, entry] : skipped) {
            Note(entry.second,
                 "'" + tag + "' skipped " + std::to_string(entry.first) +
                     (entry.first == 1 ? " time" : " times") + " (the first here)");
        }
    }

    std::string_view bytes;
    const std::string& folder;
    FamilyStore& store;
    FamilyFindings* findings;
    GedcomCharset charset;
    std::vector<Record> records;
    XrefTable byXref;
    std::vector<std::size_t> personOfRecord; // by record, for INDI records
    std::map<std::string, std::pair<std::size_t, std::size_t>> skipped; // count, first line
    std::vector<RawLine> pendingFamilyPointers;
    std::vector<Node> buffer;
    std::vector<int> openNodes;
    std::vector<int> lastChildren;
    std::size_t lastLine = 0;
    bool sawTrailer = false;
    bool version7 = false;            // "@@" is an escape only at the start of a value
    std::set<std::size_t> notedCuts;  // lines whose cut value was noted
    std::set<std::size_t> notedBytes; // lines whose undecodable bytes were noted
    std::set<std::size_t> notedMarks; // lines whose lone ANSEL accents were noted
    std::size_t sharedBytesLeft;      // for copies of shared records, see ResolveShared
};

// The header's CHAR value, read from the ASCII bytes of the header record.
std::optional<std::string> HeaderCharset(std::string_view bytes)
{
    LineCursor cursor(bytes, 0, 0);
    std::string_view text;
    std::size_t number = 0;
    RawLine line;
    bool first = true;
    while (cursor.Next(text, number)) {
        if (!ParseLine(text, line))
            continue;
        // Stops at the second record: a CHAR line further down says nothing about the file, and a
        // large file without one is not searched to its end.
        if (line.level == 0 && !first)
            break;
        first = false;
        if (line.level == 1 && line.tag == "CHAR")
            return NormaliseLine(line.value);
    }
    return std::nullopt;
}

// The number of the first line that holds a byte beyond ASCII; 0 when none does.
std::size_t FirstLineBeyondAscii(std::string_view bytes)
{
    const auto high = std::find_if(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (high == bytes.end())
        return 0;
    const std::size_t at = static_cast<std::size_t>(high - bytes.begin());
    LineCursor cursor(bytes, 0, 0);
    std::string_view text;
    std::size_t number = 0;
    while (cursor.Next(text, number)) {
        if (cursor.LineStart() + text.size() >= at)
            return number;
    }
    return number;
}

// The level-0 records a file that lost its header may begin with.
bool IsRecordTag(std::string_view tag)
{
    constexpr std::string_view kTags[] { "INDI", "FAM",  "NOTE", "SNOTE", "SOUR",
                                         "OBJE", "REPO", "SUBM", "SUBN" };
    return std::find(std::begin(kTags), std::end(kTags), tag) != std::end(kTags);
}

bool IsUtf16(std::string_view bytes, bool& bigEndian, std::size_t& skip)
{
    if (StartsWith(bytes, "\xFF\xFE")) {
        bigEndian = false;
        skip = 2;
        return true;
    }
    if (StartsWith(bytes, "\xFE\xFF")) {
        bigEndian = true;
        skip = 2;
        return true;
    }
    skip = 0;
    // Without a mark, the first character (the "0" of "0 HEAD", or a blank) gives the
    // byte order away: text of the line grammar never holds a NUL byte.
    if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0') {
        bigEndian = false;
        return true;
    }
    if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] != '\0') {
        bigEndian = true;
        return true;
    }
    return false;
}

} // namespace

bool LooksLikeGedcom(std::string_view head)
{
    std::string decoded;
    bool bigEndian = false;
    std::size_t skip = 0;
    if (IsUtf16(head, bigEndian, skip)) {
        decoded = DecodeUtf16(head.substr(skip), bigEndian);
        head = decoded;
    }
    LineCursor cursor(head, StartsWith(head, kUtf8Mark) ? kUtf8Mark.size() : 0, 0);
    std::string_view text;
    std::size_t number = 0;
    RawLine first;
    bool seenFirst = false;
    while (cursor.Next(text, number)) {
        if (text.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        if (!seenFirst) {
            // "0 HEAD", or a record such as "0 @I1@ INDI" in a file that lost its header.
            if (!ParseLine(text, first) || first.level != 0)
                return false;
            if (first.tag == "HEAD" && first.xref.empty())
                return true;
            if (first.xref.empty() || !IsRecordTag(first.tag))
                return false;
            seenFirst = true;
            continue;
        }
        // A second line of the grammar, unless the head ends inside it.
        RawLine second;
        return (ParseLine(text, second) && second.level <= 1) ||
            cursor.LineStart() + text.size() >= head.size();
    }
    return seenFirst;
}

GedcomCharset ReadGedcom(std::string_view bytes, const std::string& folder, FamilyStore& store,
                         FamilyFindings* findings)
{
    GedcomCharset charset = GedcomCharset::Utf8;
    std::string decoded;
    bool bigEndian = false;
    std::size_t skip = 0;
    if (IsUtf16(bytes, bigEndian, skip)) {
        decoded = DecodeUtf16(bytes.substr(skip), bigEndian);
        bytes = decoded;
        charset = bigEndian ? GedcomCharset::Utf16BigEndian : GedcomCharset::Utf16LittleEndian;
    } else {
        bool marked = StartsWith(bytes, kUtf8Mark);
        if (marked)
            bytes.remove_prefix(kUtf8Mark.size());
        std::optional<std::string> name = HeaderCharset(bytes);
        GedcomCharset named = GedcomCharset::Utf8;
        if (name && !marked && CharsetFromName(*name, named) &&
            named != GedcomCharset::Utf16LittleEndian) {
            charset = named;
            // Many programs write UTF-8 under an older header: bytes that are UTF-8
            // throughout are read as what they are.
            const bool older = charset == GedcomCharset::Ascii ||
                charset == GedcomCharset::Windows1252 || charset == GedcomCharset::Ansel;
            if (const std::size_t line = FirstLineBeyondAscii(bytes);
                older && line > 0 && IsValidUtf8(bytes)) {
                if (findings)
                    findings->Add(line,
                                  "the header says CHAR " + *name +
                                      ", but the bytes from this line on are UTF-8; the file "
                                      "is read as UTF-8");
                charset = GedcomCharset::Utf8;
            }
        } else if (name && !marked && !CharsetFromName(*name, named) && findings) {
            findings->Add(
                0, "the character set '" + *name + "' is not one Quorvell knows; read as UTF-8");
        }
    }
    // UTF-16 content is read as the UTF-8 it was turned into.
    GedcomCharset lineCharset =
        charset == GedcomCharset::Utf16BigEndian || charset == GedcomCharset::Utf16LittleEndian
        ? GedcomCharset::Utf8
        : charset;
    GedcomParser(bytes, folder, store, findings, lineCharset).Run();
    return charset;
}

} // namespace quorvell
