#pragma once

// The character sets a GEDCOM file may be written in, and their decoding to UTF-8.
// Every set but UTF-16 keeps the ASCII bytes of the line structure as they are, so a
// file is split into lines first and only its values are decoded.

#include <cstddef>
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

// What decoding a text could not take as it stands.
struct DecodeFaults {
    std::size_t invalidBytes = 0; // bytes not valid in the set, each shown as U+FFFD
    std::size_t loneMarks = 0;    // ANSEL marks with no letter after them, dropped
};

// Appends the text decoded as UTF-8. A byte that is not valid in the set becomes the
// replacement character U+FFFD, never a control character. Not for the UTF-16 sets,
// which are decoded as a whole file.
DecodeFaults AppendDecoded(std::string_view bytes, GedcomCharset charset, std::string& out);

// Whether the bytes are valid UTF-8 throughout.
bool IsValidUtf8(std::string_view bytes);

// The whole of a UTF-16 text (without its byte-order mark) as UTF-8; an unpaired
// surrogate becomes U+FFFD, a trailing odd byte is dropped.
std::string DecodeUtf16(std::string_view bytes, bool bigEndian);

// Appends one code point as UTF-8.
void AppendUtf8(char32_t codePoint, std::string& out);

} // namespace quorvell
