#include "render/Picture.h"

#include "render/BitmapFile.h"
#include "render/PictureDecoder.h"

#include <sys/stat.h>

#include <compare>
#include <map>
#include <mutex>
#include <utility>

namespace quorvell {

// A picture file as it is now: its name, the file it names, its size and its time of
// change. A file written anew is another key.
struct PictureKey {
    std::string path;
    dev_t device;
    ino_t inode;
    off_t size;
    time_t changedSeconds;
    long changedNanoseconds;
    std::uint64_t decoder; // PictureDecoderGeneration

    auto operator<=>(const PictureKey&) const = default;
};

namespace {

struct SharedPicture {
    std::weak_ptr<const std::vector<std::uint8_t>> dib;
    std::optional<Palette> palette;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

Palette BuildPalette(std::span<const std::uint8_t> data, const BitmapLayout& layout)
{
    Palette palette;
    palette.entries.reserve(layout.colourCount);
    for (std::uint32_t i = 0; i < layout.colourCount; ++i) {
        ColourEntry entry = ColourTableEntry(data, layout, i);
        palette.entries.push_back(PaletteEntry { entry.red, entry.green, entry.blue, 0 });
    }
    return palette;
}

std::mutex& SharedPicturesLock()
{
    static std::mutex lock;
    return lock;
}

std::map<PictureKey, SharedPicture>& SharedPictures()
{
    static std::map<PictureKey, SharedPicture> shared;
    return shared;
}

} // namespace

Picture::Picture(std::string path_)
    : path(std::move(path_))
{
    // Many signs may show one picture: its pixels are decoded once for all of them.
    struct stat status { };
    const bool known = ::stat(path.c_str(), &status) == 0;
    const PictureKey key { path,
                           known ? status.st_dev : 0,
                           known ? status.st_ino : 0,
                           known ? status.st_size : -1,
                           known ? status.st_mtim.tv_sec : 0,
                           known ? status.st_mtim.tv_nsec : 0,
                           PictureDecoderGeneration() };
    if (known && FromShared(key))
        return;
    auto content = ReadPictureFile(path, HasPictureDecoder());
    if (!content)
        return;
    std::vector<std::uint8_t> data;
    if (content->bitmap) {
        data = std::move(content->data);
    } else if (auto decoded = DecodePictureData(content->data)) {
        // Another format, made into the same 256-colour bitmap data.
        data = std::move(*decoded);
    } else {
        return;
    }
    auto layout = ReadBitmapLayout(data);
    if (!layout)
        return;
    width = layout->width;
    height = layout->height;
    if (layout->colourCount != 0)
        palette = BuildPalette(data, *layout);
    dib = std::make_shared<const std::vector<std::uint8_t>>(std::move(data));
    if (known)
        Share(key);
}

bool Picture::FromShared(const PictureKey& key)
{
    const std::lock_guard lock(SharedPicturesLock());
    auto& shared = SharedPictures();
    const auto found = shared.find(key);
    if (found == shared.end())
        return false;
    std::shared_ptr<const std::vector<std::uint8_t>> pixels = found->second.dib.lock();
    if (!pixels) {
        shared.erase(found);
        return false;
    }
    dib = std::move(pixels);
    palette = found->second.palette;
    width = found->second.width;
    height = found->second.height;
    return true;
}

void Picture::Share(const PictureKey& key) const
{
    const std::lock_guard lock(SharedPicturesLock());
    auto& shared = SharedPictures();
    // Entries of pictures no sign shows any more go as new ones come.
    std::erase_if(shared, [](const auto& entry) { return entry.second.dib.expired(); });
    shared.insert_or_assign(key, SharedPicture { dib, palette, width, height });
}

Picture::~Picture() = default;

} // namespace quorvell
