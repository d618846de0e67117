/*
 * Builds the combined tree of one member: the two subtrees are made apart, normalised, measured,
 * shifted against each other and hung in a group chain under this node. The measuring and shifting
 * rely on bounds refitted just before, so the order of the refits calls matters. Without a member
 * no subtree is made.
 */
#include "geometry/LineageTree.h"

#include "geometry/AncestorTree.h"
#include "geometry/DescendantTree.h"
#include "geometry/LayoutSession.h"
#include "geometry/SignMeasures.h"

#include <memory>

namespace quorvell {

LineageTree::LineageTree(FamilyStore& store, Person* member, SceneNode* parent,
                         LayoutSession* given)
    : FamilyNode(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix(), member)
    , store(store)
    , member(member)
{
    const SessionOrOwn session(given);
    BuildLineage(*session);
    if (member != nullptr && parent != nullptr) {
        // The parent takes ownership here, so with both a member and a parent the object has to
        // come from new, and its creator must not delete it.
        session->refits.InsertFirst(parent, std::unique_ptr<SceneNode>(this));
    }
}

LineageTree::~LineageTree() = default;

void LineageTree::BuildLineage(LayoutSession& session)
{
    RefitTracker& refits = session.refits;
    if (member != nullptr) {
        // The descendants first: the member's own sign belongs to them, and the member's
        // slot in the ancestor table stays empty.
        auto below = std::make_unique<DescendantTree>(store, member, nullptr, &session);
        auto above = std::make_unique<AncestorTree>(store, member, nullptr, &session);
        FamilyNode* inner = nullptr;
        FamilyNode* middle = nullptr;
        FamilyNode* outer = nullptr;
        if (MakeGroupChain(inner, middle, outer)) {
            // Owns the chain until this node's child list takes it over.
            std::unique_ptr<FamilyNode> chain(outer);
            refits.Normalise(above.get());
            refits.UpdateBounds(above.get());
            refits.Normalise(below.get());
            refits.UpdateBounds(below.get());
            ancestors = refits.InsertFirst(inner, std::move(above));
            descendants = refits.InsertFirst(inner, std::move(below));

            const double wA = SignWidth(ancestors);
            const double hA = SignHeight(ancestors);
            const double wD = SignWidth(descendants);
            const double hD = SignHeight(descendants);
            // Centres the ancestors: widths of 60 and 100 put their left edge at 20, and taking
            // off corner 3 allows for a frame that does not start at 0.
            refits.SetFrameEntry(ancestors, 0, 3, (wD - wA) * 0.5 - FrameCorner(ancestors, 3, 0));
            // Heights of 50 and 100 give -80: the ancestors' own 50 plus a gap of 30.
            refits.SetFrameEntry(ancestors, 1, 3, -(hA + (hA + hD) * 0.2));
            refits.UpdateBounds(ancestors);
            refits.Normalise(outer);
            refits.InsertFirst(this, std::move(chain));
            refits.UpdateBounds(outer);
        }
    }
    refits.UpdateBounds(this);
    refits.Normalise(this);
}

} // namespace quorvell
