/*
 * Regrows a scene for a new focus: the old tree goes first, then the store's per-build fields are
 * reset, and the focus is set before BuildScene runs.
 */
#include "view/SceneFocus.h"

#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "tree/PersonNode.h"

namespace quorvell {

void BuildSceneAround(Scene& scene, FamilyStore& store, Person* focus)
{
    scene.Clear();
    for (const auto& person : store.persons) {
        person->sign = nullptr;
        person->visited = 0;
    }
    for (const auto& u : store.unions) {
        u->sign = nullptr;
        u->visited = 0;
    }
    store.focus = focus;
    BuildScene(scene, store);
}

} // namespace quorvell
