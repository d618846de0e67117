#include "family/FamilyCheck.h"

#include "family/Dates.h"
#include "family/FamilyFindings.h"
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "platform/FileSystem.h"
#include "platform/PictureLookup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace quorvell {

namespace {

// The forms a writer most likely meant, canonical ones first so that they win ties.
constexpr std::array<std::string_view, 24> kSuggestions {
    "male",  "female",  "born",    "mother",   "father",   "married",  "marriedname", "divorced",
    "in",    "on",      "picture", "caption",  "note",     "died",     "mated",       "photo",
    "born:", "mother:", "father:", "married:", "picture:", "caption:", "note:",       "deceased:",
};

// tolower is undefined for negative values other than EOF, which a plain char holds for bytes
// above 127 where char is signed; hence the cast.
char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Edits between two words, a swap of neighbours counting as one; case is ignored.
std::size_t Distance(std::string_view a, std::string_view b)
{
    // d[i][j] is the number of edits between the first i characters of a and the first j of b. The
    // extra row and column stand for the empty prefix, which costs one edit per character.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({ d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost });
            // For "bron" and "born" the swap is found at i = 3, j = 3: d[1][1] + 1 gives 1, where
            // two replacements would cost 2.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
                Lower(a[i - 2]) == Lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// Gives the text from position up to the next space or the end. A position on a space gives an
// empty word, and one beyond the end makes substr throw, so callers stay within the text.
std::string_view WordAt(std::string_view words, std::size_t position)
{
    std::size_t end = words.find(' ', position);
    return words.substr(position,
                        end == std::string_view::npos ? std::string_view::npos : end - position);
}

// Says whether a pair counts on a line that begins with handler. The pair that begins the line
// passes in every case, so a refusal concerns a later one: "in" is taken after "born" but not
// after "father".
bool Allowed(Keyword handler, Keyword pair)
{
    switch (handler) {
    case Keyword::Born:
    case Keyword::Died:
        return pair == handler || pair == Keyword::In;
    case Keyword::Married:
        return pair == Keyword::Married || pair == Keyword::On || pair == Keyword::In ||
            pair == Keyword::MarriedName || pair == Keyword::Picture || pair == Keyword::Caption ||
            pair == Keyword::Divorced;
    case Keyword::Picture:
        return pair == Keyword::Picture || pair == Keyword::Caption;
    default:
        return pair == handler;
    }
}

// Walks a text once and carries the last person line along, because attribute lines refer to the
// person above them. The store and the findings are held by reference, and the keys of wanted
// point into the persons' names, so these must outlive the checker and the names must not change
// meanwhile.
class TextChecker {
public:
    TextChecker(const FamilyStore& store, const std::vector<const Person*>& unlinked,
                FamilyFindings& findings)
        : store(store)
        , findings(findings)
    {
        // A person without a name cannot be found in the text and is left out. Of several with the
        // same name, emplace keeps the first.
        for (const Person* person : unlinked) {
            if (!person->name.empty())
                wanted.emplace(person->name, person);
        }
    }

    // text is the checker's own copy of the file's bytes: its pieces are normalised
    // where they lie, as the reader's are.
    void Run(std::string& text)
    {
        bool lineEnded = true;
        for (std::size_t at = 0; at < text.size();) {
            if (lineEnded)
                ++number;
            const LinePiece piece = TakeLinePiece(text.data(), at, text.size());
            lineEnded = piece.endsLine;
            // CheckLine reads the first character, so it must not get an empty piece.
            if (piece.length != 0)
                CheckLine(std::string_view(text.data() + at, piece.length));
            at = piece.next;
        }
    }

private:
    void Add(std::string message) { findings.Add(number, std::move(message), currentPerson); }

    // Where a person that is never drawn is first named, for its finding.
    void NameSeen(std::string_view name)
    {
        if (wanted.empty())
            return;
        auto found = wanted.find(name);
        if (found != wanted.end()) {
            // Erasing the name after its first hit keeps the earliest line, and once wanted is
            // empty the lookup is skipped for the rest of the text.
            findings.personLines.emplace(found->second, number);
            wanted.erase(found);
        }
    }

    void CheckLine(std::string_view line)
    {
        if (line.front() == '-') {
            std::string_view words = std::string_view(line).substr(1);
            // Just one space is dropped; a second one stays at the front of words.
            if (!words.empty() && words.front() == ' ')
                words.remove_prefix(1);
            // current stays empty until a person line is met, so this is the test for attributes
            // that belong to nobody.
            if (current.empty())
                Add("an attribute line before the first person is ignored");
            else
                CheckAttributes(words);
            return;
        }
        // END is not taken as a name and leaves the current person as it was.
        if (line == "END")
            return;
        // The name and the person change before the checks below, so that findings on this line
        // belong to the new person.
        current = line;
        currentPerson = store.FindPerson(line);
        NameSeen(line);
        CheckPersonLine(line);
    }

    // Goes through the line word by word and stops at the first telling keyword, so a line gets at
    // most one such finding. "born 1950" is reported because a value follows the keyword, while
    // "born" alone passes as a name. In "Anna married Lars" the second word tells, being longer
    // than two characters.
    void CheckPersonLine(std::string_view line)
    {
        std::size_t position = 0;
        bool first = true;
        while (position < line.size()) {
            std::string_view word = WordAt(line, position);
            Keyword keyword = FindKeyword(word);
            // Short forms ("m", "in", "on") are common inside names; a longer keyword
            // after the name, or any keyword before a value, is not.
            bool telling =
                keyword != Keyword::None && (first ? word.size() < line.size() : word.size() > 2);
            if (telling) {
                Add(Quoted(line) +
                    " is read as the name of a person; it looks like an attribute line without its "
                    "'-'");
                return;
            }
            first = false;
            // The added 1 steps over the space. It also keeps the loop moving when two spaces in a
            // row give an empty word.
            position += word.size() + 1;
        }
    }

    void CheckDate(std::string_view keyword, std::string_view value)
    {
        // An empty value has no year either, so it must be caught first to get its own message.
        if (value.empty()) {
            Add(Quoted(keyword) + " needs a date");
        } else if (!IsYearDate(value)) {
            // The year is looked for in the whole value first. If it is there but lies beyond the
            // first kDateTextLength characters, the shortened text no longer ends in it, which is
            // the last case. A value that fits is kept whole and needs no second test.
            Add("the date " + Quoted(value) + " does not end in a year; it is ignored");
        } else if (value.size() > kDateTextLength &&
                   !IsYearDate(value.substr(0, kDateTextLength))) {
            Add("the date " + Quoted(value) + " is kept as its first " +
                std::to_string(kDateTextLength) + " characters, " +
                Quoted(value.substr(0, kDateTextLength)) + ", which have no year");
        }
    }

    // The reader keeps the last father and mother a person is given: a line that names
    // another one was overruled.
    void CheckParent(Keyword which, std::string_view value)
    {
        // Attributes are checked after a person line has been seen, so null means that FindPerson
        // had no person for that name and there is no stored parent to compare with.
        if (!currentPerson)
            return;
        const Person* kept =
            which == Keyword::Father ? currentPerson->father : currentPerson->mother;
        // Names are compared, so giving the same father twice is no finding. With "father Karl"
        // and further down "father Nils", the stored father is Nils and the Karl line is the one
        // reported.
        if (kept && kept->name != value) {
            Add(Quoted(current) + " has the " + (which == Keyword::Father ? "father " : "mother ") +
                Quoted(value) + " here, but a later line makes it " + Quoted(kept->name));
        }
    }

    // The first pair of a line decides how the rest is judged. Lines that cannot be used at all
    // end with one finding; otherwise the pairs are taken from left to right, and a refused pair
    // does not stop those after it.
    void CheckAttributes(std::string_view words)
    {
        AttributePair pair = NextPair(words, 0);
        std::string_view firstWord = WordAt(words, 0);
        if (pair.keyword == Keyword::None) {
            CheckNoKeyword(firstWord);
            return;
        }
        Keyword handler = pair.keyword;
        // These keywords add to a pair before them and have no meaning at the start, so the pairs
        // behind them are not looked at.
        switch (handler) {
        case Keyword::MarriedName:
        case Keyword::Divorced:
        case Keyword::In:
        case Keyword::On:
        case Keyword::Caption:
            Add(Quoted(firstWord) + " cannot begin a line; the line is ignored");
            return;
        default:
            break;
        }
        bool married = false;
        bool picture = false;
        // "- born in Lund" gives a place without a date, as meant.
        bool placed = false;
        // The place comes after the keyword it excuses, so the whole line is searched before the
        // first pair is checked.
        for (auto each = pair; each.keyword != Keyword::None; each = NextPair(words, each.next))
            placed = placed || each.keyword == Keyword::In;
        std::size_t position = 0;
        // position is where the current pair's keyword starts. It must take pair.next before pair
        // is replaced, or word would name the wrong keyword; a continue runs this step too.
        for (; pair.keyword != Keyword::None;
             position = pair.next, pair = NextPair(words, pair.next)) {
            std::string_view word = WordAt(words, position);
            if (!Allowed(handler, pair.keyword)) {
                Add(Quoted(word) + " is ignored on a " + Quoted(firstWord) + " line");
                continue;
            }
            // married turns true with a married pair that has a name. The line begins with
            // "married", so a flag still false means the name was missing, and pairs such as "on"
            // are reported until a named one comes.
            bool needsSpouse = handler == Keyword::Married && pair.keyword != Keyword::Married;
            // Captions are left to CheckPair, which asks for a picture before them. A picture
            // refused here does not count as one.
            if (needsSpouse && !married && pair.keyword != Keyword::Caption) {
                Add(Quoted(word) + " before " + Quoted("married") + " is ignored");
                continue;
            }
            CheckPair(word, pair, placed, married, picture);
        }
    }

    // A line whose first word is no keyword.
    void CheckNoKeyword(std::string_view firstWord)
    {
        // Words end at spaces alone, so "born", a tab and "1950" arrive as one word that is no
        // keyword. Looking at the part before the tab gives the real cause instead of a spelling
        // hint.
        std::size_t tab = firstWord.find('\t');
        if (firstWord.empty()) {
            Add("a '-' line without a keyword is ignored");
        } else if (tab != std::string_view::npos &&
                   FindKeyword(firstWord.substr(0, tab)) != Keyword::None) {
            Add("a tab follows " + Quoted(firstWord.substr(0, tab)) +
                "; keywords are separated from values by spaces, so the line is ignored");
        } else {
            std::string message = "unknown keyword " + Quoted(firstWord);
            std::string_view near = NearestKeyword(firstWord);
            // A word too far from all the known forms is reported without a suggestion.
            if (!near.empty())
                message += " (did you mean " + Quoted(near) + "?)";
            Add(message + "; the line is ignored");
        }
    }

    // One pair that its line's handler takes: word is its keyword as written. married
    // and picture say whether the line had those pairs before this one.
    void CheckPair(std::string_view word, const AttributePair& pair, bool placed, bool& married,
                   bool& picture)
    {
        switch (pair.keyword) {
        case Keyword::Born:
        case Keyword::Died:
            // "born" alone needs a date, but not when a place stands on the line. A date that is
            // given is checked in both cases.
            if (!pair.value.empty() || !placed)
                CheckDate(word, pair.value);
            break;
        case Keyword::On:
        case Keyword::Divorced:
            CheckDate(word, pair.value);
            break;
        case Keyword::In:
            if (pair.value.empty())
                Add(Quoted(word) + " needs a place");
            break;
        case Keyword::Father:
        case Keyword::Mother:
        case Keyword::Married:
            // The break leaves the switch, so a pair without a name neither sets married nor
            // reaches CheckParent.
            if (pair.value.empty()) {
                Add(Quoted(word) + " needs a name");
                break;
            }
            // An unlinked person may be named as a parent or spouse before having a person line,
            // and that earlier line is the one to report.
            NameSeen(pair.value);
            if (pair.keyword == Keyword::Married)
                married = true;
            else
                CheckParent(pair.keyword, pair.value);
            break;
        case Keyword::MarriedName:
            if (pair.value.empty())
                Add(Quoted(word) + " needs a name");
            break;
        case Keyword::Picture:
            // Set even when the file name is missing, so that a caption after it does not cause a
            // second finding. For a file named on several lines, emplace keeps the first.
            picture = true;
            if (pair.value.empty())
                Add(Quoted(word) + " needs a file name");
            else
                findings.pictureLines.emplace(std::string(pair.value), number);
            break;
        case Keyword::Caption:
            if (!picture)
                Add("a caption without a picture before it on the line is ignored");
            break;
        default:
            break;
        }
    }

    const FamilyStore& store;
    FamilyFindings& findings;
    // Starts at 0 and is raised before the first piece is checked, so lines count from 1.
    std::size_t number = 0;
    // A copy of the last person line, quoted in the findings about its parents.
    std::string current;
    const Person* currentPerson = nullptr;
    std::unordered_map<std::string_view, const Person*> wanted; // unlinked persons by name
};

std::string Describe(const Person& person)
{
    return person.name.empty() ? std::string("a person without a name") : Quoted(person.name);
}

// Returns 0 when the text check noted no line for the person, as for someone without a name.
std::size_t LineOf(const FamilyFindings& findings, const Person* person)
{
    auto found = findings.personLines.find(person);
    return found == findings.personLines.end() ? 0 : found->second;
}

// How many unlinked persons a GEDCOM file's summary names.
constexpr std::size_t kNamedInSummary = 3;

// A family text gets a finding per unlinked person, where it is named: there it is usually
// a typo. A GEDCOM file often holds several families, so it gets one summary.
void ReportUnlinked(const Person& focus, const std::vector<const Person*>& unlinked,
                    UnlinkedReport report, FamilyFindings& findings)
{
    if (report == UnlinkedReport::EachPerson) {
        for (const Person* person : unlinked) {
            findings.Add(LineOf(findings, person),
                         Describe(*person) + " is not linked to " + Describe(focus) +
                             " and is never drawn",
                         person);
        }
        return;
    }
    if (unlinked.empty())
        return;
    std::string names;
    std::size_t named = 0;
    for (const Person* person : unlinked) {
        if (person->name.empty())
            continue;
        // Tested before a name is added, so the dots appear just when a fourth named person
        // exists; exactly three names end without them. Persons without a name are skipped in the
        // list but still count in the total.
        if (named == kNamedInSummary) {
            names += ", ...";
            break;
        }
        names += (named == 0 ? "" : ", ") + Quoted(person->name);
        ++named;
    }
    const std::size_t count = unlinked.size();
    std::string text = std::to_string(count) + (count == 1 ? " person is" : " persons are") +
        " not linked to " + Describe(focus) + " and never drawn";
    if (!names.empty())
        text += ": " + names;
    findings.Add(0, text);
}

void CheckPictures(const FamilyStore& store, FamilyFindings& findings, const PictureProbe& probe)
{
    // A file used by several persons or unions is looked up and reported once.
    std::unordered_set<std::string> seen;
    auto check = [&](const PictureRef& picture) {
        const std::string& file = picture.file.text;
        if (file.empty() || !seen.insert(file).second)
            return;
        auto found = findings.pictureLines.find(file);
        std::size_t line = found == findings.pictureLines.end() ? 0 : found->second;
        const std::string path = FindPictureFile(file, store.folder);
        // The probe is asked just for a file that was found. An empty probe limits the check to
        // whether the file exists.
        if (path.empty())
            findings.Add(line, "the picture " + Quoted(file) + " does not exist");
        else if (probe && !probe(path))
            findings.Add(line,
                         "the picture " + Quoted(file) + " is not a picture Quorvell can draw");
    };
    for (const auto& person : store.persons) {
        for (const auto& picture : person->pictures)
            check(*picture);
    }
    for (const auto& u : store.unions) {
        for (const auto& picture : u->pictures)
            check(*picture);
    }
}

} // namespace

std::vector<const Person*> UnlinkedPersons(const FamilyStore& store)
{
    return UnlinkedPersons(store, store.focus);
}

std::vector<const Person*> UnlinkedPersons(const FamilyStore& store, const Person* from)
{
    std::vector<const Person*> unlinked;
    // Without a starting person there is no group to be outside of, so nobody is reported.
    if (!from)
        return unlinked;
    // Persons joined by a union (partners and children) or a parent's link form one
    // group; whoever is outside the focus member's group is never drawn.
    std::unordered_map<const Person*, std::uint32_t> index;
    // Persons are handled by their place in the store, which lets the groups live in a plain array
    // and keeps the result in store order.
    index.reserve(store.persons.size());
    for (std::uint32_t i = 0; i < store.persons.size(); ++i)
        index.emplace(store.persons[i].get(), i);
    // Each person starts as a group of one. An entry that points to itself is the root that stands
    // for its group.
    std::vector<std::uint32_t> parent(store.persons.size());
    for (std::uint32_t i = 0; i < parent.size(); ++i)
        parent[i] = i;
    auto root = [&](std::uint32_t i) {
        while (parent[i] != i) {
            // Pointing each visited entry at its grandparent shortens later walks. In the chain 0,
            // 1, 2, 3 a search from 0 links 0 to 2, moves to 2 and ends at root 3.
            parent[i] = parent[parent[i]];
            i = parent[i];
        }
        return i;
    };
    auto join = [&](const Person* a, const Person* b) {
        if (!a || !b)
            return;
        auto first = index.find(a);
        auto second = index.find(b);
        // The roots are linked, not the persons themselves; otherwise the rest of the first group
        // would be left behind. Persons that are not in the store are passed over.
        if (first != index.end() && second != index.end())
            parent[root(first->second)] = root(second->second);
    };
    // Take persons 0 to 3 and a union of 0 and 1 with child 2. Joining 0 and 1 makes 1 the root,
    // joining 0 and 2 makes it 2, and 3 remains alone, so starting from 0 only 3 is unlinked.
    for (const auto& u : store.unions) {
        // Either partner may be missing, and the one present then ties the children together. With
        // neither, join does nothing for this union.
        const Person* anchor = u->partner1 ? u->partner1 : u->partner2;
        join(anchor, u->partner2);
        for (const Person* child : u->children)
            join(anchor, child);
    }
    // A parent link counts by itself, even where no union holds the child.
    for (const auto& person : store.persons) {
        join(person.get(), person->mother);
        join(person.get(), person->father);
    }
    auto focus = index.find(from);
    if (focus == index.end())
        return unlinked;
    // All joins are done by now, so this root stays valid; the searches below shorten paths but do
    // not change roots.
    const std::uint32_t focusRoot = root(focus->second);
    for (std::uint32_t i = 0; i < store.persons.size(); ++i) {
        if (root(i) != focusRoot)
            unlinked.push_back(store.persons[i].get());
    }
    return unlinked;
}

std::string_view NearestKeyword(std::string_view word)
{
    std::string_view best;
    // A limit of 3 that must be undercut allows at most two edits.
    std::size_t bestDistance = 3;
    for (std::string_view form : kSuggestions) {
        std::size_t distance = Distance(word, form);
        // The second condition is stricter for short forms: "in" gives 2 / 2 + 1 = 2 and so allows
        // one edit, while "male" gives 3 and allows two. The strict comparison keeps the earlier
        // form on a tie. "maried" is one edit from "married", and "mated" at two cannot replace
        // it.
        if (distance < bestDistance && distance < form.size() / 2 + 1) {
            best = form;
            bestDistance = distance;
        }
    }
    return best;
}

// The text is taken by value because the walk changes it in place. The checker is gone after the
// call, and what it learned remains in findings.
void CheckFamilyText(std::string text, const FamilyStore& store,
                     const std::vector<const Person*>& unlinked, FamilyFindings& findings)
{
    TextChecker(store, unlinked, findings).Run(text);
}

void CheckFamilyStore(const FamilyStore& store, const Person* from,
                      const std::vector<const Person*>& unlinked, UnlinkedReport report,
                      FamilyFindings& findings, const PictureProbe& probe)
{
    // Without a starting person the links are not reported, but the pictures are still checked.
    if (from != nullptr)
        ReportUnlinked(*from, unlinked, report, findings);
    CheckPictures(store, findings, probe);
}

} // namespace quorvell
