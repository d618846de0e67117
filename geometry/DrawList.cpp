#include "geometry/DrawList.h"

#include "geometry/SceneNode.h"

#include <atomic>
#include <cmath>
#include <utility>

namespace quorvell {

namespace {

bool IsIdentity(const Matrix4& m)
{
    static const Matrix4 identity = IdentityMatrix();
    return m.m == identity.m;
}

bool IsFinite(const Matrix4& m)
{
    for (double v : m.m) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

// Whether the ray from p along device -z might meet the face's front rectangle as its
// view matrix last placed it: p lies within the rectangle's device bounds, widened by a
// pixel for rounding. A face seen nearly edge-on (or not a number) always might, since
// the test in its own frame then loses its precision.
bool MightHit(const Face& face, const Vec4& p)
{
    const Matrix4& m = face.viewBox.matrix;
    double x[4];
    double y[4];
    double z[4];
    for (int k = 0; k < 4; ++k) {
        const Vec4& c = face.box.corners[std::size_t(k)];
        x[k] = m(0, 0) * c.x + m(0, 1) * c.y + m(0, 2) * c.z + m(0, 3) * c.w;
        y[k] = m(1, 0) * c.x + m(1, 1) * c.y + m(1, 2) * c.z + m(1, 3) * c.w;
        z[k] = m(2, 0) * c.x + m(2, 1) * c.y + m(2, 2) * c.z + m(2, 3) * c.w;
    }
    const double ax = x[1] - x[0], ay = y[1] - y[0], az = z[1] - z[0];
    const double bx = x[3] - x[0], by = y[3] - y[0], bz = z[3] - z[0];
    const double nx = ay * bz - az * by;
    const double ny = az * bx - ax * bz;
    const double nz = ax * by - ay * bx;
    if (!(std::fabs(nz) > 1e-3 * std::sqrt(nx * nx + ny * ny + nz * nz))) {
        return true;
    }
    double minX = x[0], maxX = x[0], minY = y[0], maxY = y[0];
    for (int k = 1; k < 4; ++k) {
        minX = std::fmin(minX, x[k]);
        maxX = std::fmax(maxX, x[k]);
        minY = std::fmin(minY, y[k]);
        maxY = std::fmax(maxY, y[k]);
    }
    const double margin =
        1.0 + 1e-6 * (std::fabs(minX) + std::fabs(maxX) + std::fabs(minY) + std::fabs(maxY));
    return !(p.x < minX - margin || p.x > maxX + margin || p.y < minY - margin
             || p.y > maxY + margin);
}

} // namespace

namespace {

std::uint64_t NextSerial()
{
    static std::atomic<std::uint64_t> last { 0 };
    return ++last;
}

} // namespace

DrawList::DrawList(SceneNode& top) : top(&top), serial(NextSerial())
{
    // Draw order: parent first, faces and children each from last to first. A node with
    // the identity matrix shares its parent's slot: parent x identity is the parent's
    // matrix exactly (for finite entries, which Compose checks).
    std::vector<std::pair<SceneNode*, std::uint32_t>> stack { { &top, 0 } };
    while (!stack.empty()) {
        auto [node, parentSlot] = stack.back();
        stack.pop_back();
        nodes.push_back(node);
        std::uint32_t slot = parentSlot;
        if (nodes.size() == 1 || !IsIdentity(node->box.matrix)) {
            slot = std::uint32_t(locals.size());
            locals.push_back(node->box.matrix);
            slotParents.push_back(nodes.size() == 1 ? 0 : parentSlot);
        }
        for (auto* link = node->faces.last; link != nullptr; link = link->prev) {
            if (link->object) {
                drawOrder.push_back({ link->object.get(), slot });
            }
        }
        if (const auto* family = dynamic_cast<const FamilyNode*>(node);
            family != nullptr && family->union_ != nullptr) {
            linkNodes.push_back(node);
        }
        // The last child is visited first: it goes on top.
        for (auto* link = node->childNodes.first; link != nullptr; link = link->next) {
            if (link->object) {
                stack.push_back({ link->object.get(), slot });
            }
        }
    }

    // Pick order: parent first, faces and children each from first to last.
    std::vector<SceneNode*> pending { &top };
    while (!pending.empty()) {
        SceneNode* node = pending.back();
        pending.pop_back();
        for (auto* link = node->faces.first; link != nullptr; link = link->next) {
            if (link->object) {
                pickOrder.push_back(link->object.get());
            }
        }
        for (auto* link = node->childNodes.last; link != nullptr; link = link->prev) {
            if (link->object) {
                pending.push_back(link->object.get());
            }
        }
    }
}

bool DrawList::Compose(const Matrix4& view, ComposedView& composed) const
{
    // A list made later at the same address is another list: serials tell them apart.
    if (composed.valid && composed.list == serial && composed.view.m == view.m) {
        return composed.finite;
    }
    composed.list = serial;
    composed.view = view;
    composed.matrices.resize(locals.size());
    bool finite = true;
    for (std::size_t s = 0; s < locals.size(); ++s) {
        const Matrix4& parent = s == 0 ? view : composed.matrices[slotParents[s]];
        composed.matrices[s] = Multiply(parent, locals[s]);
        finite = finite && IsFinite(composed.matrices[s]);
    }
    composed.valid = true;
    composed.finite = finite;
    return finite;
}

void DrawList::Draw(DrawSurface& surface, Renderer& renderer, const ComposedView& composed,
                    std::uint8_t quick) const
{
    for (const FaceEntry& entry : drawOrder) {
        entry.face->Draw(surface, renderer, composed.matrices[entry.slot], quick);
    }
}

void DrawList::DrawLinks(DrawSurface& surface, Renderer& renderer) const
{
    for (SceneNode* node : linkNodes) {
        node->DrawOwnLinks(surface, renderer);
    }
}

void DrawList::Pick(const Vec4& p, Face*& best, double& bestDistance, Vec4& hit,
                    std::uint8_t force) const
{
    // A million nodes scattered over memory cost more to visit than the pick itself.
    if (!nodeBoundsEmpty) {
        for (SceneNode* node : nodes) {
            ResetScreenBounds(node->screenBounds);
        }
        nodeBoundsEmpty = true;
    }
    for (Face* face : pickOrder) {
        if ((force || face->drawn) && MightHit(*face, p)) {
            face->HitTest(p, best, bestDistance, hit, force);
        } else {
            ResetScreenBounds(face->screenBounds);
            face->marked = 0;
        }
    }
}

} // namespace quorvell
