#include "geometry/SceneNode.h"

#include "geometry/DrawList.h"
#include "render/Renderer.h"

#include <algorithm>
#include <vector>

namespace quorvell {

namespace {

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

void SceneNode::DrawOwnLinks(DrawSurface& /*surface*/, Renderer& /*renderer*/)
{ }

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
