// The whole path from family text to both panes painted: read, build the scene, check that
// every named person linked to the focus member has exactly one sign and nothing has two,
// then attach, link and paint the two panes of a document window. Then the same once more
// with the tree grown around another person, as a double click does.

#include "FuzzFile.h"

#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "platform/DeviceContext.h"
#include "tests/support/Relatives.h"
#include "tree/PersonNode.h"
#include "tree/SceneSigns.h"
#include "view/OffscreenWindow.h"
#include "view/SceneFocus.h"
#include "view/SceneViewer.h"

#include <memory>
#include <unordered_map>

using namespace quorvell;

namespace {

void CheckSigns(const FamilyStore& store, const Scene& scene)
{
    std::unordered_map<const void*, int> shown;
    for (const PlacedSign& s : SignsInDrawOrder(scene)) {
        const void* record = s.person != nullptr ? static_cast<const void*>(s.person) : s.union_;
        fuzz::Require(++shown[record] == 1, "a person or union has two signs");
    }
    for (const Person* p : ConnectedNamedPersons(store))
        fuzz::Require(shown.count(p) == 1, "a relative has no sign: " + p->name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::FuzzFile file;
    file.Set(data, size);
    FamilyStore store;
    FamilyReader reader(file.path, store);
    Scene scene;
    BuildScene(scene, store);
    CheckSigns(store, scene);

    OffscreenWindow window(scene, true, 160, 120);
    // The first paints fit the cameras and zoom onto the focus member; a pane that keeps
    // asking for paints after that would spin a real window.
    auto paint = [&window] { fuzz::Require(window.Flush(), "the panes stop asking for paints"); };
    paint();

    if (store.persons.size() > 1) {
        Person* other = store.persons[size % store.persons.size()].get();
        BuildSceneAround(scene, store, other);
        CheckSigns(store, scene);
        for (auto* viewer : { &window.upper, &window.lower })
            viewer->Restart();
        for (OffscreenPane* pane : { &window.upperPane, &window.lowerPane })
            pane->queue.Add(nullptr, true, pane->width, pane->height);
        paint();
    }
    return 0;
}
