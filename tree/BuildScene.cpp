#include "family/FamilyStore.h"
#include "geometry/DrawOrder.h"
#include "geometry/LayoutSession.h"
#include "geometry/SceneArena.h"
#include "geometry/SceneNode.h"
#include "tree/PersonNode.h"
#include "tree/SignFace.h"

#include <memory>

namespace quorvell {

void BuildScene(Scene& scene, FamilyStore& store)
{
    scene.ForgetFlatList(); // a new root may come back at the old one's address
    // The root itself is not in its arena: it owns it.
    scene.SetRoot(
        std::make_unique<SceneRoot>(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix(), &store));
    SceneRoot* root = scene.Root();
    if (store.focus == nullptr) {
        return;
    }
    scene.SetMatrix(IdentityMatrix());
    root->box.matrix = scene.Matrix();
    root->arena = std::make_unique<SceneArena>(sizeof(SignFace));
    {
        ArenaScope inArena(*root->arena);
        LayoutSession session;
        RefitTracker& refits = session.refits;
        SceneRoot* group = refits.InsertLast(
            root,
            std::make_unique<SceneRoot>(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix(), &store));
        // The focus member's cluster inserts itself into the group.
        auto* focus = new PersonNode(store, store.focus, group, &session);
        refits.SetFrameEntry(focus, 1, 3, 0.0);
        refits.UpdateBounds(group);
        refits.UpdateBounds(root);
    }
    // One walk serves the faces' placing and the first flat list.
    auto walk = std::make_unique<DrawOrderWalk>(WalkInDrawOrder(*root));
    root->arena->PlaceFacesInDrawOrder(*walk); // leaves the walk true either way
    root->builtOrder = std::move(walk);
}

} // namespace quorvell
