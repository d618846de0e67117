/*
 * Checks that RefitTracker, which may skip work, ends with exactly the boxes and extreme faces
 * that a full recursive refit gives. One test drives two equal trees with the same seeded random
 * script: the first is changed and refitted through the tracker, the second is changed directly
 * and refitted by a recursive model. Nodes are matched by their index and faces by ids given at
 * creation, since the pointers differ between the trees. The other test uses a small fixed tree
 * with hand-worked numbers.
 */
#include "geometry/RefitTracker.h"

#include "geometry/Face.h"
#include "geometry/SceneNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

namespace quorvell {
namespace {

// A plain recursive refit around the current contents: the first face seeds, the first
// child after its refit overrides, then every face and child widens strictly; a node
// with neither keeps its face references and shrinks to its origin.
void FitAll(SceneNode& node)
{
    // Children are refitted first, because the items below read each child's box and extreme
    // faces; a parent fitted before them would take over stale values.
    for (NodeList::Link* l = node.childNodes.first; l != nullptr; l = l->next) {
        if (l->object)
            FitAll(*l->object);
    }
    double lo[3] = { 0, 0, 0 };
    double hi[3] = { 0, 0, 0 };
    Face* lowFace[3] = { node.minXFace, node.minYFace, node.minZFace };
    Face* highFace[3] = { node.maxXFace, node.maxYFace, node.maxZFace };
    // Corners and matrix of a face's or a node's box.
    struct Corners {
        std::array<Vec4, 8> corners;
        const Matrix4& matrix;
    };
    // Finds the lowest and highest corner in local space and transforms just those two, which
    // gives l <= h only if the matrix neither turns nor mirrors the box. The random script keeps
    // to translations and x scales from 0.5 to 1.5.
    auto extremes = [](const Corners& b, double(&l)[3], double(&h)[3]) {
        Vec4 a = b.corners[0], c = b.corners[0];
        for (const Vec4& k : b.corners) {
            a = { std::min(a.x, k.x), std::min(a.y, k.y), std::min(a.z, k.z), 1 };
            c = { std::max(c.x, k.x), std::max(c.y, k.y), std::max(c.z, k.z), 1 };
        }
        const Vec4 ta = Transform(b.matrix, a), tc = Transform(b.matrix, c);
        l[0] = ta.x;
        l[1] = ta.y;
        l[2] = ta.z;
        h[0] = tc.x;
        h[1] = tc.y;
        h[2] = tc.z;
    };
    // One candidate for the bounds. A face stands for itself on all three axes, while a child
    // hands up its own extreme faces, so a node's references lead to faces further down and not to
    // child nodes.
    struct Item {
        Corners box;
        Face* lows[3];
        Face* highs[3];
    };
    std::vector<Item> items;
    for (FaceList::Link* l = node.faces.first; l != nullptr; l = l->next) {
        if (Face* f = l->object.get())
            items.push_back({ { f->box.corners, f->box.matrix }, { f, f, f }, { f, f, f } });
    }
    for (NodeList::Link* l = node.childNodes.first; l != nullptr; l = l->next) {
        if (SceneNode* c = l->object.get()) {
            std::array<Vec4, 8> corners;
            for (std::size_t k = 0; k < corners.size(); ++k)
                corners[k] = c->box.corners[k];
            items.push_back({ { corners, c->box.matrix },
                              { c->minXFace, c->minYFace, c->minZFace },
                              { c->maxXFace, c->maxYFace, c->maxZFace } });
        }
    }
    const Item* seed = nullptr;
    if (node.childNodes.FirstObject() != nullptr) {
        // Faces were pushed before children, so with two faces the first child is items[2]. This
        // relies on faces.count matching the number of faces pushed.
        seed = &items[std::size_t(node.faces.count)]; // the first child
    } else if (!items.empty()) {
        seed = &items[0];
    }
    if (seed != nullptr) {
        extremes(seed->box, lo, hi);
        for (int a = 0; a < 3; ++a) {
            lowFace[a] = seed->lows[a];
            highFace[a] = seed->highs[a];
        }
    }
    for (const Item& item : items) {
        double l[3], h[3];
        extremes(item.box, l, h);
        for (int a = 0; a < 3; ++a) {
            // The strict comparison lets the earlier item keep the reference on a tie, and changes
            // nothing when the loop meets the seed again. The tracker must break ties the same
            // way, as the face references are compared too.
            if (l[a] < lo[a]) {
                lo[a] = l[a];
                lowFace[a] = item.lows[a];
            }
            if (h[a] > hi[a]) {
                hi[a] = h[a];
                highFace[a] = item.highs[a];
            }
        }
    }
    node.minXFace = lowFace[0];
    node.minYFace = lowFace[1];
    node.minZFace = lowFace[2];
    node.maxXFace = highFace[0];
    node.maxYFace = highFace[1];
    node.maxZFace = highFace[2];
    // ResizeBox takes a centre and half extents: x bounds 25 and 35 give centre 30 and half width
    // 5.
    ResizeBox(node.box, (lo[0] + hi[0]) * 0.5, (lo[1] + hi[1]) * 0.5, (lo[2] + hi[2]) * 0.5,
              (hi[0] - lo[0]) * 0.5, (hi[1] - lo[1]) * 0.5, (hi[2] - lo[2]) * 0.5);
}

// Two identical scene trees, driven by one random script: one refitted by the tracker,
// one by the plain refit above. After every refit both must hold the same boxes and the
// same extreme faces, whatever was moved, added or refitted before: the tracker may skip
// only what a refit would not change.
class TwinTrees {
public:
    explicit TwinTrees(unsigned seed)
        : random(seed)
    {
        for (Tree& t : trees) {
            t.root = std::make_unique<FamilyNode>(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix());
            t.nodes.push_back(t.root.get());
        }
        for (int i = 0; i < 30; ++i) {
            AddChild();
        }
    }

    void Step()
    {
        // Of ten equally likely values, four refit, four change a frame entry and two add a child.
        // The refit starts at a random node, so nodes outside its subtree may stay stale; both
        // trees must then be stale alike, because ExpectSame looks at every node.
        const int what = Pick(10);
        const std::size_t n = Pick(int(trees[0].nodes.size()));
        if (what < 4) {
            tracker.UpdateBounds(trees[0].nodes[n]);
            FitAll(*trees[1].nodes[n]);
            ExpectSame();
        } else if (what < 8) {
            // Row 0 or 1 sets entry (row, 3), a move along x or y. The value 2 is not used as a
            // row but selects the x scale at entry (0, 0), kept positive so that low and high
            // corners do not swap.
            const std::uint16_t row = std::uint16_t(Pick(3));
            const double value = row == 2 ? Uniform(0.5, 1.5) : Uniform(-50.0, 50.0);
            const std::uint16_t col = row == 2 ? 0 : 3; // a translation, or a scale
            tracker.SetFrameEntry(trees[0].nodes[n], row == 2 ? 0 : row, col, value);
            SetFrameEntry(trees[1].nodes[n], row == 2 ? 0 : row, col, value);
        } else {
            AddChild();
        }
    }

    void ExpectSame() const
    {
        // Values are compared exactly, so the tracker's arithmetic has to round as the plain refit
        // does. A failed ASSERT leaves just this function, which is why the test body checks for a
        // fatal failure after each step.
        for (std::size_t i = 0; i < trees[0].nodes.size(); ++i) {
            const SceneNode& a = *trees[0].nodes[i];
            const SceneNode& b = *trees[1].nodes[i];
            for (std::size_t k = 0; k < 8; ++k) {
                ASSERT_EQ(a.box.corners[k].x, b.box.corners[k].x)
                    << "node " << i << " corner " << k;
                ASSERT_EQ(a.box.corners[k].y, b.box.corners[k].y)
                    << "node " << i << " corner " << k;
                ASSERT_EQ(a.box.corners[k].z, b.box.corners[k].z)
                    << "node " << i << " corner " << k;
            }
            const Face* fa[] = { a.minXFace, a.minYFace, a.minZFace,
                                 a.maxXFace, a.maxYFace, a.maxZFace };
            const Face* fb[] = { b.minXFace, b.minYFace, b.minZFace,
                                 b.maxXFace, b.maxYFace, b.maxZFace };
            for (int r = 0; r < 6; ++r) {
                ASSERT_EQ(IdOf(0, fa[r]), IdOf(1, fb[r]))
                    << "node " << i << " face reference " << r;
            }
        }
    }

private:
    struct Tree {
        std::unique_ptr<FamilyNode> root;
        // Non-owning, in order of creation and not of position among siblings; the same index
        // names the twin nodes in both trees.
        std::vector<SceneNode*> nodes;
        std::unordered_map<const Face*, int> faceIds;
    };

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    double Uniform(double lo, double hi)
    {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    }

    // Turns a face into a number that can be compared between the trees: -1 for no face, -2 for
    // one that AddChild did not register.
    int IdOf(int tree, const Face* face) const
    {
        if (face == nullptr)
            return -1;
        auto found = trees[tree].faceIds.find(face);
        return found == trees[tree].faceIds.end() ? -2 : found->second;
    }

    void AddChild()
    {
        // The random values are all drawn before the loop over the trees, so both twins are built
        // from the same numbers; drawing inside it would make them differ.
        const std::size_t parent = Pick(int(trees[0].nodes.size()));
        const bool first = Pick(2) == 0;
        const int faceCount = Pick(3);
        Matrix4 m = TranslationMatrix(Uniform(-20, 20), Uniform(-20, 20), Uniform(-5, 5));
        std::vector<double> faceValues;
        for (int f = 0; f < faceCount; ++f) {
            for (int v = 0; v < 5; ++v)
                faceValues.push_back(Uniform(-10, 10));
        }
        for (int t = 0; t < 2; ++t) {
            auto child = std::make_unique<FamilyNode>(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, m);
            for (int f = 0; f < faceCount; ++f) {
                // Five values per face: centre x, y, z and two half extents, made non-negative by
                // abs. Face 1 reads entries 5 to 9.
                const double* v = &faceValues[std::size_t(f) * 5];
                Face* face = child->faces.InsertLast(new BoxFace(
                    v[0], v[1], v[2], std::abs(v[3]), std::abs(v[4]), 0.0, IdentityMatrix()));
                // The size is read before the new key is inserted, so ids run 0, 1, 2 in order of
                // creation and twin faces share an id.
                trees[t].faceIds[face] = int(trees[t].faceIds.size());
            }
            SceneNode* raw = child.get();
            SceneNode* owner = trees[t].nodes[parent];
            if (t == 0) {
                first ? (void)tracker.InsertFirst(owner, std::move(child))
                      : (void)tracker.InsertLast(owner, std::move(child));
            } else {
                first ? (void)owner->childNodes.InsertFirst(child.release())
                      : (void)owner->childNodes.InsertLast(child.release());
            }
            trees[t].nodes.push_back(raw);
        }
    }

    std::mt19937 random;
    RefitTracker tracker;
    Tree trees[2];
};

TEST(RefitTracker, MatchesAFullRefitAfterAnyChanges)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        TwinTrees twins(seed);
        for (int step = 0; step < 300; ++step) {
            twins.Step();
            if (::testing::Test::HasFatalFailure()) {
                FAIL() << "seed " << seed << " step " << step;
            }
        }
    }
}

// UpdateBounds seeds a node with its first child's box from before that child's refit,
// here the fresh child's zero box at the origin; the tracker fits the content as it is.
TEST(RefitTracker, FitsTheContentNotWhereTheFirstChildWasBefore)
{
    RefitTracker tracker;
    auto make = [] {
        auto outer = std::make_unique<FamilyNode>(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix());
        auto middle = std::make_unique<FamilyNode>(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix());
        middle->faces.InsertLast(new BoxFace(30.0, 30.0, 0.0, 5.0, 5.0, 0.0, IdentityMatrix()));
        outer->childNodes.InsertLast(middle.release());
        return outer;
    };
    auto plain = make();
    plain->UpdateBounds();
    // Corner 3 has the lowest x and corner 1 the highest. The seed spans 0 to 0, and widening it
    // by the panel's 25 to 35 moves only the upper end.
    EXPECT_EQ(plain->box.corners[3].x, 0.0); // reaches back to the stale seed

    auto tracked = make();
    tracker.UpdateBounds(tracked.get());
    EXPECT_EQ(tracked->box.corners[3].x, 25.0);
    EXPECT_EQ(tracked->box.corners[1].x, 35.0);
    EXPECT_EQ(tracked->minXFace, tracked->childNodes.FirstObject()->faces.FirstObject());

    // Moving the content's frame is heard: the next refit follows it.
    tracker.SetFrameEntry(tracked.get(), 0, 3, 100.0);
    // The new entry shows in this node's own box: the low x of 25 moves by 100 to 125.
    tracker.UpdateBounds(tracked.get());
    EXPECT_EQ(tracked->box.corners[3].x, 125.0);
}

} // namespace
} // namespace quorvell
