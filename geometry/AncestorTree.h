#pragma once

// The pedigree of one person, the member: one row per generation with each person
// centred under his or her two parents and a union sign between every couple, empty
// columns squeezed to 5, each union sign re-centred between its partners, and the whole
// drawing moved so that its (-x, -y) corner sits at this node's origin. On screen +y is
// down, so the oldest generation (smallest y) is drawn at the top.
//
// Node structure: this tree -> frame (no person) -> wrapper (the member) -> group (the
// member) -> every person sign and union sign. The rows only refer to the signs.

#include "geometry/ColumnCompaction.h"
#include "geometry/PedigreeSlots.h"
#include "geometry/PersonSet.h"
#include "geometry/SceneNode.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvell {

class FamilyStore;
class Person;
class RefitTracker;
struct LayoutSession;
struct PedigreeFacts;

// One filled slot of a pedigree row: the sign and where it stands.
struct PedigreeEntry {
    FamilyNode* sign = nullptr;
    // The person slot: in a person row the person's own, in a union row that of the
    // couple's child (union slot (i, j) joins the parents of person slot (i, j)).
    PedigreeSlots::Index slot = PedigreeSlots::kNone;
};

// The filled slots of one row of 2^i slots, left to right. Empty slots are not listed.
using PedigreeRow = std::vector<PedigreeEntry>;

// An ancestor the pedigree reached but could give no sign (a person without a name has
// none), and the slot they would have had. Nothing of theirs is drawn, but their other
// partners and children are still relatives to grow.
struct SignlessAncestor {
    Person* person = nullptr;
    PedigreeSlots::Index slot = PedigreeSlots::kNone;
};

class AncestorTree : public FamilyNode {
public:
    // Builds the member's pedigree in session (none: a session of its own); then, when
    // both the member and the parent exist, inserts itself first into the parent's
    // childNodes.
    AncestorTree(FamilyStore& store, Person* member, SceneNode* parent,
                 LayoutSession* session = nullptr);
    ~AncestorTree() override;

    // 1 for a person with neither father nor mother, else 1 + the larger depth of the
    // two (a missing parent counts 0). A parent who is already on the way up from the
    // person counts as missing, so that a family whose parent links loop stays finite.
    static std::uint32_t PedigreeDepth(const Person* person, PedigreeFacts* facts = nullptr);

    // The side the relatives of an entry hang on (-1 left, +1 right), by the slot rule.
    int SideOf(const PedigreeEntry& entry) const { return slots.Side(entry.slot); }
    // Slot number j of an entry, for generations below 64.
    std::optional<std::uint64_t> SlotNumberOf(const PedigreeEntry& entry) const
    {
        return slots.SlotNumber(entry.slot);
    }

    FamilyStore& store;
    Person* member = nullptr;
    std::uint32_t generationCount = 0; // n; 0 without a member
    // Person row g (2^g slots) and union row g (2^g slots, the unions of the couples of
    // person row g + 1), and the ancestors of person row g without a sign, for g below n;
    // empty past the rows held.
    const PedigreeRow& PersonRow(std::uint32_t g) const;
    const PedigreeRow& UnionRow(std::uint32_t g) const;
    const std::vector<SignlessAncestor>& SignlessRow(std::uint32_t g) const;

    // At most n rows, n - 1 rows, n rows and n heights: the rows grow as they are filled,
    // so that a pedigree with nothing to place holds none.
    std::vector<PedigreeRow> personRows;                     // row i has 2^i slots
    std::vector<PedigreeRow> unionRows;                      // row i has 2^i slots
    std::vector<std::vector<SignlessAncestor>> signlessRows; // left to right
    std::vector<double> rowHeights; // persons of row i and unions of row i - 1
    double maxWidth = 0.0;          // the largest sign width over both tables
    FamilyNode* group = nullptr;    // holds every sign; owned through the child lists
    PedigreeSlots slots;            // the slots on the way to every filled one

private:
    static bool PedigreeShown(const Person* person, PedigreeFacts& facts,
                              PersonSet& notShown);
    void BuildAncestors(LayoutSession& session);
    void FillPedigree(Person* person, PedigreeFacts& facts);
    void SignPerson(Person* p, PedigreeSlots::Index slot, std::uint32_t i);
    void SignParentsUnion(const Person* p, PedigreeSlots::Index slot, std::uint32_t i);
    void MeasureRows();
    void PlaceGenerations(RefitTracker& refits);
    void CompactColumns(RefitTracker& refits);
    void CentreUnions(RefitTracker& refits);

    // Signs made by FillPedigree until PlaceGenerations hands them to the group, and
    // the group until BuildAncestors hands it to the wrapper.
    std::vector<std::unique_ptr<FamilyNode>> madeSigns;
    std::unique_ptr<FamilyNode> madeGroup;
    // Where PlaceGenerations put each sign, for CompactColumns to squeeze.
    std::vector<ColumnItem> columnItems;
    std::vector<FamilyNode*> columnSigns;
};

} // namespace quorvell
