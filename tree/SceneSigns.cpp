/*
 * Walks a scene graph depth first with its own stack, composing matrices on the way down, and
 * turns each sign node it meets into a record of its main panel, world-space bounds and picture
 * count. A node counts as a sign by its link back from a person or union, and the walk does not
 * descend past it. The result is a list of pointers into the scene, so it is usable only while
 * those nodes live.
 */
#include "tree/SceneSigns.h"

#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "tree/SignAssembly.h"
#include "tree/SignFace.h"

#include <algorithm>

namespace quorvell {

namespace {

// Carrying a person or union is not enough: that object's `sign` must point back to this very
// node.
bool IsSign(const FamilyNode& node)
{
    return (node.person != nullptr && node.person->sign == &node) ||
        (node.union_ != nullptr && node.union_->sign == &node);
}

// The main panel and the picture count of a sign: sign -> depth node -> face group,
// whose first face is the main panel; picture panels carry no lines, captions one.
PlacedSign Describe(FamilyNode& sign, const Matrix4& w)
{
    PlacedSign placed;
    placed.sign = &sign;
    placed.person = sign.person != nullptr && sign.person->sign == &sign ? sign.person : nullptr;
    placed.union_ = placed.person == nullptr ? sign.union_ : nullptr;
    const SceneNode* depth = SignDepthNode(&sign);
    const SceneNode* faces = SignFaceGroup(&sign);
    // A face group is reached only through the depth node, so past this test depth is not null
    // either.
    if (faces == nullptr) {
        return placed;
    }
    const Matrix4 toFaces = Multiply(Multiply(w, depth->box.matrix), faces->box.matrix);
    bool first = true;
    for (const FaceList::Link* link = faces->faces.first; link != nullptr; link = link->next) {
        const auto* face = dynamic_cast<const SignFace*>(link->object.get());
        if (face == nullptr) {
            continue;
        }
        if (first) {
            first = false;
            placed.panel = face;
            const Matrix4 m = Multiply(toFaces, face->box.matrix);
            // All eight corners are transformed, since a rotation or mirroring in the chain can
            // change which corner is the extreme one.
            for (std::size_t k = 0; k < 8; ++k) {
                const Vec4 c = Transform(m, face->box.corners[k]);
                if (k == 0) {
                    placed.min = c;
                    placed.max = c;
                }
                placed.min = { std::min(placed.min.x, c.x), std::min(placed.min.y, c.y),
                               std::min(placed.min.z, c.z), 1.0 };
                placed.max = { std::max(placed.max.x, c.x), std::max(placed.max.y, c.y),
                               std::max(placed.max.z, c.z), 1.0 };
            }
        } else if (face->lineCount == 0) {
            // Panels without a drawable picture count too: main, picture, caption, picture gives
            // 2.
            ++placed.pictures;
        }
    }
    return placed;
}

} // namespace

std::vector<PlacedSign> SignsInDrawOrder(const SceneNode& top)
{
    std::vector<PlacedSign> signs;
    struct Visit {
        SceneNode* node;
        Matrix4 parent;
    };
    std::vector<Visit> stack { { const_cast<SceneNode*>(&top), IdentityMatrix() } };
    while (!stack.empty()) {
        // Copied before the pop, as later pushes may reallocate the stack. With children A and B,
        // B is popped first and its whole subtree finishes before A.
        const Visit v = stack.back();
        stack.pop_back();
        const Matrix4 w = Multiply(v.parent, v.node->box.matrix);
        auto* family = dynamic_cast<FamilyNode*>(v.node);
        if (family != nullptr && IsSign(*family)) {
            signs.push_back(Describe(*family, w));
            continue; // a sign holds no other sign
        }
        // Children are painted from last to first: push first to last.
        for (NodeList::Link* link = v.node->childNodes.first; link != nullptr; link = link->next) {
            if (link->object != nullptr) {
                stack.push_back({ link->object.get(), w });
            }
        }
    }
    return signs;
}

std::vector<PlacedSign> SignsInDrawOrder(const Scene& scene)
{
    if (scene.Root() == nullptr) {
        return {};
    }
    return SignsInDrawOrder(*scene.Root());
}

} // namespace quorvell
