#include "family/FamilyReader.h"

#include "family/Dates.h"
#include "family/FamilyStore.h"
#include "family/SortPersons.h"
#include "family/WorkerThreads.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cstring>
#include <new>
#include <thread>

namespace quorvell {

namespace {

// A longer line is taken in pieces of this size, each handled as a line of its own.
constexpr std::size_t kPieceLength = kLinePieceLength;

bool IsWhitespace(char c)
{
    // Space, \t, \n, \v, \f and \r, as bits of one mask.
    constexpr std::uint64_t kWhitespace =
        1ULL << ' ' | 1ULL << '\t' | 1ULL << '\n' | 1ULL << '\v' | 1ULL << '\f' | 1ULL << '\r';
    auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' && (kWhitespace >> byte & 1) != 0;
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

constexpr std::size_t kLongestForm = 12;
constexpr std::size_t kMostFormsOfALength = 8;

// The forms of each length, as positions in kKeywordForms, so that a word is compared
// with the few forms of its own length only.
struct FormsByLength {
    std::array<std::array<std::uint8_t, kMostFormsOfALength>, kLongestForm + 1> forms {};
    std::array<std::uint8_t, kLongestForm + 1> count {};
};

constexpr FormsByLength MakeFormsByLength()
{
    FormsByLength table;
    for (std::size_t i = 0; i < kKeywordForms.size(); ++i) {
        std::size_t length = kKeywordForms[i].form.size();
        table.forms[length][table.count[length]++] = static_cast<std::uint8_t>(i);
    }
    return table;
}

constexpr FormsByLength kFormsByLength = MakeFormsByLength();

// Whether some form starts with the byte: most words of a value (names, places) are
// turned away by their first byte alone.
constexpr std::array<bool, 256> MakeFirstBytes()
{
    std::array<bool, 256> first {};
    for (const KeywordForm& entry : kKeywordForms)
        first[static_cast<unsigned char>(entry.form.front())] = true;
    return first;
}

constexpr std::array<bool, 256> kFirstBytes = MakeFirstBytes();

// What the reader makes of a piece: whether its text ends at a NUL byte.
enum class NulEnds : bool { No, Yes };

// Leading and trailing whitespace dropped, each inner run of it kept as its first
// character, in one pass over the text where it lies; the new length. The text never
// grows, so each byte is written only after it has been read.
std::size_t NormaliseInPlace(char* text, std::size_t size, NulEnds nulEnds = NulEnds::No)
{
    std::size_t length = 0;
    bool afterWhitespace = true; // so that leading whitespace is dropped
    for (std::size_t i = 0; i < size; ++i) {
        char c = text[i];
        if (c == '\0' && nulEnds == NulEnds::Yes)
            break;
        bool whitespace = IsWhitespace(c);
        // A whitespace character right after another one is dropped: a run keeps its first.
        if (whitespace && afterWhitespace)
            continue;
        text[length++] = c;
        afterWhitespace = whitespace;
    }
    // A trailing run is down to its first character by now.
    if (length > 0 && IsWhitespace(text[length - 1]))
        --length;
    return length;
}

std::size_t WordEnd(std::string_view words, std::size_t position)
{
    // Words are short: a plain loop beats a library search call for each.
    while (position < words.size() && words[position] != ' ')
        ++position;
    return position;
}

std::size_t AfterWord(std::string_view words, std::size_t wordEnd)
{
    return wordEnd < words.size() ? wordEnd + 1 : words.size();
}

} // namespace

Keyword FindKeyword(std::string_view word)
{
    if (word.empty() || word.size() > kLongestForm ||
        !kFirstBytes[static_cast<unsigned char>(word.front())])
        return Keyword::None;
    std::size_t length = word.size();
    for (std::size_t i = 0; i < kFormsByLength.count[length]; ++i) {
        const KeywordForm& entry = kKeywordForms[kFormsByLength.forms[length][i]];
        if (entry.form.front() == word.front() && entry.form == word)
            return entry.keyword;
    }
    return Keyword::None;
}

std::string NormaliseLine(std::string_view line)
{
    std::string out(line);
    out.resize(NormaliseInPlace(out.data(), out.size()));
    return out;
}

LinePiece TakeLinePiece(char* text, std::size_t at, std::size_t end)
{
    char* piece = text + at;
    const std::size_t left = std::min(end - at, kPieceLength);
    const void* feed = std::memchr(piece, '\n', left);
    const std::size_t raw =
        feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - piece) + 1 : left;
    return LinePiece { NormaliseInPlace(piece, raw, NulEnds::Yes), at + raw, feed != nullptr };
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

FamilyReader::FamilyReader(FamilyBytes bytes, FamilyStore& store)
    : text(std::move(bytes))
    , store(store)
{
    currentYear = CurrentYear();
    ReadAll();
    text = FamilyBytes(); // every text kept was copied out of it
}

FamilyReader::FamilyReader(const std::string& path, FamilyStore& store)
    : store(store)
{
    FamilyBytesRead read = ReadWholeFamilyFile(path);
    if (read.error) {
        error = std::move(read.error);
        return;
    }
    text = std::move(read.bytes);
    // Read as a family text whatever its head, as ReadFamilyFile reads one.
    DropByteOrderMark(text);
    currentYear = CurrentYear();
    ReadAll();
    text = FamilyBytes();
}

FamilyReader::~FamilyReader() = default;

namespace {

// The words of an attribute line: the text after "-" and one optional space.
std::string_view AttributeWords(std::string_view line)
{
    std::string_view words = line.substr(1);
    if (!words.empty() && words.front() == ' ')
        words.remove_prefix(1);
    return words;
}

std::string_view FirstWord(std::string_view words)
{
    return words.substr(0, WordEnd(words, 0));
}

// Each thread of the first pass takes at least this much of the file, so a smaller
// file is taken apart on the calling thread alone.
constexpr std::size_t kStretchBytes = std::size_t(1) << 20;
constexpr unsigned kMostThreads = 12;
// A large file is cut into this many stretches for each thread that takes it apart.
constexpr std::size_t kStretchesPerThread = 4;
// How many names ahead the lookups ask for their memory.
constexpr std::size_t kNamesAhead = 16;

void PrefetchPerson(const Person* person)
{
    if (person) {
        __builtin_prefetch(person);
        __builtin_prefetch(reinterpret_cast<const char*>(person) + 64);
        __builtin_prefetch(reinterpret_cast<const char*>(person) + 128);
    }
}

void PrefetchUnionsOf(const Person* person)
{
    if (person && !person->unions.empty())
        __builtin_prefetch(person->unions.data());
}

} // namespace

void FamilyReader::ScanStretch(std::size_t begin, std::size_t end, Stretch& stretch)
{
    // About one line in 25 bytes, but never more than the stretch can hold: a line ends
    // at a line feed or after a piece, so a file of one long line reserves next to nothing.
    const std::size_t bytes = end - begin;
    const auto feeds =
        static_cast<std::size_t>(std::count(text.data.get() + begin, text.data.get() + end, '\n'));
    const std::size_t most = feeds + bytes / kPieceLength + 1;
    stretch.lines.reserve(std::min(bytes / 25, most) + 16);
    stretch.names.reserve(std::min(bytes / 40, most) + 16);
    stretch.pairs.reserve(std::min(bytes / 16, most * 4) + 16);
    std::size_t at = begin;
    while (at < end) {
        char* piece = text.data.get() + at;
        const LinePiece taken = TakeLinePiece(text.data.get(), at, end);
        at = taken.next;
        const std::size_t length = taken.length;
        if (length == 0)
            continue;
        std::string_view line(piece, length);
        std::size_t namesBefore = stretch.names.size();
        std::size_t pairsBefore = stretch.pairs.size();
        Keyword first = Keyword::None;
        if (line.front() != '-') {
            if (line != "END") {
                stretch.names.push_back({ line, NameHash(line), nullptr, true });
                ++stretch.personLines;
            }
        } else {
            // The pairs of a line that has a handler, and the names the handler looks up,
            // in its order.
            std::string_view words = AttributeWords(line);
            first = FindKeyword(FirstWord(words));
            bool named =
                first == Keyword::Father || first == Keyword::Mother || first == Keyword::Married;
            if (named || first == Keyword::Born || first == Keyword::Died ||
                first == Keyword::Picture || first == Keyword::Note) {
                for (auto pair = NextPair(words, 0); pair.keyword != Keyword::None;
                     pair = NextPair(words, pair.next)) {
                    stretch.pairs.push_back({ pair.value.data(),
                                              static_cast<std::uint16_t>(pair.value.size()),
                                              pair.keyword });
                    if (named && pair.keyword == first)
                        stretch.names.push_back(
                            { pair.value, pair.value.empty() ? 0 : NameHash(pair.value) });
                }
            }
        }
        // A piece of at most 9,999 bytes holds fewer than 5,000 pairs, each word a pair.
        stretch.lines.push_back({ piece, static_cast<std::uint16_t>(length),
                                  static_cast<std::uint16_t>(stretch.names.size() - namesBefore),
                                  static_cast<std::uint16_t>(stretch.pairs.size() - pairsBefore),
                                  first });
    }
}

void FamilyReader::FindNames(Stretch& stretch)
{
    auto& names = stretch.names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i + kNamesAhead < names.size())
            store.PrefetchName(names[i + kNamesAhead].hash);
        if (i + kNamesAhead / 2 < names.size())
            store.PrefetchNameEntry(names[i + kNamesAhead / 2].hash);
        NameUse& use = names[i];
        // Attribute lines before the first person line are not read, nor their names.
        if (!anyoneYet && !use.ofPersonLine)
            continue;
        anyoneYet = true;
        use.person = store.FindOrCreatePerson(use.name, use.hash);
    }
}

// The stretches of one reading and what its threads tell each other: a stretch is
// scanned (taken apart) on one of the scanners, then its names found on the finder,
// then its lines handled on the reading's own thread, each step after the one before
// has released it.
struct FamilyReader::Pipeline {
    explicit Pipeline(std::size_t count)
        : stretches(count)
        , scanned(new std::atomic<bool>[count])
        , found(new std::atomic<bool>[count])
    {
        for (std::size_t k = 0; k < count; ++k) {
            scanned[k].store(false, std::memory_order_relaxed);
            found[k].store(false, std::memory_order_relaxed);
        }
    }
    std::vector<std::size_t> bounds; // stretch k runs from bounds[k] to bounds[k + 1]
    std::vector<Stretch> stretches;
    std::unique_ptr<std::atomic<bool>[]> scanned;
    std::unique_ptr<std::atomic<bool>[]> found;
    std::atomic<std::size_t> nextToScan { 0 };
    // A scanner that fails (out of memory) passes its error to the finder, which stops,
    // and so to the caller; the other scanners stop at their next stretch.
    WorkerFailure scanning;
    WorkerFailure finding; // the finder fails before it releases found
    // Set when the handling of the lines on the reading's own thread is over, done or
    // failed: the threads still at work stop.
    std::atomic<bool> handlingEnded { false };
    bool Stopping() const
    {
        return scanning.Failed() || handlingEnded.load(std::memory_order_acquire);
    }
    std::vector<std::uint32_t> personOrder;
};

std::vector<std::size_t> FamilyReader::StretchBounds(std::size_t count) const
{
    // A stretch ends after a line feed, so that its lines and pieces are those of the
    // whole file.
    std::vector<std::size_t> bounds { 0 };
    for (std::size_t part = 1; part < count; ++part) {
        std::size_t at = std::max(bounds.back(), text.size / count * part);
        const void* feed =
            at < text.size ? std::memchr(text.data.get() + at, '\n', text.size - at) : nullptr;
        bounds.push_back(
            feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - text.data.get()) + 1
                 : text.size);
    }
    bounds.push_back(text.size);
    return bounds;
}

void FamilyReader::ScanAll(Pipeline& p)
{
    const std::size_t count = p.stretches.size();
    for (std::size_t k; (k = p.nextToScan.fetch_add(1)) < count;) {
        // After a failure the stretches left are only let go of: the reading stops.
        if (!p.Stopping()) {
            p.scanning.Run("scan",
                           [&] { ScanStretch(p.bounds[k], p.bounds[k + 1], p.stretches[k]); });
        }
        if (p.Stopping())
            p.stretches[k] = Stretch();
        p.scanned[k].store(true, std::memory_order_release);
        p.scanned[k].notify_all();
    }
}

void FamilyReader::FindAll(Pipeline& p)
{
    const std::size_t count = p.stretches.size();
    p.finding.Run("find", [&] {
        PersonOrder order;
        for (std::size_t k = 0; k < count; ++k) {
            p.scanned[k].wait(false, std::memory_order_acquire);
            if (p.Stopping())
                return;
            // The name index is sized once, for as many persons as the first stretch
            // has person lines in each stretch; it grows if it must.
            if (k == 0)
                store.ReserveNames(p.stretches[0].personLines * count);
            std::size_t before = store.persons.size();
            FindNames(p.stretches[k]);
            // The persons this stretch made are sorted by name while the lookups go on.
            std::vector<const Person*> made;
            made.reserve(store.persons.size() - before);
            for (std::size_t i = before; i < store.persons.size(); ++i)
                made.push_back(store.persons[i].get());
            order.AddPart(std::move(made));
            p.found[k].store(true, std::memory_order_release);
            p.found[k].notify_one();
        }
        // Every person is made by now, and their order depends on names alone.
        p.personOrder = order.Finish();
    });
    // A stretch not looked up is not handled: the reading stops with the error.
    for (std::size_t k = 0; k < count; ++k) {
        p.found[k].store(true, std::memory_order_release);
        p.found[k].notify_one();
    }
}

void FamilyReader::HandleStretch(Stretch& stretch)
{
    const NameUse* names = stretch.names.data();
    const NameUse* namesStop = names + stretch.names.size();
    const Pair* pairs = stretch.pairs.data();
    for (const Line& line : stretch.lines) {
        // The persons of the lines ahead are fetched while these lines are handled.
        if (namesStop - names > std::ptrdiff_t(kNamesAhead)) {
            PrefetchPerson(names[kNamesAhead].person);
            PrefetchUnionsOf(names[kNamesAhead / 2].person);
        }
        nextName = names;
        namesEnd = names + line.names;
        names = namesEnd;
        nextPairs = pairs;
        pairs += line.pairs;
        HandleLine(line);
    }
    stretch = Stretch(); // its memory is no longer needed
}

void FamilyReader::ReadAll()
{
    // Lines are taken apart on several threads, a stretch of the file at a time, the
    // stretches in file order, so that the first ones are ready for the lookups early.
    std::size_t wanted = std::clamp<std::size_t>(text.size / kStretchBytes, 1, kMostThreads);
    auto threads = static_cast<unsigned>(
        std::min<std::size_t>(wanted, std::max(1u, std::thread::hardware_concurrency())));
    const std::size_t count = threads == 1 ? 1 : std::size_t(threads) * kStretchesPerThread;
    Pipeline p(count);
    p.bounds = StretchBounds(count);
    // The threads are joined (the finder first) before p goes, also when handling the
    // lines here fails: they are asked to stop then.
    std::vector<std::jthread> scanners;
    if (count == 1)
        ScanAll(p);
    else
        for (unsigned t = 0; t < threads; ++t)
            scanners.emplace_back([this, &p] { ScanAll(p); });

    // Then, in file order, the names are looked up and the lines handled. The names of
    // a stretch are looked up on a thread of their own, once it is taken apart, while
    // the lines of the stretch before are handled: the lookups touch only the name
    // index, the person list and the persons they make, and handling touches only
    // persons already looked up and the unions. The same thread works out the order of
    // the persons from their names, a stretch at a time, while the lines are handled.
    // The handling keeps what it changes of the store itself apart from what the lookups
    // change, and writes it back at the end.
    earliestYear = store.earliestYear;
    latestYear = store.latestYear;
    std::jthread finder;
    if (count == 1)
        FindAll(p);
    else
        finder = std::jthread([this, &p] { FindAll(p); });
    struct StopWhenLeft {
        Pipeline& p;
        ~StopWhenLeft() { p.handlingEnded.store(true, std::memory_order_release); }
    } stopWhenLeft { p };
    for (std::size_t k = 0; k < count; ++k) {
        p.found[k].wait(false, std::memory_order_acquire);
        if (p.finding.Failed() || p.scanning.Failed())
            break;
        HandleStretch(p.stretches[k]);
    }
    if (finder.joinable())
        finder.join();
    store.earliestYear = earliestYear;
    store.latestYear = latestYear;
    // What failed on a scanner reached the finder, which stopped with it.
    p.scanning.ThrowIfFailed();
    p.finding.ThrowIfFailed();
    if (currentPerson)
        FinishPerson();
    store.SortFamily(p.personOrder);
}

void FamilyReader::HandleLine(const Line& whole)
{
    std::string_view line(whole.begin, whole.length);
    if (line.front() == '-') {
        if (currentPerson)
            HandleAttributeLine({ nextPairs, whole.pairs }, whole.first);
        return;
    }
    if (line == "END")
        return;
    if (currentPerson)
        FinishPerson();
    currentPerson = TakeName(line);
    if (!focusChosen) {
        if (!store.focus)
            store.focus = currentPerson;
        focusChosen = true;
    }
}

Person* FamilyReader::TakeName([[maybe_unused]] std::string_view name)
{
    // The first pass noted the same names in the same order.
    assert(nextName != namesEnd && nextName->name.data() == name.data() &&
           nextName->name.size() == name.size());
    return (nextName++)->person;
}

void FamilyReader::HandleAttributeLine(std::span<const Pair> pairs, Keyword first)
{
    // The line's first word decides; the first pass found it and took the line's pairs
    // apart.
    switch (first) {
    case Keyword::Male:
    case Keyword::Female:
        // Only pairs of the line's first keyword count: "- male female" stays male.
        currentPerson->gender = first == Keyword::Female ? kFemale : kMale;
        break;
    case Keyword::Born:
        HandleBornOrDied(pairs, Keyword::Born);
        break;
    case Keyword::Died:
        HandleBornOrDied(pairs, Keyword::Died);
        break;
    case Keyword::Father:
        HandleParent(pairs, Keyword::Father);
        break;
    case Keyword::Mother:
        HandleParent(pairs, Keyword::Mother);
        break;
    case Keyword::Married:
        HandleMarried(pairs);
        break;
    case Keyword::Picture:
        HandlePicture(pairs);
        break;
    case Keyword::Note:
        HandleNote(pairs);
        break;
    default:
        // marriedname, divorced, in, on, caption: no handler; no keyword: not an attribute.
        break;
    }
}

void FamilyReader::HandleBornOrDied(std::span<const Pair> pairs, Keyword which)
{
    bool born = which == Keyword::Born;
    DateText& date = born ? currentPerson->birthDate : currentPerson->deathDate;
    OptionalText& place = born ? currentPerson->birthPlace : currentPerson->deathPlace;
    for (const Pair& pair : pairs) {
        if (pair.keyword == which && IsYearDate(pair.Value())) {
            date = pair.Value(); // cut to the length a date keeps
            RecordYear(earliestYear, latestYear, pair.Value(), currentYear);
        } else if (pair.keyword == Keyword::In && !place) {
            place = pair.Value();
        }
    }
}

void FamilyReader::HandleParent(std::span<const Pair> pairs, Keyword which)
{
    for (const Pair& pair : pairs) {
        if (pair.keyword != which)
            continue;
        Person* parent = TakeName(pair.Value());
        if (which == Keyword::Father) {
            currentPerson->father = parent;
            parent->gender = kMale;
        } else {
            currentPerson->mother = parent;
            parent->gender = kFemale;
        }
    }
}

void FamilyReader::HandleMarried(std::span<const Pair> pairs)
{
    Union* current = nullptr;
    PictureRef* lastPicture = nullptr;
    for (const Pair& pair : pairs) {
        if (pair.keyword == Keyword::Married) {
            Person* spouse = TakeName(pair.Value());
            current = currentPerson->FindUnionWith(spouse);
            if (!current) {
                current = store.MakeUnion(currentPerson, spouse);
                currentPerson->AddUnion(current, &store);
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
            if (IsYearDate(pair.Value())) {
                (pair.keyword == Keyword::On ? current->date : current->divorceDate) = pair.Value();
                RecordYear(earliestYear, latestYear, pair.Value(), currentYear);
            }
            break;
        case Keyword::In:
            if (IsYearDate(pair.Value())) {
                current->date = pair.Value();
                RecordYear(earliestYear, latestYear, pair.Value(), currentYear);
            } else if (!current->place) {
                current->place = pair.Value();
            }
            break;
        case Keyword::MarriedName:
            // The married name on a married line is the spouse's.
            if (current->partner1 == currentPerson && !current->marriedName2)
                current->marriedName2 = pair.Value();
            if (current->partner2 == currentPerson && !current->marriedName1)
                current->marriedName1 = pair.Value();
            break;
        case Keyword::Picture:
            lastPicture = current->AddPicture(std::string(pair.Value()));
            break;
        case Keyword::Caption:
            if (lastPicture)
                lastPicture->caption = std::make_unique<TextItem>(std::string(pair.Value()));
            break;
        default:
            break;
        }
    }
}

void FamilyReader::HandlePicture(std::span<const Pair> pairs)
{
    PictureRef* lastPicture = nullptr;
    for (const Pair& pair : pairs) {
        if (pair.keyword == Keyword::Picture)
            lastPicture = currentPerson->AddPicture(std::string(pair.Value()));
        else if (pair.keyword == Keyword::Caption && lastPicture)
            lastPicture->caption = std::make_unique<TextItem>(std::string(pair.Value()));
    }
}

void FamilyReader::HandleNote(std::span<const Pair> pairs)
{
    for (const Pair& pair : pairs) {
        if (pair.keyword == Keyword::Note)
            currentPerson->AddNote(std::string(pair.Value()));
    }
}

void FamilyReader::FinishPerson()
{
    Person* mother = currentPerson->mother;
    Person* father = currentPerson->father;
    if (!mother && !father)
        return;
    store.FindOrMakeParents(mother, father)->AddChild(currentPerson);
}

} // namespace quorvell
