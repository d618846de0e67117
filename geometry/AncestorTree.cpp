#include "geometry/AncestorTree.h"

#include "family/FamilyStore.h"
#include "geometry/LayoutSession.h"
#include "geometry/PedigreeFacts.h"
#include "geometry/SignMeasures.h"
#include "tree/PersonSign.h"
#include "tree/UnionSign.h"

#include <algorithm>

namespace quorvell {

namespace {

using Index = PedigreeSlots::Index;

template <typename Row>
Row& RowOf(std::vector<Row>& rows, std::uint32_t i)
{
    if (rows.size() <= i) {
        rows.resize(std::size_t(i) + 1);
    }
    return rows[i];
}

std::unique_ptr<FamilyNode> EmptyGroup(Person* person)
{
    return std::make_unique<FamilyNode>(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix(), person);
}

} // namespace

AncestorTree::AncestorTree(FamilyStore& store, Person* member, SceneNode* parent,
                           LayoutSession* given)
    : FamilyNode(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix(), member)
    , store(store)
    , member(member)
{
    const SessionOrOwn session(given);
    BuildAncestors(*session);
    if (member != nullptr && parent != nullptr) {
        session->refits.InsertFirst(parent, std::unique_ptr<SceneNode>(this));
    }
}

AncestorTree::~AncestorTree() = default;

const PedigreeRow& AncestorTree::PersonRow(std::uint32_t g) const
{
    static const PedigreeRow none;
    return g < personRows.size() ? personRows[g] : none;
}

const PedigreeRow& AncestorTree::UnionRow(std::uint32_t g) const
{
    static const PedigreeRow none;
    return g < unionRows.size() ? unionRows[g] : none;
}

const std::vector<SignlessAncestor>& AncestorTree::SignlessRow(std::uint32_t g) const
{
    static const std::vector<SignlessAncestor> none;
    return g < signlessRows.size() ? signlessRows[g] : none;
}

namespace {

// The depths one PedigreeDepth walk has worked out. Depth 0 marks a person whose depth is
// being worked out: met again on the way up, it counts as a missing parent. A depth that
// met such a loop depends on where the walk started (looped); every other one holds for
// the whole build and is kept in facts, where later walks stop.
class DepthWalk {
public:
    explicit DepthWalk(PedigreeFacts* facts)
        : facts(facts)
    { }

    // The depth facts hold for p, or none.
    const std::uint32_t* Settled(const Person* p) const
    {
        if (facts == nullptr) {
            return nullptr;
        }
        return facts->depth.Find(p);
    }
    bool Entered(const Person* p) const { return depth.Contains(p); }
    // No walk needed: a missing parent, or a depth known or being worked out.
    bool Known(const Person* p) const
    {
        return p == nullptr || Entered(p) || Settled(p) != nullptr;
    }
    void Enter(const Person* p) { depth.Set(p, 0); }
    // p's depth from its parents' depths, once both are known.
    void Finish(const Person* p)
    {
        const bool inLoop = Loops(p->father) || Loops(p->mother);
        const std::uint32_t d = 1 + std::max(Of(p->father), Of(p->mother));
        depth.Set(p, d);
        if (inLoop) {
            looped.Insert(p);
        } else if (facts != nullptr) {
            facts->depth.Add(p, d);
        }
    }
    std::uint32_t Of(const Person* p) const
    {
        if (p == nullptr) {
            return 0u;
        }
        const std::uint32_t* found = depth.Find(p);
        return found != nullptr ? *found : *Settled(p);
    }

private:
    // Whether p's depth met a loop of parent links on this walk.
    bool Loops(const Person* p) const
    {
        const std::uint32_t* found = p != nullptr ? depth.Find(p) : nullptr;
        return found != nullptr && (*found == 0 || looped.Contains(p));
    }

    PedigreeFacts* facts;
    PersonMap<std::uint32_t> depth;
    PersonSet looped;
};

// Whether p's own part of a pedigree is shown: p visited, and the union of p's parents too.
bool OwnPartShown(const Person* p)
{
    if (p->visited == 0) {
        return false;
    }
    if (p->father == nullptr && p->mother == nullptr) {
        return true;
    }
    const Union* u =
        p->mother != nullptr ? p->mother->FindUnionWithChild(p) : p->father->FindUnionWithChild(p);
    return u == nullptr || u->visited != 0;
}

} // namespace

std::uint32_t AncestorTree::PedigreeDepth(const Person* person, PedigreeFacts* facts)
{
    if (person == nullptr) {
        return 0;
    }
    DepthWalk walk(facts);
    if (const std::uint32_t* known = walk.Settled(person)) {
        return *known;
    }
    struct Step {
        const Person* p;
        int phase; // 0 entering, 1 father done, 2 both done
    };
    std::vector<Step> stack { { person, 0 } };
    while (!stack.empty()) {
        Step& s = stack.back();
        const Person* p = s.p;
        if (s.phase == 0) {
            if (walk.Entered(p)) {
                stack.pop_back();
                continue;
            }
            walk.Enter(p);
            s.phase = 1;
            if (!walk.Known(p->father)) {
                stack.push_back({ p->father, 0 });
            }
        } else if (s.phase == 1) {
            s.phase = 2;
            if (!walk.Known(p->mother)) {
                stack.push_back({ p->mother, 0 });
            }
        } else {
            walk.Finish(p);
            stack.pop_back();
        }
    }
    return walk.Of(person);
}

// Whether FillPedigree would find nothing left to show at or above person: everyone up
// there visited, with the union of their parents. Walks at most up to the first person
// that still needs a sign; what it proves is kept in facts, and a failure marks every
// person on the way to it in notShown, so that no later climb of the same tree repeats
// the walk.
bool AncestorTree::PedigreeShown(const Person* person, PedigreeFacts& facts,
                                 PersonSet& notShown)
{
    struct Step {
        const Person* p;
        int next; // 0 father, 1 mother, 2 done
    };
    std::vector<Step> path;
    std::vector<const Person*> proven;
    PersonSet seen;
    auto enter = [&](const Person* p) {
        if (p == nullptr || facts.shown.Contains(p) || !seen.Insert(p)) {
            return true;
        }
        if (notShown.Contains(p) || !OwnPartShown(p)) {
            return false;
        }
        path.push_back({ p, 0 });
        return true;
    };
    bool shown = enter(person);
    while (shown && !path.empty()) {
        Step& s = path.back();
        if (s.next == 2) {
            proven.push_back(s.p);
            path.pop_back();
            continue;
        }
        const Person* parent = s.next == 0 ? s.p->father : s.p->mother;
        ++s.next;
        shown = enter(parent);
    }
    if (!shown) {
        notShown.Insert(person);
        for (const Step& s : path) {
            notShown.Insert(s.p);
        }
        return false;
    }
    for (const Person* p : proven) {
        facts.shown.Insert(p);
    }
    return true;
}

void AncestorTree::BuildAncestors(LayoutSession& session)
{
    RefitTracker& refits = session.refits;
    const std::uint32_t n = member != nullptr ? PedigreeDepth(member, &session.pedigrees) : 0;
    generationCount = n;
    // The rows grow as signs are filled in, and get their full count only when there is
    // something to place: a side branch of a long line keeps none.
    personRows.clear();
    unionRows.clear();
    signlessRows.clear();
    rowHeights.clear();
    maxWidth = 0.0;

    if (n > 0) {
        FillPedigree(member, session.pedigrees);
        if (madeSigns.empty()) {
            // Nothing to place: the empty group that placing would leave, without
            // walking the rows (a side branch of a long line has all of them empty).
            madeGroup = EmptyGroup(member);
            group = madeGroup.get();
            refits.Changed(group);
            refits.UpdateBounds(group);
        } else {
            personRows.resize(n);
            unionRows.resize(n - 1);
            rowHeights.assign(n, 0.0);
            MeasureRows();
            PlaceGenerations(refits);
        }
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
void AncestorTree::FillPedigree(Person* start, PedigreeFacts& facts)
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
    PersonSet reached;
    reached.Insert(start);
    std::vector<Step> stack { { start, slots.Root(), 0 } };
    // A parent whose whole pedigree is shown already adds nothing to this one: no sign,
    // and no slot between signs (slots only order the signs, in-order). Not climbing
    // there keeps a side branch of a long line from walking the line again.
    PersonSet notShown;
    auto climb = [&](Person* parent, Index from, int step) {
        const std::uint32_t generation = slots[from].generation + 1;
        if (parent == nullptr || generation >= n || PedigreeShown(parent, facts, notShown) ||
            !reached.Insert(parent)) {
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
            SignPerson(p, slot, i);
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
            if (i + 1 < n) { // else there is no union row i
                SignParentsUnion(p, slot, i);
            }
        }
    }
}

// p's sign in slot, of person row i, unless p has been given one already; an ancestor
// who gets none (no name) is kept in the signless row instead.
void AncestorTree::SignPerson(Person* p, Index slot, std::uint32_t i)
{
    if (p->visited != 0) {
        return;
    }
    if (auto sign = BuildPersonSign(store, p)) {
        RowOf(personRows, i).push_back({ sign.get(), slot });
        madeSigns.push_back(std::move(sign));
    } else if (p != member) {
        RowOf(signlessRows, i).push_back({ p, slot });
    }
    p->visited = 1;
}

// The sign of the union of p's parents in slot, of union row i, unless that union has
// been given one already. p has a father or a mother.
void AncestorTree::SignParentsUnion(const Person* p, Index slot, std::uint32_t i)
{
    Union* u =
        p->mother != nullptr ? p->mother->FindUnionWithChild(p) : p->father->FindUnionWithChild(p);
    if (u == nullptr || u->visited != 0) {
        return;
    }
    if (auto sign = BuildUnionSign(store, u)) {
        RowOf(unionRows, i).push_back({ sign.get(), slot });
        madeSigns.push_back(std::move(sign));
    }
    u->visited = 1;
}

void AncestorTree::MeasureRows()
{
    for (std::uint32_t i = generationCount; i-- > 0;) {
        double w = 0.0;
        for (const PedigreeEntry& e : personRows[i]) {
            rowHeights[i] = std::max(rowHeights[i], SignHeight(e.sign));
            w = std::max(w, SignWidth(e.sign));
        }
        if (i > 0) {
            for (const PedigreeEntry& e : unionRows[i - 1]) {
                rowHeights[i] = std::max(rowHeights[i], SignHeight(e.sign));
                w = std::max(w, SignWidth(e.sign));
            }
        }
        maxWidth = std::max(maxWidth, w);
    }
}

} // namespace quorvell
