/*
 * Resets and merges device-space bounds whose empty value is inside out, so that merging corners
 * into it can only widen the rectangle.
 */
#include "geometry/ScreenBounds.h"

namespace quorvell {

const ScreenBounds& NodeScreenBounds::Empty()
{
    // One constant shared by all bounds never written, so reading them allocates nothing.
    static const ScreenBounds empty;
    return empty;
}

void ResetScreenBounds(ScreenBounds& bounds)
{
    const ScreenBounds empty;
    for (std::size_t k = 0; k < bounds.q.size(); ++k) {
        bounds.q[k].x = empty.q[k].x;
        bounds.q[k].y = empty.q[k].y;
    }
}

void MergeScreenBounds(ScreenBounds& target, const ScreenBounds& other)
{
    // A candidate that is not a number fails the comparison and leaves value unchanged.
    auto takeSmaller = [](double& value, double candidate) {
        if (candidate < value) {
            value = candidate;
        }
    };
    auto takeLarger = [](double& value, double candidate) {
        if (candidate > value) {
            value = candidate;
        }
    };
    // From empty, merging 120 takes 10000 down to 120; merging 300 next changes nothing.
    takeSmaller(target.q[0].x, other.q[0].x);
    takeSmaller(target.q[3].x, other.q[3].x);
    takeLarger(target.q[1].x, other.q[1].x);
    takeLarger(target.q[2].x, other.q[2].x);
    takeLarger(target.q[0].y, other.q[0].y);
    takeLarger(target.q[1].y, other.q[1].y);
    takeSmaller(target.q[2].y, other.q[2].y);
    takeSmaller(target.q[3].y, other.q[3].y);
}

} // namespace quorvell
