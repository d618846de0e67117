#include "geometry/SceneArena.h"

#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "geometry/DrawOrder.h"
#include "geometry/SceneNode.h"
#include "tests/support/FamilyFixture.h"
#include "tests/support/LayoutFamilies.h"
#include "tree/PersonNode.h"
#include "tree/SignFace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quorvell {
namespace {

// Every face of the tree in the order the Draw pass paints them.
std::vector<const Face*> FacesInDrawOrder(const SceneNode& top)
{
    std::vector<const Face*> faces;
    // An explicit stack replaces recursion, so a long line of ancestors cannot exhaust the call
    // stack.
    std::vector<const SceneNode*> stack { &top };
    while (!stack.empty()) {
        const SceneNode* node = stack.back();
        stack.pop_back();
        // Faces are taken from last to first, while children are pushed first to last and so
        // popped in reverse. A root with children a and b gives the root's faces, then b's whole
        // subtree, then a's.
        for (auto* link = node->faces.last; link != nullptr; link = link->prev) {
            if (link->object)
                faces.push_back(link->object.get());
        }
        for (auto* link = node->childNodes.first; link != nullptr; link = link->next) {
            if (link->object)
                stack.push_back(link->object.get());
        }
    }
    return faces;
}

// PlaceFacesInDrawOrder over a walk of the tree as it is; the walk's faces must then be
// where the tree holds them.
bool PlaceFaces(SceneRoot& root)
{
    DrawOrderWalk walk = WalkInDrawOrder(root);
    const bool placed = root.arena->PlaceFacesInDrawOrder(walk);
    EXPECT_EQ(walk.faces, WalkInDrawOrder(root).faces);
    return placed;
}

// The faces hold the arena's slots 0, 1, 2, ... in draw order.
void ExpectSlotsInDrawOrder(const SceneArena& arena, const std::vector<const Face*>& faces,
                            const std::string& label)
{
    ASSERT_FALSE(faces.empty()) << label;
    // Mismatches are counted and reported once; a check for each face could print thousands of
    // failures for a single shift.
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < faces.size(); ++i)
        wrong += arena.SlotOf(faces[i]) == i ? 0 : 1;
    EXPECT_EQ(wrong, 0u) << label << ", " << faces.size() << " faces";
}

TEST(SceneArena, BuiltScenesHoldTheirFacesInDrawOrder)
{
    ScopedYear year(2026);
    const std::vector<std::string> families {
        "",
        layout_test::RandomPedigree(7, 9, 0.8),
        layout_test::AncestorLine(200, "fm"),
    };
    for (const std::string& text : families) {
        auto store = text.empty() ? std::make_unique<FamilyStore>() : ReadFamilyText(text);
        if (text.empty()) {
            FamilyReader reader(std::string(QUORVELL_SOURCE_DIR) + "/examples/MyFamily.txt",
                                *store);
            ASSERT_TRUE(reader.Opened());
        }
        Scene scene;
        BuildScene(scene, *store);
        ASSERT_NE(scene.Root()->arena, nullptr);
        const auto faces = FacesInDrawOrder(*scene.Root());
        EXPECT_EQ(faces.size(), scene.Root()->arena->LiveFaces());
        ExpectSlotsInDrawOrder(*scene.Root()->arena, faces, "a built scene");
        // The extreme faces refer to faces of the tree, where they are now.
        const std::set<const Face*> inTree(faces.begin(), faces.end());
        std::vector<const SceneNode*> nodes { scene.Root() };
        while (!nodes.empty()) {
            const SceneNode* node = nodes.back();
            nodes.pop_back();
            for (const Face* f : { node->minXFace, node->minYFace, node->minZFace, node->maxXFace,
                                   node->maxYFace, node->maxZFace }) {
                if (f != nullptr) {
                    EXPECT_EQ(inTree.count(f), 1u);
                }
            }
            for (auto* link = node->childNodes.first; link != nullptr; link = link->next)
                if (link->object)
                    nodes.push_back(link->object.get());
        }
    }
}

// A face that says which one it was, by its centre's x.
std::unique_ptr<TextFace> Numbered(int n)
{
    // The number goes into the text as well as the centre, so a test can tell whether both parts
    // of a face moved together.
    const std::string text = "face " + std::to_string(n);
    return std::make_unique<TextFace>(double(n), 0.0, 0.0, 1.0, 1.0, 1.0, IdentityMatrix(), &text,
                                      0.0, 0.0, 0.0, 1.0, 1.0);
}

// The order of the members matters: they are destroyed last to first, so the outside face goes
// before the root, which owns the arena that face was made in.
struct Built {
    std::unique_ptr<SceneRoot> root;
    std::unique_ptr<Face> outside; // made in the arena, held outside the tree
};

// A root over two nodes with faces 0..n-1 spread over them in making order, so that draw
// order (last to first, last child first) differs from it by chains and cycles; `dead`
// faces are made and destroyed on the way, leaving slots with no face.
Built BuildNumbered(int n, const std::vector<int>& dead, bool keepOneOutside)
{
    Built built;
    built.root = std::make_unique<SceneRoot>(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix());
    built.root->arena = std::make_unique<SceneArena>(sizeof(TextFace));
    // Open until the function returns, so all the numbered faces, including the dead ones and the
    // one kept outside, are made in the arena.
    ArenaScope scope(*built.root->arena);
    auto* a = built.root->childNodes.InsertLast(
        new SceneNode(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix()));
    auto* b = built.root->childNodes.InsertLast(
        new SceneNode(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix()));
    for (int i = 0; i < n; ++i) {
        // Made even when its number is in `dead`, because it has to take a slot before it is
        // destroyed.
        auto face = Numbered(i);
        if (std::find(dead.begin(), dead.end(), i) != dead.end())
            continue; // destroyed at once
        // Deals the faces out in turn. For n = 9 the root gets 0, 3, 6, node a gets 1, 4, 7 and
        // node b gets 2, 5, 8, so the draw order is 6, 3, 0, 8, 5, 2, 7, 4, 1.
        SceneNode* owner = i % 3 == 0 ? built.root.get() : (i % 3 == 1 ? a : b);
        owner->faces.InsertLast(std::move(face));
    }
    if (keepOneOutside)
        built.outside = Numbered(n);
    // Comes after the last insert, so that the bounds take in all the faces.
    built.root->UpdateBounds();
    return built;
}

// Each face's number, in draw order, and each node's extreme faces by number.
struct Seen {
    std::vector<double> faces;
    std::vector<double> extremes;
    bool operator==(const Seen&) const = default;
};

Seen Look(const SceneRoot& root)
{
    Seen seen;
    for (const Face* f : FacesInDrawOrder(root))
        seen.faces.push_back(f->box.center.x);
    std::vector<const SceneNode*> nodes { &root };
    while (!nodes.empty()) {
        const SceneNode* node = nodes.back();
        nodes.pop_back();
        // Numbers start at 0, so -1 can stand for a missing extreme face without being mistaken
        // for one.
        for (const Face* f : { node->minXFace, node->minYFace, node->minZFace, node->maxXFace,
                               node->maxYFace, node->maxZFace })
            seen.extremes.push_back(f != nullptr ? f->box.center.x : -1.0);
        for (auto* link = node->childNodes.first; link != nullptr; link = link->next)
            if (link->object)
                nodes.push_back(link->object.get());
    }
    return seen;
}

TEST(SceneArena, ReorderingKeepsEveryFaceAndReferenceThroughChainsAndCycles)
{
    struct Case {
        const char* name;
        int faces;
        std::vector<int> dead;
    };
    const std::vector<Case> cases {
        { "one face", 1, {} },
        { "cycles only", 9, {} },
        { "dead slots start chains", 12, { 0, 4, 5, 11 } },
        { "all but one dead", 6, { 0, 1, 2, 3, 4 } },
        { "many", 3000, { 7, 8, 9, 500, 2999 } },
    };
    for (const Case& c : cases) {
        Built built = BuildNumbered(c.faces, c.dead, false);
        const Seen before = Look(*built.root);
        ASSERT_TRUE(PlaceFaces(*built.root)) << c.name;
        EXPECT_EQ(Look(*built.root), before) << c.name;
        const auto faces = FacesInDrawOrder(*built.root);
        ExpectSlotsInDrawOrder(*built.root->arena, faces, c.name);
        for (const Face* f : faces) {
            const auto* text = dynamic_cast<const TextFace*>(f);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(*text->text, "face " + std::to_string(int(f->box.center.x))) << c.name;
        }
    }
}

// Every node's extreme faces, node by node in draw order.
std::vector<const Face*> Extremes(const SceneNode& top)
{
    // Keeps addresses, unlike Look: after a refusal the pointers themselves must be the same.
    std::vector<const Face*> extremes;
    std::vector<const SceneNode*> nodes { &top };
    while (!nodes.empty()) {
        const SceneNode* node = nodes.back();
        nodes.pop_back();
        extremes.insert(extremes.end(),
                        { node->minXFace, node->minYFace, node->minZFace, node->maxXFace,
                          node->maxYFace, node->maxZFace });
        for (auto* link = node->childNodes.first; link != nullptr; link = link->next)
            if (link->object)
                nodes.push_back(link->object.get());
    }
    return extremes;
}

TEST(SceneArena, FacesThatCannotMoveOrAreHeldElsewhereStayWhereTheyAre)
{
    // A face of the arena held outside the tree would be moved from under its holder.
    Built held = BuildNumbered(8, {}, true);
    const auto before = FacesInDrawOrder(*held.root);
    const auto extremes = Extremes(*held.root);
    EXPECT_FALSE(PlaceFaces(*held.root));
    EXPECT_EQ(FacesInDrawOrder(*held.root), before);
    EXPECT_EQ(Extremes(*held.root), extremes);
    EXPECT_EQ(Look(*held.root).faces.size(), 8u);

    // A face of a derived class cannot be moved as its base.
    class Derived : public TextFace {
    public:
        Derived()
            : TextFace(0.0, 0.0, 0.0, 1.0, 1.0, 1.0, IdentityMatrix(), nullptr, 0.0, 0.0, 0.0, 1.0,
                       1.0)
        { }
    };
    static_assert(sizeof(Derived) == sizeof(TextFace));
    Built derived = BuildNumbered(8, {}, false);
    {
        ArenaScope scope(*derived.root->arena);
        derived.root->faces.InsertLast(new Derived);
    }
    const auto order = FacesInDrawOrder(*derived.root);
    EXPECT_FALSE(PlaceFaces(*derived.root));
    EXPECT_EQ(FacesInDrawOrder(*derived.root), order);
}

} // namespace
} // namespace quorvell
