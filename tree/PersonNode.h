#pragma once

// Tree growth. A PersonNode shows one member's cluster: the member's lineage (ancestors
// above, the member and descendants below) and, around it, side branches for the
// siblings and other partners of every ancestor and for the partners of every
// descendant, each branch itself a PersonNode grown the same way, placed beside the
// lineage and shrunk to fit one generation row. World +y grows toward the descendants,
// so ancestors appear above.
//
// Every branch is grown completely before it is placed, in the order a recursive growth
// takes (ancestor levels from the oldest, siblings before other partners, slots left to
// right; then the descendants' partners depth first), and a relative already visited by
// then is skipped. The growth keeps its own stack, so branches within branches cost no
// call frames, however far they reach.
//
// Node structure: this node -> outer -> middle -> inner (a group chain) -> every placed
// node, the LineageTree first; each placed node is moved and scaled through its frame.

#include "geometry/SceneNode.h"
#include "geometry/PersonSet.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvell {

class FamilyStore;
class Person;
class RefitTracker;
class Scene;
struct LayoutSession;

// Where one placed node goes.
struct Placement {
    std::int32_t side = 0;       // -1 left, +1 right, 0 counts as left
    std::int32_t generation = 0; // 0 the member's row, g >= 1 ancestors, -1, -2, ... below
    double sizeFactor = 1.0;     // 2.0 for partners of descendants
    SceneNode* node = nullptr;   // owned by the branch group
};

// Rows of placements; row g holds one generation (row 0 of the upper tables stays empty).
using PlacementTable = std::vector<std::vector<Placement*>>;

// A walk over a member's descendants for their partners, and what it may skip: persons
// below whom every partner of a descendant has had their turn already. A later walk
// finds no one there, since a person once passed over or given a branch stays visited
// or signed.
struct DescentWalk {
    const PersonSet* finished = nullptr;           // not followed
    std::vector<const Person*>* reached = nullptr; // every person followed

    bool Finished(const Person* p) const { return finished != nullptr && finished->Contains(p); }
    void Reach(const Person* p) const
    {
        if (reached != nullptr)
            reached->push_back(p);
    }
};

class PersonNode : public FamilyNode {
public:
    // Grows the member's cluster in session (none: a session of its own); then, when
    // both the member and the parent exist, inserts itself first into the parent's
    // childNodes.
    PersonNode(FamilyStore& store, Person* member, SceneNode* parent,
               LayoutSession* session = nullptr);
    ~PersonNode() override;

    // Adds node to group (last) and records where it goes.
    void Place(SceneNode* group, int side, int generation, double sizeFactor,
               std::unique_ptr<SceneNode> node, RefitTracker& refits);

    // Positions every placed node except the lineage, then normalises outer.
    void Arrange(SceneNode* outer, RefitTracker& refits);

    FamilyStore& store;
    std::vector<std::unique_ptr<Placement>> placements; // the lineage first
    PlacementTable upperLeft;                           // generation >= 1, side <= 0
    PlacementTable upperRight;                          // generation >= 1, side > 0
    PlacementTable lowerRight; // generation <= 0, side > 0; row -generation
    PlacementTable lowerLeft;  // generation <= 0, side <= 0; row -generation

    // A relative that may get a branch, in the order the growth reaches them; whether
    // they do is decided when their turn comes.
    struct Branch {
        Person* relative = nullptr;
        std::int32_t side = 0;
        std::int32_t generation = 0;
        double sizeFactor = 1.0;
        bool skipSigned = false; // also skipped when the relative already has a sign
    };
    using BranchList = std::vector<Branch>;

    // The relatives the growth reaches, appended to branches. group is the inner group.
    void AddAncestorBranches(SceneNode* group, BranchList& branches) const;
    void AddSiblings(SceneNode* group, const FamilyNode* unionSign, int side, int generation,
                     BranchList& branches) const;
    void AddOtherPartners(SceneNode* group, const FamilyNode* personSign, int side, int generation,
                          BranchList& branches) const;
    void AddDescendantPartners(SceneNode* group, BranchList& branches, DescentWalk walk = {}) const;
    void AddPartnersBelow(SceneNode* group, Person* person, int side, int generation,
                          BranchList& branches, DescentWalk walk = {}) const;

private:
    struct Growth;
    struct Unplanted { };
    PersonNode(FamilyStore& store, Person* member, Unplanted);

    void Grow(LayoutSession& session);
    // The partners of each of p's unions, then the children of those unions.
    void AddPartnersAndChildrenOf(const Person* p, int side, int generation,
                                  BranchList& branches) const;
    // The branch group in two halves, around the growth of the branches: the group chain,
    // the lineage placed first and the ancestors' relatives listed; then the chain handed
    // to this node and refitted.
    void BuildBranches(Growth& growth, LayoutSession& session);
    void FinishBranches(Growth& growth, RefitTracker& refits);
};

// Builds the document's scene from its store: a root, a group under it, and the focus
// member's PersonNode in the group. Without a focus member the root stays empty.
void BuildScene(Scene& scene, FamilyStore& store);

} // namespace quorvell
