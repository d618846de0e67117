#pragma once

// A document window without a window system: two panes whose pictures are device
// contexts of their own, and whose paints wait in a queue until they are delivered, as
// paint messages would. The tests, the benchmarks and the fuzz targets drive the viewer
// through it.

#include "geometry/SceneNode.h"
#include "platform/DeviceContext.h"
#include "view/PaintQueue.h"
#include "view/SceneViewer.h"
#include "view/ViewHost.h"

#include <memory>
#include <string>
#include <vector>

namespace quorvell {

struct StatusText {
    std::string text;
    Colour colour = 0;
};

class OffscreenPane : public ViewHost {
public:
    OffscreenPane(int width, int height)
        : width(width)
        , height(height)
        , dc(std::make_unique<DeviceContext>(width, height))
    {
        queue.Add(nullptr, true, width, height); // a window being shown needs a paint
    }

    int ClientWidth() const override { return width; }
    int ClientHeight() const override { return height; }
    DeviceContext* ClientContext() override { return dc.get(); }
    void InvalidateRect(const PixelRect* rect, bool erase) override
    {
        queue.Add(rect, erase, width, height);
        ++invalidations;
    }
    void ShowStatusText(const std::string& text, Colour colour) override
    {
        status.push_back(StatusText { text, colour });
    }
    void SetFrameCaption(const std::string& text) override { caption = text; }

    // A new client area, white, invalidated whole, then the size message.
    void Resize(SceneViewer& viewer, int w, int h)
    {
        width = w;
        height = h;
        dc = std::make_unique<DeviceContext>(w, h);
        queue.Add(nullptr, true, w, h);
        viewer.ResizePane(w, h);
    }

    int width;
    int height;
    std::unique_ptr<DeviceContext> dc;
    PaintQueue queue;
    std::vector<StatusText> status; // every text shown, the latest last
    std::string caption;
    int invalidations = 0;
};

// The upper (global) and the lower (local) pane on one scene, attached and, unless asked
// otherwise, linked; nothing painted yet.
struct OffscreenWindow {
    explicit OffscreenWindow(Scene& scene, bool link = true, int w = 400, int h = 300)
        : upperPane(w, h)
        , lowerPane(w, h)
    {
        upper.AttachView(&upperPane, &scene);
        lower.AttachView(&lowerPane, &scene);
        if (link)
            LinkPanes(upper, lower);
    }

    // Delivers paint messages until neither pane has one pending, counting them in
    // paints when given; false if they never stop coming.
    bool Flush(int* paints = nullptr)
    {
        for (int round = 0; round < 20; ++round) {
            const bool a = upperPane.queue.Deliver(upper, upperPane.dc.get());
            const bool b = lowerPane.queue.Deliver(lower, lowerPane.dc.get());
            if (paints != nullptr)
                *paints += int(a) + int(b);
            if (!a && !b)
                return true;
        }
        return false;
    }

    // Paints one pane afresh, so that the faces' projected corners are that pane's.
    static void Repaint(OffscreenPane& pane, SceneViewer& viewer)
    {
        pane.queue.Add(nullptr, true, pane.width, pane.height);
        pane.queue.Deliver(viewer, pane.dc.get());
    }

    OffscreenPane upperPane;
    OffscreenPane lowerPane;
    SceneViewer upper;
    SceneViewer lower;
};

} // namespace quorvell
