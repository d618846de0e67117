#include "view/SceneViewer.h"

#include "geometry/SceneNode.h"
#include "render/PixelCoordinates.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quorvell {

namespace {

Vec4 Corner(int x, int y)
{
    return Vec4 { double(x), double(y), 0.0, 1.0 };
}

// The smallest and largest x and y of a zoom rectangle's corners, in pane pixels.
struct Extent {
    Vec4 lo;
    Vec4 hi;
};

Extent ExtentOf(const std::array<Vec4, 4>& rect)
{
    Extent e { rect[0], rect[0] };
    for (const Vec4& r : rect) {
        e.lo.x = std::min(e.lo.x, r.x);
        e.lo.y = std::min(e.lo.y, r.y);
        e.hi.x = std::max(e.hi.x, r.x);
        e.hi.y = std::max(e.hi.y, r.y);
    }
    return e;
}

// The largest rectangle in the zoom rectangle's proportions that fits a w x h pane, whole
// pixels, and the magnification that takes the zoom rectangle's width to its width.
struct PaneFit {
    double width = 0.0;
    double height = 0.0;
    double zoom = 0.0;
};

// None for a rectangle without width or height, or a pane without size: such a zoom is
// ignored.
std::optional<PaneFit> FitToPane(const std::array<Vec4, 4>& rect, int w, int h)
{
    const double dx = rect[2].x - rect[0].x;
    const double dy = rect[2].y - rect[0].y;
    if (dx == 0.0 || dy == 0.0 || w <= 0 || h <= 0)
        return std::nullopt;
    const double across = std::fabs(dx / dy);
    const double down = std::fabs(dy / dx);
    const double hW = std::trunc(double(h) * across);
    const double wH = std::trunc(double(w) * down);
    PaneFit fit;
    if (hW < std::trunc(wH * across)) {
        fit.width = hW;
        fit.height = std::trunc(hW * down);
    } else {
        fit.width = std::trunc(wH * across);
        fit.height = wH;
    }
    if (fit.width <= 0.0 || fit.height <= 0.0)
        return std::nullopt;
    fit.zoom = fit.width / std::fabs(dx);
    return fit;
}

// An fw x fh rectangle centred in a w x h pane, corners clockwise from the top left.
std::array<Vec4, 4> CentredRect(int fw, int fh, int w, int h)
{
    const int offX = (w - fw) / 2;
    const int offY = (h - fh) / 2;
    const int x2 = (fw + w) / 2;
    const int y2 = (fh + h) / 2;
    return { Corner(offX, offY), Corner(x2, offY), Corner(x2, y2), Corner(offX, y2) };
}

// The zoom rectangle as a screen volume deep enough to hold everything the camera sees.
Box VolumeOver(const Extent& band, const Camera& camera)
{
    Box box;
    InitBox(box, (band.lo.x + band.hi.x) / 2.0, (band.lo.y + band.hi.y) / 2.0,
            -2.0 * (camera.far - camera.near), (band.hi.x - band.lo.x) / 2.0,
            (band.hi.y - band.lo.y) / 2.0, 4.0 * (camera.near + camera.far), IdentityMatrix());
    return box;
}

} // namespace

void SceneViewer::UpdateZoomRect(int x, int y, ZoomRectFrom from)
{
    zoomRect[0] = Corner(press.x, press.y);
    zoomRect[1] = Corner(last.x, press.y);
    zoomRect[2] = Corner(last.x, last.y);
    zoomRect[3] = Corner(press.x, last.y);
    if (modes.Dragging() && modes.ZoomRectangle()) {
        zoomRect[1] = Corner(x, press.y);
        zoomRect[2] = Corner(x, y);
        zoomRect[3] = Corner(press.x, y);
    }
    if (!modes.Dragging() && !modes.FirstPaintDue() && from == ZoomRectFrom::Drag &&
        zoomRect[2].y - press.y > 3 && zoomRect[1].x - press.x > 3) {
        zoomRect[2].y += 2.0;
        zoomRect[3].y += 2.0;
    }
    ZoomToRect();
    last = PixelPoint { x, y };
}

// The zoom's anchor: the face whose corner 0 anchors the zoom, with the renderer's
// pickNearest set. rectBox is the zoom rectangle as a screen volume. False when there is
// none to anchor on: no zoom then.
bool SceneViewer::ChooseAnchor(const Box& rectBox)
{
    const PassScope measuring = renderer.Enter(PassFlag::Measure);
    renderer.boundsMin = Vec4 { 0.0, 0.0, 0.0, 1.0 };
    renderer.boundsMax = Vec4 { 0.0, 0.0, 0.0, 1.0 };
    Face* anchor = scene->AnchorFace();
    if (anchor != nullptr)
        SetAnchor(*anchor, Anchor::No);
    const Box kept = renderer.screenBox;
    renderer.screenBox = rectBox;
    PickAnchorCandidate();
    const bool ownChoice = !modes.OtherPaneChoosesAnchor();
    if (ownChoice && renderer.pickedNode != nullptr) {
        anchor = renderer.pickedNode;
        scene->SetAnchorFace(anchor);
    }
    // Else the other pane has chosen the anchor; without one there is none.
    if ((ownChoice && renderer.pickedNode == nullptr) || anchor == nullptr) {
        if (anchor != nullptr)
            SetAnchor(*anchor, Anchor::Yes);
        renderer.screenBox = kept;
        return false;
    }
    RecordAnchorCorner(*anchor);
    renderer.screenBox = IsLowerPane() ? fullScreenBox : kept;
    return true;
}

// The face the zoom would anchor on, in the renderer's pickedNode with its nearest corner
// in pickNearest: the picked face in a zoom onto the selection, else the sign panel wholly in the
// screen box that comes nearest; failing both (and unless the other pane chooses) the
// focus member's panel.
void SceneViewer::PickAnchorCandidate()
{
    const PassScope picking = renderer.Enter(PassFlag::Pick);
    renderer.pickedNode = nullptr;
    if (zoomOnto == ZoomOnto::Selection) {
        if (scene->PickedFace() != nullptr) {
            renderer.pickedNode = scene->PickedFace();
            renderer.pickNearest = scene->PickedFace()->screenBounds.q[0];
        }
    } else {
        DrawScene();
        DrawSceneLinks();
    }
    if (!modes.OtherPaneChoosesAnchor() && renderer.pickedNode == nullptr) {
        Face* panel = FocusPanel();
        if (panel != nullptr) {
            renderer.pickedNode = panel;
            renderer.pickNearest = panel->screenBounds.q[0];
        }
    }
}

// The anchor's corner 0 before the zoom, recorded by its own drawing. The zoom measures
// the whole scene afterwards, so the anchor's own drawing is all it takes where the flat
// list can do it alone.
void SceneViewer::RecordAnchorCorner(Face& anchor)
{
    SetAnchor(anchor, Anchor::Yes);
    if (RecordAnchorOnly())
        return;
    DrawScene();
    DrawSceneLinks();
}

void SceneViewer::ZoomToRect()
{
    const Extent band = ExtentOf(zoomRect);
    if (modes.Dragging()) {
        // The rubber band: Paint draws it over the invalidated rectangle.
        if (modes.ZoomRectangle()) {
            const PixelRect rect { ToPixel(band.lo.x), ToPixel(band.lo.y), ToPixel(band.hi.x),
                                   ToPixel(band.hi.y) };
            InvalidatePane(&rect, PaneArea::Changed, Erase::Yes);
        }
        return;
    }
    if (!modes.ZoomRectangle())
        return;
    modes.FreeDragAfterEmptyClick();

    const int w = ClientWidth();
    const int h = ClientHeight();
    const std::optional<PaneFit> fit = FitToPane(zoomRect, w, h);
    if (!fit || scene == nullptr)
        return;

    PushCamera(CurrentCamera()); // the zoom works on a new history entry
    SetTargetRect(CentredRect(int(fit->width), int(fit->height), w, h));

    Camera& camera = CurrentCamera();
    if (!ChooseAnchor(VolumeOver(band, camera)))
        return;
    const Vec4 now = MoveAnchorToTarget(fit->zoom, band.lo);
    if (IsLowerPane())
        DepthAfterZoom(now);
    modes.FreeDragAfterEmptyClick();

    if (localView != nullptr) {
        HandZoomToLowerPane();
    } else {
        modes.OutlineAfterZoom();
        history.MarkCurrent(); // a view the user sees, for stepping back
    }
}

// The rectangle the zoomed content fills, in pane pixels; the lower pane gets it too,
// with its press and last point at its corners.
void SceneViewer::SetTargetRect(const std::array<Vec4, 4>& rect)
{
    targetRect = rect;
    if (localView != nullptr) {
        localView->targetRect = targetRect;
        localView->press = PixelPoint { int(rect[0].x), int(rect[0].y) };
        localView->last = PixelPoint { int(rect[2].x), int(rect[2].y) };
    }
}

// Scales the camera by zoom, then moves it so that the anchor lands at the target
// rectangle's origin plus its old offset from lo times zoom. A pane pixel moves one to
// one with cx and cy, so one correction lands it; a second round is there for rounding.
// Returns the anchor's corner 0 as last measured, in pane pixels.
Vec4 SceneViewer::MoveAnchorToTarget(double zoom, const Vec4& lo)
{
    Camera& camera = CurrentCamera();
    const Vec4 before = renderer.lastPoint;
    const double s0 = camera.scale;
    camera.scale = s0 * zoom;
    RecomputeTransform();
    const Vec4 q = Transform(composite, renderer.pickNearest);
    const double dx0 = double(ClientWidth()) - q.x;
    const double dy0 = double(ClientHeight()) - q.y;
    const double offX = targetRect[0].x;
    const double offY = targetRect[0].y;
    Vec4 err { 0.0, 0.0, 0.0, 1.0 };
    Vec4 now = before;
    for (int round = 0; round < 2; ++round) {
        camera.cx = dx0 + err.x;
        camera.cy = dy0 + err.y;
        camera.cz = 0.0;
        RecomputeTransform();
        // Of a round that another follows only the anchor's corner is used: the last
        // round's measuring is all the faces and the bounds are left with.
        const bool cornerOnly = round == 0 && MeasureAnchorOnly();
        if (!cornerOnly)
            MeasureScene();
        now = renderer.lastPoint;
        err.x = (before.x - lo.x) * camera.scale / s0 - (now.x - offX);
        err.y = (before.y - lo.y) * camera.scale / s0 - (now.y - offY);
        err.z = 0.0;
        if (Length(err) == 0.0) {
            if (cornerOnly)
                MeasureScene(); // the last round after all
            break;
        }
    }
    return now;
}

// Lower pane: the depth of its screen volume after a zoom, now being the anchor's corner 0.
// A zoom onto a selection starts later picks and the telescope just in front of the
// anchor; any other zoom only brings the front forward when the anchor lies behind it.
void SceneViewer::DepthAfterZoom(const Vec4& now)
{
    Box& box = renderer.screenBox;
    Camera& camera = CurrentCamera();
    if (zoomOnto == ZoomOnto::Selection) {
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

// The upper pane's zoom goes to the lower pane: it takes the zoomed camera and zooms the
// upper pane's target rectangle to its own size; the upper pane keeps its view.
void SceneViewer::HandZoomToLowerPane()
{
    SceneViewer& lower = *localView;
    lower.modes.OutlineAfterZoom();
    lower.PushCamera(CurrentCamera());
    lower.RecomputeTransform();
    lower.modes.EndDrag();
    lower.modes.SetZoomRectangle(true);
    lower.modes.KeepOtherPanesAnchor(true);
    lower.renderer.screenBox = lower.fullScreenBox;
    lower.UpdateZoomRect(lower.last.x, lower.last.y, ZoomRectFrom::Drag);
    lower.modes.KeepOtherPanesAnchor(false);
    // After an empty click here, the lower pane's next drag is a free one too.
    if (modes.EmptyClickSeen())
        lower.modes.SetZoomRectangle(false);
    lower.InvalidatePane(nullptr, PaneArea::Whole, Erase::Yes);

    PopCamera();
    RecomputeTransform();
    DrawScene();
    DrawSceneLinks();
}

} // namespace quorvell
