#include "view/SceneViewer.h"

#include "geometry/SceneNode.h"
#include "render/PixelCoordinates.h"

#include <algorithm>
#include <cmath>

namespace quorvell {

namespace {

Vec4 Corner(int x, int y)
{
    return Vec4 { double(x), double(y), 0.0, 1.0 };
}

} // namespace

void SceneViewer::UpdateZoomRect(int x, int y, bool fromClick)
{
    zoomRect[0] = Corner(press.x, press.y);
    zoomRect[1] = Corner(last.x, press.y);
    zoomRect[2] = Corner(last.x, last.y);
    zoomRect[3] = Corner(press.x, last.y);
    if (dragging != 0 && rubberBand != 0) {
        zoomRect[1] = Corner(x, press.y);
        zoomRect[2] = Corner(x, y);
        zoomRect[3] = Corner(press.x, y);
    }
    if (dragging == 0 && firstPaint == 0 && !fromClick && zoomRect[2].y - press.y > 3 &&
        zoomRect[1].x - press.x > 3) {
        zoomRect[2].y += 2.0;
        zoomRect[3].y += 2.0;
    }
    ZoomToRect();
    last = PixelPoint { x, y };
}

// Step 6 of the zoom: the face whose corner 0 anchors the zoom, with the renderer's
// pickNearest set. rectBox is the zoom rectangle as a screen volume. False when there is
// none to anchor on: no zoom then.
bool SceneViewer::ChooseAnchor(const Box& rectBox)
{
    renderer.measureOnly = 1;
    renderer.boundsMin = Vec4 { 0.0, 0.0, 0.0, 1.0 };
    renderer.boundsMax = Vec4 { 0.0, 0.0, 0.0, 1.0 };
    renderer.pickMode = 1;
    renderer.pickedNode = nullptr;
    Face*& anchor = scene->anchorFace;
    if (anchor != nullptr)
        SetAnchor(*anchor, 0);
    const Box kept = renderer.screenBox;
    renderer.screenBox = rectBox;

    if (renderer.zoomToSelection != 0) {
        if (scene->pickedFace != nullptr) {
            renderer.pickedNode = scene->pickedFace;
            renderer.pickNearest = scene->pickedFace->screenBounds.q[0];
        }
    } else {
        // The pick pass: the sign panel wholly in the rectangle that comes nearest.
        DrawScene();
        DrawSceneLinks();
    }
    if (skipPick == 0 && renderer.pickedNode == nullptr) {
        Face* panel = FocusPanel();
        if (panel != nullptr) {
            renderer.pickedNode = panel;
            renderer.pickNearest = panel->screenBounds.q[0];
        }
    }
    if (skipPick == 0 && renderer.pickedNode != nullptr)
        anchor = renderer.pickedNode;
    // With skipPick the other pane has chosen the anchor; without one there is none.
    if ((skipPick == 0 && renderer.pickedNode == nullptr) || anchor == nullptr) {
        if (anchor != nullptr)
            SetAnchor(*anchor, 1);
        renderer.screenBox = kept;
        renderer.pickMode = 0;
        renderer.measureOnly = 0;
        return false;
    }

    // The anchor's corner 0 before the zoom, recorded by its own drawing.
    SetAnchor(*anchor, 1);
    renderer.pickMode = 0;
    DrawScene();
    DrawSceneLinks();
    renderer.screenBox = IsLowerPane() ? fullScreenBox : kept;
    renderer.measureOnly = 0;
    return true;
}

void SceneViewer::ZoomToRect()
{
    Vec4 lo = zoomRect[0];
    Vec4 hi = zoomRect[0];
    for (const Vec4& r : zoomRect) {
        lo.x = std::min(lo.x, r.x);
        lo.y = std::min(lo.y, r.y);
        hi.x = std::max(hi.x, r.x);
        hi.y = std::max(hi.y, r.y);
    }
    if (dragging != 0) {
        // The rubber band: Paint draws it over the invalidated rectangle.
        if (rubberBand != 0) {
            const PixelRect band { ToPixel(lo.x), ToPixel(lo.y), ToPixel(hi.x), ToPixel(hi.y) };
            InvalidatePane(&band, false, true);
        }
        return;
    }
    if (rubberBand == 0)
        return;
    if (emptyClick != 0)
        rubberBand = 0;

    // The largest rectangle in the zoom rectangle's proportions that fits the pane. A
    // rectangle without width or height, or a pane without size, has none: it is ignored.
    const double dx = zoomRect[2].x - zoomRect[0].x;
    const double dy = zoomRect[2].y - zoomRect[0].y;
    const int w = ClientWidth();
    const int h = ClientHeight();
    if (dx == 0.0 || dy == 0.0 || w <= 0 || h <= 0 || scene == nullptr)
        return;
    const double across = std::fabs(dx / dy);
    const double down = std::fabs(dy / dx);
    const double hW = std::trunc(double(h) * across);
    const double wH = std::trunc(double(w) * down);
    double fitW = 0.0;
    double fitH = 0.0;
    if (hW < std::trunc(wH * across)) {
        fitW = hW;
        fitH = std::trunc(hW * down);
    } else {
        fitW = std::trunc(wH * across);
        fitH = wH;
    }
    if (fitW <= 0.0 || fitH <= 0.0)
        return;
    const double zoom = fitW / std::fabs(dx);

    PushCamera(CurrentCamera());   // the zoom works on a new history entry

    // The centred area that the rectangle's content will fill.
    const int fw = int(fitW);
    const int fh = int(fitH);
    const int offX = (w - fw) / 2;
    const int offY = (h - fh) / 2;
    const int x2 = (fw + w) / 2;
    const int y2 = (fh + h) / 2;
    targetRect = { Corner(offX, offY), Corner(x2, offY), Corner(x2, y2), Corner(offX, y2) };
    if (localView != nullptr) {
        localView->targetRect = targetRect;
        localView->press = PixelPoint { offX, offY };
        localView->last = PixelPoint { x2, y2 };
    }

    Camera& camera = CurrentCamera();
    Box rectBox;
    InitBox(rectBox, (lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0, -2.0 * (camera.far - camera.near),
            (hi.x - lo.x) / 2.0, (hi.y - lo.y) / 2.0, 4.0 * (camera.near + camera.far),
            IdentityMatrix());
    if (!ChooseAnchor(rectBox))
        return;
    const Vec4 before = renderer.lastPoint;

    // Scale, then move the anchor to the target origin plus its old offset from lo times
    // zoom. A pane pixel moves one to one with cx and cy, so one correction lands it.
    const double s0 = camera.scale;
    camera.scale = s0 * zoom;
    RecomputeTransform();
    const Vec4 q = Transform(composite, renderer.pickNearest);
    const double dx0 = double(w) - q.x;
    const double dy0 = double(h) - q.y;
    Vec4 err { 0.0, 0.0, 0.0, 1.0 };
    Vec4 now = before;
    for (int round = 0; round < 2; ++round) {
        camera.cx = dx0 + err.x;
        camera.cy = dy0 + err.y;
        camera.cz = 0.0;
        RecomputeTransform();
        MeasureScene();
        now = renderer.lastPoint;
        err.x = (before.x - lo.x) * camera.scale / s0 - (now.x - double(offX));
        err.y = (before.y - lo.y) * camera.scale / s0 - (now.y - double(offY));
        err.z = 0.0;
        if (Length(err) == 0.0)
            break;
    }

    if (IsLowerPane()) {
        Box& box = renderer.screenBox;
        if (renderer.zoomToSelection != 0) {
            // Later picks and the telescope start just in front of the anchor.
            const double v = now.z - 1.0 - std::trunc(0.9 * fullScreenBox.corners[0].z);
            for (int i = 0; i < 4; ++i)
                box.corners[std::size_t(i)].z += v;
            camera.near = box.corners[0].z;
            camera.pivot.z = camera.near;
            Vec4 sum { 0.0, 0.0, 0.0, 1.0 };
            for (const Vec4& c : box.corners) {
                sum.x += c.x;
                sum.y += c.y;
                sum.z += c.z;
            }
            box.center = Vec4 { sum.x / 8.0, sum.y / 8.0, sum.z / 8.0, 1.0 };
        } else if (now.z < 0.0) {
            const double front = box.corners[0].z + now.z;
            const double back = box.corners[4].z;
            const double cx = (box.corners[0].x + box.corners[1].x) / 2.0;
            const double cy = (box.corners[0].y + box.corners[3].y) / 2.0;
            const double hx = (box.corners[1].x - box.corners[0].x) / 2.0;
            const double hy = (box.corners[0].y - box.corners[3].y) / 2.0;
            InitBox(box, cx, cy, (front + back) / 2.0, hx, hy, (front - back) / 2.0, box.matrix);
        }
    }
    if (emptyClick != 0)
        rubberBand = 0;

    if (localView != nullptr) {
        HandZoomToLowerPane();
    } else {
        outlinePending = 1;
        history.MarkCurrent();   // a view the user sees, for stepping back
    }
}

// The upper pane's zoom goes to the lower pane: it takes the zoomed camera and zooms the
// upper pane's target rectangle to its own size; the upper pane keeps its view.
void SceneViewer::HandZoomToLowerPane()
{
    SceneViewer& lower = *localView;
    lower.outlinePending = 1;
    lower.PushCamera(CurrentCamera());
    lower.RecomputeTransform();
    lower.dragging = 0;
    lower.rubberBand = 1;
    lower.skipPick = 1;
    lower.renderer.screenBox = lower.fullScreenBox;
    lower.UpdateZoomRect(lower.last.x, lower.last.y, false);
    lower.skipPick = 0;
    if (emptyClick != 0)
        lower.rubberBand = 0;
    lower.InvalidatePane(nullptr, true, true);

    PopCamera();
    RecomputeTransform();
    DrawScene();
    DrawSceneLinks();
}

} // namespace quorvell
