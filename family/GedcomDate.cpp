/*
 * Turns the value of a GEDCOM DATE line into a short text, empty or ending in a four-digit year,
 * and a kind that says how far the value was understood. The value is cut into words, an optional
 * qualifier is taken off, and one or two dates are read by moving one position through the words;
 * words left over make the value unreadable. A range is checked in full, but its first date alone
 * gives the year. The written words are kept where they fit and end in that year, otherwise a
 * shorter text is composed.
 */
#include "family/GedcomDate.h"

#include "family/Dates.h"
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"

#include <array>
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

bool IsMonth(std::string_view word)
{
    constexpr std::array<std::string_view, 12> kMonths {
        "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC",
    };
    std::string upper = Upper(word);
    for (std::string_view month : kMonths) {
        if (upper == month)
            return true;
    }
    return false;
}

// The words of the value with calendar escapes such as "@#DJULIAN@" taken out.
std::vector<std::string> Words(std::string_view value)
{
    std::string cleaned;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // An escape is skipped up to its closing @, so "@#DJULIAN@ 5 MAR 1700" leaves " 5 MAR
        // 1700". One that is never closed swallows the rest of the value.
        if (value.substr(i, 2) == "@#") {
            std::size_t end = value.find('@', i + 2);
            if (end == std::string_view::npos)
                break;
            i = end;
            continue;
        }
        cleaned += value[i];
    }
    std::vector<std::string> words;
    std::string normal = NormaliseLine(cleaned);
    std::size_t start = 0;
    // The split takes single spaces between words for granted: two in a row would give an empty
    // word, and ReadGedcomDate looks at the first character of the first word.
    while (start < normal.size()) {
        std::size_t end = normal.find(' ', start);
        if (end == std::string::npos)
            end = normal.size();
        words.emplace_back(normal.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// One date of the grammar: [day] [month] year[/yy] [B.C.], read from words[at].
struct SimpleDate {
    std::string day;
    std::string month;
    std::string yearText; // as written, the dual part included
    int year = 0;         // the year the date names: the later one of a dual year
    int firstYear = 0;    // the year before the slash of a dual year
    bool dual = false;
    bool beforeChrist = false;
    bool hasYear = false;
};

std::optional<SimpleDate> ReadSimpleDate(const std::vector<std::string>& words, std::size_t& at)
{
    SimpleDate date;
    // The work is done on a copy of the position, handed back only when something was read, so at
    // is unchanged after a failure.
    std::size_t i = at;
    // One or two digits are a day only before a month. In "12 1900" the 12 is taken as the year
    // and the 1900 is left over, which the caller refuses.
    if (i < words.size() && AllDigits(words[i]) && words[i].size() <= 2 && i + 1 < words.size() &&
        IsMonth(words[i + 1])) {
        date.day = words[i++];
    }
    if (i < words.size() && IsMonth(words[i]))
        date.month = words[i++];
    if (i < words.size()) {
        std::string_view word = words[i];
        std::size_t slash = word.find('/');
        std::string_view main = word.substr(0, slash);
        std::string_view dual =
            slash == std::string_view::npos ? std::string_view() : word.substr(slash + 1);
        // Four digits at most keep std::stoi from overflowing. "1750/" is no year, since AllDigits
        // refuses the empty part after the slash.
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
                // With 1750/51 the modulus is 100: 1750 - 50 + 51 gives 1751. With 1699/00 the sum
                // is 1600, which lies before 1699, so a century is added and the year is 1700.
                // 1750/1 replaces the last digit alone and gives 1751 too.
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
                    ++i;
                }
            }
        }
    }
    // A month alone counts as read, with hasYear false; there is no date only when not even one
    // word matched.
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

// The shortest faithful text that fits and ends in the named year: the words as
// written while they fit, then without the day, the month and the qualifier.
std::string ComposeText(const std::string& qualifier, const SimpleDate& date)
{
    std::vector<std::string> yearTexts;
    // A dual year is written out in full, so 1750/51 becomes "1750/1751" and ends in the later
    // year. The later year alone is tried only when the pair does not fit even by itself.
    if (date.dual)
        yearTexts.push_back(FourDigits(date.firstYear) + "/" + FourDigits(date.year));
    yearTexts.push_back(FourDigits(date.year));
    for (const std::string& year : yearTexts) {
        // The flags stand for qualifier, day and month. The rows are tried in order and the first
        // text that fits is returned, so the day is given up first.
        const std::array<std::array<bool, 3>, 4> kKeep { { { true, true, true },
                                                           { true, false, true },
                                                           { true, false, false },
                                                           { false, false, false } } };
        for (const auto& keep : kKeep) {
            std::string text;
            auto add = [&](const std::string& word) {
                if (word.empty())
                    return;
                if (!text.empty())
                    text += ' ';
                text += word;
            };
            if (keep[0])
                add(qualifier);
            if (keep[1])
                add(date.day);
            if (keep[2])
                add(date.month);
            add(year);
            if (text.size() <= kDateTextLength)
                return text;
        }
    }
    return FourDigits(date.year);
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

} // namespace

GedcomDate ReadGedcomDate(std::string_view value)
{
    std::vector<std::string> words = Words(value);
    GedcomDate result;
    if (words.empty()) {
        result.kind = GedcomDate::Kind::NoYear;
        return result;
    }
    if (words.front().front() == '(') {
        result.kind = GedcomDate::Kind::NoYear;
        return result;
    }
    std::size_t at = 0;
    std::string qualifier;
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
    std::optional<SimpleDate> date = ReadSimpleDate(words, at);
    if (!date)
        return Unreadable(words);
    // The second date is read only to check the grammar and to move past it. A FROM without its TO
    // is valid, a BET without its AND is not.
    if (!closing.empty() && at < words.size() && Upper(words[at]) == closing) {
        ++at;
        if (!ReadSimpleDate(words, at))
            return Unreadable(words);
    } else if (closing == "AND") {
        return Unreadable(words); // BET needs its AND
    }
    if (first == "INT" && at < words.size() && words[at].front() == '(')
        at = words.size(); // the interpretation's phrase
    if (at != words.size())
        return Unreadable(words);
    if (!date->hasYear || date->beforeChrist || date->year == 0) {
        result.kind = GedcomDate::Kind::NoYear;
        return result;
    }
    result.kind = GedcomDate::Kind::Read;
    std::string written = Joined(words);
    // The written form must also end in the first date's year. "BET 1900 AND 1910" ends in 1910
    // and so becomes "BET 1900"; "1750/51" does not end in four digits and is composed as well.
    if (written.size() <= kDateTextLength && IsYearDate(written) && YearOf(written) == date->year)
        result.text = written;
    else
        result.text = ComposeText(qualifier, *date);
    return result;
}

} // namespace quorvell
