#include "SceneTestSupport.h"

#include "family/FamilyStore.h"
#include "geometry/DrawList.h"
#include "geometry/SceneNode.h"
#include "platform/DeviceContext.h"
#include "render/Renderer.h"
#include "tests/reference/RecursivePasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace quorvell {
namespace {

using testing::NewGroup;
using testing::NewPanel;

constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kWhite = Rgb(255, 255, 255);

// Signs are drawn with the identity view, so every face's projected corners (copied
// from its corners at construction) are already device positions, y down.
FamilyNode* NewSign(SceneNode& parent, double cx, double cy, double hx, double hy,
                    Person* person = nullptr, Union* union_ = nullptr)
{
    auto* sign = parent.childNodes.InsertLast(
        new FamilyNode(0, 0, 0, 0, 0, 0, IdentityMatrix(), person, union_));
    sign->faces.InsertLast(NewPanel(cx, cy, 0, hx, hy));
    sign->UpdateBounds();
    return sign;
}

struct Family {
    Person mother { "Eva Berg" };
    Person father { "Karl Berg" };
    Person child { "Anna Berg" };
    Person unsigned_ { "Nils Berg" };
    Union parents { &mother, &father };
    FamilyNode root { 0, 0, 0, 0, 0, 0, IdentityMatrix() };
    FamilyNode* unionSign = nullptr;
    DeviceContext dc { 200, 100 };
    DrawSurface surface { &dc };
    Renderer renderer;

    Family()
    {
        parents.children = { &unsigned_, &child };
        SceneNode* group = root.childNodes.InsertLast(NewGroup());
        mother.sign = NewSign(*group, 20, 50, 10, 10, &mother);          // x 10..30
        unionSign = NewSign(*group, 100, 50, 10, 10, nullptr, &parents); // x 90..110, y 40..60
        father.sign = NewSign(*group, 180, 50, 10, 10, &father);         // x 170..190
        child.sign = NewSign(*group, 100, 88, 10, 8, &child);            // y 80..96
        parents.sign = unionSign;
    }

    // The links pass as the views run it, through a flat list of the family.
    void DrawLinks()
    {
        DrawList list(root);
        list.DrawLinks(surface, renderer);
    }
};

TEST(UnionLinks, JoinTheUnionSignToEachPartnerAndChildSign)
{
    Family family;
    family.DrawLinks();

    struct Probe {
        const char* where;
        int x;
        int y;
        Colour colour;
    };
    for (const Probe probe : {
             // To the partner on the left: from the union's -x edge to her +x edge.
             Probe { "left line", 60, 50, kBlack },
             Probe { "left line start", 90, 50, kBlack },
             Probe { "left line end, not painted", 30, 50, kWhite },
             // To the partner on the right: from the +x edge to his -x edge.
             Probe { "right line", 140, 50, kBlack },
             Probe { "right line start", 110, 50, kBlack },
             // Down to the child: from the union's lower edge to the child's upper edge.
             Probe { "child line", 100, 70, kBlack },
             Probe { "child line start", 100, 60, kBlack },
             Probe { "child line end, not painted", 100, 80, kWhite },
             // The faces themselves are not drawn by this pass.
             Probe { "union panel edge", 95, 40, kWhite },
             Probe { "inside the union panel", 100, 50, kWhite },
         }) {
        EXPECT_EQ(family.dc.Pixel(probe.x, probe.y), probe.colour) << probe.where;
    }
}

TEST(UnionLinks, SkipPartnersWithoutASignOrWithoutExtremeFaces)
{
    Family family;
    family.mother.sign = nullptr;
    // A sign that was never refitted has no anchor (w = 0): no line.
    auto stale = std::make_unique<FamilyNode>(0, 0, 0, 0, 0, 0, IdentityMatrix());
    stale->faces.InsertLast(NewPanel(180, 50, 0, 10, 10));
    family.father.sign = stale.get();
    family.child.sign = nullptr;

    family.DrawLinks();

    for (Colour pixel : family.dc.Pixels()) {
        ASSERT_EQ(pixel, kWhite);
    }
}

TEST(UnionLinks, NodesWithoutAUnionDrawNoLines)
{
    Family family;
    family.unionSign->union_ = nullptr;
    family.DrawLinks();
    for (Colour pixel : family.dc.Pixels()) {
        ASSERT_EQ(pixel, kWhite);
    }
}

// The flat list the views draw links through ends every line where the pass does, also
// for signs that lack some of their extreme faces, and asks a node of another class to
// draw its own.
TEST(UnionLinks, TheFlatListDrawsTheLinesOfThePass)
{
    struct Case {
        const char* name;
        void (*change)(Family&);
        bool lines; // whether any line is left
    };
    const Case cases[] = {
        { "whole family", [](Family&) {}, true },
        { "no mother's sign", [](Family& f) { f.mother.sign = nullptr; }, true },
        { "mother without a max-x face", [](Family& f) { f.mother.sign->maxXFace = nullptr; },
          true },
        { "child without a min-y face", [](Family& f) { f.child.sign->minYFace = nullptr; }, true },
        { "union without a max-y face", [](Family& f) { f.unionSign->maxYFace = nullptr; }, false },
        { "union without a min-z face", [](Family& f) { f.unionSign->minZFace = nullptr; }, false },
        { "child twice, unsigned sibling signed",
          [](Family& f) {
              f.parents.children.push_back(&f.child);
              f.unsigned_.sign = f.mother.sign;
          },
          true },
    };
    for (const Case& c : cases) {
        Family byPass;
        Family byList;
        c.change(byPass);
        c.change(byList);
        recursive_reference::DrawLinks(byPass.root, byPass.surface, byPass.renderer,
                                       IdentityMatrix(), 0);
        byList.DrawLinks();
        const auto pass = byPass.dc.Pixels();
        const auto flat = byList.dc.Pixels();
        EXPECT_TRUE(std::equal(pass.begin(), pass.end(), flat.begin(), flat.end())) << c.name;
        EXPECT_EQ(std::count(pass.begin(), pass.end(), kBlack) > 0, c.lines) << c.name;
    }
}

} // namespace
} // namespace quorvell
