#include "geometry/SceneNode.h"

#include <vector>

namespace quorvell {

namespace {

// One child list on the way down: the list of the node being projected (or the list the
// walk started with), its pass (search or forced), and the counter d its children report
// their depth into. The entry below it holds the counter this list's own depth goes to.
struct ProjectEntry {
    NodeList* list;
    SceneNode* target;        // the node whose bounds take the merges; may be none
    NodeList::Link* next;     // the next child link to visit (toward first)
    NodeList::Link* visiting; // the child being projected
    SceneNode* candidate;     // search pass: the first child that reported a marked face
    Matrix4 w;                // composed matrix of the list's node
    int d;
    std::uint8_t forced;
};

// Kept per thread with its capacity (see SceneNode.cpp).
std::vector<ProjectEntry>& ProjectStack()
{
    thread_local std::vector<ProjectEntry> stack;
    return stack;
}

// A child of entry's list has finished its pass; listDepth is the counter the list's own
// depth goes to.
void ReportToList(ProjectEntry& entry, int& listDepth)
{
    SceneNode* child = entry.visiting->object.get();
    if (!entry.forced) {
        // d is not reset between children in the search, so only the first child that
        // reports a marked face decides the depth.
        if (entry.candidate == nullptr && entry.d >= 0) {
            entry.candidate = child;
            listDepth = entry.d + 1;
        }
    } else if (entry.d >= 0) {
        if (entry.target != nullptr) {
            ScreenBounds& bounds = entry.target->screenBounds.Write();
            if (entry.visiting == entry.list->last) {
                bounds = child->screenBounds.Get();
            }
            MergeScreenBounds(bounds, child->screenBounds.Get());
        }
        listDepth = entry.d;
    }
}

} // namespace

void NodeList::Project(DrawSurface& surface, Renderer& renderer, const Matrix4& w, int& depth,
                       SceneNode*& found, SceneNode* target, int wantedDepth, std::uint8_t quick,
                       std::uint8_t force)
{
    // Each child's Project is its faces' pass and then its own list's pass, as in
    // SceneNode::Project, unrolled onto the stack.
    std::vector<ProjectEntry>& stack = ProjectStack();
    const std::size_t base = stack.size();
    auto depthOf = [&](std::size_t i) -> int& { return i == base ? depth : stack[i - 1].d; };
    stack.push_back({ this, target, SkipEmptyBackward(last), nullptr, nullptr, w, -1,
                      static_cast<std::uint8_t>(force ? 1 : 0) });
    while (stack.size() > base) {
        const std::size_t top = stack.size() - 1;
        ProjectEntry& entry = stack[top];
        if (entry.next != nullptr) {
            NodeList::Link* link = entry.next;
            entry.visiting = link;
            entry.next = SkipEmptyBackward(link->prev);
            if (entry.forced) {
                entry.d = -1; // the forced pass asks each child afresh
            }
            SceneNode& child = *link->object;
            const std::uint8_t childForce = entry.forced;
            const Matrix4 cw = Multiply(entry.w, child.box.matrix);
            int d = entry.d;
            child.faces.Project(surface, renderer, cw, d, &child, quick, childForce);
            stack[top].d = d;
            stack.push_back({ &child.childNodes, &child, SkipEmptyBackward(child.childNodes.last),
                              nullptr, nullptr, cw, -1, childForce });
            continue;
        }
        if (!entry.forced) {
            // End of the search: go on forced only for the wanted depth, and only once.
            if (entry.candidate != nullptr && depthOf(top) == wantedDepth && found == nullptr) {
                found = entry.candidate;
                entry.forced = 1;
                entry.next = SkipEmptyBackward(entry.list->last);
                continue;
            }
        }
        stack.pop_back();
        if (top == base) {
            break;
        }
        // The child of the entry below has finished: report to its list.
        ReportToList(stack[top - 1], depthOf(top - 1));
    }
}

} // namespace quorvell
