#include "geometry/RefitTracker.h"

#include "geometry/RefitArithmetic.h"
#include "geometry/SceneNode.h"

#include <array>
#include <atomic>
#include <cassert>
#include <vector>

namespace quorvell {

namespace {

using namespace refit;

// One node being refitted on the tracker's own stack.
struct Visit {
    SceneNode* node = nullptr;
    NodeList::Link* next = nullptr; // the next child to look at
    bool childrenSettled = true;
};

// The box of a node around its faces and its (refitted) children, in its own frame: the
// seed comes from the first child as it is now, after its refit.
void Fit(SceneNode& n)
{
    Refit r = BeginRefit(n);
    for (NodeList::Link* link = n.childNodes.first; link != nullptr; link = link->next) {
        if (SceneNode* child = link->object.get()) {
            r.Widen(TransformedExtremes(child->box), Lows(*child), Highs(*child));
        }
    }
    FinishRefit(n, r);
}

// Every tracker gets a number of its own, so that marks left in nodes by an earlier
// build count as none.
std::uint32_t NextTrackerNumber()
{
    static std::atomic<std::uint32_t> last { 0 };
    return ++last;
}

} // namespace

RefitTracker::RefitTracker()
    : number(NextTrackerNumber())
{ }

SceneNode::RefitMark& RefitTracker::MarkOf(SceneNode* node) const
{
    SceneNode::RefitMark& mark = node->refitMark;
    if (mark.tracker != number) {
        mark = SceneNode::RefitMark { nullptr, number, false };
    }
    return mark;
}

bool RefitTracker::Settled(const SceneNode* node) const
{
    return node->refitMark.tracker == number && node->refitMark.settled;
}

void RefitTracker::UpdateBounds(SceneNode* node)
{
    if (node == nullptr || Settled(node)) {
        return;
    }
    std::vector<Visit> stack { { node, node->childNodes.first, true } };
    while (!stack.empty()) {
        Visit& v = stack.back();
        SceneNode* descend = nullptr;
        while (v.next != nullptr && descend == nullptr) {
            SceneNode* child = v.next->object.get();
            v.next = v.next->next;
            if (child == nullptr) {
                continue;
            }
            SceneNode::RefitMark& s = MarkOf(child);
            s.parent = v.node;
            if (!s.settled) {
                descend = child;
            }
        }
        if (descend != nullptr) {
            stack.push_back({ descend, descend->childNodes.first, true }); // v dangles
            continue;
        }
        Fit(*v.node);
        SceneNode* done = v.node;
        const bool settled = v.childrenSettled;
        MarkOf(done).settled = settled;
        stack.pop_back();
        if (!stack.empty()) {
            stack.back().childrenSettled = stack.back().childrenSettled && settled;
        }
    }
}

void RefitTracker::Changed(SceneNode* node)
{
    SceneNode* n = node;
    while (n != nullptr) {
        if (!Settled(n)) {
            return; // nothing above an unsettled node is settled
        }
        n->refitMark.settled = false;
        n = const_cast<SceneNode*>(n->refitMark.parent);
    }
}

void RefitTracker::SetFrameEntry(SceneNode* node, std::uint16_t row, std::uint16_t col,
                                 double value)
{
    quorvell::SetFrameEntry(node, row, col, value);
    Changed(node);
}

void RefitTracker::SetFrameScale(SceneNode* node, double s)
{
    quorvell::SetFrameScale(node, s);
    Changed(node);
}

void RefitTracker::Normalise(SceneNode* node)
{
    if (node == nullptr) {
        return;
    }
    UpdateBounds(node);
    SetFrameEntry(node, 0, 3, -FrameCorner(node, 3, 0));
    SetFrameEntry(node, 1, 3, -FrameCorner(node, 3, 1));
    UpdateBounds(node);
}

void RefitTracker::InsertFirstNode(SceneNode* parent, SceneNode* child)
{
    assert(parent != nullptr && "RefitTracker::InsertFirst(): no parent to own the child");
    parent->childNodes.InsertFirst(child);
    Changed(parent);
}

void RefitTracker::InsertLastNode(SceneNode* parent, SceneNode* child)
{
    assert(parent != nullptr && "RefitTracker::InsertLast(): no parent to own the child");
    parent->childNodes.InsertLast(child);
    Changed(parent);
}

} // namespace quorvell
