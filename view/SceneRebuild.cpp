// Following a document whose scene is rebuilt (the family file was read again, or the
// tree regrown): each pane keeps showing what it showed where that still exists.

#include "view/SceneViewer.h"

#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "tree/SceneSigns.h"

#include <limits>
#include <optional>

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
        return u != nullptr && (u->partner1 != nullptr ? u->partner1->name : std::string()) == shown.name &&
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

} // namespace

SceneViewer::ShownSign SceneViewer::SignShown() const
{
    ShownSign shown;
    if (scene == nullptr || root == nullptr)
        return shown;
    const double midX = double(ClientWidth()) / 2.0;
    const double midY = double(ClientHeight()) / 2.0;
    double nearest = std::numeric_limits<double>::infinity();
    for (const PlacedSign& placed : SignsInDrawOrder(*scene)) {
        if (placed.panel == nullptr)
            continue;
        const Vec4 centre = Middle(placed);
        const Vec4 at = Transform(composite, centre);
        const double distance = (at.x - midX) * (at.x - midX) + (at.y - midY) * (at.y - midY);
        if (!(distance < nearest))
            continue;
        nearest = distance;
        shown.found = true;
        shown.centre = centre;
        shown.isUnion = placed.union_ != nullptr;
        if (placed.union_ != nullptr) {
            const Union* u = placed.union_;
            shown.name = u->partner1 != nullptr ? u->partner1->name : std::string();
            shown.partner = u->partner2 != nullptr ? u->partner2->name : std::string();
        } else {
            shown.name = placed.person->name;
            shown.partner.clear();
        }
    }
    return shown;
}

void SceneViewer::SceneRebuilt(Scene* newScene, const ShownSign& shown)
{
    const Camera kept = CurrentCamera();
    const Matrix4 before = composite;
    scene = newScene;
    root = scene != nullptr ? scene->root.get() : nullptr;
    buttonDown = 0;
    dragging = 0;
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
    InvalidatePane(nullptr, true, true);
}

} // namespace quorvell
