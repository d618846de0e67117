#pragma once

// Refitting for the layout builders. Every tree builder refits what it has built, and
// every enclosing row, tree and cluster refits everything below it again; with plain
// UpdateBounds calls that work grows with the size of the content times its nesting
// depth, and a walk that recurses once per node cannot follow a chain of a hundred
// thousand generations.
//
// RefitTracker::UpdateBounds refits like SceneNode::UpdateBounds (the same arithmetic,
// the same extreme faces, a node without faces or children shrinking to its origin) with
// one difference: a node's box is fitted to what its children hold after their refit.
// SceneNode::UpdateBounds seeds each node with its first child's box as it was before
// that child's refit, so a box keeps, for one more refit per level, the place where its
// content stood before it was moved; a layout that refits level by level then carries
// those stale extents up through every row, spreading the rows of a descendant tree apart
// by the heights of where things once were, and never settles along a long family line.
// Fitted to the current content, a refit changes nothing a second time, so the tracker
// walks with its own stack and leaves out every subtree that is settled: refitted since
// anything below it last changed.
//
// The tracker must hear of every change below a node it has seen settle: a child or face
// added (Changed, or the Insert helpers) and a frame moved or scaled (the frame setters
// here, which mark the node whose frame it is). It keeps its marks in the nodes (the
// parent a refit last saw and whether the node is settled), numbered with the tracker's
// own number so that a later build starts from none; it lives for one build, while
// none of its nodes is destroyed.

#include "geometry/SceneNode.h"

#include <cstdint>
#include <memory>

namespace quorvell {


class RefitTracker {
public:
    RefitTracker();
    RefitTracker(const RefitTracker&) = delete;
    RefitTracker& operator=(const RefitTracker&) = delete;

    // Refits node and everything below it that changed since its last refit.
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
    // The node's mark for this tracker: a mark of another build reads as none.
    SceneNode::RefitMark& MarkOf(SceneNode* node) const;
    bool Settled(const SceneNode* node) const;
    void InsertFirstNode(SceneNode* parent, SceneNode* child);
    void InsertLastNode(SceneNode* parent, SceneNode* child);

    std::uint32_t number;   // carried by this tracker's marks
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
