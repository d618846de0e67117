#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

namespace quorvell {

// The user's editor on file at line (1-based; 0 for none), as a program and its
// arguments, never a shell line: visual ($VISUAL) when set, else editor ($EDITOR), split
// into words as a shell would split them but with nothing expanded or run, then "+LINE"
// and the file's absolute name, each an argument of its own. None when neither is set.
struct EditorCommand {
    QString program;
    QStringList arguments;
};
std::optional<EditorCommand> UserEditorCommand(const QString& visual, const QString& editor,
                                               const QString& file, std::size_t line);

// Opens file at line in the user's editor ($VISUAL or $EDITOR), started on its own
// without a shell; without either, in the desktop's program for text files (at its first
// line). False when nothing could be started.
bool OpenInEditor(const QString& file, std::size_t line);

} // namespace quorvell
