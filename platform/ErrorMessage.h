#pragma once

#include <functional>
#include <string>

namespace quorvell {

// The one message the core ever shows the user. The program installs a hook that
// shows a modal error box; without a hook the text goes to standard error.
using ErrorMessageHook = std::function<void(const std::string& text)>;

void SetErrorMessageHook(ErrorMessageHook hook);
// Installs hook and gives back the one it replaces, for a caller that shows a message of
// its own in place of the core's and then puts the previous hook back.
ErrorMessageHook ExchangeErrorMessageHook(ErrorMessageHook hook);
void ShowErrorMessage(const std::string& text);

} // namespace quorvell
