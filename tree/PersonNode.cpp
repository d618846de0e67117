#include "tree/PersonNode.h"

#include "family/FamilyStore.h"
#include "geometry/AncestorTree.h"
#include "geometry/DescendantTree.h"
#include "geometry/LineageTree.h"
#include "geometry/LayoutSession.h"
#include "geometry/SceneArena.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <utility>

namespace quorvell {

namespace {

// One person of AddPartnersBelow's walk, kept on its own stack: where the walk is among
// the person's unions and the children of the current one.
struct DescentStep {
    Person* person = nullptr;
    int side = 0;
    int generation = 0;
    std::size_t unionIndex = 0;
    std::size_t childIndex = 0;
};

// The side the partners of child j of count hang on: the first half of the children
// left (-1), the rest right (+1), but the child at count / 2 on no side of its own (0)
// when count / 2 is odd. A person on no side puts each union's partners by the union's
// place among the person's unions instead (PartnerSide).
int ChildSide(std::size_t j, std::size_t count)
{
    const std::size_t half = count / 2;
    if (j < half) {
        return -1;
    }
    return (j == half && j % 2 != 0) ? 0 : +1;
}

// The side of the partners of union i of count: the person's own side, or without one the
// right for the unions past the middle and the left for the others.
int PartnerSide(int side, std::size_t i, std::size_t count)
{
    if (side != 0) {
        return side;
    }
    return i > count / 2 ? +1 : -1;
}

// The next child of u to walk down to from s, as the step that walks it; none once every
// child has had its turn. A child finished by an earlier walk, or met already on this one,
// is passed over.
std::optional<DescentStep> NextChildBelow(DescentStep& s, const Union& u, const DescentWalk& walk,
                                          PersonSet& descended)
{
    const std::size_t count = u.children.size();
    while (s.childIndex < count) {
        const std::size_t j = s.childIndex++;
        Person* child = u.children[j];
        if (child != nullptr && !walk.Finished(child) && descended.Insert(child)) {
            walk.Reach(child);
            return DescentStep { child, ChildSide(j, count), s.generation - 1 };
        }
    }
    return std::nullopt;
}

// A branch for each partner of s's person in u, and for each other parent of u's
// children, twice the size, skipped if already signed.
void AddUnionPartners(const DescentStep& s, const Union& u, PersonNode::BranchList& branches)
{
    const int side = PartnerSide(s.side, s.unionIndex, s.person->unions.size());
    for (Person* partner : { u.partner1, u.partner2 }) {
        if (partner != nullptr && partner != s.person) {
            branches.push_back({ partner, side, s.generation, 2.0, true });
        }
    }
    // A child's parents are the union's partners, unless a later block of the child
    // named another father or mother: that parent is grown beside the partners.
    for (Person* child : u.children) {
        for (Person* parent : { child != nullptr ? child->mother : nullptr,
                                child != nullptr ? child->father : nullptr }) {
            if (parent != nullptr && parent != u.partner1 && parent != u.partner2) {
                branches.push_back({ parent, side, s.generation, 2.0, true });
            }
        }
    }
}

} // namespace

// One cluster being grown, on Grow's own stack.
struct PersonNode::Growth {
    PersonNode* node = nullptr;
    std::unique_ptr<PersonNode> held; // a branch, until its parent places it
    Branch placement;                 // where the parent places it
    FamilyNode* inner = nullptr;
    FamilyNode* middle = nullptr;
    FamilyNode* outer = nullptr;
    std::unique_ptr<FamilyNode> outerHeld;
    BranchList branches;
    std::size_t next = 0;
    bool descendantsReached = false;      // the descendants' partners have been listed
    std::vector<const Person*> descended; // by that listing
};

// Scene nodes come from the scene's arena, which aligns no further.
static_assert(alignof(PersonNode) <= SceneArena::kAlignment);

PersonNode::PersonNode(FamilyStore& store, Person* member, SceneNode* parent, LayoutSession* given)
    : FamilyNode(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix(), member)
    , store(store)
{
    const SessionOrOwn session(given);
    Grow(*session);
    if (member != nullptr && parent != nullptr) {
        session->refits.InsertFirst(parent, std::unique_ptr<SceneNode>(this));
    }
}

PersonNode::PersonNode(FamilyStore& store, Person* member, Unplanted)
    : FamilyNode(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix(), member)
    , store(store)
{ }

PersonNode::~PersonNode() = default;

void PersonNode::Grow(LayoutSession& session)
{
    RefitTracker& refits = session.refits;
    PersonSet finishedDescents;
    std::vector<Growth> stack(1);
    stack.back().node = this;
    BuildBranches(stack.back(), session);
    while (!stack.empty()) {
        Growth& g = stack.back();
        if (g.next < g.branches.size()) {
            const Branch b = g.branches[g.next++];
            if (b.relative == nullptr || b.relative->visited != 0 ||
                (b.skipSigned && b.relative->sign != nullptr)) {
                continue;
            }
            Growth branch;
            branch.held.reset(new PersonNode(store, b.relative, Unplanted {}));
            branch.node = branch.held.get();
            branch.placement = b;
            stack.push_back(std::move(branch)); // g dangles from here on
            stack.back().node->BuildBranches(stack.back(), session);
            continue;
        }
        if (!g.descendantsReached) {
            g.descendantsReached = true;
            g.branches.clear();
            g.next = 0;
            g.node->AddDescendantPartners(g.inner, g.branches, { &finishedDescents, &g.descended });
            continue;
        }
        for (const Person* p : g.descended) {
            finishedDescents.Insert(p);
        }
        g.node->FinishBranches(g, refits);
        g.node->Arrange(g.outer, refits);
        refits.Normalise(g.node);

        Growth done = std::move(g);
        stack.pop_back();
        if (!stack.empty()) {
            Growth& parent = stack.back();
            parent.node->Place(parent.inner, done.placement.side, done.placement.generation,
                               done.placement.sizeFactor, std::move(done.held), refits);
        }
    }
}

void PersonNode::BuildBranches(Growth& growth, LayoutSession& session)
{
    Person* member = person;
    if (member == nullptr) {
        return;
    }
    if (!MakeGroupChain(growth.inner, growth.middle, growth.outer)) {
        return;
    }
    growth.outerHeld.reset(growth.outer);
    auto lineage = std::make_unique<LineageTree>(store, member, nullptr, &session);
    Place(growth.inner, 0, 0, 1.0, std::move(lineage), session.refits);
    AddAncestorBranches(growth.inner, growth.branches);
}

void PersonNode::FinishBranches(Growth& growth, RefitTracker& refits)
{
    if (growth.outerHeld == nullptr) {
        return;
    }
    refits.InsertFirst(this, std::move(growth.outerHeld));
    refits.UpdateBounds(growth.outer);
}

void PersonNode::Place(SceneNode* group, int side, int generation, double sizeFactor,
                       std::unique_ptr<SceneNode> node, RefitTracker& refits)
{
    if (node == nullptr) {
        return;
    }
    assert(group != nullptr && "PersonNode::Place(): no group to own the node");
    SceneNode* placed = refits.InsertLast(group, std::move(node));
    auto record = std::make_unique<Placement>();
    record->side = side;
    record->generation = generation;
    record->sizeFactor = sizeFactor;
    record->node = placed;

    PlacementTable& table =
        generation >= 1 ? (side > 0 ? upperRight : upperLeft) : (side > 0 ? lowerRight : lowerLeft);
    const std::size_t row = std::size_t(generation >= 1 ? generation : -generation);
    if (table.size() <= row) {
        table.resize(row + 1);
    }
    table[row].push_back(record.get());
    placements.push_back(std::move(record));
}

void PersonNode::AddAncestorBranches(SceneNode* group, BranchList& branches) const
{
    if (placements.empty()) {
        return;
    }
    const auto* lineage = dynamic_cast<const LineageTree*>(placements.front()->node);
    const AncestorTree* tree = lineage != nullptr ? lineage->ancestors : nullptr;
    if (tree == nullptr) {
        return;
    }
    // A pedigree with nothing placed holds no rows, however many generations it has.
    const std::size_t rows = std::min<std::size_t>(
        tree->generationCount, std::max(tree->personRows.size(), tree->signlessRows.size()));
    for (std::uint32_t g = std::uint32_t(rows); g-- > 0;) {
        if (g > 0) {
            for (const PedigreeEntry& e : tree->UnionRow(g - 1)) {
                AddSiblings(group, e.sign, tree->SideOf(e), int(g), branches);
            }
        }
        for (const PedigreeEntry& e : tree->PersonRow(g)) {
            AddOtherPartners(group, e.sign, tree->SideOf(e), int(g), branches);
        }
        for (const SignlessAncestor& a : tree->SignlessRow(g)) {
            AddPartnersAndChildrenOf(a.person, tree->slots.Side(a.slot), int(g), branches);
        }
    }
}

void PersonNode::AddSiblings(SceneNode* group, const FamilyNode* unionSign, int side,
                             int generation, BranchList& branches) const
{
    if (group == nullptr || unionSign == nullptr || unionSign->union_ == nullptr) {
        return;
    }
    for (Person* child : unionSign->union_->children) {
        if (child != nullptr) {
            branches.push_back({ child, side, generation, 1.0, false });
        }
    }
}

void PersonNode::AddOtherPartners(SceneNode* group, const FamilyNode* personSign, int side,
                                  int generation, BranchList& branches) const
{
    if (group == nullptr || personSign == nullptr || personSign->person == nullptr) {
        return;
    }
    AddPartnersAndChildrenOf(personSign->person, side, generation, branches);
}

void PersonNode::AddPartnersAndChildrenOf(const Person* p, int side, int generation,
                                          BranchList& branches) const
{
    for (const Union* u : p->unions) {
        if (u == nullptr) {
            continue;
        }
        for (Person* partner : { u->partner1, u->partner2 }) {
            if (partner != nullptr && partner != p) {
                branches.push_back({ partner, side, generation, 1.0, false });
            }
        }
    }
    // Then the children of those unions, grown as siblings are. A partner's branch shows
    // the children it has with p among its descendants, so by their turn these are
    // visited; what is left are the children of a union without another partner (a
    // child recorded with one parent only, or one whose other parent was reached
    // earlier), whom nothing else would show.
    for (const Union* u : p->unions) {
        if (u == nullptr) {
            continue;
        }
        for (Person* child : u->children) {
            if (child != nullptr) {
                branches.push_back({ child, side, generation, 1.0, false });
            }
        }
    }
}

void PersonNode::AddDescendantPartners(SceneNode* group, BranchList& branches,
                                       DescentWalk walk) const
{
    if (placements.empty()) {
        return;
    }
    const auto* lineage = dynamic_cast<const LineageTree*>(placements.front()->node);
    if (lineage == nullptr || lineage->descendants == nullptr || person == nullptr) {
        return;
    }
    // The descent starts from the member, whom the descendant part shows first. It is
    // taken from this node rather than from the member's sign, since a member without a
    // name has no sign, yet the descendants shown below them have partners to grow.
    AddPartnersBelow(group, person, 0, -1, branches, walk);
}

// Depth first: each union's children (with their sides) before its partners. A person
// reached a second time, or below themselves in a loop of parent links, is not followed
// again: every partner below them has had their turn already (or will have, in the list
// being made), and a partner passed over once is passed over for good.
void PersonNode::AddPartnersBelow(SceneNode* group, Person* start, int side, int generation,
                                  BranchList& branches, DescentWalk walk) const
{
    if (group == nullptr || start == nullptr || walk.Finished(start)) {
        return;
    }
    walk.Reach(start);
    PersonSet descended;
    descended.Insert(start);
    std::vector<DescentStep> stack { { start, side, generation } };
    while (!stack.empty()) {
        DescentStep& s = stack.back();
        if (s.unionIndex >= s.person->unions.size()) {
            stack.pop_back();
            continue;
        }
        if (const Union* u = s.person->unions[s.unionIndex]) {
            if (auto below = NextChildBelow(s, *u, walk, descended)) {
                stack.push_back(*below); // s dangles
                continue;
            }
            AddUnionPartners(s, *u, branches);
        }
        s.childIndex = 0;
        ++s.unionIndex;
    }
}

} // namespace quorvell
