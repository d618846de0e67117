#pragma once

// GEDCOM dates as the family store keeps them: a short text that reads like the date
// in the file and ends in the year the date names, so that ages, colours and depth
// (which read the year from a date's last four characters) use that year.

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvell {

struct GedcomDate {
    enum class Kind : std::uint8_t {
        Read,       // a date of the GEDCOM grammar with a year
        NoYear,     // a valid date without a usable year (a phrase, a month and day, B.C.)
        Unreadable, // not of the grammar; text holds what its last four digits give, if any
    };
    Kind kind = Kind::Unreadable;
    // At most kDateTextLength bytes and ending in the four-digit year; empty when the
    // date has no year.
    std::string text;
};

// `value` is the decoded DATE value, as written.
GedcomDate ReadGedcomDate(std::string_view value);

} // namespace quorvell
