#include "family/GedcomDate.h"

#include "family/Dates.h"
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"

#include <array>
#include <cstddef>
#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

namespace quorvell {

namespace {

std::string Upper(std::string_view word)
{
    std::string out(word);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// An empty word is no number. Signs are refused too, so a word that passes can go to std::stoi
// once its length is bounded.
bool AllDigits(std::string_view word)
{
    if (word.empty())
        return false;
    for (char c : word) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

enum class Calendar : std::uint8_t { Gregorian, Julian, Hebrew, French, Roman, Unknown };

constexpr std::array<std::string_view, 12> kGregorianMonths {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC",
};
constexpr std::array<std::string_view, 13> kHebrewMonths {
    "TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS", "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL",
};
constexpr std::array<std::string_view, 13> kFrenchMonths {
    "VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
    "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP",
};

// The month's place in its calendar's year from 0, or -1 for no month of it.
template <std::size_t Count>
int MonthIn(const std::array<std::string_view, Count>& months, std::string_view word)
{
    auto same = [&](std::string_view month) {
        if (month.size() != word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (std::toupper(static_cast<unsigned char>(word[i])) != month[i])
                return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < Count; ++i) {
        if (same(months[i]))
            return static_cast<int>(i);
    }
    return -1;
}

int MonthOf(Calendar calendar, std::string_view word)
{
    switch (calendar) {
    case Calendar::Hebrew:
        return MonthIn(kHebrewMonths, word);
    case Calendar::French:
        return MonthIn(kFrenchMonths, word);
    default:
        return MonthIn(kGregorianMonths, word);
    }
}

// The calendar an escape ("@#DHEBREW@") or a version 7 word ("HEBREW") names; false
// for a word that names none.
bool CalendarNamed(std::string_view name, Calendar& calendar)
{
    std::string upper = Upper(name);
    if (upper == "GREGORIAN")
        calendar = Calendar::Gregorian;
    else if (upper == "JULIAN")
        calendar = Calendar::Julian;
    else if (upper == "HEBREW")
        calendar = Calendar::Hebrew;
    else if (upper == "FRENCH R" || upper == "FRENCH_R")
        calendar = Calendar::French;
    else if (upper == "ROMAN")
        calendar = Calendar::Roman;
    else if (upper == "UNKNOWN")
        calendar = Calendar::Unknown;
    else
        return false;
    return true;
}

// The words of the value with calendar escapes such as "@#DJULIAN@" taken out; the
// first escape names the calendar.
std::vector<std::string> Words(std::string_view value, Calendar& calendar)
{
    std::string cleaned;
    bool named = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value.substr(i, 2) == "@#") {
            std::size_t end = value.find('@', i + 2);
            if (end == std::string_view::npos)
                break;
            std::string_view escape = value.substr(i + 2, end - i - 2);
            Calendar escaped = Calendar::Gregorian;
            if (!named && !escape.empty() && (escape[0] == 'D' || escape[0] == 'd')) {
                if (!CalendarNamed(escape.substr(1), escaped))
                    escaped = Calendar::Unknown;
                calendar = escaped;
                named = true;
            }
            i = end;
            continue;
        }
        cleaned += value[i];
    }
    std::vector<std::string> words;
    std::string normal = NormaliseLine(cleaned);
    std::size_t start = 0;
    while (start < normal.size()) {
        std::size_t end = normal.find(' ', start);
        if (end == std::string::npos)
            end = normal.size();
        words.emplace_back(normal.substr(start, end - start));
        start = end + 1;
    }
    // Version 7 names the calendar by a word in front (the qualifier may precede it).
    for (std::size_t at = 0; !named && at < words.size() && at < 2; ++at) {
        Calendar worded = Calendar::Gregorian;
        // Months and qualifiers are shorter than any calendar's name.
        if (words[at].size() >= 6 && CalendarNamed(words[at], worded) &&
            worded != Calendar::Unknown) {
            calendar = worded;
            words.erase(words.begin() + static_cast<std::ptrdiff_t>(at));
            named = true;
        }
    }
    return words;
}

// One date of the grammar: [day] [month] year[/yy] [B.C.], read from words[at].
struct SimpleDate {
    std::string day;
    std::string month;
    int monthIndex = -1;
    std::string yearText; // as written, the dual part included
    int year = 0;         // the year the date names: the later one of a dual year
    int firstYear = 0;    // the year before the slash of a dual year
    bool dual = false;
    bool beforeChrist = false;
    std::string era; // as written, when before Christ
    bool hasYear = false;
};

std::optional<SimpleDate> ReadSimpleDate(const std::vector<std::string>& words, std::size_t& at,
                                         Calendar calendar)
{
    SimpleDate date;
    std::size_t i = at;
    if (i < words.size() && AllDigits(words[i]) && words[i].size() <= 2 && i + 1 < words.size() &&
        MonthOf(calendar, words[i + 1]) >= 0) {
        date.day = words[i++];
    }
    if (i < words.size() && MonthOf(calendar, words[i]) >= 0) {
        date.monthIndex = MonthOf(calendar, words[i]);
        date.month = words[i++];
    }
    if (i < words.size()) {
        std::string_view word = words[i];
        std::size_t slash = word.find('/');
        std::string_view main = word.substr(0, slash);
        std::string_view dual =
            slash == std::string_view::npos ? std::string_view() : word.substr(slash + 1);
        if (AllDigits(main) && main.size() <= 4 &&
            (slash == std::string_view::npos || AllDigits(dual))) {
            date.yearText = std::string(word);
            date.year = std::stoi(std::string(main));
            date.firstYear = date.year;
            date.hasYear = true;
            ++i;
            if (slash == std::string_view::npos && i < words.size() && words[i].size() > 1 &&
                words[i].front() == '/' && AllDigits(std::string_view(words[i]).substr(1))) {
                dual = std::string_view(words[i]).substr(1);
                date.yearText += words[i];
                ++i;
            }
            if (!dual.empty() && dual.size() <= 4) {
                // "1750/51": the later year, in the same century unless it rolls over.
                int modulus = dual.size() >= 4 ? 10000
                    : dual.size() == 3         ? 1000
                    : dual.size() == 2         ? 100
                                               : 10;
                int later = date.year - date.year % modulus + std::stoi(std::string(dual));
                if (later < date.year)
                    later += modulus;
                date.year = later;
                date.dual = true;
            }
            if (i < words.size()) {
                std::string era = Upper(words[i]);
                if (era == "B.C." || era == "BC" || era == "BCE" || era == "(B.C.)") {
                    date.beforeChrist = true;
                    date.era = words[i];
                    ++i;
                }
            }
        }
    }
    if (i == at)
        return std::nullopt;
    at = i;
    return date;
}

// Padded with zeros because the year is looked for in the last four characters: 987 becomes
// "0987".
std::string FourDigits(int year)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04d", year);
    return text;
}

// The shortest faithful text that fits: the words as written while they fit, then
// without the day, then the month; the qualifier goes last. A date whose year is kept
// apart keeps its year as written (and its era); any other ends in four digits.
std::string ComposeText(const std::string& qualifier, const SimpleDate& date, bool yearApart)
{
    std::vector<std::string> yearTexts;
    if (yearApart) {
        yearTexts.push_back(date.yearText + (date.beforeChrist ? " " + date.era : ""));
    } else {
        if (date.dual)
            yearTexts.push_back(FourDigits(date.firstYear) + "/" + FourDigits(date.year));
        yearTexts.push_back(FourDigits(date.year));
    }
    auto compose = [&](bool withQualifier, bool withDay, bool withMonth, const std::string& year) {
        std::string text;
        auto add = [&](const std::string& word) {
            if (word.empty())
                return;
            if (!text.empty())
                text += ' ';
            text += word;
        };
        if (withQualifier)
            add(qualifier);
        if (withDay)
            add(date.day);
        if (withMonth)
            add(date.month);
        add(year);
        return text;
    };
    constexpr std::array<std::array<bool, 2>, 3> kKeep {
        { { true, true }, { false, true }, { false, false } }
    };
    for (bool withQualifier : { true, false }) {
        for (const std::string& year : yearTexts) {
            for (const auto& keep : kKeep) {
                std::string text = compose(withQualifier, keep[0], keep[1], year);
                if (text.size() <= kDateTextLength)
                    return text;
            }
        }
    }
    return yearTexts.back().substr(0, kDateTextLength);
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty())
            text += ' ';
        text += word;
    }
    return text;
}

GedcomDate Unreadable(const std::vector<std::string>& words)
{
    GedcomDate result;
    result.kind = GedcomDate::Kind::Unreadable;
    std::string text = Joined(words);
    if (!IsYearDate(text))
        return result;
    // Like a date of the family text: the year is in the last four characters. Words
    // are dropped from the front until it fits.
    std::size_t start = 0;
    while (text.size() - start > kDateTextLength) {
        std::size_t space = text.find(' ', start);
        if (space == std::string::npos) {
            start = text.size() - 4;
            break;
        }
        start = space + 1;
    }
    result.text = text.substr(start);
    return result;
}

// A date of a calendar whose years cannot be counted with ours: its words are kept to be
// read, without a year.
GedcomDate TextOnlyDate(const std::vector<std::string>& words, Calendar calendar)
{
    GedcomDate result;
    result.kind = GedcomDate::Kind::TextOnly;
    result.calendar = calendar == Calendar::Roman ? "Roman" : "an unknown";
    std::string written = Joined(words);
    result.shortened = written.size() > kDateTextLength;
    result.text = written.substr(0, kDateTextLength);
    result.year = DateText::kNoYear;
    return result;
}

// The words of the grammar: [qualifier] date, BET date AND date, FROM date [TO date], or
// INT date (phrase). Gives the (first) date, with its qualifier as written, or none when
// the words are not of the grammar.
std::optional<SimpleDate> ReadDatePhrase(const std::vector<std::string>& words, Calendar calendar,
                                         std::string& qualifier)
{
    std::size_t at = 0;
    std::string first = Upper(words.front());
    std::string_view closing; // the word that must join a range's two dates
    if (first == "ABT" || first == "CAL" || first == "EST" || first == "BEF" || first == "AFT" ||
        first == "INT" || first == "TO") {
        qualifier = words[at++];
    } else if (first == "BET") {
        qualifier = words[at++];
        closing = "AND";
    } else if (first == "FROM") {
        qualifier = words[at++];
        closing = "TO";
    }
    std::optional<SimpleDate> date = ReadSimpleDate(words, at, calendar);
    if (!date)
        return std::nullopt;
    if (!closing.empty() && at < words.size() && Upper(words[at]) == closing) {
        ++at;
        if (!ReadSimpleDate(words, at, calendar))
            return std::nullopt;
    } else if (closing == "AND") {
        return std::nullopt; // BET needs its AND
    }
    if (first == "INT" && at < words.size() && words[at].front() == '(')
        at = words.size(); // the interpretation's phrase
    if (at != words.size())
        return std::nullopt;
    return date;
}

// The Gregorian year, for a date whose text does not end in it; names the calendar in
// `result` for one that is neither Gregorian nor Julian.
std::optional<int> YearApart(Calendar calendar, const SimpleDate& date, GedcomDate& result)
{
    if (calendar == Calendar::Hebrew) {
        // The year begins in the autumn: Tishri to Tevet fall mostly in the Gregorian
        // year before, the other months in the one after.
        result.calendar = "Hebrew";
        return date.year - (date.monthIndex >= 0 && date.monthIndex <= 3 ? 3761 : 3760);
    }
    if (calendar == Calendar::French) {
        // Year 1 began on 22 September 1792; the year ends on the September after.
        result.calendar = "French Republican";
        const bool autumn = (date.monthIndex >= 0 && date.monthIndex <= 2) ||
            (date.monthIndex == 3 && !date.day.empty() && std::stoi(date.day) <= 10);
        return date.year + (autumn ? 1791 : 1792);
    }
    if (date.beforeChrist)
        return -date.year;
    return std::nullopt;
}

// The kind, year and text of a read date with a year.
void SetYearAndText(GedcomDate& result, const std::vector<std::string>& words,
                    const std::string& qualifier, const SimpleDate& date,
                    std::optional<int> yearApart)
{
    if (yearApart && *yearApart > CurrentYear()) {
        result.kind = GedcomDate::Kind::TextOnly;
        yearApart = DateText::kNoYear;
    } else {
        result.kind = GedcomDate::Kind::Read;
    }
    std::string written = Joined(words);
    const bool fits = written.size() <= kDateTextLength;
    if (yearApart) {
        result.year = static_cast<std::int16_t>(*yearApart);
        result.text = fits ? written : ComposeText(qualifier, date, true);
    } else if (fits && IsYearDate(written) && YearOf(written) == date.year) {
        result.text = written;
    } else {
        result.text = ComposeText(qualifier, date, false);
        // Only words lost count: "1750/51" written out as "1750/1751" loses none.
        result.shortened = !fits;
    }
    if (yearApart && !fits)
        result.shortened = true;
}

} // namespace

GedcomDate ReadGedcomDate(std::string_view value)
{
    Calendar calendar = Calendar::Gregorian;
    std::vector<std::string> words = Words(value, calendar);
    GedcomDate result;
    if (words.empty() || words.front().front() == '(') {
        result.kind = GedcomDate::Kind::NoYear;
        return result;
    }
    if (calendar == Calendar::Roman || calendar == Calendar::Unknown)
        return TextOnlyDate(words, calendar);
    std::string qualifier;
    std::optional<SimpleDate> date = ReadDatePhrase(words, calendar, qualifier);
    if (!date) {
        // The last four digits of a date of another calendar are no Gregorian year.
        GedcomDate unreadable = Unreadable(words);
        if (calendar != Calendar::Gregorian && calendar != Calendar::Julian)
            unreadable.text.clear();
        return unreadable;
    }
    if (!date->hasYear || date->year == 0) {
        result.kind = GedcomDate::Kind::NoYear;
        return result;
    }
    const std::optional<int> yearApart = YearApart(calendar, *date, result);
    SetYearAndText(result, words, qualifier, *date, yearApart);
    return result;
}

} // namespace quorvell
