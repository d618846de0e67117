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
#include "view/PaintQueue.h"
#include "view/SceneFocus.h"
#include "view/SceneViewer.h"
#include "view/ViewHost.h"

#include <memory>
#include <unordered_map>

using namespace quorvell;

namespace {

class Pane : public ViewHost {
public:
    Pane(int width, int height)
        : width(width)
        , height(height)
        , dc(width, height)
    {
        queue.Add(nullptr, true, width, height);
    }
    int ClientWidth() const override { return width; }
    int ClientHeight() const override { return height; }
    DeviceContext* ClientContext() override { return &dc; }
    void InvalidateRect(const PixelRect* rect, bool erase) override
    {
        queue.Add(rect, erase, width, height);
    }
    void ShowStatusText(const std::string&, Colour) override { }
    void SetFrameCaption(const std::string&) override { }

    int width;
    int height;
    DeviceContext dc;
    PaintQueue queue;
};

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

    Pane upperPane(160, 120);
    Pane lowerPane(160, 120);
    SceneViewer upper;
    SceneViewer lower;
    upper.AttachView(&upperPane, &scene);
    lower.AttachView(&lowerPane, &scene);
    LinkPanes(upper, lower);
    // The first paints fit the cameras and zoom onto the focus member; a pane that keeps
    // asking for paints after that would spin a real window.
    auto paint = [&] {
        int rounds = 0;
        for (; rounds < 20; ++rounds) {
            const bool a = upperPane.queue.Deliver(upper, &upperPane.dc);
            const bool b = lowerPane.queue.Deliver(lower, &lowerPane.dc);
            if (!a && !b)
                break;
        }
        fuzz::Require(rounds < 20, "the panes stop asking for paints");
    };
    paint();

    if (store.persons.size() > 1) {
        Person* other = store.persons[size % store.persons.size()].get();
        BuildSceneAround(scene, store, other);
        CheckSigns(store, scene);
        for (auto* viewer : { &upper, &lower })
            viewer->Restart();
        upperPane.queue.Add(nullptr, true, upperPane.width, upperPane.height);
        lowerPane.queue.Add(nullptr, true, lowerPane.width, lowerPane.height);
        paint();
    }
    return 0;
}
