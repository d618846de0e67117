#pragma once

#include <iosfwd>
#include <string>

namespace quorvell {

// The non-interactive modes of the program. Each reads the family file, writes one
// JSON object to out and returns the process exit code; problems go to err.
int DumpFamily(const std::string& file, std::ostream& out, std::ostream& err);
int DumpScene(const std::string& file, std::ostream& out, std::ostream& err);

} // namespace quorvell
