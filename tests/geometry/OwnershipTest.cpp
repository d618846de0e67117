/*
 * Checks who owns what in the linked lists that hold faces and child nodes, and in which order
 * they let go of it. Faces and nodes that log their own destruction are put into lists or a scene
 * inside an inner block, and the log is compared once that block has ended. The log and the live
 * count are shared by the tests, so a test clears what it reads before building anything. The last
 * test runs the list passes over links that hold no object.
 */
#include "SceneTestSupport.h"
#include "tests/support/ListPasses.h"

#include "geometry/SceneNode.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quorvell {
namespace {

// The cast is unchecked and the object is dereferenced, so the list may hold only RecordingFace
// objects and no empty link.
std::vector<std::string> NamesInOrder(const FaceList& list)
{
    std::vector<std::string> names;
    for (const FaceList::Link* link = list.first; link != nullptr; link = link->next) {
        names.push_back(static_cast<const testing::RecordingFace*>(link->object.get())->name);
    }
    return names;
}

TEST(OwningList, InsertFirstAndLastKeepBothDirectionsConsistent)
{
    std::vector<std::string> log;
    FaceList list;
    // The order grows as a, then b a, then b a c, then d b a c.
    list.InsertLast(new testing::RecordingFace("a", log));
    list.InsertFirst(new testing::RecordingFace("b", log));
    list.InsertLast(std::make_unique<testing::RecordingFace>("c", log));
    list.InsertFirst(new testing::RecordingFace("d", log));

    EXPECT_EQ(list.count, 4);
    EXPECT_EQ(NamesInOrder(list), (std::vector<std::string> { "d", "b", "a", "c" }));
    ASSERT_NE(list.first, nullptr);
    EXPECT_EQ(list.first->prev, nullptr);
    EXPECT_EQ(list.last->next, nullptr);
    int backward = 0;
    // Walking back from the last link must also meet 4 links; a broken prev pointer would end the
    // walk early.
    for (const FaceList::Link* link = list.last; link != nullptr; link = link->prev) {
        if (link->next != nullptr) {
            EXPECT_EQ(link->next->prev, link);
        }
        ++backward;
    }
    EXPECT_EQ(backward, 4);
}

// Every node and face of the graph logs its own destruction; the body of a node's
// destructor runs before its lists are destroyed.
std::vector<std::string> destroyed;
int alive = 0;

class CountingFace : public Face {
public:
    explicit CountingFace(std::string name)
        : name(std::move(name))
    {
        ++alive;
    }
    ~CountingFace() override
    {
        destroyed.push_back(name);
        --alive;
    }
    std::string name;
};

class CountingNode : public FamilyNode {
public:
    explicit CountingNode(std::string name)
        : FamilyNode(0, 0, 0, 0, 0, 0, IdentityMatrix())
        , name(std::move(name))
    {
        ++alive;
    }
    ~CountingNode() override
    {
        destroyed.push_back(name);
        --alive;
    }
    std::string name;
};

TEST(OwningList, DestroyingTheSceneDestroysEveryNodeAndFaceOnceFacesFirstLastToFirst)
{
    destroyed.clear();
    alive = 0;
    {
        Scene scene;
        scene.SetRoot(std::make_unique<SceneRoot>(0, 0, 0, 0, 0, 0, IdentityMatrix()));
        auto* top = scene.Root()->childNodes.InsertLast(new CountingNode("top"));
        top->faces.InsertLast(new CountingFace("f1"));
        top->faces.InsertLast(new CountingFace("f2"));
        auto* n1 = top->childNodes.InsertLast(new CountingNode("n1"));
        top->childNodes.InsertLast(new CountingNode("n2"));
        n1->faces.InsertFirst(new CountingFace("f3"));
        n1->childNodes.InsertFirst(new CountingNode("n3"));
        // Views' references into the graph are not owned.
        scene.SetPickedFace(top->faces.FirstObject());
        scene.SetZoomTarget(n1);
        // Four nodes and three faces count themselves; the SceneRoot does not.
        EXPECT_EQ(alive, 7);
    }
    EXPECT_EQ(alive, 0);
    // top logs itself, then its faces go from last to first, then its children: n2, then n1, which
    // logs itself before f3 and n3.
    EXPECT_EQ(destroyed, (std::vector<std::string> { "top", "f2", "f1", "n2", "n1", "f3", "n3" }));
    EXPECT_EQ(std::set<std::string>(destroyed.begin(), destroyed.end()).size(), destroyed.size());
}

TEST(OwningList, LinkThatDoesNotOwnLeavesItsObjectAlive)
{
    destroyed.clear();
    // Declared outside the block, so its own destructor logs only after the check below.
    CountingFace kept("kept");
    {
        FaceList list;
        list.InsertLast(&kept);
        // Must be cleared before the list dies, or the list would delete an object with automatic
        // storage.
        list.last->owns = 0;
        list.InsertLast(new CountingFace("owned"));
    }
    EXPECT_EQ(destroyed, (std::vector<std::string> { "owned" }));
}

TEST(OwningList, EmptyLinkIsKeptAndSkippedByThePasses)
{
    FamilyNode node(0, 0, 0, 0, 0, 0, IdentityMatrix());
    node.faces.InsertLast(static_cast<Face*>(nullptr));
    node.childNodes.InsertLast(static_cast<SceneNode*>(nullptr));
    EXPECT_EQ(node.faces.count, 1);

    Face* best = nullptr;
    double distance = 0.0;
    Vec4 hit;
    testing::ListPasses passes(node);
    // The final 1 forces the pick, so faces not yet drawn are tested too and only the empty link
    // is left to skip.
    passes.Pick(Vec4 { 0, 0, 10, 1 }, best, distance, hit, 1);
    node.UpdateBounds();
    // Starts at -1 so that any write by the projection would show.
    int depth = -1;
    SceneNode* found = nullptr;
    DrawSurface surface;
    Renderer renderer;
    passes.Project(surface, renderer, IdentityMatrix(), depth, found, 1);
    EXPECT_EQ(best, nullptr);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(depth, -1);
}

} // namespace
} // namespace quorvell
