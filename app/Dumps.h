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

} // namespace quorvell
