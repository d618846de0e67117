/*
 * Reads a picture file into memory and works out where the parts of its bitmap data lie.
 * ReadPictureFile strips the file header from a bitmap, which leaves data in the form that
 * ReadBitmapLayout takes. That function goes through ByteCursor, so a truncated field ends in none
 * instead of a read past the end. ColourTableEntry relies on a layout already checked against the
 * same data and guards itself with asserts alone.
 */
#include "render/BitmapFile.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <new>
#include <span>

namespace quorvell {
namespace {

// A bounded little-endian reader: a field that does not lie wholly inside the data
// reads as none.
class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> data)
        : bytes(data)
    { }

    std::optional<std::uint32_t> Unsigned(std::size_t offset, std::size_t size) const
    {
        // The first test keeps the subtraction from wrapping, and comparing with the remainder
        // avoids offset + size, which could overflow.
        if (offset > bytes.size() || size > bytes.size() - offset)
            return std::nullopt;
        std::uint32_t value = 0;
        // Runs from the last byte to the first, since the lowest byte is stored first: 28 00 00 00
        // in hex gives 0x28, which is 40.
        for (std::size_t i = size; i-- > 0;)
            value = (value << 8) | bytes[offset + i];
        return value;
    }
    std::optional<std::int32_t> Signed32(std::size_t offset) const
    {
        auto value = Unsigned(offset, 4);
        if (!value)
            return std::nullopt;
        // Four FF bytes become -1, which ReadBitmapLayout refuses as a width or height.
        return std::int32_t(*value);
    }
    bool Holds(std::size_t offset, std::uint64_t size) const
    {
        return offset <= bytes.size() && size <= bytes.size() - offset;
    }

private:
    std::span<const std::uint8_t> bytes;
};

// Offsets within the data (the file minus its 14-byte file header).
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kCoreHeaderSize = 12;

std::uint32_t DefaultColourCount(std::uint32_t bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

bool ReadSizes(const ByteCursor& cursor, BitmapLayout& layout)
{
    if (layout.infoLayout) {
        auto width = cursor.Signed32(4);
        auto height = cursor.Signed32(8);
        auto bits = cursor.Unsigned(14, 2);
        auto used = cursor.Unsigned(32, 4);
        // The last field read here ends at byte 36, so Holds also makes sure that the rest of the
        // 40-byte header is there.
        if (!width || !height || !bits || !used || !cursor.Holds(0, kInfoHeaderSize))
            return false;
        layout.width = *width;
        layout.height = *height;
        layout.bitsPerPixel = std::uint16_t(*bits);
        // A stored count of 0 means the full table for the depth: 256 entries at 8 bits, none at
        // 24.
        layout.colourCount = *used != 0 ? *used : DefaultColourCount(*bits);
        layout.colourTableOffset = kInfoHeaderSize;
        layout.colourEntrySize = 4;
        return true;
    }
    // Core sizes are 16-bit unsigned fields, so they reach at most 65535 and are never negative.
    // This layout stores no colour count, so the depth alone decides it.
    auto width = cursor.Unsigned(4, 2);
    auto height = cursor.Unsigned(6, 2);
    auto bits = cursor.Unsigned(10, 2);
    if (!width || !height || !bits)
        return false;
    layout.width = std::int32_t(*width);
    layout.height = std::int32_t(*height);
    layout.bitsPerPixel = std::uint16_t(*bits);
    layout.colourCount = DefaultColourCount(*bits);
    layout.colourTableOffset = kCoreHeaderSize;
    layout.colourEntrySize = 3;
    return true;
}

} // namespace

std::optional<BitmapLayout> ReadBitmapLayout(std::span<const std::uint8_t> data)
{
    ByteCursor cursor(data);
    auto headerSize = cursor.Unsigned(0, 4);
    if (!headerSize)
        return std::nullopt;
    BitmapLayout layout;
    layout.headerSize = *headerSize;
    layout.infoLayout = *headerSize == kInfoHeaderSize;
    if (!ReadSizes(cursor, layout))
        return std::nullopt;
    if (layout.width < 0 || layout.height < 0)
        return std::nullopt;
    // The count may come straight from the file, so it is limited before the table size is worked
    // out from it.
    if (layout.colourCount > kMaxColours)
        return std::nullopt;
    std::uint64_t tableSize = std::uint64_t(layout.colourCount) * layout.colourEntrySize;
    if (!cursor.Holds(layout.colourTableOffset, tableSize))
        return std::nullopt;
    layout.pixelOffset = layout.colourTableOffset + std::size_t(tableSize);
    // Rows of any depth are padded to 4 bytes; in 64 bits neither product can overflow
    // (width < 2^31, bits < 2^16), and the row count is checked by division.
    std::uint64_t rowSize = (std::uint64_t(layout.width) * layout.bitsPerPixel + 31) / 32 * 4;
    // Cannot wrap, because Holds has just shown that the table ends within the data. For a row 10
    // pixels wide at 8 bits, the size above is (80 + 31) / 32 * 4 = 12 bytes. It is 0 only for a
    // zero width or depth, and the next test then skips the division.
    std::uint64_t available = data.size() - layout.pixelOffset;
    if (rowSize != 0 && std::uint64_t(layout.height) > available / rowSize)
        return std::nullopt;
    layout.rowSize = std::size_t(rowSize);
    return layout;
}

ColourEntry ColourTableEntry(std::span<const std::uint8_t> data, const BitmapLayout& layout,
                             std::uint32_t index)
{
    assert(index < layout.colourCount && "ColourTableEntry: index beyond the colour table");
    std::size_t at = layout.colourTableOffset + std::size_t(index) * layout.colourEntrySize;
    assert(at + 3 <= data.size() && "ColourTableEntry: layout does not fit the data");
    // Entries are stored blue, green, red, so the bytes are taken in reverse.
    return ColourEntry { data[at + 2], data[at + 1], data[at] };
}

std::optional<PictureFileContent> ReadPictureFile(const std::string& path, bool otherFormats)
{
    constexpr std::size_t kFileHeaderSize = 14;
    auto file = ReadOnlyFile::Open(path);
    if (!file || file->Size() > kMaxBitmapFileSize)
        return std::nullopt;
    std::array<std::uint8_t, kFileHeaderSize> header {};
    const std::size_t first = file->Read(header);
    // A 5-byte file must yield 5 bytes here and a longer one 14; any other count means that the
    // read failed or the file shrank.
    if (first != std::min<std::uint64_t>(file->Size(), kFileHeaderSize))
        return std::nullopt;
    PictureFileContent content;
    content.bitmap = first >= 2 && header[0] == 'B' && header[1] == 'M';
    // A bitmap needs its whole file header, while another format may be shorter than 14 bytes but
    // needs the caller's leave.
    if (content.bitmap ? first < kFileHeaderSize : !otherFormats)
        return std::nullopt;
    // Another format is decoded from the whole file, its first bytes included.
    const std::size_t kept = content.bitmap ? 0 : first;
    try {
        // A bitmap file of 1078 bytes leaves 1064 here; any other file keeps its full size.
        content.data.resize(std::size_t(file->Size()) - first + kept);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    std::copy_n(header.begin(), kept, content.data.begin());
    // The file position is already past the header, so the rest goes in behind the kept bytes.
    if (file->Read(std::span(content.data).subspan(kept)) != content.data.size() - kept)
        return std::nullopt;
    return content;
}

bool LaysInPixels(const BitmapLayout& layout)
{
    // ReadBitmapLayout lets a zero width or height through, so both are tested here.
    return layout.infoLayout && layout.bitsPerPixel == 8 && layout.width > 0 && layout.height > 0;
}

} // namespace quorvell
