#include "family/FamilyStore.h"
#include "geometry/DrawList.h"
#include "geometry/SceneNode.h"
#include "platform/DeviceContext.h"
#include "render/Renderer.h"
#include "tests/reference/RecursivePasses.h"
#include "tests/support/ListPasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Random scene graphs run through the iterative passes and through the recursive ones
// they replaced; everything the passes write, and the order they do it in, must agree.

namespace quorvell {
namespace {

namespace ref = recursive_reference;

using Log = std::vector<std::string>;

class LoggedFace : public BoxFace {
public:
    LoggedFace(int id, Log& log, double cx, double cy, double cz, double hx, double hy,
               const Matrix4& matrix)
        : BoxFace(cx, cy, cz, hx, hy, 0.0, matrix)
        , id(id)
        , log(log)
    { }
    ~LoggedFace() override { log.push_back("~face " + std::to_string(id)); }
    void Draw(DrawSurface& s, Renderer& r, const Matrix4& m, std::uint8_t quick) override
    {
        log.push_back("draw " + std::to_string(id));
        BoxFace::Draw(s, r, m, quick);
    }
    void Project(DrawSurface& s, Renderer& r, const Matrix4& m, int& depth, std::uint8_t quick,
                 std::uint8_t force) override
    {
        log.push_back("project " + std::to_string(id));
        BoxFace::Project(s, r, m, depth, quick, force);
    }

    int id;
    Log& log;
};

class LoggedNode : public FamilyNode {
public:
    LoggedNode(int id, Log& log, const Matrix4& matrix)
        : FamilyNode(0, 0, 0, 0, 0, 0, matrix)
        , id(id)
        , log(log)
    { }
    ~LoggedNode() override { log.push_back("~node " + std::to_string(id)); }
    int id;
    Log& log;
};

class LoggedRoot : public SceneRoot {
public:
    LoggedRoot(int id, Log& log, const Matrix4& matrix)
        : SceneRoot(0, 0, 0, 0, 0, 0, matrix)
        , id(id)
        , log(log)
    { }
    ~LoggedRoot() override { log.push_back("~root " + std::to_string(id)); }
    int id;
    Log& log;
};

std::string DestroyedName(const SceneNode& node)
{
    if (const auto* n = dynamic_cast<const LoggedNode*>(&node)) {
        return "~node " + std::to_string(n->id);
    }
    return "~root " + std::to_string(dynamic_cast<const LoggedRoot&>(node).id);
}

// One random graph; two graphs made from the same seed are identical.
struct Graph {
    Log log;
    std::vector<std::unique_ptr<Person>> persons;
    std::vector<std::unique_ptr<Union>> unions;
    std::unique_ptr<SceneNode> root;
    std::vector<SceneNode*> nodes; // in the order they were made
    std::vector<FamilyNode*> familyNodes;
    std::vector<Face*> faces;
    std::mt19937 rng;

    explicit Graph(unsigned seed)
        : rng(seed)
    {
        root.reset(MakeNode(0));
        AddUnions();
    }

    double Real(double lo, double hi)
    {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    }
    bool Chance(double p) { return Real(0.0, 1.0) < p; }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    Matrix4 RandomMatrix()
    {
        if (Chance(0.3)) {
            return IdentityMatrix(); // as most group nodes of a real scene have
        }
        return Multiply(TranslationMatrix(Real(-4, 4), Real(-4, 4), Real(-1, 1)),
                        ScalingMatrix(Real(0.6, 1.4), Real(0.6, 1.4), 1.0));
    }

    SceneNode* MakeNode(int level)
    {
        const int id = static_cast<int>(nodes.size());
        SceneNode* node = nullptr;
        if (level > 0 && Chance(0.15)) {
            node = new LoggedRoot(id, log, RandomMatrix());
        } else {
            auto* family = new LoggedNode(id, log, RandomMatrix());
            familyNodes.push_back(family);
            node = family;
        }
        nodes.push_back(node);
        for (int i = level == 0 ? 1 + Below(3) : Below(4); i > 0; --i) {
            auto* face = new LoggedFace(static_cast<int>(faces.size()), log, Real(-3, 3),
                                        Real(-3, 3), Real(-1, 1), Real(0.5, 3), Real(0.5, 3),
                                        TranslationMatrix(Real(-1, 1), Real(-1, 1), 0));
            faces.push_back(face);
            Chance(0.5) ? node->faces.InsertFirst(face) : node->faces.InsertLast(face);
            if (Chance(0.05)) {
                node->faces.InsertLast(static_cast<Face*>(nullptr));
            }
        }
        const int children = level == 0 ? 2 + Below(3) : level < 6 ? Below(level < 2 ? 5 : 3) : 0;
        for (int i = 0; i < children; ++i) {
            SceneNode* child = MakeNode(level + 1);
            Chance(0.5) ? node->childNodes.InsertFirst(child) : node->childNodes.InsertLast(child);
            if (Chance(0.05)) {
                node->childNodes.InsertFirst(static_cast<SceneNode*>(nullptr));
            }
        }
        return node;
    }

    Person* RandomPerson()
    {
        if (Chance(0.15)) {
            return nullptr;
        }
        persons.push_back(std::make_unique<Person>("P"));
        if (Chance(0.8)) {
            persons.back()->sign = familyNodes[std::size_t(Below(int(familyNodes.size())))];
        }
        return persons.back().get();
    }

    void AddUnions()
    {
        for (FamilyNode* node : familyNodes) {
            if (!Chance(0.3)) {
                continue;
            }
            unions.push_back(std::make_unique<Union>(RandomPerson(), RandomPerson()));
            for (int i = Below(4); i > 0; --i) {
                unions.back()->children.push_back(RandomPerson());
            }
            node->union_ = unions.back().get();
        }
    }

    int IndexOf(const Face* face) const
    {
        for (std::size_t i = 0; i < faces.size(); ++i) {
            if (faces[i] == face) {
                return int(i);
            }
        }
        return face == nullptr ? -1 : -2;
    }
    int IndexOf(const SceneNode* node) const
    {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i] == node) {
                return int(i);
            }
        }
        return node == nullptr ? -1 : -2;
    }
};

// Equal, or both not a number: the same result of the same arithmetic.
bool Same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}
bool Same(const Vec4& a, const Vec4& b)
{
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w);
}
bool Same(const Matrix4& a, const Matrix4& b)
{
    return std::equal(a.m.begin(), a.m.end(), b.m.begin(),
                      [](double x, double y) { return Same(x, y); });
}
template <std::size_t N>
bool Same(const std::array<Vec4, N>& a, const std::array<Vec4, N>& b)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (!Same(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

bool Same(const NodeCorners& a, const NodeCorners& b)
{
    for (std::size_t k = 0; k < NodeCorners::size(); ++k) {
        if (!Same(a[k], b[k])) {
            return false;
        }
    }
    return true;
}

// Everything a pass may write, node by node and face by face.
void ExpectSameState(const Graph& a, const Graph& b, const std::string& when)
{
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    EXPECT_EQ(a.log, b.log) << when;
    for (std::size_t i = 0; i < a.nodes.size(); ++i) {
        const SceneNode& x = *a.nodes[i];
        const SceneNode& y = *b.nodes[i];
        EXPECT_TRUE(Same(x.box.Centre(), y.box.Centre()) && Same(x.box.corners, y.box.corners))
            << when << ": box of node " << i;
        EXPECT_TRUE(Same(x.screenBounds.Get().q, y.screenBounds.Get().q))
            << when << ": bounds of node " << i;
        const Face* xs[] = {
            x.minXFace, x.minYFace, x.minZFace, x.maxXFace, x.maxYFace, x.maxZFace
        };
        const Face* ys[] = {
            y.minXFace, y.minYFace, y.minZFace, y.maxXFace, y.maxYFace, y.maxZFace
        };
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(a.IndexOf(xs[k]), b.IndexOf(ys[k]))
                << when << ": face ref " << k << " of node " << i;
        }
    }
    for (std::size_t i = 0; i < a.faces.size(); ++i) {
        const Face& x = *a.faces[i];
        const Face& y = *b.faces[i];
        EXPECT_TRUE(Same(x.viewBox.matrix, y.viewBox.matrix)) << when << ": view of face " << i;
        EXPECT_TRUE(Same(x.box.projected, y.box.projected)) << when << ": corners of face " << i;
        EXPECT_TRUE(Same(x.screenBounds.q, y.screenBounds.q)) << when << ": bounds of face " << i;
        EXPECT_EQ(x.marked, y.marked) << when << ": mark of face " << i;
        EXPECT_EQ(x.drawn, y.drawn) << when;
    }
}

struct Pane {
    DeviceContext dc { 64, 64 };
    DrawSurface surface { &dc };
    Renderer renderer;
};

// The view puts the graph's few units around the middle of the 64-pixel pane.
const Matrix4 kView = Multiply(TranslationMatrix(32, 32, 0), ScalingMatrix(3, 3, 3));

class IterativePasses : public ::testing::TestWithParam<unsigned> { };

TEST_P(IterativePasses, WriteAndOrderEverythingAsTheRecursivePassesDid)
{
    Graph a(GetParam()); // through the recursive reference
    Graph b(GetParam()); // through the passes
    ASSERT_GT(a.nodes.size(), 1u);
    std::mt19937 rng(GetParam() * 7919u);
    auto below = [&rng](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };

    // Refits, repeated after frames moved: the seed from a child's old box must carry over.
    ref::UpdateBounds(*a.root);
    b.root->UpdateBounds();
    ExpectSameState(a, b, "refit");
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 4; ++k) {
            const std::size_t n = below(a.nodes.size());
            const auto row = static_cast<std::uint16_t>(below(3));
            const double value = double(below(9)) - 4.0;
            SetFrameEntry(a.nodes[n], row, 3, value);
            SetFrameEntry(b.nodes[n], row, 3, value);
        }
        ref::UpdateBounds(*a.root);
        b.root->UpdateBounds();
        ExpectSameState(a, b, "refit after moves " + std::to_string(round));
    }

    Pane pa;
    Pane pb;
    testing::ListPasses passes(*b.root);
    ref::Draw(*a.root, pa.surface, pa.renderer, kView, 0);
    passes.Draw(pb.surface, pb.renderer, kView);
    ExpectSameState(a, b, "draw");
    EXPECT_NE(a.log.size(), 0u);
    ref::DrawLinks(*a.root, pa.surface, pa.renderer, kView, 0);
    passes.DrawLinks(pb.surface, pb.renderer);
    ExpectSameState(a, b, "links");
    const auto pixels = pa.dc.Pixels();
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), pb.dc.Pixels().begin()));
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), Rgb(0, 0, 0)), 0);

    for (int trial = 0; trial < 6; ++trial) {
        for (int k = trial % 3; k > 0; --k) {
            const std::size_t f = below(a.faces.size());
            a.faces[f]->marked = b.faces[f]->marked = 1;
        }
        for (int wanted = 1; wanted <= 3; ++wanted) {
            const bool preset = trial == 5;
            int depthA = 7;
            int depthB = 7;
            SceneNode* foundA = preset ? a.nodes[0] : nullptr;
            SceneNode* foundB = preset ? b.nodes[0] : nullptr;
            ref::Project(*a.root, pa.surface, pa.renderer, kView, depthA, foundA, wanted, 0, 0);
            passes.Project(pb.surface, pb.renderer, kView, depthB, foundB, wanted);
            const std::string when = "project " + std::to_string(wanted);
            EXPECT_EQ(depthA, depthB) << when;
            EXPECT_EQ(a.IndexOf(foundA), b.IndexOf(foundB)) << when;
            // The list visits only the faces whose projection writes anything.
            a.log.clear();
            b.log.clear();
            ExpectSameState(a, b, when);
        }
    }

    for (std::size_t f = 0; f < a.faces.size(); ++f) {
        if (below(7) == 0) {
            a.faces[f]->marked = b.faces[f]->marked = 1;
        }
    }
    for (int trial = 0; trial < 8; ++trial) {
        const Vec4 p { double(below(64)), double(below(64)), 100.0, 1.0 };
        const auto force = static_cast<std::uint8_t>(trial % 2);
        Face* bestA = nullptr;
        Face* bestB = nullptr;
        double distanceA = 0.0;
        double distanceB = 0.0;
        Vec4 hitA;
        Vec4 hitB;
        ref::Pick(*a.root, p, bestA, distanceA, hitA, force);
        passes.FaceFlagsChanged(); // the marks were set from outside the views
        passes.Pick(p, bestB, distanceB, hitB, force);
        EXPECT_EQ(a.IndexOf(bestA), b.IndexOf(bestB)) << "pick " << trial;
        EXPECT_EQ(distanceA, distanceB);
        EXPECT_TRUE(Same(hitA, hitB));
        ExpectSameState(a, b, "pick " + std::to_string(trial));
        for (const Face* face : b.faces) {
            EXPECT_EQ(face->marked, 0);
        }
    }

    // Destruction: every node (by class) and face once, in the recursive order.
    Log expected;
    ref::DestructionOrder(*b.root, [&expected](const SceneNode* node, const Face* face) {
        expected.push_back(node != nullptr ? DestroyedName(*node)
                                           : "~face " +
                                   std::to_string(static_cast<const LoggedFace*>(face)->id));
    });
    b.log.clear();
    b.root.reset();
    EXPECT_EQ(b.log, expected);
    EXPECT_EQ(expected.size(), b.nodes.size() + b.faces.size());
}

// The flat lists the views use in place of the passes: under a plain and a turned view,
// the same faces drawn in the same order with the same matrices, the same pixels and
// links, and the same picks over the whole pane, ties and all, with the same marks and
// bounds left behind. A pane's composed matrices are made again for another list.
TEST_P(IterativePasses, FlatListsDrawLinkAndPickAsThePasses)
{
    Graph a(GetParam()); // through the passes
    Graph b(GetParam()); // through the flat lists
    a.root->UpdateBounds();
    b.root->UpdateBounds();
    std::mt19937 rng(GetParam() * 104729u);
    auto below = [&rng](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    const Matrix4 turned = Multiply(
        TranslationMatrix(32, 32, 0),
        Multiply(RotationMatrix(1.2, Vec4 { 1, 0, 0, 1 }),
                 Multiply(RotationMatrix(1.5707, Vec4 { 0, 1, 0, 1 }), ScalingMatrix(3, 3, 3))));
    // Close up, where faces cover much of the pane and beyond.
    const Matrix4 near = Multiply(TranslationMatrix(-400, -300, 0), ScalingMatrix(40, 40, 40));
    DrawList::ComposedView composed;
    {
        // Composed for a list that is gone by the time the real one is made.
        Graph other(GetParam() + 1000u);
        DrawList gone(*other.root);
        gone.Compose(kView, composed);
    }
    DrawList list(*b.root);
    // A view that is not finite: identity nodes would not pass it on in shared slots, so
    // the list composes it node by node, as the passes do.
    const Matrix4 endless = ScalingMatrix(std::numeric_limits<double>::infinity(), 1, 1);
    {
        Pane pa;
        Pane pb;
        a.log.clear();
        b.log.clear();
        ref::Draw(*a.root, pa.surface, pa.renderer, endless, 0);
        list.Compose(endless, composed);
        list.Draw(pb.surface, pb.renderer, composed, 0);
        ExpectSameState(a, b, "draw under a view that is not finite");
    }
    for (const Matrix4* view : { &kView, &turned, &near }) {
        Pane pa;
        Pane pb;
        a.log.clear();
        b.log.clear();
        ref::Draw(*a.root, pa.surface, pa.renderer, *view, 0);
        list.Compose(*view, composed);
        list.Draw(pb.surface, pb.renderer, composed, 0);
        ExpectSameState(a, b, "draw");
        ref::DrawLinks(*a.root, pa.surface, pa.renderer, *view, 0);
        list.DrawLinks(pb.surface, pb.renderer); // no face draws links of its own
        const auto pixels = pa.dc.Pixels();
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), pb.dc.Pixels().begin()));

        // A grid over the pane, and the middle of every face as it was drawn.
        std::vector<Vec4> points;
        for (int y = 0; y < 64; y += 3) {
            for (int x = 0; x < 64; x += 3) {
                points.push_back(Vec4 { double(x), double(y), 100.0, 1.0 });
            }
        }
        for (const Face* face : a.faces) {
            Vec4 c = Transform(face->viewBox.matrix, face->box.center);
            points.push_back(Vec4 { c.x, c.y, 100.0, 1.0 });
        }
        // Far off the pane, and on no number.
        points.push_back(Vec4 { -5000.0, 20.0, 100.0, 1.0 });
        points.push_back(Vec4 { 2e4, 2e4, 100.0, 1.0 });
        points.push_back(Vec4 { std::nan(""), 20.0, 100.0, 1.0 });
        std::shuffle(points.begin(), points.end(), rng);
        int hits = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            {
                const Vec4& p = points[i];
                const int x = int(p.x);
                const int y = int(p.y);
                const auto force = static_cast<std::uint8_t>(i % 2);
                if (below(4) == 0) {
                    const std::size_t f = below(a.faces.size());
                    a.faces[f]->marked = b.faces[f]->marked = 1;
                    list.FaceFlagsChanged();
                }
                Face* bestA = nullptr;
                Face* bestB = nullptr;
                double distanceA = kNoHit;
                double distanceB = kNoHit;
                Vec4 hitA;
                Vec4 hitB;
                if (i % 40 == 30) {
                    // Drawn again: the list picks through what it drew once more.
                    ref::Draw(*a.root, pa.surface, pa.renderer, *view, 0);
                    list.Draw(pb.surface, pb.renderer, composed, 0);
                }
                const bool afterProject = i % 40 == 0;
                if (afterProject) {
                    // Project writes node and face bounds, which the next pick must reset.
                    const Matrix4& under = *view;
                    int depthA = -1;
                    int depthB = -1;
                    SceneNode* foundA = nullptr;
                    SceneNode* foundB = nullptr;
                    ref::Project(*a.root, pa.surface, pa.renderer, under, depthA, foundA, 1, 0, 0);
                    list.Project(pb.surface, pb.renderer, under, depthB, foundB, 1, 0);
                }
                ref::Pick(*a.root, p, bestA, distanceA, hitA, force);
                list.Pick(p, bestB, distanceB, hitB, force, composed);
                if (afterProject) {
                    a.log.clear();
                    b.log.clear();
                    ExpectSameState(a, b, "pick after project");
                }
                const std::string when = "pick at " + std::to_string(x) + "," + std::to_string(y);
                ASSERT_EQ(a.IndexOf(bestA), b.IndexOf(bestB)) << when;
                EXPECT_EQ(distanceA, distanceB) << when;
                EXPECT_TRUE(Same(hitA, hitB)) << when;
                hits += bestA != nullptr ? 1 : 0;
            }
        }
        EXPECT_GT(hits, 0);
        a.log.clear(); // the faces' own links, which no face class of the program draws
        b.log.clear();
        ExpectSameState(a, b, "picks");
    }
}

// The list's Project against the tree's search pass, one after the other on the same
// graphs, so that each trial starts from the bounds the last one left (a node's bounds are
// merged into, not replaced, when its last face link holds nothing): the same depth and
// found node, and the same view matrices and bounds in every face and node, also after
// the pick that follows. The faces' own Project calls are not compared: the list leaves
// out those that do nothing.
TEST_P(IterativePasses, FlatProjectFindsAndWritesAsTheSearchPass)
{
    Graph a(GetParam()); // through the tree's pass
    Graph b(GetParam()); // through the list
    a.root->UpdateBounds();
    b.root->UpdateBounds();
    std::mt19937 rng(GetParam() * 15485863u);
    auto below = [&rng](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Matrix4 turned =
        Multiply(TranslationMatrix(32, 32, 0),
                 Multiply(RotationMatrix(0.7, Vec4 { 1, 0, 0, 1 }), ScalingMatrix(3, 3, 3)));
    struct View {
        const char* name;
        Matrix4 matrix;
    };
    const View views[] = {
        { "plain", kView },
        { "turned", turned },
        // Identity nodes do not pass these on unchanged: the products must be the tree's.
        { "infinite", ScalingMatrix(inf, 1, 1) },
        { "not a number", Multiply(TranslationMatrix(std::nan(""), 0, 0), kView) },
    };
    // Which faces are marked: by index into the graph's faces, the first ones being the
    // root's own; -1 draws one at random.
    struct Marks {
        const char* name;
        std::vector<int> faces;
    };
    const Marks table[] = {
        { "none", {} },
        { "one", { -1 } },
        { "three", { -1, -1, -1 } },
        { "a face of the root", { 0 } },
        { "the root's and another", { 0, -1 } },
        { "all", {} },
    };
    Pane pa;
    Pane pb;
    // Bounds written before the list is made are the list's to reset too.
    for (Graph* g : { &a, &b }) {
        int depth = -1;
        SceneNode* found = nullptr;
        ref::Project(*g->root, pa.surface, pa.renderer, kView, depth, found, 1, 0, 1);
    }
    DrawList list(*b.root);
    for (const View& view : views) {
        for (const Marks& marks : table) {
            const bool all = std::string(marks.name) == "all";
            for (std::size_t f = 0; f < a.faces.size(); ++f) {
                a.faces[f]->marked = b.faces[f]->marked = all ? 1 : 0;
            }
            for (int m : marks.faces) {
                const std::size_t f = m < 0 ? below(a.faces.size()) : std::size_t(m);
                a.faces[f]->marked = b.faces[f]->marked = 1;
            }
            for (int wanted = 0; wanted <= 3; ++wanted) {
                for (bool preset : { false, true }) {
                    const std::string when = std::string(view.name) + ", marks " + marks.name +
                        ", wanted " + std::to_string(wanted) + (preset ? ", found preset" : "");
                    int depthA = preset ? 5 : -1;
                    int depthB = depthA;
                    SceneNode* foundA = preset ? a.nodes.back() : nullptr;
                    SceneNode* foundB = preset ? b.nodes.back() : nullptr;
                    ref::Project(*a.root, pa.surface, pa.renderer, view.matrix, depthA, foundA, wanted, 0,
                                    0);
                    list.Project(pb.surface, pb.renderer, view.matrix, depthB, foundB, wanted, 0);
                    EXPECT_EQ(depthA, depthB) << when;
                    EXPECT_EQ(a.IndexOf(foundA), b.IndexOf(foundB)) << when;
                    a.log.clear();
                    b.log.clear();
                    ExpectSameState(a, b, when);
                }
            }
            // The list's next pick resets what its projections wrote, and only that is
            // left to it: every bound must be reset as the tree's pick resets them all.
            const Vec4 p { 32.0, 32.0, 100.0, 1.0 };
            Face* bestA = nullptr;
            Face* bestB = nullptr;
            double distanceA = kNoHit;
            double distanceB = kNoHit;
            Vec4 hitA;
            Vec4 hitB;
            ref::Pick(*a.root, p, bestA, distanceA, hitA, 1);
            // A pane that has not drawn the list picks the faces where they are now.
            DrawList::ComposedView undrawn;
            list.Pick(p, bestB, distanceB, hitB, 1, undrawn);
            const std::string when = std::string(view.name) + ", pick after marks " + marks.name;
            EXPECT_EQ(a.IndexOf(bestA), b.IndexOf(bestB)) << when;
            ExpectSameState(a, b, when);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RandomGraphs, IterativePasses, ::testing::Range(1u, 25u));

} // namespace
} // namespace quorvell
