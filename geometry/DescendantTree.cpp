#include "geometry/DescendantTree.h"

#include "family/FamilyStore.h"
#include "geometry/LayoutSession.h"
#include "geometry/PersonSet.h"
#include "geometry/SignMeasures.h"
#include "tree/PersonSign.h"
#include "tree/UnionSign.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvell {

namespace {

// A group chain that holds its outer node until the chain is handed to its parent.
struct Chain {
    FamilyNode* inner = nullptr;
    FamilyNode* middle = nullptr;
    FamilyNode* outer = nullptr;
    std::unique_ptr<FamilyNode> held;

    // Makes the chain on first use; whether it exists.
    bool Make()
    {
        const bool fresh = outer == nullptr;
        const bool made = MakeGroupChain(inner, middle, outer);
        if (fresh && outer != nullptr) {
            held.reset(outer);
        }
        return made;
    }
};

const FamilyNode* AsFamilyNode(const SceneNode* n)
{
    return dynamic_cast<const FamilyNode*>(n);
}

// A plain node (no person, no union) is always laid out; a sign only while its person
// or union has not been arranged yet.
bool NeedsArranging(const SceneNode* n)
{
    const FamilyNode* f = AsFamilyNode(n);
    if (f == nullptr || (f->person == nullptr && f->union_ == nullptr)) {
        return true;
    }
    return (f->person != nullptr && f->person->visited == 0) ||
        (f->union_ != nullptr && f->union_->visited == 0);
}

void MarkVisited(const SceneNode* n)
{
    if (const FamilyNode* f = AsFamilyNode(n)) {
        if (f->person != nullptr)
            f->person->visited = 1;
        if (f->union_ != nullptr)
            f->union_->visited = 1;
    }
}

// One person of BuildDescendants, kept on its own stack: a chain of a hundred thousand
// generations must not take one call frame each.
struct Level {
    SceneNode* container = nullptr;
    Person* person = nullptr;
    Chain own; // the person's chain
    std::size_t unionIndex = 0;
    bool inUnion = false;
    Chain row; // the chain of the union being built
    std::size_t childIndex = 0;
    FamilyNode* childHolder = nullptr; // W, whose subtree is being built
};

// The persons on the way down: 1 while on it, 0 once the walk has left them.
using PathSet = PersonMap<std::uint8_t>;

bool OnPath(const PathSet& onPath, const Person* p)
{
    const std::uint8_t* on = onPath.Find(p);
    return on != nullptr && *on != 0;
}

// The next child of u to build, with a holder made for its subtree in the union's row;
// none when every child of u has been seen. A child already built, or one above itself
// again (a loop of parent links), is passed over: its place stays empty.
Person* NextChildOf(Level& l, const Union& u, const PathSet& onPath, RefitTracker& refits)
{
    while (l.childIndex < u.children.size()) {
        Person* c = u.children[l.childIndex++];
        if (c == nullptr || c->visited != 0 || c->sign != nullptr || OnPath(onPath, c) ||
            !l.row.Make()) {
            continue;
        }
        auto holder = std::make_unique<FamilyNode>(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix());
        l.childHolder = refits.InsertFirst(l.row.inner, std::move(holder));
        return c;
    }
    return nullptr;
}

// The union row once its children are built: its sign last, then the row under the
// person. A row whose children were built keeps them even when the union was arranged
// elsewhere (its sign then is none, and the last child's subtree heads the row).
void CloseUnionRow(Level& l, Union* u, FamilyStore& store, RefitTracker& refits)
{
    if ((u->visited != 0 && l.row.outer == nullptr) || !l.own.Make()) {
        return;
    }
    if (l.row.Make()) {
        if (auto sign = BuildUnionSign(store, u)) {
            refits.InsertLast(l.row.inner, std::move(sign));
        }
        DescendantTree::ArrangeRow(l.row.outer, refits);
    }
    if (l.own.inner != nullptr && l.row.outer != nullptr) {
        refits.InsertLast(l.own.inner, std::move(l.row.held));
    }
}

// The next child to descend to, over the person's unions in turn, closing each union's
// row when its children are done; none when all are done.
Person* NextChild(Level& l, const PathSet& onPath, FamilyStore& store, RefitTracker& refits)
{
    const auto& unions = l.person->unions;
    for (; l.unionIndex < unions.size(); ++l.unionIndex) {
        Union* u = unions[l.unionIndex];
        if (u == nullptr) {
            continue;
        }
        if (!l.inUnion) {
            l.inUnion = true;
            l.row = Chain {};
            l.childIndex = 0;
        }
        if (Person* c = NextChildOf(l, *u, onPath, refits)) {
            return c;
        }
        CloseUnionRow(l, u, store, refits);
        l.inUnion = false;
    }
    return nullptr;
}

// The person row once every union row is in: the person's sign as its head, then the
// whole chain into the container.
void ClosePersonRow(Level& l, FamilyStore& store, RefitTracker& refits)
{
    Person* p = l.person;
    if (p->visited == 0 && l.own.Make()) {
        if (auto sign = BuildPersonSign(store, p)) {
            refits.InsertLast(l.own.inner, std::move(sign));
        }
        DescendantTree::ArrangeRow(l.own.outer, refits);
    }
    if (l.own.outer != nullptr) {
        FamilyNode* outer = l.own.outer;
        refits.InsertFirst(l.container, std::move(l.own.held));
        refits.UpdateBounds(outer);
    }
}

} // namespace

DescendantTree::DescendantTree(FamilyStore& store, Person* member, SceneNode* parent,
                               LayoutSession* given)
    : FamilyNode(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix(), member)
    , store(store)
    , member(member)
{
    const SessionOrOwn session(given);
    RefitTracker& refits = session->refits;
    BuildDescendants(this, member, refits);
    refits.UpdateBounds(this);
    refits.Normalise(this);
    if (member != nullptr && parent != nullptr) {
        refits.InsertFirst(parent, std::unique_ptr<SceneNode>(this));
    }
}

DescendantTree::~DescendantTree() = default;

// Depth first, each person's unions in turn and each union's children in turn, with the
// persons on the way down on a stack of their own.
void DescendantTree::BuildDescendants(SceneNode* container, Person* person, RefitTracker& refits)
{
    if (person == nullptr || container == nullptr) {
        return;
    }
    PathSet onPath;
    onPath.Set(person, 1);
    std::vector<Level> stack(1);
    stack.back().container = container;
    stack.back().person = person;

    while (!stack.empty()) {
        Level& l = stack.back();
        if (l.childHolder != nullptr) {
            refits.UpdateBounds(l.childHolder); // its subtree is complete
            l.childHolder = nullptr;
        }
        if (Person* child = NextChild(l, onPath, store, refits)) {
            onPath.Set(child, 1);
            Level next;
            next.container = l.childHolder;
            next.person = child;
            stack.push_back(std::move(next)); // l dangles from here on
            continue;
        }
        ClosePersonRow(l, store, refits);
        onPath.Set(l.person, 0);
        stack.pop_back();
    }
}

namespace {

// The items of a row still to arrange, left to right: from the link before the head toward
// the first.
std::vector<SceneNode*> RowItems(const NodeList::Link* headLink)
{
    std::vector<SceneNode*> items;
    const NodeList::Link* start = headLink->prev;
    if (start == nullptr || start->object == nullptr) {
        return items;
    }
    for (const NodeList::Link* link = start; link != nullptr; link = link->prev) {
        SceneNode* n = link->object.get();
        if (n != nullptr && NeedsArranging(n)) {
            items.push_back(n);
        }
    }
    return items;
}

// The items side by side, kSignGap apart, with their tops at one height. Returns the
// row's width (gaps included, one after the last) and its height.
struct RowSize {
    double width = 0.0;
    double height = 0.0;
};

RowSize LayItemsSideBySide(const std::vector<SceneNode*>& items, RefitTracker& refits)
{
    double sum = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    bool seeded = false;
    for (SceneNode* n : items) {
        refits.SetFrameEntry(n, 0, 3, sum);
        sum = sum + SignWidth(n) + kSignGap;
        const double t = FrameCorner(n, 0, 1);
        const double b = FrameCorner(n, 3, 1);
        top = seeded ? std::max(top, t) : t;
        bottom = seeded ? std::min(bottom, b) : b;
        seeded = true;
    }
    const double height = top - bottom;
    for (SceneNode* n : items) {
        refits.SetFrameEntry(n, 1, 3, SignHeight(n) - height);
        MarkVisited(n);
    }
    return { sum, height };
}

} // namespace

void DescendantTree::ArrangeRow(SceneNode* outer, RefitTracker& refits)
{
    if (outer == nullptr) {
        return;
    }
    refits.UpdateBounds(outer);
    SceneNode* inner = GroupChainInner(outer);
    if (inner == nullptr || inner->childNodes.last == nullptr) {
        return;
    }
    NodeList::Link* headLink = inner->childNodes.last;
    SceneNode* head = headLink->object.get();
    if (head == nullptr) {
        return;
    }
    const RowSize row = LayItemsSideBySide(RowItems(headLink), refits);
    // The head centred over the row, a gap above it.
    if (NeedsArranging(head)) {
        refits.SetFrameEntry(head, 0, 3, row.width * 0.5);
        refits.SetFrameEntry(head, 1, 3, -0.5 * SignHeight(head) - row.height - kSignGap);
        MarkVisited(head);
    }
}

} // namespace quorvell
