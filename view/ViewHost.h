#pragma once

#include "platform/RasterTypes.h"

#include <string>

namespace quorvell {

class DeviceContext;

// Everything a SceneViewer needs of the pane that shows it. The pane widget implements it
// (and tests implement it with a fake pane); the viewer keeps no other reference to the
// window system. Sizes and rectangles are pane pixels, x right, y down; the client area
// starts at (0, 0).
//
// Paint messages. InvalidateRect only records: it adds to the pane's update region and
// asks for one later paint, as a window does. When that paint is due the host fills the
// recorded area with white (when any invalidation since the last paint asked for erase),
// forgets the area and then calls SceneViewer::Paint(viewer.composite) once; a viewer that
// invalidates during its own paint gets another paint afterwards. PaintQueue
// (view/PaintQueue.h) does this bookkeeping for a host. A paint never happens inside
// InvalidateRect: the viewer relies on that, since it invalidates in the middle of its
// zooms.
//
// Resizing. The host gives the pane a context of the new size (white), invalidates the
// whole pane with erase, as a window does when it grows or shrinks, and then calls
// SceneViewer::ResizePane with the new client width and height.
class ViewHost {
public:
    virtual ~ViewHost() = default;

    // The client area's size (GetClientRect); 0 while the pane has none.
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;

    // The pane's lasting picture, a device context of the client size that the host owns,
    // or none. The viewer draws into it whenever its logic says so (paints, hovers, zooms)
    // and asks for it again before every drawing, so the host may replace it when the
    // pane is resized. After any event handler that drew, the host shows it anew.
    virtual DeviceContext* ClientContext() = 0;

    // Adds rect (none: the whole client area) to the update region; see above.
    virtual void InvalidateRect(const PixelRect* rect, bool erase) = 0;

    // The main frame's status text on a background colour (0x00BBGGRR; 0 keeps the
    // current background).
    virtual void ShowStatusText(const std::string& text, Colour colour) = 0;

    // The caption of the document window holding the pane (the child frame).
    virtual void SetFrameCaption(const std::string& caption) = 0;
};

} // namespace quorvell
