#pragma once

// Reads a family file into a FamilyStore: one block per person, a name line followed
// by "- keyword value ..." attribute lines. The file is read whole into memory once
// (ReadWholeFamilyFile), then taken apart there.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "family/FamilyFile.h"
#include "family/LargePages.h"

namespace quorvell {

class FamilyStore;
class Person;

// The canonical keywords of attribute lines; None for a word that is no keyword.
enum class Keyword : std::uint8_t {
    None,
    Male,
    Female,
    Born,
    Mother,
    Father,
    Married,
    MarriedName,
    Divorced,
    In,
    On,
    Picture,
    Caption,
    Note,
    Died,
};

// The longest line the reader takes as one, line feed included: a longer line is read
// in pieces of this length, each handled as a line of its own.
inline constexpr std::size_t kLinePieceLength = 9999;

// The canonical keyword of a word (exact, case-sensitive); None for an empty word.
Keyword FindKeyword(std::string_view word);

// A line as the reader sees it: leading and trailing whitespace removed, every inner run
// of whitespace reduced to its first character. Whitespace is the six classic-locale
// characters (space, \t, \n, \v, \f, \r); bytes 0x80 and above never are.
std::string NormaliseLine(std::string_view line);

// One piece of a family text, as the reader and the checker both take it: a line up to
// and including its line feed, a longer line in pieces of kLinePieceLength bytes. The
// text of a piece ends at its first NUL byte and is normalised (NormaliseLine) where it
// lies, from the piece's start.
struct LinePiece {
    std::size_t length = 0; // of the normalised text; 0 for a blank piece
    std::size_t next = 0;   // where the next piece starts
    bool endsLine = false;  // whether the piece ends with its line's line feed
};
// The piece of text[at, end) that starts at `at`, normalised in place.
LinePiece TakeLinePiece(char* text, std::size_t at, std::size_t end);

// One keyword and its value on an attribute line, and where the next pair starts.
struct AttributePair {
    Keyword keyword = Keyword::None; // None: no further pair on the line
    std::string_view value;          // may be empty
    std::size_t next = 0;            // position of the next pair's keyword, or the line's size
};

// The pair starting at `position` of the attribute words (the text after "-" and one
// optional space). After note and caption the value runs to the end of the line.
AttributePair NextPair(std::string_view words, std::size_t position);

class FamilyReader {
public:
    // Reads all of a family text into the store, links persons and unions and sorts the
    // store. The reader takes the bytes apart where they lie.
    FamilyReader(FamilyBytes bytes, FamilyStore& store);
    // The same for the file at path, read with ReadWholeFamilyFile. When it cannot be read,
    // the store stays empty and Error says why.
    FamilyReader(const std::string& path, FamilyStore& store);
    virtual ~FamilyReader();
    FamilyReader(const FamilyReader&) = delete;
    FamilyReader& operator=(const FamilyReader&) = delete;

    bool Opened() const { return !error.has_value(); }
    const std::optional<FamilyFileError>& Error() const { return error; }

private:
    // A non-empty line, normalised where it lies in `text`.
    struct Line {
        const char* begin;
        std::uint16_t length; // at most kLinePieceLength
        std::uint16_t names;  // how many persons the line names
        std::uint16_t pairs;  // how many of its pairs were noted
        Keyword first;        // of an attribute line: its first word's keyword
    };
    // A pair of an attribute line that has a handler, as NextPair gives it.
    struct Pair {
        const char* value;
        std::uint16_t length;
        Keyword keyword;
        std::string_view Value() const { return { value, length }; }
    };
    // A name the reading looks up, in the order it does: the name of a person line, or
    // the value of a father, mother or married pair that its line is about.
    struct NameUse {
        std::string_view name;
        std::uint64_t hash = 0;   // NameHash(name)
        Person* person = nullptr; // the person it names, once looked up
        bool ofPersonLine = false;
    };
    // The lines and names of one stretch of the file, which starts at a line start.
    // The lists are large and fresh, so they are faulted in a large page at a time.
    struct Stretch {
        std::vector<Line, LargePageAllocator<Line>> lines;
        std::vector<NameUse, LargePageAllocator<NameUse>> names;
        std::vector<Pair, LargePageAllocator<Pair>> pairs;
        std::size_t personLines = 0;
    };

    void ReadAll();
    struct Pipeline;
    // Where each of count stretches of the text starts, and the text's end.
    std::vector<std::size_t> StretchBounds(std::size_t count) const;
    // A scanner thread: takes stretches apart until none is left.
    void ScanAll(Pipeline& pipeline);
    // The finder thread: looks up every stretch's names, in file order, and works out the
    // persons' order.
    void FindAll(Pipeline& pipeline);
    // Handles a stretch's lines, on the reading's own thread.
    void HandleStretch(Stretch& stretch);
    // The first pass over the bytes from `begin` to `end`, which may run beside that of
    // other stretches: normalises every line and notes the names it uses.
    void ScanStretch(std::size_t begin, std::size_t end, Stretch& stretch);
    // Looks the names up in order, each a few lookups ahead of the memory it needs.
    void FindNames(Stretch& stretch);
    void HandleLine(const Line& line);
    void HandleAttributeLine(std::span<const Pair> pairs, Keyword first);
    void HandleBornOrDied(std::span<const Pair> pairs, Keyword which);
    void HandleParent(std::span<const Pair> pairs, Keyword which);
    void HandleMarried(std::span<const Pair> pairs);
    void HandlePicture(std::span<const Pair> pairs);
    void HandleNote(std::span<const Pair> pairs);
    // Puts the current person into the union of its parents.
    void FinishPerson();
    // The person the line's next name use found; `name` is that use's text.
    Person* TakeName(std::string_view name);

    FamilyBytes text;                  // the file's bytes, taken apart where they lie
    const NameUse* nextName = nullptr; // of the line being handled
    const NameUse* namesEnd = nullptr;
    const Pair* nextPairs = nullptr; // those of the line being handled
    bool anyoneYet = false;          // whether a person line has been looked up
    Person* currentPerson = nullptr;
    std::int32_t currentYear = 0;  // read from the clock once per reading
    std::int32_t earliestYear = 0; // the store's range while the lines are handled
    std::int32_t latestYear = 0;
    bool focusChosen = false;
    std::optional<FamilyFileError> error;
    FamilyStore& store;
};

} // namespace quorvell
