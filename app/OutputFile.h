#pragma once

// Writing the one file a command asks for, without ever harming a file the user already
// had: every mode that writes a picture or a document goes through here.

#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvell {

// The kind of file a mode writes.
struct OutputFormat {
    std::string_view name;      // for messages: "PNG picture"
    std::string_view extension; // the name's required ending, such as ".png"; empty for any
    std::string_view signature; // the first bytes of every file of this kind
};

inline constexpr OutputFormat kPngOutput { "PNG picture", ".png",
                                           std::string_view("\x89PNG\r\n\x1a\n", 8) };
inline constexpr OutputFormat kPdfOutput { "PDF document", ".pdf", "%PDF-" };
inline constexpr OutputFormat kFamilyTextOutput { "family text", "", "" };

// What may become of a file that already has the output's name.
enum class ExistingOutput {
    Refuse,                 // never written over, whatever it holds
    ReplaceSameFormat,      // replaced only when it is a file of the output's own kind
};

// Why `mode` (such as "--snapshot", for the message) may not write `out`, or none: its
// name does not end in the format's extension; it is one of `inputs` (the family file),
// under any name; it exists and is not a regular file; or it exists and is refused by
// `existing`. The reason names the file and is ready to print after "quorvell: ".
std::optional<std::string> OutputRefusal(const std::string& out, std::string_view mode,
                                         const OutputFormat& format, ExistingOutput existing,
                                         std::span<const std::string> inputs);

// Writes `out` through a temporary file that it creates in the same folder and fills
// through `write` (which returns false when it could not produce the contents), then puts
// it in place in one step, so that a failed write leaves nothing half-written and `out`
// is never reopened by name. The refusal above is asked again just before. With whole,
// the temporary file's name is handed to it once the file is complete, to read it back
// before it takes out's name. Returns the refusal or the error, ready to print after
// "quorvell: ", or none on success.
std::optional<std::string> WriteOutputFile(
    const std::string& out, std::string_view mode, const OutputFormat& format,
    ExistingOutput existing, std::span<const std::string> inputs,
    const std::function<bool(std::ostream&)>& write,
    const std::function<void(const std::string& written)>& whole = {});

} // namespace quorvell
