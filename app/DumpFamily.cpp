#include "app/Dumps.h"

#include "app/FamilyLoad.h"
#include "app/FocusOption.h"
#include "app/JsonText.h"
#include "family/Dates.h"
#include "family/FamilyFindings.h"
#include "family/FamilyStore.h"
#include "family/WorkerThreads.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace quorvell {

namespace {

using Json = nlohmann::ordered_json;

// The dump's text, handed to the stream a large piece at a time.
class DumpText {
public:
    explicit DumpText(std::ostream& out)
        : out(out)
    {
        text.reserve(kPiece + kPiece / 4);
    }
    ~DumpText() { Flush(); }
    DumpText(const DumpText&) = delete;
    DumpText& operator=(const DumpText&) = delete;

    std::string text;

    // Passes the text on once a piece is full; at the end, whatever is left.
    void Flush(bool whenFull = false)
    {
        if (whenFull && text.size() < kPiece)
            return;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    }

private:
    static constexpr std::size_t kPiece = std::size_t(1) << 20;
    std::ostream& out;
};

void AppendNumber(std::string& out, std::size_t number)
{
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, end);
}

// A double as the JSON library writes it: a whole number with ".0".
void AppendDouble(std::string& out, double number)
{
    if (number == std::floor(number) && std::fabs(number) < 1e15 &&
        !(number == 0 && std::signbit(number))) {
        char digits[24];
        auto [end, error] =
            std::to_chars(digits, digits + sizeof digits, static_cast<long long>(number));
        out.append(digits, end);
        out += ".0";
        return;
    }
    out += Json(number).dump();
}

void AppendTextOrNull(std::string& out, const std::optional<std::string>& text)
{
    if (text)
        AppendJsonString(out, *text);
    else
        out += "null";
}

// The year of a date that carries it apart from its text (another calendar, before
// Christ), as "key":year, or null for a date kept without a year. Nothing for a date
// whose year is its last four digits, as every date of a family text is.
void AppendGivenYear(std::string& out, std::string_view key, const DateText& date)
{
    if (!date.GivenYear())
        return;
    out += ",\"";
    out += key;
    out += "\":";
    if (IsYearDate(date))
        out += std::to_string(YearOf(date));
    else
        out += "null";
}

// The position of each record in its store list. An open-addressing table: the dump
// asks it several times for every record, and a node-based map spends most of a large
// dump waiting for memory.
template <typename Record>
class Positions {
public:
    template <typename List>
    explicit Positions(const List& records)
    {
        std::size_t capacity = 16;
        while (capacity < records.size() * 2)
            capacity *= 2;
        slots.resize(capacity);
        for (std::size_t i = 0; i < records.size(); ++i) {
            Slot& slot = Find(records[i].get());
            if (!slot.record)
                slot = Slot { records[i].get(), i };
        }
    }

    // The position, or null for no record or one outside the list.
    void Append(std::string& out, const Record* record) const
    {
        const Slot* slot = record ? &const_cast<Positions*>(this)->Find(record) : nullptr;
        if (slot && slot->record)
            AppendNumber(out, slot->position);
        else
            out += "null";
    }

private:
    struct Slot {
        const Record* record = nullptr;
        std::size_t position = 0;
    };

    // The slot holding the record, or the empty slot where it belongs.
    Slot& Find(const Record* record)
    {
        std::size_t mask = slots.size() - 1;
        auto bits = reinterpret_cast<std::uintptr_t>(record);
        std::size_t at = static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ULL) & mask;
        while (slots[at].record && slots[at].record != record)
            at = (at + 1) & mask;
        return slots[at];
    }

    std::vector<Slot> slots;
};

void AppendPictures(std::string& out, const std::vector<std::unique_ptr<PictureRef>>& pictures)
{
    out += '[';
    const char* separator = "";
    for (const auto& picture : pictures) {
        out += separator;
        out += "{\"file\":";
        AppendJsonString(out, picture->file.text);
        out += ",\"caption\":";
        if (picture->caption)
            AppendJsonString(out, picture->caption->text);
        else
            out += "null";
        out += '}';
        separator = ",";
    }
    out += ']';
}

// Everything one dump of persons needs besides the person; only read, so shared by the
// threads that write persons.
struct PersonContext {
    const FamilyStore& store;
    const Positions<Person>& persons;
    const Positions<Union>& unions;
    std::int32_t currentYear;
};

void AppendPerson(std::string& out, const Person& person, const PersonContext& context)
{
    out += "{\"name\":";
    AppendJsonString(out, person.name);
    out += person.gender == kFemale ? ",\"gender\":\"female\""
        : person.gender == kOpenSex ? ",\"gender\":\"open\""
                                    : ",\"gender\":\"male\"";
    out += ",\"birthDate\":";
    AppendJsonString(out, person.birthDate);
    AppendGivenYear(out, "birthYear", person.birthDate);
    out += ",\"birthPlace\":";
    AppendTextOrNull(out, person.birthPlace);
    out += ",\"deathDate\":";
    AppendJsonString(out, person.deathDate);
    AppendGivenYear(out, "deathYear", person.deathDate);
    out += ",\"deathPlace\":";
    AppendTextOrNull(out, person.deathPlace);
    out += ",\"father\":";
    context.persons.Append(out, person.father);
    out += ",\"mother\":";
    context.persons.Append(out, person.mother);
    out += ",\"unions\":[";
    const char* separator = "";
    for (const Union* u : person.unions) {
        out += separator;
        context.unions.Append(out, u);
        separator = ",";
    }
    out += "],\"notes\":[";
    separator = "";
    for (const auto& note : person.notes) {
        out += separator;
        AppendJsonString(out, note->text);
        separator = ",";
    }
    if (!person.facts.empty()) {
        out += "],\"facts\":[";
        separator = "";
        for (const auto& fact : person.facts) {
            out += separator;
            AppendJsonString(out, fact->text);
            separator = ",";
        }
    }
    out += "],\"pictures\":";
    AppendPictures(out, person.pictures);
    out += ",\"sortKey\":";
    AppendJsonString(out, SortKey(person));
    out += ",\"surname\":";
    if (auto surname = person.SurnameOf())
        AppendJsonString(out, *surname);
    else
        out += "null";
    out += ",\"surnameIndex\":";
    AppendNumber(out, context.store.SurnameIndex(person));
    double age = 0;
    std::string_view label = AgeLabel(context.store, &person, age, context.currentYear);
    out += ",\"age\":";
    AppendDouble(out, age);
    out += ",\"ageLabel\":";
    AppendJsonString(out, label);
    out += '}';
}

void AppendUnion(std::string& out, const Union& u, const Positions<Person>& persons)
{
    out += "{\"partner1\":";
    persons.Append(out, u.partner1);
    out += ",\"partner2\":";
    persons.Append(out, u.partner2);
    out += ",\"date\":";
    AppendJsonString(out, u.date);
    AppendGivenYear(out, "year", u.date);
    out += ",\"place\":";
    AppendTextOrNull(out, u.place);
    out += ",\"marriedName1\":";
    AppendTextOrNull(out, u.marriedName1);
    out += ",\"marriedName2\":";
    AppendTextOrNull(out, u.marriedName2);
    out += ",\"divorceDate\":";
    AppendJsonString(out, u.divorceDate);
    AppendGivenYear(out, "divorceYear", u.divorceDate);
    out += ",\"children\":[";
    const char* separator = "";
    for (const Person* child : u.children) {
        out += separator;
        persons.Append(out, child);
        separator = ",";
    }
    out += "],\"pictures\":";
    AppendPictures(out, u.pictures);
    out += '}';
}

// Records are written in blocks of this many, on up to kMostThreads threads at once.
constexpr std::size_t kBlockRecords = 4096;
constexpr unsigned kMostThreads = 8;

// Writes a list one element to a line as it goes, so that a family of any size is
// written without holding its whole text in memory. A large list is written a round of
// blocks at a time, each block on a thread of its own into its own text, and the
// texts are passed on in order; `appendRecord` must therefore only read.
template <typename Records, typename AppendRecord>
void WriteList(DumpText& dump, std::string_view key, const Records& records,
               const AppendRecord& appendRecord, bool last)
{
    std::string& out = dump.text;
    out += "  \"";
    out += key;
    out += "\": [";
    auto appendBlock = [&](std::string& into, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            into += i == 0 ? "\n    " : ",\n    ";
            appendRecord(into, *records[i]);
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    if (records.size() <= kBlockRecords || threads < 2) {
        for (std::size_t begin = 0; begin < records.size(); begin += kBlockRecords) {
            appendBlock(out, begin, std::min(records.size(), begin + kBlockRecords));
            dump.Flush(true);
        }
    } else {
        std::vector<std::string> blocks(threads);
        for (std::size_t round = 0; round < records.size(); round += kBlockRecords * threads) {
            // What a worker throws (a want of memory for its text) is thrown here, once
            // all of the round are joined; no other round starts.
            WorkerFailure writing;
            {
                std::vector<std::jthread> workers;
                for (unsigned t = 0; t < threads; ++t) {
                    std::size_t begin = std::min(records.size(), round + t * kBlockRecords);
                    std::size_t end = std::min(records.size(), begin + kBlockRecords);
                    blocks[t].clear();
                    if (begin < end)
                        workers.emplace_back([&, t, begin, end] {
                            writing.Run("dump", [&] { appendBlock(blocks[t], begin, end); });
                        });
                }
            } // joins
            writing.ThrowIfFailed();
            for (const std::string& block : blocks) {
                out += block;
                dump.Flush(true);
            }
        }
    }
    out += records.empty() ? "]" : "\n  ]";
    out += last ? "\n" : ",\n";
}

} // namespace

// The store exactly as the document reads it, for a user or a test to see how the
// family file was understood: one JSON object, with one person or union to a line.
int DumpFamily(const std::string& file, const std::optional<std::string>& focusName,
               std::ostream& out, std::ostream& err)
{
    FamilyStore store;
    if (const auto failed = ReadFamilyAndFocus(file, focusName, store, store.focus, err))
        return *failed;

    // Three indexes of the store, each made apart from the others, side by side. From
    // here on the store is only read, by several threads at once.
    std::unique_ptr<Positions<Person>> personPositions;
    std::unique_ptr<Positions<Union>> unionPositions;
    {
        WorkerFailure indexing;
        {
            std::jthread personIndexer([&] {
                indexing.Run("index", [&] {
                    personPositions = std::make_unique<Positions<Person>>(store.persons);
                });
            });
            std::jthread unionIndexer([&] {
                indexing.Run("index", [&] {
                    unionPositions = std::make_unique<Positions<Union>>(store.unions);
                });
            });
            store.IndexSurnames();
        }
        indexing.ThrowIfFailed();
    }
    const Positions<Person>& persons = *personPositions;
    const Positions<Union>& unions = *unionPositions;
    // One year for every age, the one the dump names.
    const PersonContext context { store, persons, unions, CurrentYear() };
    {
        DumpText dump(out);
        std::string& text = dump.text;
        text += "{\n  \"file\": ";
        AppendJsonString(text, file);
        text += ",\n  \"currentYear\": ";
        text += std::to_string(context.currentYear);
        text += ",\n  \"focus\": ";
        persons.Append(text, store.focus);
        text += ",\n  \"earliestYear\": ";
        text += std::to_string(store.earliestYear);
        text += ",\n  \"latestYear\": ";
        text += std::to_string(store.latestYear);
        text += ",\n";
        WriteList(
            dump, "persons", store.persons,
            [&](std::string& into, const Person& person) { AppendPerson(into, person, context); },
            false);
        WriteList(
            dump, "unions", store.unions,
            [&](std::string& into, const Union& u) { AppendUnion(into, u, persons); }, true);
        text += "}\n";
    }
    out.flush();
    return out ? 0 : 1;
}

} // namespace quorvell
