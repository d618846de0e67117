#include "view/SceneViewer.h"

#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "tree/SignFace.h"

#include <cmath>

namespace quorvell {

void SceneViewer::WheelZoom(int x, int y, double factor)
{
    if (IsLowerPane()) {
        ZoomAbout(double(x), double(y), renderer.screenBox.corners[0].z, factor);
        return;
    }
    if (localView == nullptr)
        return;
    // The world point under the pointer, at the depth where the fit puts the tree's
    // centre, keeps its place in the lower pane: so the telescope shrinks or grows about
    // the pointer.
    const Vec4 world = Transform(Inverse(composite), Vec4 { double(x), double(y), 0.0, 1.0 });
    SceneViewer& lower = *localView;
    const Vec4 there = Transform(lower.composite, world);
    lower.ZoomAbout(there.x, there.y, lower.renderer.screenBox.corners[0].z, factor);
}

void SceneViewer::ZoomAboutCentre(double factor)
{
    if (!IsLowerPane())
        return;
    ZoomAbout(double(ClientWidth()) / 2.0, double(ClientHeight()) / 2.0,
              renderer.screenBox.corners[0].z, factor);
}

// A pane point p = composite(w) moves to P + factor (p - P), with P = (x, y, z): the
// scale grows by factor and the translation by (factor - 1) times the world origin's
// offset from P (the rotation and pivot stay). z is the front face of the screen volume,
// so nothing behind it comes in front of it, where picks begin.
void SceneViewer::ZoomAbout(double x, double y, double z, double factor)
{
    if (!IsLowerPane() || !std::isfinite(factor) || factor <= 0.0)
        return;
    const Vec4 origin = Transform(composite, Vec4 { 0.0, 0.0, 0.0, 1.0 });
    Camera zoomed = CurrentCamera();
    zoomed.scale *= factor;
    zoomed.cx += (factor - 1.0) * (origin.x - x);
    zoomed.cy += (factor - 1.0) * (origin.y - y);
    zoomed.cz += (factor - 1.0) * (origin.z - z);
    PushCamera(zoomed);
    history.MarkCurrent();
    RecomputeTransform();
    InvalidatePane(nullptr, PaneArea::Whole, Erase::Yes);
    UpdateTelescope();
}

void SceneViewer::PanBy(int dx, int dy)
{
    if (!IsLowerPane() || (dx == 0 && dy == 0))
        return;
    Camera& camera = CurrentCamera();
    camera.cx += double(dx);
    camera.cy += double(dy);
    RecomputeTransform();
    InvalidatePane(nullptr, PaneArea::Whole, Erase::Yes);
    UpdateTelescope();
}

bool SceneViewer::StepBack()
{
    if (!IsLowerPane() || !history.StepBack())
        return false;
    // The screen volume of the whole pane, its front face at the camera's near plane
    // (which a click zoom moves to just in front of what it zoomed onto).
    const Camera& camera = CurrentCamera();
    Box& box = renderer.screenBox;
    box = fullScreenBox;
    const double back = box.corners[4].z;
    const double cx = (box.corners[0].x + box.corners[1].x) / 2.0;
    const double cy = (box.corners[0].y + box.corners[3].y) / 2.0;
    const double hx = (box.corners[1].x - box.corners[0].x) / 2.0;
    const double hy = (box.corners[0].y - box.corners[3].y) / 2.0;
    InitBox(box, cx, cy, (camera.near + back) / 2.0, hx, hy, (camera.near - back) / 2.0,
            box.matrix);
    modes.DropOutline();
    RecomputeTransform();
    InvalidatePane(nullptr, PaneArea::Whole, Erase::Yes);
    UpdateTelescope();
    return true;
}

void SceneViewer::Restart()
{
    root = scene != nullptr ? scene->Root() : nullptr;
    signStatus.Forget();
    labelSources.Forget();
    layers.Forget();
    if (scene != nullptr) {
        if (scene->AnchorFace() != nullptr)
            SetAnchor(*scene->AnchorFace(), Anchor::No);
        if (scene->PickedFace() != nullptr)
            Unmark(*scene->PickedFace());
        scene->ForgetShared();
    }
    modes.Restart();
    press = last = hover = PixelPoint {};
    Surface();
    lastInvalid = ClientRect();
    // The lower pane's first paint repaints the upper pane (its camera reset updates the
    // telescope), as at start-up; a paint of the upper pane before it would be one more
    // paint of the whole tree. Only a lower pane that cannot paint leaves it to this one.
    const bool lowerPaints = localView != nullptr && localView->view != nullptr &&
        localView->ClientWidth() > 0 && localView->ClientHeight() > 0;
    if (!lowerPaints)
        InvalidatePane(nullptr, PaneArea::Whole, Erase::Yes);
}

bool SceneViewer::CancelZoomRect()
{
    if (!modes.CancelBand())
        return false;
    // A whole paint without the band takes it off the picture.
    InvalidatePane(nullptr, PaneArea::Whole, Erase::Yes);
    return true;
}

Person* SceneViewer::PersonAt(int x, int y)
{
    if (root == nullptr)
        return nullptr;
    // The view boxes of this pane first, as a click makes them.
    if (IsLowerPane()) {
        MeasureScene();
    } else {
        DrawScene();
        DrawSceneLinks();
    }
    const Vec4 point { double(x), double(y), CurrentCamera().near, 1.0 };
    Face* best = nullptr;
    double bestDistance = kNoHit;
    Vec4 hit;
    PickTree(point, best, bestDistance, hit, OwnPickFaces());
    // The pick clears every mark; the picked face keeps its own.
    if (scene != nullptr && scene->PickedFace() != nullptr)
        Mark(*scene->PickedFace());
    if (best == nullptr || bestDistance == kNoHit)
        return nullptr;
    const auto* sign = dynamic_cast<const SignFace*>(best);
    return sign != nullptr ? sign->person : nullptr;
}

bool SceneViewer::ShowPerson(const Person& person)
{
    if (!IsLowerPane() || root == nullptr || scene == nullptr)
        return false;
    Face* panel = SignPanelOf(&person);
    if (panel == nullptr)
        return false;
    // This pane's projected corners, then the panel alone marked, as a click leaves it.
    MeasureScene();
    if (scene->PickedFace() != nullptr)
        Unmark(*scene->PickedFace());
    scene->SetPickedFace(panel);
    Mark(*panel);
    const auto& c = panel->box.corners;
    hitPoint =
        Vec4 { (c[0].x + c[2].x) / 2.0, (c[0].y + c[2].y) / 2.0, (c[0].z + c[2].z) / 2.0, 1.0 };
    // A first click's zoom goes onto the whole sign.
    scene->SetZoomTarget(nullptr);
    ClickZoom(*this, panel);
    ZoomOnUntilFilled(*panel);
    InvalidateOtherPane();
    UpdateTelescope();
    ShowSignText(*panel);
    return true;
}

} // namespace quorvell
