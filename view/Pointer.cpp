#include "view/SceneViewer.h"

#include "family/Dates.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "render/PixelCoordinates.h"
#include "tree/SignFace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quorvell {

namespace {

constexpr Colour kWhite = Rgb(255, 255, 255);

// A pointer within this many pixels of the press point, in x and in y, is a click.
constexpr int kClickSlop = 3;

// At most this many zooms after the first one at start-up: each magnifies the focus
// member's panel to fill the pane, so one is enough unless truncation to whole pixels
// made the first one fall short.
constexpr int kStartupZoomRounds = 3;

bool IsClick(PixelPoint from, int x, int y)
{
    return std::abs(x - from.x) < kClickSlop && std::abs(y - from.y) < kClickSlop;
}

} // namespace

void SceneViewer::PointerDown(std::uint32_t, int x, int y)
{
    if (!ClickPick(x, y, ClickFrom::Press)) {
        press = last = PixelPoint { x, y };
        modes.Press();
    }
}

void SceneViewer::PointerMove(std::uint32_t flags, int x, int y)
{
    // The hover runs before the guards: it only picks, refreshes and shows a text.
    if ((flags & kLeftButton) == 0 && (x != hover.x || y != hover.y))
        ShowHoverText(x, y);
    if (modes.Busy())
        return;
    modes.BeginHover();
    if (modes.ButtonDown()) {
        if (modes.TakeOutline())
            renderer.DrawQuadOutline(Surface(), targetRect, kWhite);
        if (modes.ZoomRectangle()) {
            modes.Drag();
            UpdateZoomRect(x, y, ZoomRectFrom::Drag);
        } else if (!IsClick(press, x, y)) {
            DragStep(x, y);
        }
    }
    last = PixelPoint { x, y };
    modes.EndHover();
}

// The status text of the sign under (x, y), with the view boxes of this pane refreshed
// afterwards for the next pick.
void SceneViewer::ShowHoverText(int x, int y)
{
    const Vec4 point { double(x), double(y), CurrentCamera().near, 1.0 };
    Face* best = nullptr;
    double bestDistance = kNoHit;
    Vec4 hit;
    PickTree(point, best, bestDistance, hit, OwnPickFaces());
    if (scene != nullptr)
        scene->SetPickedFace(nullptr);

    // The faces are shared with the other pane: make their view boxes this pane's. The
    // upper pane repaints the tree onto itself on the way.
    if (IsLowerPane()) {
        MeasureScene();
    } else {
        DrawTreeAgain();
    }

    if (best != nullptr && bestDistance != kNoHit)
        ShowSignText(*best);
    else if (view != nullptr)
        view->ShowStatusText("", kWhite);
    if (scene != nullptr)
        scene->SetPickedFace(nullptr);
    hover = PixelPoint { x, y };
}

// A person's name, birth year and relation, or a union's partners and year, on the
// sign's colour.
void SceneViewer::ShowSignText(const Face& face)
{
    const auto* sign = dynamic_cast<const SignFace*>(&face);
    if (sign == nullptr || view == nullptr)
        return;
    if (sign->person != nullptr && !sign->person->name.empty()) {
        const FamilyStore* store = root != nullptr ? root->store : nullptr;
        SceneViewer& names = NamesPane().root == root ? NamesPane() : *this;
        view->ShowStatusText(names.signStatus.PersonText(store, *sign->person), sign->fillColour);
    }
    if (sign->union_ != nullptr)
        view->ShowStatusText(SignStatus::UnionText(*sign->union_), sign->fillColour);
}

// A free drag: the lower pane pans, the upper pane rotates.
void SceneViewer::DragStep(int x, int y)
{
    modes.FreeDragAfterEmptyClick();
    Camera& camera = CurrentCamera();
    bool changed = false;
    if (IsLowerPane()) {
        const double dx = double(x - last.x);
        if (std::fabs(dx) > panThreshold) {
            camera.cx += dx;
            changed = true;
        }
        const double dy = double(y - last.y);
        if (std::fabs(dy) > panThreshold) {
            camera.cy += dy;
            changed = true;
        }
    } else {
        // A drag across the whole pane turns the tree once.
        const int w = ClientWidth();
        const int h = ClientHeight();
        if (h > 0) {
            const double ay = double(y - last.y) * kTwoPi / double(h);
            if (std::fabs(ay) > rotateThreshold) {
                camera.rotX += ay;
                changed = true;
            }
        }
        if (w > 0) {
            const double ax = double(x - last.x) * kTwoPi / double(w);
            if (std::fabs(ax) > rotateThreshold) {
                camera.rotY += ax;
                changed = true;
            }
        }
    }
    if (changed) {
        modes.Drag();
        RecomputeTransform();
        InvalidatePane(nullptr, PaneArea::Whole, Erase::Yes);
        if (IsLowerPane())
            UpdateTelescope();
    }
}

void SceneViewer::PointerUp(std::uint32_t, int x, int y)
{
    if (!modes.Release())
        return; // Escape dropped this press's zoom rectangle
    if (IsClick(press, x, y)) {
        if (ClickPick(x, y, ClickFrom::Release)) {
            UpdateTelescope();
            if (localView != nullptr)
                localView->UpdateTelescope();
        }
        return;
    }
    RecomputeTransform();
    InvalidatePane(nullptr, PaneArea::Changed, Erase::Yes);
    if (modes.ZoomRectangle())
        UpdateZoomRect(x, y, ZoomRectFrom::Drag);
    UpdateTelescope();
    if (localView != nullptr)
        localView->UpdateTelescope();
}

bool SceneViewer::ClickPick(int x, int y, ClickFrom from)
{
    // In zoom-rectangle mode a click acts on release only.
    if (modes.ZoomRectangle() && from == ClickFrom::Press)
        return false;
    clickPoint = Vec4 { double(x), double(y), CurrentCamera().near, 1.0 };
    Face* previous = scene != nullptr ? scene->PickedFace() : nullptr;
    if (scene != nullptr)
        scene->SetPickedFace(nullptr);
    Face* hit = nullptr;
    double bestDistance = kNoHit;

    if (IsLowerPane()) {
        MeasureScene();
    } else {
        DrawScene();
        DrawSceneLinks();
    }
    PickTree(clickPoint, hit, bestDistance, hitPoint, OwnPickFaces());
    if (scene != nullptr)
        scene->SetPickedFace(hit);

    if (hit == nullptr || bestDistance == kNoHit) {
        // A click on empty space keeps the last pick; under PowerView it frees the next drag.
        if (scene != nullptr && previous != nullptr)
            scene->SetPickedFace(previous);
        modes.EmptyClick();
        return false;
    }
    Mark(*hit);
    // Without PowerView a click names what it marked, as hovering does.
    if (!modes.PowerView())
        ShowSignText(*hit);
    if (modes.PowerView()) {
        if (localView != nullptr)
            ClickZoom(*localView, hit);
        else if (globalView != nullptr)
            ClickZoom(*this, hit);
    }
    InvalidateOtherPane();
    return true;
}

// Zooms the lower pane (target, this viewer itself when the click was in the lower pane)
// onto the node that owns the marked face hit; a second click in the lower pane on the
// node zoomed to last zooms onto the face alone.
void SceneViewer::ClickZoom(SceneViewer& target, Face* hit)
{
    SceneViewer& lower = target;
    const bool ownPane = &lower == this;
    {
        const ZoomOntoScope selection(lower, ZoomOnto::Selection);
        ClickZoomOnto(lower, hit, ownPane);
        lower.InvalidatePane(nullptr, PaneArea::Whole, Erase::Yes);
    }
    lower.InvalidatePane(nullptr, PaneArea::Whole, Erase::Yes);
}

void SceneViewer::ClickZoomOnto(SceneViewer& lower, Face* hit, bool ownPane)
{
    lower.ResetCamera();
    SceneNode* found = nullptr;
    if (lower.root != nullptr) {
        int depth = -1;
        lower.ProjectTree(depth, found);
    }
    if (lower.root != nullptr && found != nullptr) {
        lower.modes.Drag();
        if (ownPane || !modes.EmptyClickSeen())
            lower.modes.SetZoomRectangle(true);
        const bool again = ownPane && scene != nullptr && found == scene->ZoomTarget();
        const ScreenBounds& bounds = again ? hit->screenBounds : found->screenBounds.Get();
        // The screen rectangle grown by one pixel; q0 is (min x, max y), q2 (max x, min y).
        const PixelPoint a { ToPixel(bounds.q[0].x - 1.0), ToPixel(bounds.q[0].y + 1.0) };
        const PixelPoint b { ToPixel(bounds.q[2].x + 1.0), ToPixel(bounds.q[2].y - 1.0) };
        lower.press = lower.last = a;
        lower.UpdateZoomRect(a.x, a.y, ZoomRectFrom::ClickZoom);
        lower.UpdateZoomRect(b.x, b.y, ZoomRectFrom::ClickZoom);
        lower.modes.EndDrag();
        lower.UpdateZoomRect(b.x, b.y, ZoomRectFrom::ClickZoom); // this one zooms
        if (scene != nullptr)
            scene->SetZoomTarget(found);
    }
}

// First a click at the centre of the focus member's panel; when that click lands
// elsewhere (the panel is too small to hit, or another sign covers its centre) the zoom
// goes onto the panel directly, and while the panel fills less than half of the pane's
// width and height, the zoom is repeated from where it got to. A pane whose first click
// already fills it is not touched again.
void SceneViewer::StartupZoom()
{
    Face* panel = FocusPanel();
    if (panel == nullptr)
        return;
    // Another window of the document may have zoomed onto this sign: start as the first
    // window did, onto the sign rather than onto its panel alone.
    if (scene != nullptr)
        scene->SetZoomTarget(nullptr);
    double sx = 0.0;
    double sy = 0.0;
    for (int i = 0; i < 4; ++i) {
        sx += panel->box.projected[std::size_t(i)].x;
        sy += panel->box.projected[std::size_t(i)].y;
    }
    // A click that hits has the other pane measure the shared faces: project them for
    // this one again. A miss leaves them as the click measured them here, and each zoom
    // below ends with a measuring pass of this pane.
    if (ClickPick(ToPixel(0.25 * sx), ToPixel(0.25 * sy), ClickFrom::Press))
        MeasureScene();
    bool zoomed = true;
    if (scene != nullptr && scene->PickedFace() != panel)
        zoomed = ZoomOntoPanel(*panel, ZoomStart::Fitted);
    if (zoomed)
        ZoomOnUntilFilled(*panel);
    if (globalView != nullptr) {
        globalView->ResetCamera();
        globalView->Paint(globalView->composite);
    }
}

void SceneViewer::ZoomOnUntilFilled(Face& panel)
{
    for (int round = 0; round < kStartupZoomRounds && !FillsHalfThePane(panel); ++round) {
        if (!ZoomOntoPanel(panel, ZoomStart::Current))
            return;
    }
}

bool SceneViewer::FillsHalfThePane(const Face& panel) const
{
    double left = panel.box.projected[0].x;
    double right = left;
    double top = panel.box.projected[0].y;
    double bottom = top;
    for (std::size_t i = 1; i < 4; ++i) {
        left = std::min(left, panel.box.projected[i].x);
        right = std::max(right, panel.box.projected[i].x);
        top = std::min(top, panel.box.projected[i].y);
        bottom = std::max(bottom, panel.box.projected[i].y);
    }
    return right - left >= 0.5 * ClientWidth() || bottom - top >= 0.5 * ClientHeight();
}

// A click zoom of this pane onto the panel alone, as a second click on it would give,
// starting from the fitted camera or from the current one.
bool SceneViewer::ZoomOntoPanel(Face& panel, ZoomStart start)
{
    if (root == nullptr || scene == nullptr)
        return false;
    scene->SetPickedFace(&panel);
    Mark(panel);
    SceneNode* found = nullptr;
    {
        const ZoomOntoScope selection(*this, ZoomOnto::Selection);
        if (start == ZoomStart::Fitted)
            ResetCamera();
        int depth = -1;
        ProjectTree(depth, found);
        if (found != nullptr) {
            const ScreenBounds& bounds = panel.screenBounds;
            const PixelPoint a { ToPixel(bounds.q[0].x - 1.0), ToPixel(bounds.q[0].y + 1.0) };
            const PixelPoint b { ToPixel(bounds.q[2].x + 1.0), ToPixel(bounds.q[2].y - 1.0) };
            modes.Drag();
            modes.SetZoomRectangle(true);
            press = last = a;
            UpdateZoomRect(a.x, a.y, ZoomRectFrom::ClickZoom);
            UpdateZoomRect(b.x, b.y, ZoomRectFrom::ClickZoom);
            modes.EndDrag();
            UpdateZoomRect(b.x, b.y, ZoomRectFrom::ClickZoom); // this one zooms
            scene->SetZoomTarget(found);
        }
    }
    InvalidatePane(nullptr, PaneArea::Whole, Erase::Yes);
    return found != nullptr;
}

} // namespace quorvell
