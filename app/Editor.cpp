/*
 * Opens a file in the editor named by VISUAL, else EDITOR, and hands it to the desktop when
 * neither gives a command. Building the command is kept apart from starting it and reads no
 * environment itself.
 */
#include "app/Editor.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <cstdlib>

namespace quorvell {

std::optional<EditorCommand> UserEditorCommand(const QString& visual, const QString& editor,
                                               const QString& file, std::size_t line)
{
    const QString chosen = !visual.trimmed().isEmpty() ? visual : editor;
    QStringList words = QProcess::splitCommand(chosen);
    if (words.isEmpty() || words.first().isEmpty())
        return std::nullopt;
    EditorCommand command { words.takeFirst(), words };
    if (line > 0)
        command.arguments.append(QStringLiteral("+%1").arg(line));
    // Absolute, so that a name starting with - or + is never taken for an option.
    command.arguments.append(QFileInfo(file).absoluteFilePath());
    return command;
}

bool OpenInEditor(const QString& file, std::size_t line)
{
    const auto command = UserEditorCommand(QString::fromLocal8Bit(std::getenv("VISUAL")),
                                           QString::fromLocal8Bit(std::getenv("EDITOR")), file,
                                           line);
    if (command)
        return QProcess::startDetached(command->program, command->arguments);
    // The desktop's handler receives no line number.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

} // namespace quorvell
