// A family file read and checked as the viewer opens it, on any bytes: GEDCOM when they
// begin like GEDCOM, refused when they are no text, family text otherwise. Then the
// store's lookups against scans of its lists, after the sort and after later appends;
// before those, the conversion to family text: read back, it must give the family as the
// writer meant it.

#include "FuzzFile.h"
#include "StoreProperties.h"

#include "family/FamilyFile.h"
#include "family/FamilyFindings.h"
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "family/GedcomReader.h"

#include <algorithm>
#include <string_view>

using namespace quorvell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::FuzzFile file;
    static fuzz::FuzzFile converted;
    file.Set(data, size);
    FamilyStore store;
    FamilyFindings findings;
    const FamilyFileInfo info = ReadAndCheckFamilyFile(file.path, store, findings);
    const std::string_view head(reinterpret_cast<const char*>(data),
                                std::min<std::size_t>(size, kFamilyHeadBytes));
    const FamilyContent content = FamilyContentOf(head);
    fuzz::Require(info.Opened() == content.notFamily.empty(),
                  "the input file opens unless its head says it is no family file");
    if (!info.Opened())
        return 0;
    fuzz::Require(info.format == content.format, "the format is told by the head");
    fuzz::RequireLosslessConversion(store, converted);

    fuzz::RequireTrueLookups(store);
    return 0;
}
