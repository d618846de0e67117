#include "platform/DeviceContext.h"

namespace quorvell {

ClipRegion ClipRegion::FromPolygon(const PixelPoint* points, int count, FillRule /*rule*/)
{
    // The alternate rule is the only one; the region keeps its polygon and is turned into
    // spans by each context it is selected into, over that context's surface only.
    ClipRegion region;
    if (points != nullptr && count > 0) {
        region.points.assign(points, points + count);
    }
    return region;
}

} // namespace quorvell
