#include "family/FamilyWriter.h"

#include "family/Dates.h"
#include "family/FamilyReader.h"
#include "family/FamilyFile.h"
#include "family/FamilyStore.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace quorvell {

namespace {

// A word that is a keyword would start a new pair where the text meant a name or a
// place; with a capital first letter it is no keyword (every form starts lowercase).
std::string WithoutKeywords(std::string_view text, bool& changed)
{
    std::string out(text);
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find(' ', start);
        if (end == std::string::npos)
            end = out.size();
        if (FindKeyword(std::string_view(out).substr(start, end - start)) != Keyword::None) {
            // One byte is replaced by one byte, so the text keeps its length and the word
            // positions found so far stay right.
            out[start] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[start])));
            changed = true;
        }
        start = end + 1;
    }
    return out;
}

// A line longer than the reader's piece would be read back as several lines, the rest
// of it as a person of its own. Names and values are cut to a length that keeps even the
// longest line, a marriage with all its facts and a picture, well within one piece; a
// note may have a line to itself.
constexpr std::size_t kTextBytes = 1000;
// The 16 bytes set aside hold "- note " (7 bytes) and the line break, with a few to spare.
constexpr std::size_t kNoteRowBytes = kLinePieceLength - 16;
static_assert(
    8 * kTextBytes < kLinePieceLength,
    "a marriage line: a name, two dates, a place, a married name, a picture, a caption, keywords");

// How many bytes of the text to keep for at most `limit`: never half a UTF-8 character.
std::size_t FittingLength(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    std::size_t length = limit;
    // A UTF-8 character has at most three bytes after its first, so three steps back are enough.
    // With limit 1000 and a two-byte character at 999 and 1000, text[1000] is a continuation byte
    // and text[999] is not, so 999 bytes are kept.
    for (int back = 0;
         back < 3 && length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80;
         ++back)
        --length;
    return length;
}

// A name or value as a line holds it: cut to kTextBytes, normalised as the reader
// normalises lines, no keyword among its words.
std::string WrittenValue(std::string_view value, bool& cut, bool& changed)
{
    const std::size_t length = FittingLength(value, kTextBytes);
    cut = length < value.size();
    return WithoutKeywords(NormaliseLine(value.substr(0, length)), changed);
}

// A name as a name line can hold it: never starting with "-" (an attribute line), at
// most limit bytes, and no keyword among its words, each step as the reader will read
// its result, so that no step undoes another (a cut that leaves a keyword, a dash
// stripped from before a keyword).
std::string NameText(std::string_view text, std::size_t limit, bool& cut, bool& changed)
{
    std::string name = NormaliseLine(text);
    while (!name.empty() && name.front() == '-') {
        name = NormaliseLine(std::string_view(name).substr(1));
        changed = true;
    }
    const std::size_t length = FittingLength(name, limit);
    if (length < name.size()) {
        cut = true;
        name = NormaliseLine(std::string_view(name).substr(0, length));
    }
    return WithoutKeywords(name, changed);
}

// Whether a file whose first line is this would be read as GEDCOM or refused as a file
// of another kind, by the reader's own rule, or lose its start: a UTF-8 byte-order mark
// there is dropped.
bool StartsAnotherKind(const std::string& line)
{
    if (line.starts_with("\xEF\xBB\xBF"))
        return true;
    const FamilyContent content = FamilyContentOf(line + '\n');
    return content.format == FamilyFormat::Gedcom || !content.notFamily.empty();
}

} // namespace

std::vector<WrittenName> WrittenNames(const FamilyStore& store)
{
    std::vector<WrittenName> chosen;
    chosen.reserve(store.persons.size());
    std::unordered_set<std::string> used;
    const std::vector<Person*> order = WritingOrder(store);
    const Person* first = order.empty() ? nullptr : order.front();
    for (const auto& entry : store.persons) {
        const Person* person = entry.get();
        WrittenName w;
        std::string base = NameText(person->name, kTextBytes, w.cut, w.changed);
        if (base.empty()) {
            base = "Unnamed";
            w.unnamed = true;
        }
        std::string name = base;
        // "END" is the end marker, not a name; and a first line that starts like a GEDCOM
        // file or a file of another kind would have the whole file read as one.
        const bool misleads = person == first && StartsAnotherKind(base);
        for (int mark = 2; name == "END" || (person == first && StartsAnotherKind(name)) ||
             !used.insert(name).second;
             ++mark) {
            const std::string tag = "(" + std::to_string(mark) + ")";
            // The mark goes within the limit too: the name is cut to leave it room.
            bool cut = false;
            bool changed = false;
            const std::string room = NameText(base, kTextBytes - tag.size() - 1, cut, changed);
            const std::size_t space = room.rfind(' ');
            // Before the last word, or first where the name's start is what misleads.
            name = space == std::string::npos || misleads
                ? tag + ' ' + room
                : room.substr(0, space) + ' ' + tag + room.substr(space);
        }
        w.marked = name != base;
        w.name = std::move(name);
        chosen.push_back(std::move(w));
    }
    return chosen;
}

namespace {

class TextWriter {
public:
    TextWriter(const FamilyStore& store, std::ostream& out, WriteReport& report)
        : store(store)
        , out(out)
        , report(report)
    { }

    bool Run()
    {
        std::vector<Person*> order = WritingOrder(store);
        ChooseNames();
        CountWhatCannotBeWritten();
        IndexCouples();
        for (Person* person : order)
            WriteBlock(*person);
        WriteDeferredMarriages();
        WriteDeferredLinks();
        // Lines that must come after a union is made, and genders that later lines of
        // other blocks changed, go at the end.
        for (const auto& [person, lines] : deferred)
            out << names.at(person) << '\n' << lines;
        for (const auto& entry : store.persons) {
            const Person* person = entry.get();
            if (Gender(person) != TextGender(*person))
                out << names.at(person) << '\n'
                    << (person->gender == kFemale ? "- female\n" : "- male\n");
        }
        out << "END\n";
        out.flush();
        return static_cast<bool>(out);
    }

private:
    void ChooseNames()
    {
        const std::vector<WrittenName> chosen = WrittenNames(store);
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            const WrittenName& w = chosen[i];
            report.unnamed += w.unnamed ? 1 : 0;
            report.changedTexts += w.changed ? 1 : 0;
            report.marked += w.marked ? 1 : 0;
            report.cutTexts += w.cut ? 1 : 0;
            names.emplace(store.persons[i].get(), w.name);
        }
    }

    // Only counts; it mirrors MarriedLines, which writes nothing for a union lacking a partner,
    // and ParentsOf, which decides the union a child ends up in.
    void CountWhatCannotBeWritten()
    {
        for (const auto& entry : store.unions) {
            const Union& u = *entry;
            bool oneSided = !u.partner1 || !u.partner2;
            if (oneSided && u.children.empty())
                ++report.lostUnions;
            else if (oneSided &&
                     (!u.date.empty() || u.place || !u.divorceDate.empty() || !u.pictures.empty() ||
                      u.marriedName1 || u.marriedName2))
                ++report.lostUnionFacts;
            // A child's block names a father and a mother but no union, so membership survives
            // only if those two lead back to this union.
            for (const Person* child : u.children) {
                if (ParentsOf(*child) != &u)
                    ++report.lostLinks;
            }
        }
    }

public:
    // The union the text reader puts a person into at the end of its block.
    static const Union* ParentsOf(const Person& person)
    {
        if (!person.mother && !person.father)
            return nullptr;
        // Asked from the father's side first, then from the mother's. With one parent known, the
        // other is passed as null.
        const Union* parents =
            person.father ? person.father->FindUnionWith(person.mother) : nullptr;
        if (!parents && person.mother)
            parents = person.mother->FindUnionWith(person.father);
        return parents;
    }

private:
    // The text cut to kTextBytes, as the reader will read it back.
    std::string Fit(std::string_view text)
    {
        std::size_t length = FittingLength(text, kTextBytes);
        if (length == text.size())
            return std::string(text);
        ++report.cutTexts;
        return NormaliseLine(text.substr(0, length));
    }

    std::string Text(std::string_view value)
    {
        bool changed = false;
        bool cut = false;
        std::string text = WrittenValue(value, cut, changed);
        if (cut)
            ++report.cutTexts;
        if (changed)
            ++report.changedTexts;
        return text;
    }

    // Goes through Fit alone, so keywords in a caption stay as typed; both callers put it last on
    // its line.
    std::string Caption(const PictureRef& picture)
    {
        return picture.caption ? " caption " + Fit(picture.caption->text) : std::string();
    }

    void NoteLines(std::string_view text, std::string& block)
    {
        if (text.size() > kNoteRowBytes)
            ++report.splitNotes;
        while (!text.empty()) {
            // Advances by the raw length, not that of the normalised row, so no text is skipped or
            // repeated. A long note is counted once, however many rows it takes.
            std::size_t length = FittingLength(text, kNoteRowBytes);
            std::string row = NormaliseLine(text.substr(0, length));
            if (!row.empty())
                block += "- note " + row + '\n';
            text.remove_prefix(length);
        }
    }

    void Date(std::string& line, std::string_view keyword, const DateText& date)
    {
        if (date.empty())
            return;
        // Years before Christ have no four digits of their own.
        if (!IsYearDate(date) || (date.GivenYear() && YearOf(date) <= 0)) {
            ++report.datesWithoutYear;
            return;
        }
        line += ' ';
        line += keyword;
        line += ' ';
        if (date.GivenYear()) {
            // A date of another calendar: the text ends in the Gregorian year alone.
            ++report.yearsOnly;
            line += std::to_string(YearOf(date) + 10000).substr(1);
            return;
        }
        line += Text(date);
    }

public:
    // The gender the text can say: an open sex is written as a man.
    static std::uint8_t TextGender(const Person& person)
    {
        return person.gender == kFemale ? kFemale : kMale;
    }

private:
    // The surname a family text reads from the name: its last word.
    static std::optional<std::string_view> SurnameOf(std::string_view name)
    {
        if (name.empty())
            return std::nullopt;
        const std::size_t space = name.rfind(' ');
        return space == std::string_view::npos ? name : name.substr(space + 1);
    }

    std::uint8_t Gender(const Person* person) const
    {
        auto found = textGender.find(person);
        return found == textGender.end() ? kMale : found->second;
    }

    void BornOrDied(std::string_view keyword, const DateText& date,
                    const std::optional<std::string>& place, std::string& block)
    {
        if (date.empty() && !place)
            return;
        std::string line = "-";
        Date(line, keyword, date);
        if (line == "-" && !place)
            return;
        if (line == "-") {
            line += ' ';
            line += keyword;
        }
        if (place)
            line += " in " + Text(*place);
        block += line + '\n';
    }

    void WriteBlock(const Person& person)
    {
        std::string block = names.at(&person) + '\n';
        block += person.gender == kFemale ? "- female\n" : "- male\n";
        textGender[&person] = TextGender(person);
        if (person.gender == kOpenSex)
            ++report.openSexes;
        if (const auto surname = person.SurnameOf();
            person.surname && surname != SurnameOf(person.name))
            ++report.surnamesApart;
        BornOrDied("born", person.birthDate, person.birthPlace, block);
        const Union* parents = ParentsOf(person);
        if (LinkInBlock(person, parents)) {
            block += ParentLines(person);
            linkedInBlock.insert(&person);
        }
        for (const Union* u : person.unions) {
            if (u->partner1 == &person && u->partner2 && MustWait(*u)) {
                deferredMarriages.insert(u);
                continue;
            }
            MarriedLines(person, *u, block);
        }
        for (const auto& picture : person.pictures)
            block += "- picture " + Text(picture->file.text) + Caption(*picture) + '\n';
        // Titles and occupations are note rows of the sign, before the notes.
        for (const auto& fact : person.facts)
            NoteLines(fact->text, block);
        report.factsAsNotes += person.facts.size();
        for (const auto& note : person.notes)
            NoteLines(note->text, block);
        BornOrDied("died", person.deathDate, person.deathPlace, block);
        out << block;
        if (parents && !deferring.contains(parents))
            Made(*parents);
    }

    // The couples of each person with two partners, as the reader orders them: by year,
    // latest first, and within a year in the order they are made.
    void IndexCouples()
    {
        for (const auto& entry : store.persons) {
            const Person* person = entry.get();
            Couples& couples = couplesOf[person];
            for (const Union* u : person->unions) {
                if (!u->partner1 || !u->partner2 || u->partner1 == u->partner2)
                    continue;
                const std::int32_t year = YearOf(u->date);
                if (couples.list.empty() || YearOf(couples.list.back()->date) != year)
                    couples.groupStarts.push_back(couples.list.size());
                couples.at.emplace(u, std::make_pair(couples.list.size(),
                                                     couples.groupStarts.size() - 1));
                couples.list.push_back(u);
            }
            couples.next = couples.groupStarts;
        }
    }

    // Whether making u now would put it before a couple of the same year that one of its
    // partners has first: its married line then waits for the end of the file.
    bool MustWait(const Union& u)
    {
        for (const Person* partner : { u.partner1, u.partner2 }) {
            const auto found = couplesOf.find(partner);
            if (found == couplesOf.end())
                continue;
            const Couples& couples = found->second;
            const auto at = couples.at.find(&u);
            if (at != couples.at.end() && couples.next[at->second.second] < at->second.first)
                return true;
        }
        return false;
    }

    // u is made: each partner's first couple not yet made moves on past what is made.
    void Made(const Union& u)
    {
        if (!made.insert(&u).second)
            return;
        for (const Person* partner : { u.partner1, u.partner2 }) {
            const auto found = couplesOf.find(partner);
            if (found == couplesOf.end())
                continue;
            Couples& couples = found->second;
            const auto at = couples.at.find(&u);
            if (at == couples.at.end())
                continue;
            const std::size_t group = at->second.second;
            const std::size_t end = group + 1 < couples.groupStarts.size()
                ? couples.groupStarts[group + 1]
                : couples.list.size();
            std::size_t& next = couples.next[group];
            while (next < end && made.contains(couples.list[next]))
                ++next;
        }
    }

    // The married lines that waited, couple by couple in the order the store made them.
    void WriteDeferredMarriages()
    {
        for (const auto& entry : store.unions) {
            const Union* u = entry.get();
            if (!deferredMarriages.contains(u))
                continue;
            std::string block = names.at(u->partner1) + '\n';
            MarriedLines(*u->partner1, *u, block);
            out << block;
        }
    }

    std::string ParentLines(const Person& person)
    {
        std::string lines;
        if (person.father) {
            lines += "- father " + names.at(person.father) + '\n';
            textGender[person.father] = kMale;
        }
        if (person.mother) {
            lines += "- mother " + names.at(person.mother) + '\n';
            textGender[person.mother] = kFemale;
        }
        return lines;
    }

    // The children of u the reader puts into it, in u's order.
    static std::vector<const Person*> LinkedChildren(const Union& u)
    {
        std::vector<const Person*> linked;
        for (const Person* child : u.children) {
            if (ParentsOf(*child) == &u)
                linked.push_back(child);
        }
        return linked;
    }

    // Whether the person's parents go into their own block. The reader adds a child to
    // the parents' union at the end of the child's block, and makes the union there
    // (mother first) when no line made it before; so a child whose block comes before a
    // sibling that u lists first, or before the married line that makes u the other way
    // round, has the parents stated in a block at the end, with the siblings after it.
    bool LinkInBlock(const Person& person, const Union* parents)
    {
        // Without a union that lists the person among its children (a father who is the
        // mother, a child of another union) there is no order to keep.
        if (!parents || (person.father && person.father == person.mother) ||
            !parents->HasChild(&person))
            return true;
        if (!deferring.contains(parents)) {
            const bool sameWay = made.contains(parents) ||
                (parents->partner1 == person.mother && parents->partner2 == person.father);
            // The reader sorts a union's children by birth year and keeps the order it
            // added them in within a year: only siblings of one year must come in order.
            if (sameWay && !childOrder.contains(parents)) {
                auto& years = childOrder[parents];
                for (const Person* child : LinkedChildren(*parents))
                    years[BirthYear(*child)].push_back(child);
            }
            if (sameWay) {
                auto& years = childOrder.at(parents);
                const auto year = years.find(BirthYear(person));
                std::size_t& next = nextChild[{ parents, BirthYear(person) }];
                if (year != years.end() && next < year->second.size() &&
                    year->second[next] == &person) {
                    ++next;
                    return true;
                }
            }
            deferring.insert(parents);
            deferredUnions.push_back(parents);
        }
        return false;
    }

    // The parents' lines of every child not linked in their own block, a union's children
    // in its order.
    void WriteDeferredLinks()
    {
        for (const Union* u : deferredUnions) {
            for (const Person* child : LinkedChildren(*u)) {
                if (!linkedInBlock.contains(child))
                    out << names.at(child) << '\n' << ParentLines(*child);
            }
        }
    }


    void MarriedLines(const Person& person, const Union& u, std::string& block)
    {
        if (u.partner1 == &person && u.partner2) {
            std::string spouse = "- married " + names.at(u.partner2);
            std::string line = spouse;
            Date(line, "on", u.date);
            if (u.place) {
                // "in" with a year at its end is the marriage's date to the reader.
                const std::string place = Text(*u.place);
                if (IsYearDate(place))
                    ++report.lostPlaces;
                else
                    line += " in " + place;
            }
            Date(line, "divorced", u.divorceDate);
            if (u.marriedName2)
                line += " marriedname " + Text(*u.marriedName2);
            std::vector<std::string> more;
            bool first = true;
            for (const auto& picture : u.pictures) {
                std::string part = " picture " + Text(picture->file.text) + Caption(*picture);
                if (first)
                    line += part;
                else
                    more.push_back(spouse + part);
                first = false;
            }
            block += line + '\n';
            for (const std::string& extra : more)
                block += extra + '\n';
            if (!made.contains(&u))
                textGender[u.partner2] = Gender(&person) == kFemale ? kMale : kFemale;
            Made(u);
            return;
        }
        if (u.partner2 == &person && u.partner1 && u.marriedName1) {
            std::string line = "- married " + names.at(u.partner1) + " marriedname " +
                Text(*u.marriedName1) + '\n';
            // Before the union is made, this line would make it the other way round.
            if (made.contains(&u))
                block += line;
            else
                deferred.emplace_back(&person, line);
        }
    }

    const FamilyStore& store;
    std::ostream& out;
    WriteReport& report;
    std::unordered_map<const Person*, std::string> names;
    std::unordered_map<const Person*, std::uint8_t> textGender;
    std::unordered_set<const Union*> made;
    // Each person's couples with two partners in the reader's order, grouped by year.
    struct Couples {
        std::vector<const Union*> list;
        std::vector<std::size_t> groupStarts; // where each year's couples begin in list
        std::vector<std::size_t> next;        // each year's first couple not yet made
        std::unordered_map<const Union*, std::pair<std::size_t, std::size_t>> at; // place, year
    };
    std::unordered_map<const Person*, Couples> couplesOf;
    std::unordered_set<const Union*> deferredMarriages;
    // Unions whose children are linked at the end, from the first one out of order on.
    std::unordered_set<const Union*> deferring;
    std::vector<const Union*> deferredUnions;
    // For each union and birth year, how many of its children of that year are linked.
    std::map<std::pair<const Union*, std::int32_t>, std::size_t> nextChild;
    std::unordered_map<const Union*, std::map<std::int32_t, std::vector<const Person*>>>
        childOrder;
    std::unordered_set<const Person*> linkedInBlock;
    std::vector<std::pair<const Person*, std::string>> deferred;
};

} // namespace

std::vector<Person*> WritingOrder(const FamilyStore& store)
{
    std::vector<Person*> order;
    order.reserve(store.persons.size());
    // With no focus member the result is plain store order.
    if (store.focus)
        order.push_back(store.focus);
    for (const auto& person : store.persons) {
        if (person.get() != store.focus)
            order.push_back(person.get());
    }
    return order;
}

// The counters in report are added to, not reset, so a fresh report is needed for the figures of
// one run.
bool WriteFamilyText(const FamilyStore& store, std::ostream& out, WriteReport& report)
{
    return TextWriter(store, out, report).Run();
}

namespace {

// A date as the text gives it back, as TextWriter::Date writes it: none without a year
// or before Christ, the Gregorian year alone for another calendar's date.
DateText WrittenDate(const DateText& date)
{
    if (date.empty() || !IsYearDate(date) || (date.GivenYear() && YearOf(date) <= 0))
        return DateText();
    if (date.GivenYear())
        return DateText(std::to_string(YearOf(date) + 10000).substr(1));
    bool cut = false;
    bool changed = false;
    return DateText(WrittenValue(std::string_view(date), cut, changed));
}

OptionalText WrittenPlace(const OptionalText& place)
{
    if (!place)
        return std::nullopt;
    bool cut = false;
    bool changed = false;
    return OptionalText(WrittenValue(*place, cut, changed));
}

bool SameText(const OptionalText& a, const OptionalText& b)
{
    return bool(a) == bool(b) && (!a || std::string_view(*a) == std::string_view(*b));
}

// The partners, in order, of the person's unions with two partners. A union of a person
// with themselves (a father who is the mother) is made or not as the lines fall: it is
// left out.
template <typename NameOf>
std::vector<std::string> PartnerNames(const Person& person, const NameOf& nameOf)
{
    std::vector<std::string> partners;
    for (const Union* u : person.unions) {
        if (u->partner1 && u->partner2 && u->partner1 != u->partner2)
            partners.push_back(nameOf(u->partner1 == &person ? u->partner2 : u->partner1));
    }
    return partners;
}

// The original family against the one read back from its text: each original person's
// counterpart is the person read back under the name the text gave them.
class ReadBackComparison {
public:
    ReadBackComparison(const FamilyStore& original, const FamilyStore& readBack)
        : readBack(readBack)
    {
        const std::vector<WrittenName> chosen = WrittenNames(original);
        for (std::size_t i = 0; i < chosen.size(); ++i)
            names.emplace(original.persons[i].get(), chosen[i].name);
    }

    std::string Written(const Person* person) const
    {
        return person ? names.at(person) : std::string();
    }

    static std::string Read(const Person* person) { return person ? person->name : std::string(); }

    const Person* Counterpart(const Person* person) const
    {
        return person ? readBack.FindPerson(names.at(person)) : nullptr;
    }

    void ComparePerson(const Person& person, ReadBackDifferences& differences) const
    {
        const Person* back = Counterpart(&person);
        if (!back) {
            ++differences.persons;
            return;
        }
        const bool same = back->gender == TextWriter::TextGender(person) &&
            back->birthDate == WrittenDate(person.birthDate) &&
            back->deathDate == WrittenDate(person.deathDate) &&
            SameText(back->birthPlace, WrittenPlace(person.birthPlace)) &&
            SameText(back->deathPlace, WrittenPlace(person.deathPlace)) &&
            Read(back->father) == Written(person.father) &&
            Read(back->mother) == Written(person.mother);
        auto written = [this](const Person* p) { return Written(p); };
        std::vector<std::string> partners = PartnerNames(person, written);
        std::vector<std::string> partnersBack = PartnerNames(*back, Read);
        const bool sameOrder = partners == partnersBack;
        std::sort(partners.begin(), partners.end());
        std::sort(partnersBack.begin(), partnersBack.end());
        if (!same || partners != partnersBack)
            ++differences.persons;
        else if (!sameOrder)
            ++differences.partnerOrders;
    }

    // Whether a union of two partners comes back the same: the same way round, with the
    // same dates, place and children in order.
    bool SameCouple(const Union& u) const
    {
        const Person* first = Counterpart(u.partner1);
        const Person* second = Counterpart(u.partner2);
        const Union* back = first && second ? first->FindUnionWith(second) : nullptr;
        if (!back || back->partner1 != first)
            return false;
        OptionalText place = WrittenPlace(u.place);
        if (place && IsYearDate(*place))
            place = std::nullopt;
        // A child whose father is its mother goes to whichever union of theirs the
        // reader finds first: no order of lines says which.
        auto ownParents = [](const Person* child) {
            return child->father && child->father == child->mother;
        };
        std::vector<std::string> children;
        for (const Person* child : u.children) {
            if (TextWriter::ParentsOf(*child) == &u && !ownParents(child))
                children.push_back(Written(child));
        }
        std::vector<std::string> childrenBack;
        for (const Person* child : back->children) {
            if (!ownParents(child))
                childrenBack.push_back(child->name);
        }
        return back->date == WrittenDate(u.date) &&
            back->divorceDate == WrittenDate(u.divorceDate) && SameText(back->place, place) &&
            childrenBack == children;
    }

private:
    const FamilyStore& readBack;
    std::unordered_map<const Person*, std::string> names;
};

} // namespace

ReadBackDifferences CountReadBackDifferences(const FamilyStore& original,
                                             const FamilyStore& readBack)
{
    const ReadBackComparison comparison(original, readBack);
    ReadBackDifferences differences;
    if (readBack.persons.size() > original.persons.size())
        differences.persons += readBack.persons.size() - original.persons.size();
    for (const auto& entry : original.persons)
        comparison.ComparePerson(*entry, differences);
    for (const auto& entry : original.unions) {
        const Union& u = *entry;
        if (u.partner1 && u.partner2 && u.partner1 != u.partner2 && !comparison.SameCouple(u))
            ++differences.couples;
    }
    return differences;
}

} // namespace quorvell
