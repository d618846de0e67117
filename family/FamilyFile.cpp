#include "family/FamilyFile.h"

#include "family/FamilyCheck.h"
#include "family/FamilyLinks.h"
#include "family/FamilyFindings.h"
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "family/GedcomReader.h"
#include "platform/ErrorMessage.h"
#include "platform/FileSystem.h"
#include "platform/PictureLookup.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string_view>

namespace quorvell {

namespace {

bool IsGedcomFile(const std::string& path)
{
    // A pipe or a device can be read once only: sniffing its first bytes would take them
    // from the reader, so such a file is read as family text.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char head[64];
    std::size_t count = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return LooksLikeGedcom(std::string_view(head, count));
}

FamilyFileInfo Read(const std::string& path, FamilyStore& store, FamilyFindings* findings)
{
    FamilyFileInfo info;
    // Relative picture names are looked up beside the file first.
    store.folder = FolderOf(path);
    if (!IsGedcomFile(path)) {
        // Also the file that cannot be read: the text reader reports it.
        FamilyReader reader(path, store);
        info.opened = reader.opened;
        return info;
    }
    info.format = FamilyFormat::Gedcom;
    // A family file is as large as its family: no cap but its size, which memory may refuse.
    auto bytes = ReadFileBytes(path, std::numeric_limits<std::uint64_t>::max());
    if (!bytes) {
        ShowErrorMessage("Error Reading Family File");
        return info;
    }
    info.opened = true;
    std::string_view content(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    info.charset = ReadGedcom(content, FolderOf(path), store, findings);
    return info;
}

} // namespace

FamilyFileInfo ReadFamilyFile(const std::string& path, FamilyStore& store)
{
    return Read(path, store, nullptr);
}

FamilyFileInfo ReadAndCheckFamilyFile(const std::string& path, FamilyStore& store,
                                      FamilyFindings& findings, const PictureProbe& probe)
{
    FamilyFileInfo info = Read(path, store, &findings);
    if (!info.opened)
        return info;
    // Unlinked from the person the viewer grows its tree around.
    const Person* from = StartPerson(store);
    const std::vector<const Person*> unlinked = UnlinkedPersons(store, from);
    if (info.format == FamilyFormat::Text)
        CheckFamilyText(path, store, unlinked, findings);
    CheckFamilyStore(store, from, unlinked,
                     info.format == FamilyFormat::Text ? UnlinkedReport::EachPerson
                                                       : UnlinkedReport::Summary,
                     findings, probe);
    std::stable_sort(findings.items.begin(), findings.items.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return info;
}

} // namespace quorvell
