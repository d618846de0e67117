/*
 * Finds the smallest rectangle that encloses two others.
 */
#include "render/Renderer.h"

#include <algorithm>

namespace quorvell {

void UnionRect(PixelRect& result, const PixelRect& a, const PixelRect& b)
{
    // The new rectangle is complete before it is assigned, so result may be a or b itself.
    result = PixelRect { std::min(a.left, b.left), std::min(a.top, b.top),
                         std::max(a.right, b.right), std::max(a.bottom, b.bottom) };
}

} // namespace quorvell
