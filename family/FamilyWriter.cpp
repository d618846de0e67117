#include "family/FamilyWriter.h"

#include "family/Dates.h"
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"

#include <cctype>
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
    for (int back = 0;
         back < 3 && length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80;
         ++back)
        --length;
    return length;
}

} // namespace

std::vector<WrittenName> WrittenNames(const FamilyStore& store)
{
    std::vector<WrittenName> chosen;
    chosen.reserve(store.persons.size());
    std::unordered_set<std::string> used;
    for (const auto& entry : store.persons) {
        const Person* person = entry.get();
        WrittenName w;
        std::string base = WithoutKeywords(person->name, w.changed);
        while (!base.empty() && base.front() == '-') {
            base.erase(0, 1);
            w.changed = true;
        }
        const std::size_t length = FittingLength(base, kTextBytes);
        if (length != base.size()) {
            base = base.substr(0, length);
            w.cut = true;
        }
        base = NormaliseLine(base);
        if (base.empty()) {
            base = "Unnamed";
            w.unnamed = true;
        }
        std::string name = base;
        // "END" is the end marker, not a name.
        for (int mark = 2; name == "END" || !used.insert(name).second; ++mark) {
            std::size_t space = base.rfind(' ');
            std::string tag = "(" + std::to_string(mark) + ")";
            name = space == std::string::npos
                ? tag + ' ' + base
                : base.substr(0, space) + ' ' + tag + base.substr(space);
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
        for (Person* person : order)
            WriteBlock(*person);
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
            for (const Person* child : u.children) {
                if (ParentsOf(*child) != &u)
                    ++report.lostLinks;
            }
        }
    }

    // The union the text reader puts a person into at the end of its block.
    static const Union* ParentsOf(const Person& person)
    {
        if (!person.mother && !person.father)
            return nullptr;
        const Union* parents =
            person.father ? person.father->FindUnionWith(person.mother) : nullptr;
        if (!parents && person.mother)
            parents = person.mother->FindUnionWith(person.father);
        return parents;
    }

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
        std::string text = WithoutKeywords(Fit(value), changed);
        if (changed)
            ++report.changedTexts;
        return text;
    }

    std::string Caption(const PictureRef& picture)
    {
        return picture.caption ? " caption " + Fit(picture.caption->text) : std::string();
    }

    void NoteLines(std::string_view text, std::string& block)
    {
        if (text.size() > kNoteRowBytes)
            ++report.splitNotes;
        while (!text.empty()) {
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

    // The gender the text can say: an open sex is written as a man.
    static std::uint8_t TextGender(const Person& person)
    {
        return person.gender == kFemale ? kFemale : kMale;
    }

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
        if (person.father) {
            block += "- father " + names.at(person.father) + '\n';
            textGender[person.father] = kMale;
        }
        if (person.mother) {
            block += "- mother " + names.at(person.mother) + '\n';
            textGender[person.mother] = kFemale;
        }
        for (const Union* u : person.unions)
            MarriedLines(person, *u, block);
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
        if (const Union* parents = ParentsOf(person))
            made.insert(parents);
    }

    void MarriedLines(const Person& person, const Union& u, std::string& block)
    {
        if (u.partner1 == &person && u.partner2) {
            std::string spouse = "- married " + names.at(u.partner2);
            std::string line = spouse;
            Date(line, "on", u.date);
            if (u.place)
                line += " in " + Text(*u.place);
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
            if (made.insert(&u).second)
                textGender[u.partner2] = Gender(&person) == kFemale ? kMale : kFemale;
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
    std::vector<std::pair<const Person*, std::string>> deferred;
};

} // namespace

std::vector<Person*> WritingOrder(const FamilyStore& store)
{
    std::vector<Person*> order;
    order.reserve(store.persons.size());
    if (store.focus)
        order.push_back(store.focus);
    for (const auto& person : store.persons) {
        if (person.get() != store.focus)
            order.push_back(person.get());
    }
    return order;
}

bool WriteFamilyText(const FamilyStore& store, std::ostream& out, WriteReport& report)
{
    return TextWriter(store, out, report).Run();
}

} // namespace quorvell
