#pragma once

#include "platform/RasterTypes.h"

namespace quorvell {

class DeviceContext;
class SceneViewer;

// The update region of one pane, kept as its bounding rectangle, and the paint message
// that empties it. A host calls Add from ViewHost::InvalidateRect and Deliver when its
// paint is due (a widget in its paint event, a test whenever it wants the picture).
class PaintQueue {
public:
    // Adds rect (none: the whole client area) clipped to the client area of
    // clientWidth x clientHeight pixels. An empty result adds nothing, as with a window.
    void Add(const PixelRect* rect, bool erase, int clientWidth, int clientHeight);

    bool Pending() const { return pending; }
    const PixelRect& Area() const { return area; }
    bool Erase() const { return erase; }
    void Clear();

    // The paint message: when something is pending, fills the area with white in dc
    // (when erase was asked for and dc exists), clears the queue and runs
    // viewer.Paint(viewer.composite). Returns whether a paint ran.
    bool Deliver(SceneViewer& viewer, DeviceContext* dc);

private:
    bool pending = false;
    bool erase = false;
    PixelRect area;
};

} // namespace quorvell
