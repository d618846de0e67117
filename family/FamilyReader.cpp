#include "family/FamilyReader.h"

#include "family/Dates.h"
#include "family/FamilyStore.h"
#include "platform/ErrorMessage.h"

#include <array>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace quorvell {

namespace {

// One physical read takes at most this many bytes, the line feed included; a longer
// line is read in pieces of this size, each handled as a line of its own.
constexpr int kPieceLength = 9999;
constexpr std::size_t kLineBufferSize = 10001;

bool IsWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

struct KeywordForm {
    std::string_view form;
    Keyword keyword;
};

// Group by group, the canonical form first; no form is in two groups.
constexpr std::array kKeywordForms {
    KeywordForm { "male", Keyword::Male },
    KeywordForm { "m", Keyword::Male },
    KeywordForm { "female", Keyword::Female },
    KeywordForm { "f", Keyword::Female },
    KeywordForm { "born", Keyword::Born },
    KeywordForm { "b", Keyword::Born },
    KeywordForm { "born:", Keyword::Born },
    KeywordForm { "b:", Keyword::Born },
    KeywordForm { "mother", Keyword::Mother },
    KeywordForm { "mother:", Keyword::Mother },
    KeywordForm { "father", Keyword::Father },
    KeywordForm { "father:", Keyword::Father },
    KeywordForm { "married", Keyword::Married },
    KeywordForm { "mated", Keyword::Married },
    KeywordForm { "married:", Keyword::Married },
    KeywordForm { "mated:", Keyword::Married },
    KeywordForm { "marriedname", Keyword::MarriedName },
    KeywordForm { "marriedname:", Keyword::MarriedName },
    KeywordForm { "marriedName", Keyword::MarriedName },
    KeywordForm { "marriedName:", Keyword::MarriedName },
    KeywordForm { "divorced", Keyword::Divorced },
    KeywordForm { "in", Keyword::In },
    KeywordForm { "on", Keyword::On },
    KeywordForm { "picture", Keyword::Picture },
    KeywordForm { "photo", Keyword::Picture },
    KeywordForm { "picture:", Keyword::Picture },
    KeywordForm { "photo:", Keyword::Picture },
    KeywordForm { "caption", Keyword::Caption },
    KeywordForm { "caption:", Keyword::Caption },
    KeywordForm { "note", Keyword::Note },
    KeywordForm { "note:", Keyword::Note },
    KeywordForm { "died", Keyword::Died },
    KeywordForm { "d", Keyword::Died },
    KeywordForm { "deceased:", Keyword::Died },
};

void NormaliseInto(std::string_view text, std::string& out)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsWhitespace(text[begin]))
        ++begin;
    while (end > begin && IsWhitespace(text[end - 1]))
        --end;
    out.resize(end - begin);
    std::size_t length = 0;
    for (std::size_t i = begin; i < end; ++i) {
        // A whitespace character right after another one is dropped: a run keeps its first.
        if (IsWhitespace(text[i]) && IsWhitespace(text[i - 1]))
            continue;
        out[length++] = text[i];
    }
    out.resize(length);
}

std::size_t WordEnd(std::string_view words, std::size_t position)
{
    std::size_t end = words.find(' ', position);
    return end == std::string_view::npos ? words.size() : end;
}

std::size_t AfterWord(std::string_view words, std::size_t wordEnd)
{
    return wordEnd < words.size() ? wordEnd + 1 : words.size();
}

std::string DateText(std::string_view value)
{
    return std::string(value.substr(0, kDateTextLength));
}

} // namespace

Keyword FindKeyword(std::string_view word)
{
    // Most words of a value (names, places) are turned away by their first byte.
    constexpr std::string_view kFirstBytes = "bcdfimnop";
    if (word.empty() || word.size() > 12 || kFirstBytes.find(word.front()) == std::string_view::npos)
        return Keyword::None;
    for (const auto& entry : kKeywordForms) {
        if (entry.form == word)
            return entry.keyword;
    }
    return Keyword::None;
}

std::string NormaliseLine(std::string_view line)
{
    std::string out;
    NormaliseInto(line, out);
    return out;
}

AttributePair NextPair(std::string_view words, std::size_t position)
{
    AttributePair pair;
    pair.next = words.size();
    if (position >= words.size())
        return pair;
    std::size_t keywordEnd = WordEnd(words, position);
    Keyword keyword = FindKeyword(words.substr(position, keywordEnd - position));
    if (keyword == Keyword::None)
        return pair;
    pair.keyword = keyword;
    std::size_t valueBegin = AfterWord(words, keywordEnd);
    if (keyword == Keyword::Note || keyword == Keyword::Caption) {
        pair.value = words.substr(valueBegin);
        return pair;
    }
    std::size_t valueEnd = valueBegin;
    std::size_t cursor = valueBegin;
    while (cursor < words.size()) {
        std::size_t end = WordEnd(words, cursor);
        if (FindKeyword(words.substr(cursor, end - cursor)) != Keyword::None)
            break;
        valueEnd = end;
        cursor = AfterWord(words, end);
    }
    pair.value = words.substr(valueBegin, valueEnd - valueBegin);
    pair.next = cursor;
    return pair;
}

// ---- FamilyReader ----

FamilyReader::FamilyReader(const std::string& path, FamilyStore& store)
    : path(path)
    , store(store)
{
    if (!Open()) {
        ShowErrorMessage("Error Reading Family File");
        return;
    }
    opened = true;
    currentYear = CurrentYear();
    ReadAll();
}

FamilyReader::~FamilyReader()
{
    if (file)
        std::fclose(file);
}

bool FamilyReader::Open()
{
    lineBuffer.reset(new (std::nothrow) char[kLineBufferSize]);
    if (!lineBuffer)
        return false;
    file = std::fopen(path.c_str(), "r");
    if (!file)
        return false;
    // A folder opens but cannot be read: that is a file that cannot be read, not an
    // empty family.
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode)) {
        std::fclose(file);
        file = nullptr;
        return false;
    }
    std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
    return true;
}

bool FamilyReader::ReadLine()
{
    char* buffer = lineBuffer.get();
    while (std::fgets(buffer, kPieceLength + 1, file)) {
        // The text of a piece ends at its first NUL byte, if it holds one.
        NormaliseInto(std::string_view(buffer, std::strlen(buffer)), line);
        if (!line.empty())
            return true;
    }
    return false;
}

void FamilyReader::ReadAll()
{
    while (ReadLine()) {
        if (line.front() == '-') {
            if (currentPerson) {
                std::string_view words = std::string_view(line).substr(1);
                if (!words.empty() && words.front() == ' ')
                    words.remove_prefix(1);
                HandleAttributeLine(words);
            }
            continue;
        }
        if (line == "END")
            continue;
        if (currentPerson)
            FinishPerson();
        currentPerson = store.FindOrCreatePerson(line);
        if (!store.focus)
            store.focus = currentPerson;
    }
    if (currentPerson)
        FinishPerson();
    store.SortFamily();
}

void FamilyReader::HandleAttributeLine(std::string_view words)
{
    Keyword first = NextPair(words, 0).keyword;
    switch (first) {
    case Keyword::Male:
    case Keyword::Female:
        // Only pairs of the line's first keyword count: "- male female" stays male.
        currentPerson->gender = first == Keyword::Female ? kFemale : kMale;
        break;
    case Keyword::Born:
        HandleBornOrDied(words, Keyword::Born);
        break;
    case Keyword::Died:
        HandleBornOrDied(words, Keyword::Died);
        break;
    case Keyword::Father:
        HandleParent(words, Keyword::Father);
        break;
    case Keyword::Mother:
        HandleParent(words, Keyword::Mother);
        break;
    case Keyword::Married:
        HandleMarried(words);
        break;
    case Keyword::Picture:
        HandlePicture(words);
        break;
    case Keyword::Note:
        HandleNote(words);
        break;
    default:
        // marriedname, divorced, in, on, caption: no handler; no keyword: not an attribute.
        break;
    }
}

void FamilyReader::HandleBornOrDied(std::string_view words, Keyword which)
{
    bool born = which == Keyword::Born;
    std::string& date = born ? currentPerson->birthDate : currentPerson->deathDate;
    std::optional<std::string>& place = born ? currentPerson->birthPlace : currentPerson->deathPlace;
    for (auto pair = NextPair(words, 0); pair.keyword != Keyword::None; pair = NextPair(words, pair.next)) {
        if (pair.keyword == which && IsYearDate(pair.value)) {
            date = DateText(pair.value);
            RecordYear(store, pair.value, currentYear);
        } else if (pair.keyword == Keyword::In && !place) {
            place = std::string(pair.value);
        }
    }
}

void FamilyReader::HandleParent(std::string_view words, Keyword which)
{
    for (auto pair = NextPair(words, 0); pair.keyword != Keyword::None; pair = NextPair(words, pair.next)) {
        if (pair.keyword != which)
            continue;
        Person* parent = store.FindOrCreatePerson(pair.value);
        if (which == Keyword::Father) {
            currentPerson->father = parent;
            parent->gender = kMale;
        } else {
            currentPerson->mother = parent;
            parent->gender = kFemale;
        }
    }
}

void FamilyReader::HandleMarried(std::string_view words)
{
    Union* current = nullptr;
    PictureRef* lastPicture = nullptr;
    for (auto pair = NextPair(words, 0); pair.keyword != Keyword::None; pair = NextPair(words, pair.next)) {
        if (pair.keyword == Keyword::Married) {
            Person* spouse = store.FindOrCreatePerson(pair.value);
            current = currentPerson->FindUnionWith(spouse);
            if (!current) {
                auto made = std::make_unique<Union>(currentPerson, spouse);
                current = made.get();
                currentPerson->AddUnion(current, &store); // the store takes it over
                made.release();
                spouse->AddUnion(current, &store);
                spouse->gender = currentPerson->gender == kFemale ? kMale : kFemale;
            }
            continue;
        }
        if (!current)
            continue;
        switch (pair.keyword) {
        case Keyword::On:
        case Keyword::Divorced:
            if (IsYearDate(pair.value)) {
                (pair.keyword == Keyword::On ? current->date : current->divorceDate) = DateText(pair.value);
                RecordYear(store, pair.value, currentYear);
            }
            break;
        case Keyword::In:
            if (IsYearDate(pair.value)) {
                current->date = DateText(pair.value);
                RecordYear(store, pair.value, currentYear);
            } else if (!current->place) {
                current->place = std::string(pair.value);
            }
            break;
        case Keyword::MarriedName:
            // The married name on a married line is the spouse's.
            if (current->partner1 == currentPerson && !current->marriedName2)
                current->marriedName2 = std::string(pair.value);
            if (current->partner2 == currentPerson && !current->marriedName1)
                current->marriedName1 = std::string(pair.value);
            break;
        case Keyword::Picture:
            lastPicture = current->AddPicture(std::string(pair.value));
            break;
        case Keyword::Caption:
            if (lastPicture)
                lastPicture->caption = std::make_unique<TextItem>(std::string(pair.value));
            break;
        default:
            break;
        }
    }
}

void FamilyReader::HandlePicture(std::string_view words)
{
    PictureRef* lastPicture = nullptr;
    for (auto pair = NextPair(words, 0); pair.keyword != Keyword::None; pair = NextPair(words, pair.next)) {
        if (pair.keyword == Keyword::Picture)
            lastPicture = currentPerson->AddPicture(std::string(pair.value));
        else if (pair.keyword == Keyword::Caption && lastPicture)
            lastPicture->caption = std::make_unique<TextItem>(std::string(pair.value));
    }
}

void FamilyReader::HandleNote(std::string_view words)
{
    for (auto pair = NextPair(words, 0); pair.keyword != Keyword::None; pair = NextPair(words, pair.next)) {
        if (pair.keyword == Keyword::Note)
            currentPerson->AddNote(std::string(pair.value));
    }
}

void FamilyReader::FinishPerson()
{
    Person* mother = currentPerson->mother;
    Person* father = currentPerson->father;
    if (!mother && !father)
        return;
    Union* parents = nullptr;
    if (father)
        parents = father->FindUnionWith(mother);
    if (!parents && mother)
        parents = mother->FindUnionWith(father);
    if (!parents) {
        auto made = std::make_unique<Union>(mother, father);
        parents = made.get();
        Person* first = mother ? mother : father;
        first->AddUnion(parents, &store); // the store takes it over
        made.release();
        if (father && first != father)
            father->AddUnion(parents, &store);
    }
    parents->AddChild(currentPerson);
}

} // namespace quorvell
