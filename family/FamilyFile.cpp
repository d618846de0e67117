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
#include <optional>
#include <string>
#include <string_view>

namespace quorvell {

namespace {

using namespace std::string_view_literals;

// Signatures of files that are often mistaken for a family file, at their first byte.
struct Signature {
    std::string_view bytes;
    std::string_view what;
};
constexpr Signature kSignatures[] {
    { "\x89PNG\r\n\x1A\n", "it is a PNG picture" },
    { "\xFF\xD8\xFF", "it is a JPEG picture" },
    { "GIF87a", "it is a GIF picture" },
    { "GIF89a", "it is a GIF picture" },
    { "II*\0"sv, "it is a TIFF picture" },
    { "MM\0*"sv, "it is a TIFF picture" },
    { "%PDF-", "it is a PDF document" },
    { "PK\x03\x04", "it is a ZIP archive" },
    { "\x1F\x8B", "it is a gzip archive" },
    { "\x7F"
      "ELF",
      "it is a program" },
    { "MZ\x90\0"sv, "it is a program" },
    { "#!", "it is a program" },
    { "\xCA\xFE\xBA\xBE", "it is a program" },
    { "\xCF\xFA\xED\xFE", "it is a program" },
};

// The head of the file at path, or none when it cannot be opened. A pipe or a device
// can be read once only: taking its first bytes would take them from the reader, so
// such a file is left to the text reader, which reports what it cannot read.
std::optional<std::string> HeadOf(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::string head(kFamilyHeadBytes, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::fclose(file);
    return head;
}

FamilyFileInfo Read(const std::string& path, FamilyStore& store, FamilyFindings* findings)
{
    FamilyFileInfo info;
    // Relative picture names are looked up beside the file first.
    store.folder = FolderOf(path);
    const std::optional<std::string> head = HeadOf(path);
    const FamilyContent content = head ? FamilyContentOf(*head) : FamilyContent {};
    if (!content.notFamily.empty()) {
        info.notFamily = content.notFamily;
        ShowErrorMessage("Error Reading Family File");
        return info;
    }
    if (content.format == FamilyFormat::Text) {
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
    std::string_view all(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    info.charset = ReadGedcom(all, FolderOf(path), store, findings);
    return info;
}

} // namespace

FamilyContent FamilyContentOf(std::string_view head)
{
    head = head.substr(0, kFamilyHeadBytes);
    // GEDCOM first: a UTF-16 file is made of NUL bytes half through.
    if (LooksLikeGedcom(head))
        return { FamilyFormat::Gedcom, {} };
    for (const Signature& signature : kSignatures) {
        if (head.substr(0, signature.bytes.size()) == signature.bytes)
            return { FamilyFormat::Text, signature.what };
    }
    if (head.find('\0') != std::string_view::npos)
        return { FamilyFormat::Text, "it holds a NUL byte, so it is not text" };
    return {};
}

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
    if (store.persons.empty())
        findings.Add(0, "no persons");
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
