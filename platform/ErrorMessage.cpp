/*
 * Keeps one process-wide hook and hands an error text to it, or to standard error while the hook
 * is empty.
 */
#include "platform/ErrorMessage.h"

#include <cstdio>
#include <utility>

namespace quorvell {

namespace {

ErrorMessageHook& Hook()
{
    // Built on the first call, so a hook can be installed even during static initialisation.
    static ErrorMessageHook hook;
    return hook;
}

} // namespace

void SetErrorMessageHook(ErrorMessageHook hook)
{
    Hook() = std::move(hook);
}

ErrorMessageHook ExchangeErrorMessageHook(ErrorMessageHook hook)
{
    ErrorMessageHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

void ShowErrorMessage(const std::string& text)
{
    if (const auto& hook = Hook()) {
        hook(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace quorvell
