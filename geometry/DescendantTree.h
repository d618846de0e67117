#pragma once

// Everything that descends from one person, the member: the member's sign, and below it
// for every union of the member the union's sign with the subtrees of that union's
// children side by side under it, and so on down. On screen +y is down: a parent's sign
// is drawn above its children.
//
// Each person and each union has a group chain (outer, middle, inner; the items go into
// the inner node, the chain moves as one through the outer node). A union row holds the
// children's subtrees with the union sign as its last item, the head of the row; a person
// row holds the person's union rows with the person's sign as its head. This node's first
// child (its frame) is the member's outer chain node.

#include "geometry/SceneNode.h"

namespace quorvell {

class FamilyStore;
class Person;
class RefitTracker;
struct LayoutSession;

class DescendantTree : public FamilyNode {
public:
    // Builds, refits and normalises the member's descendants in session (none: a session
    // of its own); then, when both the member and the parent exist, inserts itself first
    // into the parent's childNodes.
    DescendantTree(FamilyStore& store, Person* member, SceneNode* parent,
                   LayoutSession* session = nullptr);
    ~DescendantTree() override;

    // Lays out person's descendants into container (as its first child), refitted by
    // refits. Persons already visited, already signed, or met again below themselves (a
    // loop of parent links) are not built a second time.
    void BuildDescendants(SceneNode* container, Person* person, RefitTracker& refits);

    // Lays out the items of outer's inner node in one row, 5 apart, from the link before
    // the last toward the first, and puts the last item, the head, centred above them.
    // Items shown arranged are marked visited.
    static void ArrangeRow(SceneNode* outer, RefitTracker& refits);

    FamilyStore& store;
    Person* member = nullptr;
};

} // namespace quorvell
