#include "geometry/RefitArithmetic.h"
#include "geometry/SceneNode.h"

#include <array>
#include <vector>

namespace quorvell {

namespace {

using namespace refit;

// A node being refitted: its running refit and the next child to refit, first to last.
// The entry below each one is its parent.
struct RefitEntry {
    SceneNode* node;
    NodeList::Link* next;
    Refit refit;
};

// Kept per thread with its capacity, so that refits allocate nothing once it has grown to
// the depth of the scene; a refit nests as deep as the scene, which the call stack could
// not follow along a long family line.
std::vector<RefitEntry>& RefitStack()
{
    thread_local std::vector<RefitEntry> stack;
    return stack;
}

} // namespace

void SceneNode::UpdateBounds()
{
    // Children are refitted first to last, each before its parent widens over it.
    std::vector<RefitEntry>& stack = RefitStack();
    const std::size_t base = stack.size();
    stack.push_back({ this, NodeList::SkipEmptyForward(childNodes.first), BeginRefit(*this) });
    while (stack.size() > base) {
        RefitEntry& entry = stack.back();
        if (NodeList::Link* link = entry.next) {
            entry.next = NodeList::SkipEmptyForward(link->next);
            SceneNode* child = link->object.get();
            stack.push_back(
                { child, NodeList::SkipEmptyForward(child->childNodes.first), BeginRefit(*child) });
            continue;
        }
        SceneNode* node = entry.node;
        FinishRefit(*node, entry.refit);
        stack.pop_back();
        if (stack.size() > base) {
            stack.back().refit.Widen(TransformedExtremes(node->box), Lows(*node), Highs(*node));
        }
    }
}

} // namespace quorvell
