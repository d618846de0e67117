/*
 * Gives the current local year from a replaceable function when one is set, otherwise from the
 * system clock at each call.
 */
#include "platform/Clock.h"

#include <ctime>
#include <utility>

namespace quorvell {

namespace {

std::function<int()>& YearSource()
{
    static std::function<int()> source;
    return source;
}

int RealLocalYear()
{
    std::time_t now = std::time(nullptr);
    std::tm broken {};
    if (localtime_r(&now, &broken) == nullptr)
        return 1970;
    // tm_year counts from 1900, so 124 becomes 2024.
    return broken.tm_year + 1900;
}

} // namespace

int LocalYearNow()
{
    const auto& source = YearSource();
    return source ? source() : RealLocalYear();
}

void SetYearSourceForTesting(std::function<int()> source)
{
    YearSource() = std::move(source);
}

} // namespace quorvell
