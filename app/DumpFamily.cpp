#include "app/Dumps.h"

#include <ostream>

namespace quorvell {

int DumpFamily(const std::string& file, std::ostream&, std::ostream& err)
{
    err << "DumpFamily is not available yet (" << file << ")\n";
    return 1;
}

} // namespace quorvell
