#include "geometry/DrawList.h"

#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "render/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <typeinfo>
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

// The node as a FamilyNode, or none: most nodes are of exactly one of the two classes, told
// apart without a search of the class tree.
const FamilyNode* AsFamilyNode(const SceneNode& node)
{
    const std::type_info& type = typeid(node);
    if (type == typeid(FamilyNode)) {
        return static_cast<const FamilyNode*>(&node);
    }
    if (type == typeid(SceneNode)) {
        return nullptr;
    }
    return dynamic_cast<const FamilyNode*>(&node);
}

// A face's front rectangle as its view matrix places it now: its device bounds, widened
// by a pixel for rounding. False for a face seen nearly edge-on (or not a number), whose
// test in its own frame loses its precision: such a face is always tested.
struct FrontRect {
    double minX, maxX, minY, maxY;
};

bool FrontRectOf(const Matrix4& m, const Face& face, FrontRect& r)
{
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
        return false;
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
    r = FrontRect { minX - margin, maxX + margin, minY - margin, maxY + margin };
    return true;
}

// Whether the ray from p along device -z might meet the face's front rectangle, as the
// view matrix m places it.
bool MightHit(const Matrix4& m, const Face& face, const Vec4& p)
{
    FrontRect r;
    if (!FrontRectOf(m, face, r)) {
        return true;
    }
    return !(p.x < r.minX || p.x > r.maxX || p.y < r.minY || p.y > r.maxY);
}

// The grid's window: panes lie within it, so picks at points outside are rare; and its
// cells, at most kGridCells a side and no smaller than kSmallestCell pixels.
constexpr double kWindowLow = -1024.0;
constexpr double kWindowHigh = 8192.0;
constexpr int kGridCells = 256;
constexpr double kSmallestCell = 4.0;
// A face over more cells than this is listed once, among those in every cell.
constexpr std::int64_t kMostCellsPerFace = 256;

} // namespace

namespace {

std::uint64_t NextSerial()
{
    static std::atomic<std::uint64_t> last { 0 };
    return ++last;
}

} // namespace

DrawList::DrawList(SceneNode& top)
    : DrawList(top, WalkInDrawOrder(top))
{ }

DrawList::DrawList(SceneNode& top, DrawOrderWalk walk)
    : top(&top)
    , serial(NextSerial())
{
    TakeWalk(std::move(walk));
    MakePickOrder();
    MakeLinkEnds();
}

void DrawList::TakeWalk(DrawOrderWalk walk)
{
    nodes = std::move(walk.nodes);
    projectIndex.parents = std::move(walk.parents);
    projectIndex.faces = std::move(walk.faces);
    projectIndex.faceNodes = std::move(walk.faceNodes);
    // A node with the identity matrix shares its parent's slot: parent x identity is the
    // parent's matrix exactly (for finite entries; Compose sees to the others).
    std::vector<std::uint32_t> slots(nodes.size(), 0); // per node, its matrix slot
    projectIndex.lastLinks.reserve(nodes.size());
    constexpr std::size_t kLookAhead = 8; // the nodes lie anywhere: ask for them early
    for (std::uint32_t index = 0; index < nodes.size(); ++index) {
        if (index + kLookAhead < nodes.size()) {
            const auto* ahead = reinterpret_cast<const char*>(nodes[index + kLookAhead]);
            for (std::size_t line = 0; line < sizeof(FamilyNode); line += 64) {
                __builtin_prefetch(ahead + line);
            }
        }
        SceneNode* node = nodes[index];
        if (node->screenBounds.Written()) {
            writtenRanges.emplace_back(index, index + 1); // by a pass before the list
        }
        const auto* lastFace = node->faces.last;
        const SceneNode* parent = index == 0 ? nullptr : nodes[projectIndex.parents[index]];
        const auto* lastChild = parent != nullptr ? parent->childNodes.last : nullptr;
        projectIndex.lastLinks.push_back(std::uint8_t(
            (lastFace != nullptr && lastFace->object ? kLastFaceLink : 0) |
            (lastChild != nullptr && lastChild->object.get() == node ? kLastChildLink : 0)));
        const std::uint32_t parentSlot = slots[projectIndex.parents[index]];
        slots[index] = parentSlot;
        if (index == 0 || !IsIdentity(node->box.matrix)) {
            slots[index] = std::uint32_t(locals.size());
            locals.push_back(node->box.matrix);
            slotParents.push_back(index == 0 ? 0 : parentSlot);
        }
        if (const FamilyNode* family = AsFamilyNode(*node);
            family != nullptr && family->union_ != nullptr) {
            linkNodes.push_back(node);
        }
    }
    drawOrder.reserve(projectIndex.faces.size());
    for (std::size_t f = 0; f < projectIndex.faces.size(); ++f) {
        const std::uint32_t node = projectIndex.faceNodes[f];
        drawOrder.push_back({ projectIndex.faces[f], slots[node], node });
    }
}

void DrawList::MakePickOrder()
{
    // Pick order: parent first, faces and children each from first to last: the mirror of
    // the draw order, made from what the walk above noted, without walking the tree again.
    // A node's children have ascending numbers from its last child to its first, and its
    // faces lie together in the draw order, last to first.
    const std::size_t count = nodes.size();
    std::vector<std::uint32_t> childStart(count + 1, 0);
    for (std::size_t i = 1; i < count; ++i) {
        ++childStart[projectIndex.parents[i] + 1];
    }
    for (std::size_t i = 0; i < count; ++i) {
        childStart[i + 1] += childStart[i];
    }
    std::vector<std::uint32_t> children(count > 0 ? count - 1 : 0);
    {
        std::vector<std::uint32_t> next(childStart.begin(), childStart.end() - 1);
        for (std::size_t i = 1; i < count; ++i) {
            children[next[projectIndex.parents[i]]++] = std::uint32_t(i);
        }
    }
    std::vector<std::uint32_t> faceStart(count + 1, 0);
    for (std::uint32_t node : projectIndex.faceNodes) {
        ++faceStart[node + 1];
    }
    for (std::size_t i = 0; i < count; ++i) {
        faceStart[i + 1] += faceStart[i];
    }
    pickOrder.reserve(drawOrder.size());
    pickDrawIndex.reserve(drawOrder.size());
    std::vector<std::uint32_t> pending { 0 };
    while (!pending.empty()) {
        const std::uint32_t node = pending.back();
        pending.pop_back();
        for (std::uint32_t f = faceStart[node + 1]; f > faceStart[node]; --f) {
            pickOrder.push_back(drawOrder[f - 1].face);
            pickDrawIndex.push_back(f - 1);
        }
        for (std::uint32_t c = childStart[node]; c < childStart[node + 1]; ++c) {
            pending.push_back(children[c]);
        }
    }
}

void DrawList::Compose(const Matrix4& view, ComposedView& composed) const
{
    // A list made later at the same address is another list: serials tell them apart.
    if (composed.valid && composed.list == serial && composed.view.m == view.m) {
        return;
    }
    composed.list = serial;
    composed.view = view;
    composed.valid = true;
    composed.perNode = false;
    composed.drawnValid = false;
    composed.grid.valid = false;
    composed.matrices.resize(locals.size());
    bool finite = true;
    for (std::size_t s = 0; s < locals.size(); ++s) {
        const Matrix4& parent = s == 0 ? view : composed.matrices[slotParents[s]];
        composed.matrices[s] = Multiply(parent, locals[s]);
        finite = finite && IsFinite(composed.matrices[s]);
    }
    if (finite) {
        return;
    }
    composed.perNode = true;
    composed.matrices.resize(nodes.size());
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const Matrix4& parent = n == 0 ? view : composed.matrices[projectIndex.parents[n]];
        composed.matrices[n] = Multiply(parent, nodes[n]->box.matrix);
    }
}

namespace {

bool SameVector(const Vec4& a, const Vec4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

bool SameBox(const Box& a, const Box& b)
{
    if (!SameVector(a.center, b.center) || a.matrix.m != b.matrix.m) {
        return false;
    }
    for (std::size_t k = 0; k < a.corners.size(); ++k) {
        if (!SameVector(a.corners[k], b.corners[k])) {
            return false;
        }
    }
    return true;
}

bool SameBits(const Vec4& a, const Vec4& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// What a measuring pass reads: the faces' boxes, matrices and anchor flags, and of the
// renderer its screen volume, the bounds it widens and the point it records. It draws
// nothing and leaves text out whatever quick says; picking passes are never repeated.
// The recorded point is only ever written, by the anchor's drawing and never depending on
// what it held: a pass that changed it sets it whatever it starts from.
bool DrawList::SameMeasure(const Renderer& renderer, const Matrix4& view) const
{
    const Measured& m = lastMeasure;
    const bool pointRecorded = !SameBits(m.lastPointAfter, m.lastPoint);
    return m.valid && viewKnown && drawnView.m == view.m && m.view.m == view.m &&
        renderer.Pass().Without(PassFlag::ViewsKept) == PassFlag::Measure &&
        SameVector(renderer.boundsMin, m.boundsMin) &&
        SameVector(renderer.boundsMax, m.boundsMax) &&
        (pointRecorded || SameVector(renderer.lastPoint, m.lastPoint)) &&
        SameBox(renderer.screenBox, m.screenBox);
}

void DrawList::Draw(DrawSurface& surface, Renderer& renderer, ComposedView& composed,
                    std::uint8_t quick) const
{
    ++generation;
    // Hovering measures the tree again and again under the same view.
    if (SameMeasure(renderer, composed.view)) {
        renderer.boundsMin = lastMeasure.boundsMinAfter;
        renderer.boundsMax = lastMeasure.boundsMaxAfter;
        renderer.lastPoint = lastMeasure.lastPointAfter;
        // The faces are as this pass would leave them. Unless this pane's own drawing was
        // the last to write them, its flags are taken from them.
        if (!composed.drawnValid || composed.drawnAt != facesWritten) {
            composed.drawn.resize(drawOrder.size());
            for (std::size_t i = 0; i < drawOrder.size(); ++i)
                composed.drawn[i] = drawOrder[i].face->drawn;
            composed.drawnValid = true;
            composed.drawnAt = facesWritten;
        }
        return;
    }
    composed.drawn.resize(drawOrder.size());
    Measured before;
    const bool measuring = renderer.Pass().Without(PassFlag::ViewsKept) == PassFlag::Measure;
    // A paint measures, draws its links and then draws under the same view. A drawing
    // under the last measuring pass's view and screen volume leaves every face as that
    // pass left it (the same view matrices, projected corners and drawn flags; only pixels
    // differ) and widens no bounds, so the next measuring pass would still repeat it.
    const bool keepsMeasure = lastMeasure.valid &&
        renderer.Pass().Without(PassFlag::ViewsKept).Drawing() && viewKnown &&
        drawnView.m == composed.view.m && lastMeasure.view.m == composed.view.m &&
        SameBox(renderer.screenBox, lastMeasure.screenBox);
    if (measuring) {
        before.view = composed.view;
        before.screenBox = renderer.screenBox;
        before.boundsMin = renderer.boundsMin;
        before.boundsMax = renderer.boundsMax;
        before.lastPoint = renderer.lastPoint;
    }
    // Under the view of the last Draw, with nothing passed over the tree since, every
    // face's view matrix is already the product this pass would make.
    {
        const PassScope kept =
            renderer.Keep(PassFlag::ViewsKept, viewKnown && drawnView.m == composed.view.m);
        for (std::size_t i = 0; i < drawOrder.size(); ++i) {
            const FaceEntry& entry = drawOrder[i];
            entry.face->Draw(surface, renderer, MatrixOf(entry, composed), quick);
            composed.drawn[i] = entry.face->drawn;
        }
    }
    composed.drawnValid = true;
    composed.drawnAt = ++facesWritten;
    drawnView = composed.view;
    viewKnown = true;
    lastMeasure.valid = keepsMeasure;
    if (measuring) {
        lastMeasure = before;
        lastMeasure.boundsMinAfter = renderer.boundsMin;
        lastMeasure.boundsMaxAfter = renderer.boundsMax;
        lastMeasure.lastPointAfter = renderer.lastPoint;
        lastMeasure.valid = true;
    }
}

void DrawList::DrawAnchors(DrawSurface& surface, Renderer& renderer, const Matrix4& view,
                           std::uint8_t quick) const
{
    for (const FaceEntry& entry : drawOrder) {
        if (entry.face->anchor != 0) {
            entry.face->Draw(surface, renderer, ComposedAlong(entry, view), quick);
        }
    }
    // Those faces are now of another view than the rest.
    ++generation;
    ++facesWritten;
    viewKnown = false;
    lastMeasure.valid = false;
}

Matrix4 DrawList::ComposedAlong(const FaceEntry& entry, const Matrix4& view) const
{
    // Top first, each parent x local, as Compose makes every slot's.
    std::vector<std::uint32_t> path;
    for (std::uint32_t s = entry.slot;; s = slotParents[s]) {
        path.push_back(s);
        if (s == 0) {
            break;
        }
    }
    Matrix4 w = view;
    bool finite = true;
    for (auto s = path.rbegin(); s != path.rend(); ++s) {
        w = Multiply(w, locals[*s]);
        finite = finite && IsFinite(w);
    }
    if (finite) {
        return w;
    }
    path.clear();
    for (std::uint32_t n = entry.node;; n = projectIndex.parents[n]) {
        path.push_back(n);
        if (n == 0) {
            break;
        }
    }
    w = view;
    for (auto n = path.rbegin(); n != path.rend(); ++n) {
        w = Multiply(w, nodes[*n]->box.matrix);
    }
    return w;
}

// As AnchorPoint, from a sign's corners worked out beforehand, with the same arithmetic.
Vec4 DrawList::Anchor(const EndCorners& c, int i, int j)
{
    if (((c.valid >> i) & (c.valid >> j) & 1) == 0) {
        return Vec4 { 0.0, 0.0, 0.0, 0.0 };
    }
    return { (c.x[i] + c.x[j]) * 0.5, (c.y[i] + c.y[j]) * 0.5, (c.z[i] + c.z[j]) * 0.5, 1.0 };
}

namespace {

// Numbers by pointer: open addressing, at most half full, no allocation per entry.
class PointerIndex {
public:
    // The number filed under key, and whether it was filed now (as value).
    std::pair<std::uint32_t, bool> Insert(const void* key, std::uint32_t value)
    {
        if (2 * (used + 1) > slots.size()) {
            Grow();
        }
        std::size_t at = Home(key);
        while (slots[at].key != nullptr) {
            if (slots[at].key == key) {
                return { slots[at].value, false };
            }
            at = (at + 1) & (slots.size() - 1);
        }
        slots[at] = Slot { key, value };
        ++used;
        return { value, true };
    }

private:
    struct Slot {
        const void* key = nullptr;
        std::uint32_t value = 0;
    };
    std::size_t Home(const void* key) const
    {
        const auto bits = std::uint64_t(reinterpret_cast<std::uintptr_t>(key));
        return std::size_t((bits * 0x9E3779B97F4A7C15ull) >> 20) & (slots.size() - 1);
    }
    void Grow()
    {
        std::vector<Slot> old(slots.empty() ? 1024 : slots.size() * 2);
        old.swap(slots);
        used = 0;
        for (const Slot& slot : old) {
            if (slot.key != nullptr) {
                std::size_t at = Home(slot.key);
                while (slots[at].key != nullptr) {
                    at = (at + 1) & (slots.size() - 1);
                }
                slots[at] = slot;
                ++used;
            }
        }
    }
    std::vector<Slot> slots;
    std::size_t used = 0;
};

} // namespace

void DrawList::MakeLinkEnds()
{
    PointerIndex ends;
    auto endOf = [this, &ends](SceneNode* node) {
        const auto [at, added] = ends.Insert(node, std::uint32_t(endFaces.size()));
        if (added) {
            // Corner k: x from the min- or max-x face, y from the max- or min-y face, z
            // from the min-z face (the corner order of a box).
            EndFaces faces {};
            for (int k = 0; k < 4; ++k) {
                faces.x[k] = (k == 0 || k == 3) ? node->minXFace : node->maxXFace;
                faces.y[k] = (k == 0 || k == 1) ? node->maxYFace : node->minYFace;
            }
            faces.z = node->minZFace;
            endFaces.push_back(faces);
        }
        return at;
    };
    for (SceneNode* node : linkNodes) {
        auto* family = static_cast<FamilyNode*>(node);
        LinkNode entry { node, 0, std::uint32_t(linkEnds.size()), 0, 0, false };
        if (typeid(*node) == typeid(FamilyNode)) {
            entry.flat = true;
            entry.self = endOf(node);
            const Union& u = *family->union_;
            for (const Person* partner : { u.partner1, u.partner2 }) {
                if (partner != nullptr && partner->sign != nullptr) {
                    linkEnds.push_back({ endOf(partner->sign),
                                         std::uint8_t(RightEdgeNotLess(node, partner->sign)) });
                    ++entry.partners;
                }
            }
            for (const Person* child : u.children) {
                if (child != nullptr && child->sign != nullptr) {
                    linkEnds.push_back({ endOf(child->sign), 0 });
                    ++entry.children;
                }
            }
        }
        linkOrder.push_back(entry);
    }
}

void DrawList::DrawLinks(DrawSurface& surface, Renderer& renderer) const
{
    // Nothing but the lines is drawn in this pass.
    const LinkRun run = renderer.RunLinks(LinkRunning::On);
    // After DrawAnchors or a Project the corners are of no one view: nothing to keep.
    if (!viewKnown) {
        WorkOutLinks(surface, renderer);
        return;
    }
    // Each paint draws its links after measuring under the paint's view, and both panes
    // start under the same one.
    for (std::size_t k : { lastLinks, 1 - lastLinks }) {
        const DrawnLinks& drawn = drawnLinks[k];
        if (drawn.valid && drawn.view.m == drawnView.m) {
            for (const LinkLine& line : drawn.lines) {
                renderer.DrawLink(surface, line.p, line.q, line.endA, line.endB);
            }
            lastLinks = k;
            return;
        }
    }
    // In place of the one used longer ago.
    lastLinks = 1 - lastLinks;
    DrawnLinks& drawn = drawnLinks[lastLinks];
    drawn.lines.clear();
    std::vector<LinkLine>* const outer = renderer.linkRecord;
    renderer.linkRecord = &drawn.lines;
    WorkOutLinks(surface, renderer);
    renderer.linkRecord = outer;
    if (outer != nullptr) {
        outer->insert(outer->end(), drawn.lines.begin(), drawn.lines.end());
    }
    drawn.valid = true;
    drawn.view = drawnView;
}

void DrawList::WorkOutLinks(DrawSurface& surface, Renderer& renderer) const
{
    endCorners.resize(endFaces.size());
    for (std::size_t e = 0; e < endFaces.size(); ++e) {
        const EndFaces& faces = endFaces[e];
        EndCorners& c = endCorners[e];
        c.valid = 0;
        // Each corner as its faces were drawn.
        for (int k = 0; k < 4; ++k) {
            const Face* fx = faces.x[k];
            const Face* fy = faces.y[k];
            const Face* fz = faces.z;
            if (fx != nullptr && fy != nullptr && fz != nullptr) {
                const auto at = std::size_t(k);
                c.x[k] = fx->box.projected[at].x;
                c.y[k] = fy->box.projected[at].y;
                c.z[k] = fz->box.projected[at].z;
                c.valid |= std::uint8_t(1u << k);
            } else {
                c.x[k] = c.y[k] = c.z[k] = 0.0;
            }
        }
        const Vec4 c0 = Anchor(c, 0, 0);
        const Vec4 c1 = Anchor(c, 1, 1);
        const Vec4 c3 = Anchor(c, 3, 3);
        c.seen = c0.w == 0.0
            ? 0.0
            : std::min(std::hypot(c1.x - c0.x, c1.y - c0.y), std::hypot(c3.x - c0.x, c3.y - c0.y));
    }
    auto join = [&surface, &renderer](const Vec4& a, const Vec4& b, double endA, double endB) {
        if (a.w != 0.0 && b.w != 0.0) {
            renderer.DrawLink(surface, a, b, endA, endB);
        }
    };
    for (const LinkNode& entry : linkOrder) {
        if (!entry.flat) {
            // A node of its own class may draw more than lines.
            const LinkRun own = renderer.RunLinks(LinkRunning::Off);
            entry.node->DrawOwnLinks(surface, renderer);
            continue;
        }
        const EndCorners& self = endCorners[entry.self];
        const LinkEnd* end = linkEnds.data() + entry.firstEnd;
        for (std::uint32_t i = 0; i < entry.partners; ++i, ++end) {
            const EndCorners& other = endCorners[end->end];
            if (end->rightward) {
                join(Anchor(self, 1, 2), Anchor(other, 0, 3), self.seen, other.seen);
            } else {
                join(Anchor(self, 0, 3), Anchor(other, 1, 2), self.seen, other.seen);
            }
        }
        if (entry.children != 0) {
            const Vec4 top = Anchor(self, 0, 1);
            for (std::uint32_t i = 0; i < entry.children; ++i, ++end) {
                const EndCorners& child = endCorners[end->end];
                join(top, Anchor(child, 3, 2), self.seen, child.seen);
            }
        }
    }
}

namespace {

// The faces' front rectangles, whether each can be placed in the grid at all (listed),
// and the window around those that lie within kWindowLow..kWindowHigh (all 0 without any).
struct PickRects {
    std::vector<FrontRect> rects;
    std::vector<std::uint8_t> listed;
    double left = kWindowHigh, right = kWindowLow, top = kWindowHigh, bottom = kWindowLow;
};

PickRects PickRectsOf(std::size_t count, const std::function<bool(std::size_t, FrontRect&)>& rectOf)
{
    PickRects p;
    p.rects.resize(count);
    p.listed.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        FrontRect& r = p.rects[i];
        p.listed[i] = rectOf(i, r) && std::isfinite(r.minX) && std::isfinite(r.maxX) &&
            std::isfinite(r.minY) && std::isfinite(r.maxY);
        if (p.listed[i] && r.maxX >= kWindowLow && r.minX <= kWindowHigh && r.maxY >= kWindowLow &&
            r.minY <= kWindowHigh) {
            p.left = std::fmin(p.left, std::fmax(r.minX, kWindowLow));
            p.right = std::fmax(p.right, std::fmin(r.maxX, kWindowHigh));
            p.top = std::fmin(p.top, std::fmax(r.minY, kWindowLow));
            p.bottom = std::fmax(p.bottom, std::fmin(r.maxY, kWindowHigh));
        }
    }
    if (!(p.left <= p.right && p.top <= p.bottom)) {
        p.left = p.right = p.top = p.bottom = 0.0;
    }
    return p;
}

} // namespace

void DrawList::PickGrid::Fit(double left, double right, double top, double bottom)
{
    this->left = left;
    this->top = top;
    columns = int(std::clamp(std::ceil((right - left) / kSmallestCell), 1.0, double(kGridCells)));
    rows = int(std::clamp(std::ceil((bottom - top) / kSmallestCell), 1.0, double(kGridCells)));
    cellWidth = std::fmax((right - left) / columns, kSmallestCell);
    cellHeight = std::fmax((bottom - top) / rows, kSmallestCell);
}

DrawList::PickGrid::Cells DrawList::PickGrid::CellsOf(double minX, double maxX, double minY,
                                                      double maxY) const
{
    auto column = [this](double x) {
        return std::int32_t(std::clamp(std::floor((x - left) / cellWidth), -1.0, double(columns)));
    };
    auto row = [this](double y) {
        return std::int32_t(std::clamp(std::floor((y - top) / cellHeight), -1.0, double(rows)));
    };
    return Cells { std::max(column(minX), 0), std::min(column(maxX), columns - 1),
                   std::max(row(minY), 0), std::min(row(maxY), rows - 1) };
}

void DrawList::PickGrid::Fill(const std::vector<Cells>& cells)
{
    const std::size_t width = std::size_t(columns);
    cellStart.assign(width * std::size_t(rows) + 1, 0);
    auto listed = [](const Cells& c) { return c.c0 >= 0 && c.c0 <= c.c1 && c.r0 <= c.r1; };
    for (const Cells& c : cells) {
        if (!listed(c)) {
            continue;
        }
        for (std::int32_t y = c.r0; y <= c.r1; ++y) {
            for (std::int32_t x = c.c0; x <= c.c1; ++x) {
                ++cellStart[std::size_t(y) * width + std::size_t(x) + 1];
            }
        }
    }
    for (std::size_t k = 1; k < cellStart.size(); ++k) {
        cellStart[k] += cellStart[k - 1];
    }
    cellFaces.resize(cellStart.back());
    std::vector<std::uint32_t> next(cellStart.begin(), cellStart.end() - 1);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cells& c = cells[i];
        if (!listed(c)) {
            continue;
        }
        for (std::int32_t y = c.r0; y <= c.r1; ++y) {
            for (std::int32_t x = c.c0; x <= c.c1; ++x) {
                cellFaces[next[std::size_t(y) * width + std::size_t(x)]++] = std::uint32_t(i);
            }
        }
    }
}

Matrix4 DrawList::ViewOf(std::uint32_t drawIndex, const ComposedView& pane) const
{
    const FaceEntry& entry = drawOrder[drawIndex];
    return Multiply(MatrixOf(entry, pane), entry.face->box.matrix);
}

void DrawList::MakePickGrid(ComposedView& pane) const
{
    PickGrid& grid = pane.grid;
    grid.valid = false;
    grid.cellStart.clear();
    grid.cellFaces.clear();
    grid.everywhere.clear();

    const PickRects p = PickRectsOf(pickOrder.size(), [this, &pane](std::size_t i, FrontRect& r) {
        return FrontRectOf(ViewOf(pickDrawIndex[i], pane), *pickOrder[i], r);
    });
    grid.Fit(p.left, p.right, p.top, p.bottom);
    std::vector<PickGrid::Cells> cells(pickOrder.size());
    for (std::size_t i = 0; i < pickOrder.size(); ++i) {
        PickGrid::Cells& c = cells[i];
        if (!p.listed[i]) {
            c = PickGrid::Cells { -1, 0, 0, 0 };
            grid.everywhere.push_back(std::uint32_t(i));
            continue;
        }
        const FrontRect& r = p.rects[i];
        c = grid.CellsOf(r.minX, r.maxX, r.minY, r.maxY);
        if (c.c0 > c.c1 || c.r0 > c.r1) {
            continue;
        }
        if (std::int64_t(c.c1 - c.c0 + 1) * std::int64_t(c.r1 - c.r0 + 1) > kMostCellsPerFace) {
            c.c0 = -1;
            grid.everywhere.push_back(std::uint32_t(i));
        }
    }
    grid.Fill(cells);
    grid.valid = true;
}

void DrawList::PickAt(std::uint32_t index, const Vec4& p, Face*& best, double& bestDistance,
                      Vec4& hit, std::uint8_t force, const ComposedView& pane) const
{
    Face* face = pickOrder[index];
    const std::uint8_t drawn = pane.drawn[pickDrawIndex[index]];
    if (force || drawn) {
        const Matrix4 view = ViewOf(pickDrawIndex[index], pane);
        if (MightHit(view, *face, p)) {
            face->HitTestUnder(view, drawn, p, best, bestDistance, hit, force);
            return;
        }
    }
    ResetScreenBounds(face->screenBounds);
    face->marked = 0;
}

void DrawList::PickAtNow(std::uint32_t index, const Vec4& p, Face*& best, double& bestDistance,
                         Vec4& hit, std::uint8_t force) const
{
    Face* face = pickOrder[index];
    if ((force || face->drawn) && MightHit(face->viewBox.matrix, *face, p)) {
        face->HitTest(p, best, bestDistance, hit, force);
    } else {
        ResetScreenBounds(face->screenBounds);
        face->marked = 0;
    }
}

void DrawList::Pick(const Vec4& p, Face*& best, double& bestDistance, Vec4& hit, std::uint8_t force,
                    ComposedView& pane) const
{
    // A million nodes and faces scattered over memory cost more to visit than the pick
    // itself: of the nodes, only those this list's Project wrote hold bounds to reset, and
    // the faces stay reset until a mark or a Project.
    for (const auto& [from, to] : writtenRanges) {
        for (std::uint32_t i = from; i < to; ++i) {
            nodes[i]->screenBounds.Reset();
        }
    }
    writtenRanges.clear();
    if (!facesClean) {
        for (Face* face : pickOrder) {
            ResetScreenBounds(face->screenBounds);
            face->marked = 0;
        }
        facesClean = true;
    }

    const auto count = std::uint32_t(pickOrder.size());
    if (!pane.drawnValid || pane.list != serial) {
        for (std::uint32_t i = 0; i < count; ++i) {
            PickAtNow(i, p, best, bestDistance, hit, force);
        }
        return;
    }
    PickGrid& grid = pane.grid;
    if (!grid.valid) {
        MakePickGrid(pane);
    }
    const double column = std::floor((p.x - grid.left) / grid.cellWidth);
    const double row = std::floor((p.y - grid.top) / grid.cellHeight);
    if (!(column >= 0.0 && column < grid.columns && row >= 0.0 && row < grid.rows)) {
        for (std::uint32_t i = 0; i < count; ++i) {
            PickAt(i, p, best, bestDistance, hit, force, pane);
        }
        return;
    }
    // The cell's faces and those in every cell, in pickOrder's order.
    const std::size_t cell = std::size_t(row) * std::size_t(grid.columns) + std::size_t(column);
    const std::uint32_t* a = grid.cellFaces.data() + grid.cellStart[cell];
    const std::uint32_t* aEnd = grid.cellFaces.data() + grid.cellStart[cell + 1];
    const std::uint32_t* b = grid.everywhere.data();
    const std::uint32_t* bEnd = b + grid.everywhere.size();
    while (a != aEnd || b != bEnd) {
        const std::uint32_t i = (b == bEnd || (a != aEnd && *a < *b)) ? *a++ : *b++;
        PickAt(i, p, best, bestDistance, hit, force, pane);
    }
}

} // namespace quorvell
