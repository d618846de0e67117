#pragma once

// The --focus NAME option of every command-line mode: the person the tree grows around
// instead of the family file's first person.

#include <optional>
#include <string>

namespace quorvell {

// The process exit code when NAME names nobody in the family file.
inline constexpr int kUnknownFocusExit = 2;

// The message for a NAME that names nobody.
inline std::string UnknownFocusMessage(const std::string& name, const std::string& file)
{
    return "No person is named \"" + name + "\" in " + file +
        " (--focus needs a name exactly as the file writes it)";
}

} // namespace quorvell
