#pragma once

// Reads a family file into a FamilyStore: one block per person, a name line followed
// by "- keyword value ..." attribute lines. The file is opened read-only and only read.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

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

// The canonical keyword of a word (exact, case-sensitive); None for an empty word.
Keyword FindKeyword(std::string_view word);

// A line as the reader sees it: leading and trailing whitespace removed, every inner run
// of whitespace reduced to its first character. Whitespace is the six classic-locale
// characters (space, \t, \n, \v, \f, \r); bytes 0x80 and above never are.
std::string NormaliseLine(std::string_view line);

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
    // Opens the file and reads all of it into the store, links persons and unions and
    // sorts the store. When the file cannot be opened, "Error Reading Family File" is
    // shown through ShowErrorMessage, the store stays empty and `opened` is false.
    FamilyReader(const std::string& path, FamilyStore& store);
    virtual ~FamilyReader();
    FamilyReader(const FamilyReader&) = delete;
    FamilyReader& operator=(const FamilyReader&) = delete;

    bool opened = false;

private:
    bool Open();
    void ReadAll();
    // The next normalised, non-empty line into `line`; false at the end of the file.
    bool ReadLine();
    void HandleAttributeLine(std::string_view words);
    void HandleBornOrDied(std::string_view words, Keyword which);
    void HandleParent(std::string_view words, Keyword which);
    void HandleMarried(std::string_view words);
    void HandlePicture(std::string_view words);
    void HandleNote(std::string_view words);
    // Puts the current person into the union of its parents.
    void FinishPerson();

    std::unique_ptr<char[]> lineBuffer;
    std::string line;
    Person* currentPerson = nullptr;
    std::int32_t currentYear = 0;   // read from the clock once, when reading starts
    std::string path;
    std::FILE* file = nullptr;
    FamilyStore& store;
};

} // namespace quorvell
