#include "geometry/SceneNode.h"

#include "geometry/DrawList.h"
#include "render/Renderer.h"

#include <algorithm>
#include <vector>

namespace quorvell {

// The passes walk the graph with explicit stacks, not one call per level: a family line of
// a hundred thousand generations nests the scene far deeper than the call stack allows.
// Each stack is a per-thread buffer that keeps its capacity, so once it has grown to the
// depth of the scene a pass allocates nothing. A walk works above the size it found, so a
// pass started from inside another (by a face) leaves the outer walk intact; entries are
// reached by index, never by a reference held across a call out.

namespace {

// A composing pass: a node whose list still has children to visit, from last to first,
// with its composed matrix. A node is dropped as soon as its last child is entered, so a
// single line of descent keeps one entry.
struct ComposeEntry {
    NodeList::Link* next; // the next child link to visit (toward first)
    Matrix4 w;            // parent x local of the node
};

std::vector<ComposeEntry>& ComposeStack()
{
    thread_local std::vector<ComposeEntry> stack;
    return stack;
}

// Calls enter(node, W) for node and every node below it: parent before children, children
// from last to first, W = parent x local.
template <class Enter>
void ComposeWalk(SceneNode& top, const Matrix4& parentMatrix, Enter&& enter)
{
    std::vector<ComposeEntry>& stack = ComposeStack();
    const std::size_t base = stack.size();
    Matrix4 w = Multiply(parentMatrix, top.box.matrix);
    enter(top, w);
    if (NodeList::Link* link = NodeList::SkipEmptyBackward(top.childNodes.last)) {
        stack.push_back({ link, w });
    }
    while (stack.size() > base) {
        ComposeEntry& entry = stack.back();
        NodeList::Link* link = entry.next;
        SceneNode& child = *link->object;
        w = Multiply(entry.w, child.box.matrix);
        entry.next = NodeList::SkipEmptyBackward(link->prev);
        if (entry.next == nullptr) {
            stack.pop_back();
        }
        enter(child, w);
        if (NodeList::Link* first = NodeList::SkipEmptyBackward(child.childNodes.last)) {
            stack.push_back({ first, w });
        }
    }
}

// Pick: the next child link of each node still on the way, first to last; no matrices.
std::vector<NodeList::Link*>& PickStack()
{
    thread_local std::vector<NodeList::Link*> stack;
    return stack;
}

// Destruction: the nodes taken out of their links and waiting to be destroyed, linked
// through their own nextToDestroy (the next on top), so that tearing a tree down never
// allocates, also when it runs because an allocation failed. Plain values per thread, so
// a node destroyed while the program exits finds no per-thread object already gone.
thread_local SceneNode* teardownTop = nullptr;
thread_local bool tearingDown = false;

} // namespace

SceneNode::SceneNode(double cx, double cy, double cz, double hx, double hy, double hz,
                     const Matrix4& matrix)
{
    InitBox(box, cx, cy, cz, hx, hy, hz, matrix);
}

SceneNode::~SceneNode()
{
    DestroyContents(false);
}

void* SceneNode::operator new(std::size_t size)
{
    static_assert(alignof(FamilyNode) <= SceneArena::kAlignment &&
                  alignof(SceneRoot) <= SceneArena::kAlignment);
    return SceneArena::Allocate(size, false);
}

void SceneNode::operator delete(void* node) noexcept
{
    SceneArena::Release(node);
}

void SceneNode::DestroyContents(bool ownTeardown)
{
    // The faces go first, then the subtrees below, each list from last to first. The
    // children are not destroyed from here but queued, last child on top: the outermost
    // destructor running on this thread destroys the queue, and each node destroyed
    // queues its own children on top, so the order is the same as destroying each child
    // in place, without one call per level.
    faces.Clear();
    if (childNodes.first == nullptr || childNodes.last == nullptr) {
        return;
    }
    SceneNode* const outerTop = teardownTop;
    const bool outerTearing = tearingDown;
    if (ownTeardown) {
        teardownTop = nullptr;
        tearingDown = false;
    }
    const bool outermost = !tearingDown;
    // Released last to first; each goes below the one released before it, so that the
    // last child ends on top.
    SceneNode* top = nullptr;
    SceneNode* bottom = nullptr;
    childNodes.ReleaseAll([&top, &bottom](SceneNode* child) {
        child->nextToDestroy = nullptr;
        if (bottom == nullptr) {
            top = child;
        } else {
            bottom->nextToDestroy = child;
        }
        bottom = child;
    });
    if (bottom != nullptr) {
        bottom->nextToDestroy = teardownTop;
        teardownTop = top;
    }
    if (!outermost) {
        return;
    }
    tearingDown = true;
    while (teardownTop != nullptr) {
        SceneNode* next = teardownTop;
        teardownTop = next->nextToDestroy;
        delete next;
    }
    teardownTop = outerTop;
    tearingDown = outerTearing;
}

void SceneNode::Draw(DrawSurface& surface, Renderer& renderer, const Matrix4& parentMatrix,
                     std::uint8_t quick)
{
    ComposeWalk(*this, parentMatrix, [&](SceneNode& node, const Matrix4& w) {
        node.faces.Draw(surface, renderer, w, quick);
    });
}

void SceneNode::DrawLinks(DrawSurface& surface, Renderer& renderer, const Matrix4& parentMatrix,
                          std::uint8_t quick)
{
    ComposeWalk(*this, parentMatrix, [&](SceneNode& node, const Matrix4& w) {
        node.DrawOwnLinks(surface, renderer);
        node.faces.DrawLinks(surface, renderer, w, quick);
    });
}

void SceneNode::DrawOwnLinks(DrawSurface& /*surface*/, Renderer& /*renderer*/)
{ }

void SceneNode::Project(DrawSurface& surface, Renderer& renderer, const Matrix4& parentMatrix,
                        int& depth, SceneNode*& found, int wantedDepth, std::uint8_t quick,
                        std::uint8_t force)
{
    const Matrix4 w = Multiply(parentMatrix, box.matrix);
    faces.Project(surface, renderer, w, depth, this, quick, force);
    childNodes.Project(surface, renderer, w, depth, found, this, wantedDepth, quick, force);
}

void SceneNode::Pick(const Vec4& p, Face*& best, double& bestDistance, Vec4& hit,
                     std::uint8_t force)
{
    // Parent first, faces before children, every list from first to last.
    std::vector<NodeList::Link*>& stack = PickStack();
    const std::size_t base = stack.size();
    SceneNode* node = this;
    while (true) {
        node->screenBounds.Reset();
        node->faces.HitWalk(p, best, bestDistance, hit, force);
        if (NodeList::Link* first = NodeList::SkipEmptyForward(node->childNodes.first)) {
            stack.push_back(first);
        }
        if (stack.size() == base) {
            return;
        }
        NodeList::Link* link = stack.back();
        node = link->object.get();
        if (NodeList::Link* next = NodeList::SkipEmptyForward(link->next)) {
            stack.back() = next;
        } else {
            stack.pop_back();
        }
    }
}

Scene::Scene() = default;

Scene::~Scene() = default;

const DrawList* Scene::FlatList()
{
    if (root == nullptr) {
        flatList.reset();
        return nullptr;
    }
    if (flatList == nullptr || flatList->Top() != root.get()) {
        if (root->builtOrder != nullptr) {
            flatList = std::make_unique<DrawList>(*root, std::move(*root->builtOrder));
            root->builtOrder.reset();
        } else {
            flatList = std::make_unique<DrawList>(*root);
        }
    }
    return flatList.get();
}

std::unique_ptr<SceneRoot> Scene::TakeRoot()
{
    ForgetShared();
    flatList.reset();
    return std::move(root);
}

void Scene::ForgetFlatList()
{
    flatList.reset();
    if (root != nullptr) {
        root->builtOrder.reset();
    }
}

void Scene::FaceFlagsChanged() const
{
    if (flatList != nullptr) {
        flatList->FaceFlagsChanged();
    }
}

} // namespace quorvell
