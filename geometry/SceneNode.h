#pragma once

#include "geometry/DrawOrder.h"
#include "geometry/Face.h"
#include "geometry/OwningList.h"
#include "geometry/SceneArena.h"
#include "geometry/ScreenBounds.h"
#include "geometry/Vector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace quorvell {

struct DrawSurface;
class Renderer;
class FamilyStore;
class Person;
class Union;
class SceneNode;
class DrawList;

// The owning list of a node's children.
class NodeList : public OwningList<SceneNode> { };

// A box-shaped group of the scene graph: its own local transform (box.matrix), owned
// child nodes and owned faces. Every pass composes world = parent x local on the way down.
class SceneNode {
public:
    // Centre and half-extents of the box in the node's own frame; matrix is the local
    // transform. Lists empty, face references none, screenBounds empty.
    SceneNode(double cx, double cy, double cz, double hx, double hy, double hz,
              const Matrix4& matrix);
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    // Destroys faces, then childNodes, each from last to first, with everything below
    // (without one call per level).
    virtual ~SceneNode();

    // Nodes made while a scene is built come from that scene's arena (SceneArena).
    static void* operator new(std::size_t size);
    static void operator delete(void* node) noexcept;

    // The passes over the graph (drawing, links, projecting, picking) are the flat list's
    // (DrawList), made for the scene's root.

    // Refits box (centre and corners only) around faces and children, in this node's
    // frame, refitting the children first, and sets the six extreme-face references.
    void UpdateBounds();

    // The lines the links pass draws for this node alone, in device units from the last
    // Draw; none for a plain node.
    virtual void DrawOwnLinks(DrawSurface& surface, Renderer& renderer);

    Face* minXFace = nullptr; // not owned; set by UpdateBounds
    Face* minYFace = nullptr;
    Face* minZFace = nullptr;
    Face* maxXFace = nullptr;
    Face* maxYFace = nullptr;
    Face* maxZFace = nullptr;
    NodeList childNodes;
    FaceList faces;
    NodeBox box;                   // bounds of the contents in this node's frame, local matrix
    NodeScreenBounds screenBounds; // device units; written by DrawList::Project, reset by Pick

    // Kept by the RefitTracker of a build: the parent its last refit saw, whether the
    // node is settled, and which tracker wrote it.
    struct RefitMark {
        const SceneNode* parent = nullptr;
        std::uint32_t tracker = 0;
        bool settled = false;
    };
    RefitMark refitMark;

protected:
    // The node below this one among those waiting to be destroyed (DestroyContents).
    SceneNode* nextToDestroy = nullptr;

    // What the destructor does: destroys the faces, then the subtrees below. With
    // ownTeardown, the subtrees are gone on return even when this node is being destroyed
    // as part of a larger tree.
    void DestroyContents(bool ownTeardown);
};

// A node that knows its person or union. Union sign nodes (those with a union) draw the
// lines to their partners' and children's signs.
class FamilyNode : public SceneNode {
public:
    FamilyNode(double cx, double cy, double cz, double hx, double hy, double hz,
               const Matrix4& matrix, Person* person = nullptr, Union* union_ = nullptr);
    ~FamilyNode() override;

    // With a union: the partner and child lines in black (pale next to signs too small
    // to show their outline), in device units from the last Draw (DrawLinks draws them
    // before this node's faces and children).
    void DrawOwnLinks(DrawSurface& surface, Renderer& renderer) override;

    Person* person = nullptr; // not owned
    Union* union_ = nullptr;  // not owned
};

// The root of the scene and the group directly below it.
class SceneRoot : public SceneNode {
public:
    SceneRoot(double cx, double cy, double cz, double hx, double hy, double hz,
              const Matrix4& matrix, FamilyStore* store = nullptr);
    ~SceneRoot() override;

    FamilyStore* store = nullptr; // the document's store; not owned
    // The memory of the nodes, links and faces below a root that BuildScene made; none
    // for any other root. Outlives everything in it.
    std::unique_ptr<SceneArena> arena;
    // The walk BuildScene placed the faces by, for the scene's first flat list; none once
    // that list is made or the layout changed (Scene::ForgetFlatList).
    std::unique_ptr<DrawOrderWalk> builtOrder;
};

// The document's scene: the root, which owns the whole graph, and three references the
// document's two views share (none of them owned).
class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    virtual ~Scene();

    // The flat lists of root's faces and link nodes that the views draw and pick from,
    // made on first use after root was built or replaced (none without a root).
    const DrawList* FlatList();
    // Call after changing the layout below a root that has been built: adding or
    // removing nodes or faces, or moving a node.
    void ForgetFlatList();
    // Tell the flat list's picks and measuring of a mark or zoom anchor changed (DrawList).
    void FaceFlagsChanged() const;

    // The root, which owns every node and face below it; none before the first build.
    SceneRoot* Root() const { return root.get(); }
    // Replaces the root (and destroys the old graph).
    void SetRoot(std::unique_ptr<SceneRoot> newRoot) { root = std::move(newRoot); }
    // Hands the root with the whole graph over to the caller, leaving none.
    // The root keeps the walk of its build for the flat list of the scene it goes to.
    std::unique_ptr<SceneRoot> TakeRoot();
    // Lets go of the three shared references and destroys the root with the whole graph.
    void Clear()
    {
        ForgetShared();
        root.reset();
    }

    // The face picked in either view (marked), the face the last zoom anchored on, and
    // the node the last click zoomed to.
    Face* PickedFace() const { return pickedFace; }
    void SetPickedFace(Face* face) { pickedFace = face; }
    Face* AnchorFace() const { return anchorFace; }
    void SetAnchorFace(Face* face) { anchorFace = face; }
    SceneNode* ZoomTarget() const { return zoomTarget; }
    void SetZoomTarget(SceneNode* node) { zoomTarget = node; }
    // Lets go of all three, as when the graph they point into goes.
    void ForgetShared()
    {
        pickedFace = nullptr;
        anchorFace = nullptr;
        zoomTarget = nullptr;
    }

    // Identity when the scene is built.
    const Matrix4& Matrix() const { return matrix; }
    void SetMatrix(const Matrix4& m) { matrix = m; }

private:
    Face* pickedFace = nullptr;
    Face* anchorFace = nullptr;
    SceneNode* zoomTarget = nullptr;
    std::unique_ptr<SceneRoot> root;
    Matrix4 matrix;
    std::unique_ptr<DrawList> flatList;
};

// Frame accessors. A node's frame is the object of the first link of its childNodes: its
// matrix positions the content, its box gives the size. Each reads 0.0 and writes nothing
// when the node, the first link or its object is missing. A layout being built sets
// frames through its RefitTracker's setters of the same names instead, so that the
// tracker hears of the change.
// corner 0..7, axis 0..3 (x, y, z, w) of the frame's box corners (its own frame).
double FrameCorner(const SceneNode* node, int corner, int axis);
double FrameEntry(const SceneNode* node, std::uint16_t row, std::uint16_t col);
void SetFrameEntry(SceneNode* node, std::uint16_t row, std::uint16_t col, double value);
// Sets entries (0,0) and (1,1) of the frame's matrix to s.
void SetFrameScale(SceneNode* node, double s);

// True when other exists and the x of other's corner 1 is at least the x of node's corner 1,
// each read in its own frame.
bool RightEdgeNotLess(const SceneNode* node, const SceneNode* other);

// The device-space midpoint of the corners i and j of node, taken from the projected
// corners of its extreme faces (last Draw); w = 1, or (0, 0, 0, 0) when a face is missing.
Vec4 AnchorPoint(const SceneNode* node, int i, int j);

// The smaller side of the node's box as last drawn, in device units, from the same
// extreme faces as AnchorPoint; 0 when a face is missing.
double SeenSmallerSide(const SceneNode* node);

// When all three are none, builds inner, middle (holding inner) and outer (holding middle),
// plain FamilyNodes of zero size with the identity matrix; the caller owns outer.
// Otherwise builds nothing. Returns whether all three exist.
bool MakeGroupChain(FamilyNode*& inner, FamilyNode*& middle, FamilyNode*& outer);

// The inner node of the group chain whose outer node is given (outer -> middle -> inner,
// each the first child of the one before); none where the chain is incomplete.
SceneNode* GroupChainInner(const SceneNode* outer);

// Refits node, moves its frame so that the content's (-x, -y) corner lies at the node's
// origin, and refits again. Within a layout build, RefitTracker::Normalise.
void Normalise(SceneNode* node);

} // namespace quorvell
