#include "geometry/AncestorTree.h"

#include "family/FamilyStore.h"
#include "geometry/RefitTracker.h"
#include "tree/PersonSign.h"
#include "tree/UnionSign.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace quorvell {

namespace {

using Index = PedigreeSlots::Index;

double WidthOf(const SceneNode* sign)
{
    return FrameCorner(sign, 1, 0) - FrameCorner(sign, 0, 0);
}

double HeightOf(const SceneNode* sign)
{
    return FrameCorner(sign, 0, 1) - FrameCorner(sign, 3, 1);
}

std::unique_ptr<FamilyNode> EmptyGroup(Person* person)
{
    return std::make_unique<FamilyNode>(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix(),
                                        person);
}

} // namespace

AncestorTree::AncestorTree(FamilyStore& store, Person* member, SceneNode* parent)
    : FamilyNode(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix(), member),
      store(store),
      member(member)
{
    LayoutSession session;
    BuildAncestors();
    if (member != nullptr && parent != nullptr) {
        session.refits.InsertFirst(parent, std::unique_ptr<SceneNode>(this));
    }
}

AncestorTree::~AncestorTree() = default;

std::uint32_t AncestorTree::PedigreeDepth(const Person* person)
{
    if (person == nullptr) {
        return 0;
    }
    // depth 0 marks a person whose depth is being worked out: met again on the way up,
    // it counts as a missing parent.
    std::unordered_map<const Person*, std::uint32_t> depth;
    struct Step {
        const Person* p;
        int phase;
    };
    std::vector<Step> stack { { person, 0 } };
    auto known = [&depth](const Person* p) { return p == nullptr || depth.count(p) != 0; };
    auto of = [&depth](const Person* p) { return p == nullptr ? 0u : depth[p]; };
    while (!stack.empty()) {
        Step& s = stack.back();
        const Person* p = s.p;
        if (s.phase == 0) {
            if (depth.count(p) != 0) {
                stack.pop_back();
                continue;
            }
            depth[p] = 0;
            s.phase = 1;
            if (!known(p->father)) {
                stack.push_back({ p->father, 0 });
            }
        } else if (s.phase == 1) {
            s.phase = 2;
            if (!known(p->mother)) {
                stack.push_back({ p->mother, 0 });
            }
        } else {
            depth[p] = 1 + std::max(of(p->father), of(p->mother));
            stack.pop_back();
        }
    }
    return depth[person];
}

void AncestorTree::BuildAncestors()
{
    RefitTracker& refits = CurrentRefits();
    const std::uint32_t n = member != nullptr ? PedigreeDepth(member) : 0;
    generationCount = n;
    personRows.assign(n, PedigreeRow {});
    unionRows.assign(n > 0 ? n - 1 : 0, PedigreeRow {});
    signlessRows.assign(n, {});
    rowHeights.assign(n, 0.0);
    maxWidth = 0.0;

    if (n > 0) {
        FillPedigree(member);
        MeasureRows();
        PlaceGenerations();
    }
    if (madeGroup != nullptr) {
        auto wrapper = EmptyGroup(member);
        refits.InsertLast(wrapper.get(), std::move(madeGroup));
        auto frame = EmptyGroup(nullptr);
        refits.InsertLast(frame.get(), std::move(wrapper));
        refits.UpdateBounds(frame.get());
        refits.InsertLast(this, std::move(frame));
        refits.UpdateBounds(this);
    }
    refits.Normalise(this);
}

// Depth first, father before mother; a person is given a sign in the first slot that
// reaches them. A person met again is not followed a second time: everything above them
// has been reached already, and no slot above a repeat could get a sign. That also breaks
// a loop of parent links at its first repeat.
void AncestorTree::FillPedigree(Person* start)
{
    if (start == nullptr) {
        return;
    }
    const std::uint32_t n = generationCount;
    struct Step {
        Person* p;
        Index slot;
        int phase;
    };
    std::unordered_set<const Person*> reached { start };
    std::vector<Step> stack { { start, slots.Root(), 0 } };
    auto climb = [&](Person* parent, Index from, int step) {
        const std::uint32_t generation = slots[from].generation + 1;
        if (parent == nullptr || generation >= n || !reached.insert(parent).second) {
            return;
        }
        const Index slot = slots.Child(from, step);
        stack.push_back({ parent, slot, 0 });
    };

    while (!stack.empty()) {
        Step& s = stack.back();
        Person* p = s.p;
        const Index slot = s.slot;
        const std::uint32_t i = slots[slot].generation;
        if (s.phase == 0) {
            if (p->visited == 0) {
                if (auto sign = BuildPersonSign(store, p)) {
                    personRows[i].push_back({ sign.get(), slot });
                    madeSigns.push_back(std::move(sign));
                } else if (p != member) {
                    signlessRows[i].push_back({ p, slot });
                }
                p->visited = 1;
            }
            if (p->father == nullptr && p->mother == nullptr) {
                stack.pop_back();
                continue;
            }
            s.phase = 1;
            climb(p->father, slot, PedigreeSlots::kFather);
        } else if (s.phase == 1) {
            s.phase = 2;
            climb(p->mother, slot, PedigreeSlots::kMother);
        } else {
            stack.pop_back();
            if (i + 1 >= n) {
                continue;   // no union row i
            }
            Union* u = p->mother != nullptr ? p->mother->FindUnionWithChild(p)
                                            : p->father->FindUnionWithChild(p);
            if (u == nullptr || u->visited != 0) {
                continue;
            }
            if (auto sign = BuildUnionSign(store, u)) {
                unionRows[i].push_back({ sign.get(), slot });
                madeSigns.push_back(std::move(sign));
            }
            u->visited = 1;
        }
    }
}

void AncestorTree::MeasureRows()
{
    for (std::uint32_t i = generationCount; i-- > 0;) {
        double w = 0.0;
        for (const PedigreeEntry& e : personRows[i]) {
            rowHeights[i] = std::max(rowHeights[i], HeightOf(e.sign));
            w = std::max(w, WidthOf(e.sign));
        }
        if (i > 0) {
            for (const PedigreeEntry& e : unionRows[i - 1]) {
                rowHeights[i] = std::max(rowHeights[i], HeightOf(e.sign));
                w = std::max(w, WidthOf(e.sign));
            }
        }
        maxWidth = std::max(maxWidth, w);
    }
}

} // namespace quorvell
