#pragma once

// Refitting for the layout builders. Every tree builder refits what it has built, and
// every enclosing row, tree and cluster refits everything below it again; with plain
// UpdateBounds calls that work grows with the size of the content times its nesting
// depth, and a walk that recurses once per node cannot follow a chain of a hundred
// thousand generations.
//
// RefitTracker::UpdateBounds gives exactly the boxes and extreme-face references that
// SceneNode::UpdateBounds gives, but walks with its own stack and leaves out every
// subtree that is settled: one that a further refit would not change. A node is settled
// after a refit in which all its children ended settled and its first child (which
// seeds the refit, read before that child is refitted) did not change.
//
// The tracker must hear of every change that can alter a box it has seen settle: a child
// or face added to a node (Changed, or the Insert helpers) and a frame moved or scaled
// (the frame setters here, which mark the node whose frame it is). The tracker keeps
// references to nodes; it lives for one build, while none of them is destroyed.

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace quorvell {

class SceneNode;

class RefitTracker {
public:
    RefitTracker();
    RefitTracker(const RefitTracker&) = delete;
    RefitTracker& operator=(const RefitTracker&) = delete;

    // Same result as node->UpdateBounds().
    void UpdateBounds(SceneNode* node);

    // node's faces or children, or a child's matrix, changed: node and everything known
    // to hold it must be refitted again.
    void Changed(SceneNode* node);

    // The frame accessors of the scene, noting the change.
    void SetFrameEntry(SceneNode* node, std::uint16_t row, std::uint16_t col, double value);
    void SetFrameScale(SceneNode* node, double s);
    // As Normalise of the scene, with this tracker's refits.
    void Normalise(SceneNode* node);

    // Hand child to parent's childNodes (before first or after last); returns the child.
    template <class T>
    T* InsertFirst(SceneNode* parent, std::unique_ptr<T> child);
    template <class T>
    T* InsertLast(SceneNode* parent, std::unique_ptr<T> child);

private:
    struct State {
        const SceneNode* parent = nullptr;   // as last seen by a refit
        bool settled = false;
    };
    bool Settled(const SceneNode* node) const;
    void InsertFirstNode(SceneNode* parent, SceneNode* child);
    void InsertLastNode(SceneNode* parent, SceneNode* child);

    std::unordered_map<const SceneNode*, State> states;
};

template <class T>
T* RefitTracker::InsertFirst(SceneNode* parent, std::unique_ptr<T> child)
{
    T* raw = child.release();
    InsertFirstNode(parent, raw);
    return raw;
}

template <class T>
T* RefitTracker::InsertLast(SceneNode* parent, std::unique_ptr<T> child)
{
    T* raw = child.release();
    InsertLastNode(parent, raw);
    return raw;
}

// The tracker of the build in progress. The outermost builder opens a LayoutSession;
// builders called inside it share its tracker, so that one scene is tracked by one.
class LayoutSession {
public:
    LayoutSession();
    ~LayoutSession();
    LayoutSession(const LayoutSession&) = delete;
    LayoutSession& operator=(const LayoutSession&) = delete;

private:
    bool outermost = false;   // set while refits is bound: declared first on purpose

public:
    RefitTracker& refits;
};

// The tracker of the open LayoutSession; there must be one.
RefitTracker& CurrentRefits();

} // namespace quorvell
