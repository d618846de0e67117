#pragma once

// The line grammar of GEDCOM: lines split at CR, LF and CR LF, each a level, an
// optional @XREF@, a tag and an optional value. Views into the file's bytes.

#include <cstddef>
#include <string_view>

namespace quorvell {

// One line of the grammar: level, optional @XREF@, tag, optional value.
struct RawLine {
    int level = 0;
    std::string_view xref;
    std::string_view tag;
    std::string_view value;
    std::size_t number = 0;
};

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Splits the content at CR, LF and CR LF; lines of any length. Starts at `offset`,
// with `number` lines before it; line numbers count from 1.
class LineCursor {
public:
    LineCursor(std::string_view bytes, std::size_t offset, std::size_t number)
        : bytes(bytes)
        , position(offset)
        , number(number)
    { }

    bool Next(std::string_view& line, std::size_t& lineNumber)
    {
        if (position >= bytes.size())
            return false;
        std::size_t end = position;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        line = bytes.substr(position, end - position);
        lineStart = position;
        lineNumber = ++number;
        position = end;
        if (position < bytes.size() && bytes[position] == '\r')
            ++position;
        if (position < bytes.size() && bytes[position] == '\n' &&
            (position == end || bytes[end] == '\r'))
            ++position;
        return true;
    }

    // Where the line Next gave last starts.
    std::size_t LineStart() const { return lineStart; }

private:
    std::string_view bytes;
    std::size_t position;
    std::size_t number;
    std::size_t lineStart = 0;
};

// False for a line that is not of the grammar.
bool ParseLine(std::string_view text, RawLine& out);

} // namespace quorvell
