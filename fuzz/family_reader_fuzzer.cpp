// The family reader on any bytes, then the conversion back to family text, read again,
// and the store's lookups against scans of its lists, after the sort and again after
// appends made later.

#include "FuzzFile.h"
#include "StoreProperties.h"

#include "family/FamilyReader.h"
#include "family/FamilyStore.h"

using namespace quorvell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::FuzzFile file;
    file.Set(data, size);
    FamilyStore store;
    FamilyReader reader(file.path, store);
    fuzz::Require(reader.Opened(), "the input file opens");
    static fuzz::FuzzFile converted;
    fuzz::RequireLosslessConversion(store, converted);
    fuzz::RequireTrueLookups(store);
    return 0;
}
