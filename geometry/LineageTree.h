#pragma once

// A member's lineage: the AncestorTree above the DescendantTree, sharing one vertical
// centre line, the ancestors on the -y side (drawn above), a fifth of the two heights
// together between them. Structure: this node -> outer -> middle -> inner ->
// { descendants, ancestors } (the descendants first, so they are the inner node's frame).

#include "geometry/SceneNode.h"

namespace quorvell {

class AncestorTree;
class DescendantTree;
class FamilyStore;
class Person;
struct LayoutSession;

class LineageTree : public FamilyNode {
public:
    // Builds the lineage in session (none: a session of its own); then, when both the
    // member and the parent exist, inserts itself first into the parent's childNodes.
    LineageTree(FamilyStore& store, Person* member, SceneNode* parent,
                LayoutSession* session = nullptr);
    ~LineageTree() override;

    FamilyStore& store;
    Person* member = nullptr;
    AncestorTree* ancestors = nullptr;     // owned through the child lists
    DescendantTree* descendants = nullptr; // owned through the child lists

private:
    void BuildLineage(LayoutSession& session);
};

} // namespace quorvell
