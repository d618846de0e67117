/*
 * Splits one line into level, id, tag and value, the last three as views into the given text. On
 * false, out may already hold a changed xref; its number is left to the caller either way.
 */
#include "family/GedcomLines.h"

#include <algorithm>

namespace quorvell {

bool ParseLine(std::string_view text, RawLine& out)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i == text.size() || text[i] < '0' || text[i] > '9')
        return false;
    int level = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Capped so that a long run of digits cannot overflow the int.
        level = std::min(level * 10 + (text[i] - '0'), 1000000);
        ++i;
    }
    if (i == text.size() || !IsBlank(text[i]))
        return false;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    out.xref = {};
    if (i < text.size() && text[i] == '@') {
        std::size_t end = text.find('@', i + 1);
        if (end == std::string_view::npos)
            return false;
        out.xref = text.substr(i, end + 1 - i);
        i = end + 1;
        while (i < text.size() && IsBlank(text[i]))
            ++i;
    }
    std::size_t tagEnd = i;
    while (tagEnd < text.size() && !IsBlank(text[tagEnd]))
        ++tagEnd;
    if (tagEnd == i)
        return false;
    out.level = level;
    out.tag = text.substr(i, tagEnd - i);
    // Just one blank is dropped: further ones belong to the value.
    out.value = tagEnd < text.size() ? text.substr(tagEnd + 1) : std::string_view();
    return true;
}

} // namespace quorvell
