/*
 * Makes text of mixed encodings into valid UTF-8, either bare or as a quoted JSON string. Both
 * public functions walk the input from the front and let ValidSequenceLength judge what they find:
 * a valid sequence is copied whole, and a stray byte is rewritten as two bytes. No input is
 * rejected, and no state is kept between calls.
 */
#include "app/JsonText.h"

#include <cstdint>

namespace quorvell {

namespace {

bool InRange(std::uint8_t byte, std::uint8_t low, std::uint8_t high)
{
    return byte >= low && byte <= high;
}

// The length of the valid UTF-8 sequence at `at`, or 0 when none starts there.
// Overlong forms, surrogates and code points above U+10FFFF are not valid.
std::size_t ValidSequenceLength(std::string_view bytes, std::size_t at)
{
    // Does no bounds check of its own. The caller keeps `at` below the size, and byte(1) and later
    // are read after `left` has shown that they exist.
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[at + i]); };
    std::size_t left = bytes.size() - at;
    std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // The second byte carries limits that the lead byte alone cannot: E0 80 80 would be overlong,
    // ED A0 80 a surrogate, and F4 90 80 80 lies above U+10FFFF.
    std::uint8_t secondLow = 0x80;
    std::uint8_t secondHigh = 0xBF;
    if (InRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        length = 3;
        if (lead == 0xE0)
            secondLow = 0xA0;
        if (lead == 0xED)
            secondHigh = 0x9F;
    } else if (InRange(lead, 0xF0, 0xF4)) {
        length = 4;
        if (lead == 0xF0)
            secondLow = 0x90;
        if (lead == 0xF4)
            secondHigh = 0x8F;
    } else {
        return 0;
    }
    if (left < length || !InRange(byte(1), secondLow, secondHigh))
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!InRange(byte(i), 0x80, 0xBF))
            return 0;
    }
    return length;
}

} // namespace

std::string JsonText(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t length = ValidSequenceLength(bytes, at);
        if (length > 0) {
            out.append(bytes, at, length);
            at += length;
            continue;
        }
        // A Latin-1 byte 0x80 to 0xFF in UTF-8.
        auto latin1 = static_cast<std::uint8_t>(bytes[at]);
        // 0xC5 gives 0xC0 | 3 = 0xC3 and 0x80 | 5 = 0x85, the two bytes of U+00C5. ASCII does not
        // get here, since its sequence length is 1.
        out += static_cast<char>(0xC0 | (latin1 >> 6));
        out += static_cast<char>(0x80 | (latin1 & 0x3F));
        ++at;
    }
    return out;
}

void AppendJsonString(std::string& out, std::string_view bytes)
{
    out += '"';
    std::size_t at = 0;
    while (at < bytes.size()) {
        // A run of plain printable ASCII goes over in one piece.
        std::size_t plain = at;
        while (plain < bytes.size()) {
            auto byte = static_cast<std::uint8_t>(bytes[plain]);
            if (byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\')
                break;
            ++plain;
        }
        out.append(bytes, at, plain - at);
        at = plain;
        // The run may have reached the end, and then there is no byte left to escape.
        if (at == bytes.size())
            break;
        auto byte = static_cast<std::uint8_t>(bytes[at]);
        if (byte >= 0x80) {
            std::size_t length = ValidSequenceLength(bytes, at);
            if (length > 0) {
                out.append(bytes, at, length);
                at += length;
            } else {
                out += static_cast<char>(0xC0 | (byte >> 6));
                out += static_cast<char>(0x80 | (byte & 0x3F));
                ++at;
            }
            continue;
        }
        // Each escape below uses up exactly one input byte.
        ++at;
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
        }
    }
    out += '"';
}

} // namespace quorvell
