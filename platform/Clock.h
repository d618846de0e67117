#pragma once

#include <functional>

namespace quorvell {

// The calendar year of the current local time. Read afresh at every call, so that
// ages follow the clock of the moment they are asked for.
int LocalYearNow();

// Replaces the clock's year source, for tests that need a fixed "now".
// Passing an empty function restores the real clock.
void SetYearSourceForTesting(std::function<int()> source);

} // namespace quorvell
