#pragma once

// The character sets a GEDCOM file may be written in, and their decoding to UTF-8.
// Every set but UTF-16 keeps the ASCII bytes of the line structure as they are, so a
// file is split into lines first and only its values are decoded.

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvell {

enum class GedcomCharset : std::uint8_t {
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
    Ansel,
    Windows1252, // "ANSI"
    CodePage437, // "IBMPC"
    CodePage850, // "IBM WINDOWS"
    Ascii,
};

// The name a user knows the set by, as the header's CHAR value spells it.
std::string_view CharsetName(GedcomCharset charset);

// The set a CHAR value names, case-insensitively; false for a name Quorvell does not know.
bool CharsetFromName(std::string_view name, GedcomCharset& charset);

// Appends the text decoded as UTF-8. A byte that is not valid in the set is taken as
// Latin-1. Not for the UTF-16 sets, which are decoded as a whole file.
void AppendDecoded(std::string_view bytes, GedcomCharset charset, std::string& out);

// The whole of a UTF-16 text (without its byte-order mark) as UTF-8; an unpaired
// surrogate becomes U+FFFD, a trailing odd byte is dropped.
std::string DecodeUtf16(std::string_view bytes, bool bigEndian);

// Appends one code point as UTF-8.
void AppendUtf8(char32_t codePoint, std::string& out);

} // namespace quorvell
