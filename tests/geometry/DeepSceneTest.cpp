#include "SceneTestSupport.h"
#include "tests/support/ListPasses.h"

#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "platform/DeviceContext.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>

// A family line of a hundred thousand generations nests the scene hundreds of thousands
// of levels deep; every pass and the teardown must follow it on the ordinary call stack.

namespace quorvell {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kLevels = 300000; // still far beyond what one call per level could reach
#else
constexpr int kLevels = 1000000;
#endif

constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kWhite = Rgb(255, 255, 255);

int nodesDestroyed = 0;
int facesDestroyed = 0;

class CountedNode : public FamilyNode {
public:
    explicit CountedNode(const Matrix4& matrix)
        : FamilyNode(0, 0, 0, 0, 0, 0, matrix)
    { }
    ~CountedNode() override { ++nodesDestroyed; }
};

class CountedFace : public BoxFace {
public:
    CountedFace()
        : BoxFace(0, 0, 0, 8, 8, 0, IdentityMatrix())
    { }
    ~CountedFace() override { ++facesDestroyed; }
};

TEST(DeepScene, EveryPassAndTheTeardownFollowAChainFarDeeperThanTheCallStack)
{
    // A chain of kLevels nodes, the top one moving everything to the middle of the pane;
    // one 16 x 16 panel at the bottom, and a union sign just above it whose partner's sign
    // is the bottom node.
    auto root = std::make_unique<CountedNode>(TranslationMatrix(32, 32, 0));
    SceneNode* level1 = nullptr;
    SceneNode* node = root.get();
    for (int i = 1; i < kLevels; ++i) {
        node = node->childNodes.InsertFirst(new CountedNode(IdentityMatrix()));
        level1 = level1 != nullptr ? level1 : node;
    }
    auto* bottom = static_cast<CountedNode*>(node);
    Face* face = bottom->faces.InsertLast(new CountedFace);
    Person partner("Partner");
    partner.sign = bottom;
    Union couple(&partner, nullptr);
    // The union sign is the parent of the bottom node: found again by a second walk down.
    SceneNode* above = root.get();
    while (above->childNodes.FirstObject() != bottom) {
        above = above->childNodes.FirstObject();
    }
    static_cast<FamilyNode*>(above)->union_ = &couple;

    // Each node seeds its refit from its first child's box as it was before that child's
    // refit, so the flat panel's z reaches the union sign on the second refit.
    root->UpdateBounds();
    root->UpdateBounds();
    EXPECT_EQ(above->minZFace, face);
    EXPECT_EQ(root->minXFace, face);
    EXPECT_EQ(root->maxYFace, face);
    EXPECT_EQ(root->box.Centre().x, 0.0);
    EXPECT_EQ(root->box.corners[1].x, 8.0);
    EXPECT_EQ(root->box.corners[3].y, -8.0);

    DeviceContext dc(64, 64);
    DrawSurface surface { &dc };
    Renderer renderer;
    testing::ListPasses passes(*root);
    passes.Draw(surface, renderer, IdentityMatrix());
    EXPECT_EQ(face->drawn, 1);
    EXPECT_EQ(face->viewBox.matrix.m, TranslationMatrix(32, 32, 0).m);
    EXPECT_EQ(dc.Pixel(24, 32), kBlack); // the panel's left edge
    EXPECT_EQ(dc.Pixel(32, 32), kWhite);

    // The union line runs across the panel, from its right edge to its left edge, at the
    // device corners a sign panel's fill leaves behind (a wire box leaves none).
    for (std::size_t k = 0; k < 4; ++k) {
        face->box.projected[k] = Transform(face->viewBox.matrix, face->box.corners[k]);
    }
    passes.DrawLinks(surface, renderer);
    EXPECT_EQ(dc.Pixel(32, 32), kBlack);

    face->marked = 1;
    // The forced pass below the found node reports depth 0 upward; above it, each list
    // adds one again, so only a node found at the top leaves 0 behind.
    struct Search {
        int wanted;
        SceneNode* found;
        int depth;
    };
    for (const Search search :
         { Search { 1, bottom, kLevels - 2 }, Search { kLevels - 1, level1, 0 } }) {
        int depth = -1;
        SceneNode* found = nullptr;
        passes.Project(surface, renderer, IdentityMatrix(), depth, found, search.wanted);
        EXPECT_EQ(found, search.found) << search.wanted;
        EXPECT_EQ(depth, search.depth) << search.wanted;
        ASSERT_NE(found, nullptr);
        // The forced pass carried the panel's device corners up to the found node.
        EXPECT_EQ(found->screenBounds.Get().q[0].x, 24.0);
        EXPECT_EQ(found->screenBounds.Get().q[0].y, 40.0);
        EXPECT_EQ(found->screenBounds.Get().q[2].x, 40.0);
    }

    Face* best = nullptr;
    double distance = 0.0;
    Vec4 hit;
    passes.Pick(Vec4 { 30, 35, 100, 1 }, best, distance, hit, 0);
    EXPECT_EQ(best, face);
    EXPECT_EQ(face->marked, 0);
    EXPECT_NEAR(hit.x, -2.0, 1e-9);
    EXPECT_NEAR(hit.y, 3.0, 1e-9);

    nodesDestroyed = 0;
    facesDestroyed = 0;
    root.reset();
    EXPECT_EQ(nodesDestroyed, kLevels);
    EXPECT_EQ(facesDestroyed, 1);
}

} // namespace
} // namespace quorvell
