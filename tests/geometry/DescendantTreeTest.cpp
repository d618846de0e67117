#include "geometry/DescendantTree.h"

#include "family/FamilyStore.h"
#include "geometry/AncestorTree.h"
#include "geometry/LineageTree.h"
#include "geometry/LayoutSession.h"
#include "geometry/SceneNode.h"
#include "tests/support/FamilyFixture.h"
#include "tree/PersonSign.h"
#include "tree/UnionSign.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace quorvell {
namespace {

double WidthOf(const SceneNode* n)
{
    return FrameCorner(n, 1, 0) - FrameCorner(n, 0, 0);
}
double HeightOf(const SceneNode* n)
{
    return FrameCorner(n, 0, 1) - FrameCorner(n, 3, 1);
}
double XOf(const SceneNode* n)
{
    return FrameEntry(n, 0, 3);
}
double YOf(const SceneNode* n)
{
    return FrameEntry(n, 1, 3);
}

SceneNode* First(SceneNode* n)
{
    return n ? n->childNodes.FirstObject() : nullptr;
}

// The items of a chain's inner node as ArrangeRow lays them out: from the link before
// the last toward the first, left to right, then the last item, the head.
std::vector<SceneNode*> RowOf(SceneNode* outer)
{
    std::vector<SceneNode*> links;
    SceneNode* inner = First(First(outer));
    for (auto* l = inner ? inner->childNodes.first : nullptr; l != nullptr; l = l->next)
        links.push_back(l->object.get());
    if (links.empty())
        return links;
    std::vector<SceneNode*> row(links.rbegin() + 1, links.rend());
    row.push_back(links.back());
    return row;
}

bool Holds(SceneNode* top, const SceneNode* wanted)
{
    std::vector<SceneNode*> open { top };
    while (!open.empty()) {
        SceneNode* n = open.back();
        open.pop_back();
        if (n == wanted)
            return true;
        for (auto* l = n->childNodes.first; l; l = l->next)
            if (l->object)
                open.push_back(l->object.get());
    }
    return false;
}

TEST(DescendantTree, UnionRowHoldsTheChildrenInOrderUnderItsSign)
{
    ScopedYear year(2026);
    auto store =
        ReadFamilyText("Anna Berg\n- female\n- married Olof Lind\n"
                       "Kim Lind\n- mother Anna Berg\n- father Olof Lind\n- born 1960\n"
                       "Maximilian Lind\n- mother Anna Berg\n- father Olof Lind\n- born 1962\n");
    DescendantTree tree(*store, store->focus, nullptr);
    // Anna's row: her one union row, then her sign as head.
    const std::vector<SceneNode*> annaRow = RowOf(First(&tree));
    ASSERT_EQ(annaRow.size(), 2u);
    SceneNode* unionRow = annaRow[0];
    EXPECT_EQ(annaRow[1], store->focus->sign);
    EXPECT_EQ(XOf(unionRow), 0.0);
    EXPECT_EQ(XOf(annaRow[1]), (WidthOf(unionRow) + 5.0) * 0.5);
    EXPECT_EQ(YOf(annaRow[1]), -0.5 * HeightOf(annaRow[1]) - HeightOf(unionRow) - 5.0);

    // The union row: Kim, Maximilian (children order), then the union's sign.
    const std::vector<SceneNode*> children = RowOf(unionRow);
    ASSERT_EQ(children.size(), 3u);
    const double w1 = WidthOf(children[0]);
    const double w2 = WidthOf(children[1]);
    EXPECT_EQ(XOf(children[0]), 0.0);
    EXPECT_EQ(XOf(children[1]), w1 + 5.0);
    EXPECT_EQ(children[2], store->unions[0]->sign);
    EXPECT_EQ(XOf(children[2]), (w1 + w2 + 10.0) * 0.5);
    EXPECT_TRUE(Holds(children[0], store->FindPerson("Kim Lind")->sign));
    EXPECT_TRUE(Holds(children[1], store->FindPerson("Maximilian Lind")->sign));
    // Everything shown is marked arranged.
    for (const auto& p : store->persons) {
        if (p->name != "Olof Lind") {
            EXPECT_EQ(p->visited, 1) << p->name;
        }
    }
    EXPECT_EQ(store->unions[0]->visited, 1);
}

TEST(DescendantTree, LaterUnionRowsStandToTheLeft)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText(
        "Anna Berg\n- female\n- married Olof Lind on 1950\n- married Per Holm on 1960\n"
        "Kim Lind\n- mother Anna Berg\n- father Olof Lind\n"
        "Eva Holm\n- mother Anna Berg\n- father Per Holm\n");
    ASSERT_EQ(store->focus->unions.size(), 2u); // latest first: Per, then Olof
    DescendantTree tree(*store, store->focus, nullptr);
    const std::vector<SceneNode*> row = RowOf(First(&tree));
    ASSERT_EQ(row.size(), 3u);
    // Inserted last in union-list order and read back from the head: Olof's row first.
    EXPECT_TRUE(Holds(row[0], store->FindPerson("Kim Lind")->sign));
    EXPECT_TRUE(Holds(row[1], store->FindPerson("Eva Holm")->sign));
    EXPECT_EQ(XOf(row[0]), 0.0);
    EXPECT_EQ(XOf(row[1]), WidthOf(row[0]) + 5.0);
}

TEST(DescendantTree, PersonWithoutUnionsStandsAloneAboveNothing)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText("Anna Berg\n");
    DescendantTree tree(*store, store->focus, nullptr);
    const std::vector<SceneNode*> row = RowOf(First(&tree));
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(XOf(row[0]), 0.0);
    EXPECT_EQ(YOf(row[0]), -0.5 * HeightOf(row[0]) - 5.0);
    // Normalised: the content starts at the tree's origin.
    EXPECT_NEAR(tree.box.corners[3].x, 0.0, 1e-9);
    EXPECT_NEAR(tree.box.corners[3].y, 0.0, 1e-9);
}

// Each person and union is shown once, however often the family reaches them: cousins
// who marry, and a file in which someone is their own descendant.
TEST(DescendantTree, EveryoneIsShownOnceAcrossMarriagesAndLoops)
{
    const struct {
        const char* name;
        const char* family;
    } cases[] = {
        { "cousins marry",
          "Root Berg\n- married Eva Holm\n"
          "Ann Berg\n- father Root Berg\n- mother Eva Holm\n- female\n"
          "Bo Berg\n- father Root Berg\n- mother Eva Holm\n"
          "Cid Lind\n- mother Ann Berg\n"
          "Dag Berg\n- father Bo Berg\n- married Cid Lind\n"
          "Elin Berg\n- father Dag Berg\n- mother Cid Lind\n" },
        { "own grandchild",
          "Ada Berg\n- father Cai Berg\nBo Berg\n- father Ada Berg\nCai Berg\n- father Bo Berg\n" },
        { "own child", "Ada Berg\n- father Ada Berg\n" },
    };
    for (const auto& c : cases) {
        ScopedYear year(2026);
        auto store = ReadFamilyText(c.family);
        DescendantTree tree(*store, store->focus, nullptr);
        std::multiset<const void*> shown;
        std::vector<SceneNode*> open { &tree };
        while (!open.empty()) {
            SceneNode* n = open.back();
            open.pop_back();
            auto* f = dynamic_cast<FamilyNode*>(n);
            if (f && f->person && f->person->sign == f)
                shown.insert(f->person);
            if (f && f->union_ && f->union_->sign == f)
                shown.insert(f->union_);
            for (auto* l = n->childNodes.first; l; l = l->next)
                if (l->object)
                    open.push_back(l->object.get());
        }
        for (const void* record : shown)
            EXPECT_EQ(shown.count(record), 1u) << c.name;
        for (const auto& p : store->persons) { // all but Eva descend from the first
            if (p->name != "Eva Holm") {
                EXPECT_NE(p->sign, nullptr) << c.name << ": " << p->name;
            }
        }
    }
}

// A union already shown elsewhere (its sign is none here) still keeps the row of its
// children that were not shown yet; the last child's subtree heads that row.
TEST(DescendantTree, RowOfAUnionShownElsewhereKeepsItsChildren)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText("Anna Berg\n- female\n- married Olof Lind\n"
                                "Kim Lind\n- mother Anna Berg\n- father Olof Lind\n");
    store->unions[0]->visited = 1;
    DescendantTree tree(*store, store->focus, nullptr);
    const Person* kim = store->FindPerson("Kim Lind");
    ASSERT_NE(kim->sign, nullptr);
    EXPECT_TRUE(Holds(&tree, kim->sign));
    EXPECT_EQ(store->unions[0]->sign, nullptr);
}

TEST(LineageTree, AncestorsAboveTheDescendantsOnOneCentreLine)
{
    ScopedYear year(2026);
    auto store =
        ReadFamilyText("Kid Berg\n- father Olof Berg\n- mother Anna Lind\n- married Eva Holm\n"
                       "Lo Berg\n- father Kid Berg\n- mother Eva Holm\n");
    LineageTree lineage(*store, store->focus, nullptr);
    ASSERT_NE(lineage.ancestors, nullptr);
    ASSERT_NE(lineage.descendants, nullptr);
    // The member's sign belongs to the descendants; its ancestor slot stays empty.
    EXPECT_TRUE(lineage.ancestors->PersonRow(0).empty());
    EXPECT_TRUE(Holds(lineage.descendants, store->focus->sign));

    const SceneNode* a = lineage.ancestors;
    const SceneNode* d = lineage.descendants;
    auto centre = [](const SceneNode* n) {
        return (n->box.corners[0].x + n->box.corners[1].x) * 0.5;
    };
    EXPECT_NEAR(centre(a), centre(d), 1e-9);
    const double hA = HeightOf(a);
    const double hD = HeightOf(d);
    // The ancestors' frame goes up by their height and a fifth of both heights; their
    // content begins at the frame's own lowest y, the top row's centre line being y = 0.
    EXPECT_NEAR(YOf(a), -(hA + (hA + hD) * 0.2), 1e-9);
    EXPECT_NEAR(d->box.corners[3].y - a->box.corners[0].y, (hA + hD) * 0.2 - FrameCorner(a, 3, 1),
                1e-9);
    EXPECT_GT(d->box.corners[3].y, a->box.corners[0].y);
    EXPECT_NEAR(lineage.box.corners[3].x, 0.0, 1e-9);
    EXPECT_NEAR(lineage.box.corners[3].y, 0.0, 1e-9);
}

TEST(LineageTree, MemberAloneHasAnEmptyPedigreeAboveItsSign)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText("Anna Berg\n");
    LineageTree lineage(*store, store->focus, nullptr);
    ASSERT_NE(lineage.ancestors, nullptr);
    EXPECT_EQ(lineage.ancestors->generationCount, 1u);
    EXPECT_EQ(WidthOf(lineage.ancestors), 0.0);
    EXPECT_EQ(HeightOf(lineage.ancestors), 0.0);
    EXPECT_NEAR(YOf(lineage.ancestors), -(HeightOf(lineage.descendants) * 0.2), 1e-9);
}

// BuildDescendants as the rules read, one call per person, with the same row layout and
// refits; the tree's own walk keeps its own stack and must give the same scene. A person
// met again below themselves (the reader can file a child under its own union) is left out.
void LiteralDescendants(FamilyStore& store, SceneNode* container, Person* p,
                        std::set<const Person*>& onPath, RefitTracker& refits)
{
    if (!p)
        return;
    onPath.insert(p);
    FamilyNode *pi = nullptr, *pm = nullptr, *po = nullptr;
    std::unique_ptr<FamilyNode> heldP;
    auto chain = [](FamilyNode*& i, FamilyNode*& m, FamilyNode*& o,
                    std::unique_ptr<FamilyNode>& held) {
        const bool fresh = o == nullptr;
        const bool made = MakeGroupChain(i, m, o);
        if (fresh && o)
            held.reset(o);
        return made;
    };
    for (Union* u : p->unions) {
        if (!u)
            continue;
        FamilyNode *ui = nullptr, *um = nullptr, *uo = nullptr;
        std::unique_ptr<FamilyNode> heldU;
        for (Person* c : u->children)
            if (c && !c->visited && !c->sign && !onPath.count(c) && chain(ui, um, uo, heldU)) {
                FamilyNode* w = refits.InsertFirst(
                    ui,
                    std::make_unique<FamilyNode>(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix()));
                LiteralDescendants(store, w, c, onPath, refits);
                refits.UpdateBounds(w);
            }
        if ((!u->visited || uo) && chain(pi, pm, po, heldP)) {
            if (chain(ui, um, uo, heldU)) {
                if (auto sign = BuildUnionSign(store, u))
                    refits.InsertLast(ui, std::move(sign));
                DescendantTree::ArrangeRow(uo, refits);
            }
            if (pi && uo)
                refits.InsertLast(pi, std::move(heldU));
        }
    }
    if (!p->visited && chain(pi, pm, po, heldP)) {
        if (auto sign = BuildPersonSign(store, p))
            refits.InsertLast(pi, std::move(sign));
        DescendantTree::ArrangeRow(po, refits);
    }
    if (po) {
        refits.InsertFirst(container, std::move(heldP));
        refits.UpdateBounds(po);
    }
    onPath.erase(p);
}

// Where every sign's centre ends up, by the name it shows.
std::map<std::string, std::pair<double, double>> SignCentres(const SceneNode& top)
{
    std::map<std::string, std::pair<double, double>> at;
    std::vector<std::pair<const SceneNode*, Matrix4>> open { { &top, IdentityMatrix() } };
    while (!open.empty()) {
        auto [n, parent] = open.back();
        open.pop_back();
        const Matrix4 m = Multiply(parent, n->box.matrix);
        if (auto* f = dynamic_cast<const FamilyNode*>(n)) {
            const Vec4 c = Transform(m, n->box.Centre());
            if (f->person && f->person->sign == f)
                at[f->person->name] = { c.x, c.y };
            if (f->union_ && f->union_->sign == f)
                at["union of " + (f->union_->partner1 ? f->union_->partner1->name : "") + "/" +
                   (f->union_->partner2 ? f->union_->partner2->name : "")] = { c.x, c.y };
        }
        for (auto* l = n->childNodes.first; l; l = l->next)
            if (l->object)
                open.push_back({ l->object.get(), m });
    }
    return at;
}

TEST(DescendantTree, LaysOutRandomFamiliesAsTheRecursiveRulesDo)
{
    std::size_t signs = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 random(seed);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        // Each person's parents come later in the file, so no one descends from themselves;
        // the first person, the member, is the oldest.
        const int n = 4 + pick(25);
        auto name = [](int i) { return "P" + std::to_string(i) + " Row"; };
        std::string text;
        for (int i = n - 1; i >= 0; --i) {
            text += name(i) + "\n";
            if (i > 0 && pick(5) != 0)
                text += "- father " + name(pick(i)) + "\n";
            if (i > 0 && pick(3) != 0)
                text += "- mother " + name(pick(i)) + "\n";
            if (pick(4) == 0)
                text +=
                    "- married " + name(pick(n)) + " on " + std::to_string(1900 + pick(99)) + "\n";
        }
        // The member is P0: put its block first.
        const std::size_t at0 = text.find(name(0) + "\n");
        text = text.substr(at0) + text.substr(0, at0);
        std::map<std::string, std::pair<double, double>> literal;
        {
            ScopedYear year(2026);
            auto store = ReadFamilyText(text);
            FamilyNode top(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix(), store->focus);
            LayoutSession session;
            std::set<const Person*> onPath;
            LiteralDescendants(*store, &top, store->focus, onPath, session.refits);
            session.refits.UpdateBounds(&top);
            session.refits.Normalise(&top);
            literal = SignCentres(top);
        }
        ScopedYear year(2026);
        auto store = ReadFamilyText(text);
        DescendantTree tree(*store, store->focus, nullptr);
        const auto mine = SignCentres(tree);
        ASSERT_EQ(mine.size(), literal.size()) << "seed " << seed;
        for (const auto& [shown, xy] : mine) {
            ASSERT_TRUE(literal.count(shown)) << "seed " << seed << ": " << shown;
            EXPECT_NEAR(xy.first, literal.at(shown).first, 1e-9)
                << "seed " << seed << ": " << shown;
            EXPECT_NEAR(xy.second, literal.at(shown).second, 1e-9)
                << "seed " << seed << ": " << shown;
        }
        signs += mine.size();
    }
    EXPECT_GT(signs, 300u);
}

} // namespace
} // namespace quorvell
