// Following a document whose scene is rebuilt (the family file was read again, or the
// tree regrown): each pane keeps showing what it showed where that still exists.

#include "view/SceneViewer.h"

#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "tree/SceneSigns.h"

#include <limits>
#include <optional>
#include <vector>

namespace quorvell {

namespace {

Vec4 Middle(const PlacedSign& placed)
{
    return { (placed.min.x + placed.max.x) / 2.0, (placed.min.y + placed.max.y) / 2.0,
             (placed.min.z + placed.max.z) / 2.0, 1.0 };
}

bool Shows(const PlacedSign& placed, const SceneViewer::ShownSign& shown)
{
    if (shown.isUnion) {
        const Union* u = placed.union_;
        return u != nullptr &&
            (u->partner1 != nullptr ? u->partner1->name : std::string()) == shown.name &&
            (u->partner2 != nullptr ? u->partner2->name : std::string()) == shown.partner;
    }
    return placed.person != nullptr && placed.person->name == shown.name;
}

// Where the shown sign's panel lies in scene, world units; none when it has no sign.
std::optional<Vec4> CentreIn(const Scene* scene, const SceneViewer::ShownSign& shown)
{
    if (scene == nullptr || !shown.found)
        return std::nullopt;
    for (const PlacedSign& placed : SignsInDrawOrder(*scene)) {
        if (placed.panel != nullptr && Shows(placed, shown))
            return Middle(placed);
    }
    return std::nullopt;
}

// Whether node is the sign or one of the nodes it holds (a click zooms onto the node
// that holds the faces, two levels down).
bool HoldsNode(const PlacedSign& placed, const SceneNode* node)
{
    const SceneNode* level = placed.sign;
    for (int depth = 0; depth < 3 && level != nullptr; ++depth) {
        if (level == node)
            return true;
        level = level->childNodes.FirstObject();
    }
    return false;
}

} // namespace

SceneViewer::ShownSign SceneViewer::SignShown() const
{
    ShownSign shown;
    if (scene == nullptr || root == nullptr)
        return shown;
    const double width = double(ClientWidth());
    const double height = double(ClientHeight());
    const std::vector<PlacedSign> signs = SignsInDrawOrder(*scene);
    const PlacedSign* best = nullptr;
    double nearest = std::numeric_limits<double>::infinity();
    for (const PlacedSign& placed : signs) {
        if (placed.panel == nullptr)
            continue;
        const Vec4 at = Transform(composite, Middle(placed));
        // The sign the pane was last zoomed onto, while it is in view, is the one shown;
        // else the one nearest the middle.
        const SceneNode* target = scene->ZoomTarget();
        if (target != nullptr && HoldsNode(placed, target) && at.x >= 0.0 && at.y >= 0.0 &&
            at.x < width && at.y < height) {
            best = &placed;
            break;
        }
        const double distance = (at.x - width / 2.0) * (at.x - width / 2.0) +
            (at.y - height / 2.0) * (at.y - height / 2.0);
        if (distance < nearest) {
            nearest = distance;
            best = &placed;
        }
    }
    if (best == nullptr)
        return shown;
    shown.found = true;
    shown.centre = Middle(*best);
    shown.isUnion = best->union_ != nullptr;
    if (const Union* u = best->union_) {
        shown.name = u->partner1 != nullptr ? u->partner1->name : std::string();
        shown.partner = u->partner2 != nullptr ? u->partner2->name : std::string();
    } else {
        shown.name = best->person->name;
    }
    return shown;
}

void SceneViewer::SceneRebuilt(Scene* newScene, const ShownSign& shown)
{
    const Camera kept = CurrentCamera();
    const Matrix4 before = composite;
    scene = newScene;
    root = scene != nullptr ? scene->Root() : nullptr;
    signStatus.Forget();
    labelSources.Forget();
    layers.Forget();
    modes.DropPress();
    if (!IsLowerPane()) {
        ResetCamera();
    } else {
        // Moving the camera's centre by the panel's move on the pane puts the panel back
        // where it was; scale and rotation stay.
        Camera moved = kept;
        if (const std::optional<Vec4> centre = CentreIn(scene, shown)) {
            const Vec4 was = Transform(before, shown.centre);
            const Vec4 now = Transform(before, *centre);
            moved.cx -= now.x - was.x;
            moved.cy -= now.y - was.y;
            moved.cz -= now.z - was.z;
        }
        PushCamera(moved);
        RecomputeTransform();
        UpdateTelescope();
    }
    InvalidatePane(nullptr, PaneArea::Whole, Erase::Yes);
}

} // namespace quorvell
