#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace quorvell {

// The non-interactive modes of the program. Each reads the family file, writes one
// JSON object to out and returns the process exit code; problems go to err. With
// focusName the person of that name is the focus member (exit 2 when nobody has it).
int DumpFamily(const std::string& file, const std::optional<std::string>& focusName,
               std::ostream& out, std::ostream& err);
int DumpScene(const std::string& file, const std::optional<std::string>& focusName,
              std::ostream& out, std::ostream& err);

// Writes the family of `in` (either kind) as a family text file `out`, which must not
// exist yet. 0 on success; 1 when in cannot be read or out exists or cannot be written.
int ConvertFamily(const std::string& in, const std::string& out, std::ostream& err);

// Prints every finding as "FILE:LINE: message", then a summary line. 0 when there
// are none, 1 when there are some or the file cannot be read.
int CheckFamily(const std::string& file, std::ostream& out, std::ostream& err);

} // namespace quorvell
