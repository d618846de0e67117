#pragma once

// GEDCOM dates as the family store keeps them: a short text that reads like the date
// in the file and, for a date of the Gregorian or Julian calendar after Christ, ends in
// the year the date names, so that ages, colours and depth (which read the year from a
// date's last four characters) use that year. Any other date keeps its text and carries
// its year apart: a Hebrew or French Republican year converted to the Gregorian year,
// a year before Christ as a negative number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvell {

struct GedcomDate {
    enum class Kind : std::uint8_t {
        Read,       // a date of the GEDCOM grammar with a year
        NoYear,     // a valid date without a usable year (a phrase, a month and day)
        TextOnly,   // of a calendar whose years cannot be counted (Roman, unknown), or a
                    // converted year later than the current one: kept as text, no year
        Unreadable, // not of the grammar; text holds what its last four digits give, if any
    };
    Kind kind = Kind::Unreadable;
    // At most kDateTextLength bytes; empty when the date is left out.
    std::string text;
    // The year when the text does not end in it (see above); DateText::kNoYear for a
    // text without a year. None: the text's last four digits are the year.
    std::optional<std::int16_t> year;
    // The text had to lose words to fit.
    bool shortened = false;
    // The calendar's name for a message, when it is neither Gregorian nor Julian.
    std::string_view calendar;
};

// `value` is the decoded DATE value, as written.
GedcomDate ReadGedcomDate(std::string_view value);

} // namespace quorvell
