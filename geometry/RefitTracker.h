#pragma once

// Refitting for the layout builders. Each builder refits what it built, and every
// enclosing row, tree and cluster refits all of it again. The tracker's UpdateBounds has
// the arithmetic of SceneNode::UpdateBounds and two rules of its own:
// - a node's box is fitted to its children as they are after their refit. (The plain
//   refit seeds a box from its first child as it was before, so a refit level by level
//   carries the place content was moved from up through every row.) Fitted so, a second
//   refit changes nothing;
// - so a subtree refitted since anything below it last changed is settled and is left
//   out, and the walk keeps its own stack: deep nesting costs neither repeated work nor
//   call frames.
//
// The tracker must hear of every change below a node it has seen settle: children and
// faces added through its Insert helpers or Changed, frames set through its own
// SetFrameEntry, SetFrameScale and Normalise rather than the free ones of SceneNode.h. It
// keeps its marks in the nodes (the parent a refit last saw, whether the node is
// settled), numbered with the tracker's own number so that a later build starts from
// none; it lives for one build (a LayoutSession), while none of its nodes is destroyed.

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

    // The free frame setters of SceneNode.h, and the tracker hears of the change.
    void SetFrameEntry(SceneNode* node, std::uint16_t row, std::uint16_t col, double value);
    void SetFrameScale(SceneNode* node, double s);
    // The free Normalise of SceneNode.h with this tracker's refits, which hear of the move.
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

    std::uint32_t number; // carried by this tracker's marks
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

} // namespace quorvell
