/*
 * Compares cameras field by field and keeps a pane's cameras in a fixed ring whose records are not
 * shifted: only head moves, and older limits how far behind it StepBack may search.
 */
#include "view/Camera.h"

#include <algorithm>
#include <cassert>

namespace quorvell {

bool operator==(const Camera& a, const Camera& b)
{
    return a.width == b.width && a.height == b.height && a.cx == b.cx && a.cy == b.cy &&
        a.cz == b.cz && a.rotX == b.rotX && a.rotY == b.rotY && a.near == b.near &&
        a.far == b.far && a.pivot.x == b.pivot.x && a.pivot.y == b.pivot.y &&
        a.pivot.z == b.pivot.z && a.scale == b.scale;
}

const Camera& CameraHistory::Entry(std::size_t i) const
{
    assert(i < kSize && "CameraHistory::Entry: index beyond the ring");
    return records[(head + i) % kSize];
}

void CameraHistory::Push(Camera camera)
{
    // Adding kSize - 1 steps back by one without unsigned wraparound: head 0 becomes 9.
    head = (head + kSize - 1) % kSize;
    records[head] = camera;
    stops[head] = false;
    // Stops at 9, since one record further back is the head itself.
    older = std::min(older + 1, kSize - 1);
}

void CameraHistory::Pop()
{
    head = (head + 1) % kSize;
    if (older > 0)
        --older;
}

void CameraHistory::MarkCurrent()
{
    stops[head] = true;
}

bool CameraHistory::StepBack()
{
    for (std::size_t back = 1; back <= older; ++back) {
        if (stops[(head + back) % kSize]) {
            for (std::size_t i = 0; i < back; ++i)
                Pop();
            return true;
        }
    }
    return false;
}

} // namespace quorvell
