#pragma once

#include <string>
#include <string_view>

namespace quorvell {

// The bytes of a family file's text as valid UTF-8 for a JSON string: every valid UTF-8
// sequence passes through unchanged, and every other byte is taken as a Latin-1 letter
// (so 0xC5 becomes U+00C5). Escaping is left to the JSON writer.
std::string JsonText(std::string_view bytes);

// Appends the bytes as JsonText makes them, quoted and escaped exactly as the JSON
// library writes a string: \" \\ \b \f \n \r \t, other bytes below 0x20 as \u00xx,
// everything else as it is.
void AppendJsonString(std::string& out, std::string_view bytes);

} // namespace quorvell
