#include "app/Dumps.h"

#include <ostream>

namespace quorvell {

int DumpScene(const std::string& file, std::ostream&, std::ostream& err)
{
    err << "DumpScene is not available yet (" << file << ")\n";
    return 1;
}

} // namespace quorvell
