/*
 * Finds a picture by probing the disk and splits the folder off a path, with '/' as the only
 * separator.
 */
#include "platform/PictureLookup.h"

#include "platform/FileSystem.h"

namespace quorvell {

std::string FindPictureFile(const std::string& name, const std::string& familyFolder)
{
    if (name.empty())
        return {};
    if (name.front() != '/' && !familyFolder.empty()) {
        std::string beside = familyFolder;
        if (beside.back() != '/')
            beside += '/';
        beside += name;
        if (FileExists(beside))
            return beside;
    }
    // Reached for an absolute name, an empty family folder, or when nothing lies beside the family
    // file.
    return FileExists(name) ? name : std::string();
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace quorvell
