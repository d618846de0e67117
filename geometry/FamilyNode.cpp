#include "geometry/SceneNode.h"

#include "family/FamilyStore.h"
#include "render/Renderer.h"

namespace quorvell {

namespace {

// Joins two anchor points in device units, of signs whose smaller sides are seen endA and
// endB pixels across; a point without its extreme faces (w = 0) gives no line.
void LinkPoints(DrawSurface& surface, Renderer& renderer, const Vec4& a, const Vec4& b, double endA,
                double endB)
{
    if (a.w != 0.0 && b.w != 0.0) {
        renderer.DrawLink(surface, a, b, endA, endB);
    }
}

} // namespace

FamilyNode::FamilyNode(double cx, double cy, double cz, double hx, double hy, double hz,
                       const Matrix4& matrix, Person* person, Union* union_)
    : SceneNode(cx, cy, cz, hx, hy, hz, matrix)
    , person(person)
    , union_(union_)
{ }

FamilyNode::~FamilyNode() = default;

void FamilyNode::DrawOwnLinks(DrawSurface& surface, Renderer& renderer)
{
    if (union_ != nullptr) {
        const double size = SeenSmallerSide(this);
        // Partners: from this sign's side edge facing the partner to the partner's
        // opposite side edge.
        for (const Person* partner : { union_->partner1, union_->partner2 }) {
            if (partner == nullptr || partner->sign == nullptr) {
                continue;
            }
            const SceneNode* other = partner->sign;
            if (RightEdgeNotLess(this, other)) {
                LinkPoints(surface, renderer, AnchorPoint(this, 1, 2), AnchorPoint(other, 0, 3),
                           size, SeenSmallerSide(other));
            } else {
                LinkPoints(surface, renderer, AnchorPoint(this, 0, 3), AnchorPoint(other, 1, 2),
                           size, SeenSmallerSide(other));
            }
        }
        // Children: from this sign's +y edge to each child's -y edge.
        if (!union_->children.empty()) {
            const Vec4 top = AnchorPoint(this, 0, 1);
            for (const Person* child : union_->children) {
                if (child != nullptr && child->sign != nullptr) {
                    LinkPoints(surface, renderer, top, AnchorPoint(child->sign, 3, 2), size,
                               SeenSmallerSide(child->sign));
                }
            }
        }
    }
}

SceneRoot::SceneRoot(double cx, double cy, double cz, double hx, double hy, double hz,
                     const Matrix4& matrix, FamilyStore* store)
    : SceneNode(cx, cy, cz, hx, hy, hz, matrix)
    , store(store)
{ }

SceneRoot::~SceneRoot()
{
    // Everything in the arena goes before the arena does.
    DestroyContents(arena != nullptr);
}

} // namespace quorvell
