/*
 * Merges the rectangles of successive Add calls into one pending area, so that a single Deliver
 * answers them all with one paint.
 */
#include "view/PaintQueue.h"

#include "platform/DeviceContext.h"
#include "render/Renderer.h"
#include "view/SceneViewer.h"

#include <algorithm>

namespace quorvell {

void PaintQueue::Add(const PixelRect* rect, bool eraseArea, int clientWidth, int clientHeight)
{
    const PixelRect client { 0, 0, std::max(clientWidth, 0), std::max(clientHeight, 0) };
    PixelRect r = rect != nullptr ? *rect : client;
    r.left = std::max(r.left, client.left);
    r.top = std::max(r.top, client.top);
    r.right = std::min(r.right, client.right);
    r.bottom = std::min(r.bottom, client.bottom);
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    if (pending)
        UnionRect(area, area, r);
    else
        area = r;
    pending = true;
    // One request to erase holds for the whole merged area, even parts added without it.
    erase = erase || eraseArea;
}

void PaintQueue::Clear()
{
    pending = false;
    erase = false;
    area = PixelRect {};
}

bool PaintQueue::Deliver(SceneViewer& viewer, DeviceContext* dc)
{
    if (!pending)
        return false;
    if (erase && dc != nullptr)
        dc->Fill(area, Rgb(255, 255, 255));
    // Emptied after the fill has read area but before the paint, so that anything invalidated
    // during the paint stays queued for the next Deliver.
    Clear();
    viewer.Paint(viewer.Composite());
    return true;
}

} // namespace quorvell
