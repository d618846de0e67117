#pragma once

// The scene flattened for the views, and the passes over it: every face in the order the
// Draw pass paints it, the nodes that draw links in the order the links pass visits them,
// and every face in the order Pick tests them. A pane composes the nodes' matrices with
// its view matrix once (ComposedView) and shares them between its measuring, link and
// drawing passes, so that a paint walks flat arrays instead of the node tree three times.
//
// The passes are those of the node tree, walked one node at a time: each node parent
// first, with W = parent x local; Draw takes its faces, then its children, each from
// last to first; the links pass draws each node's own lines in that order; Pick tests
// faces and children each from first to last. The list gives their results: the same
// faces drawn in the same order with the same matrices (a node with the identity matrix
// passes its parent's on unchanged, which is what the product gives for finite entries),
// the same links, and the same pick with the same ties. tests/reference holds the passes
// written over the tree, one call per level, to check the list against.
//
// The list holds references into the tree it was made from, copies of the node matrices,
// side by side (one per node whose matrix is not the identity), and of the extreme faces
// of the signs that lines join: it must be made again when nodes or faces are added or
// removed, a node's matrix changes or a node is refitted, that is whenever the layout
// changes.

#include "geometry/DrawOrder.h"
#include "geometry/Vector.h"
#include "render/LinkLine.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace quorvell {

struct DrawSurface;
class Face;
class Renderer;
class SceneNode;

class DrawList {
public:
    explicit DrawList(SceneNode& top);
    // From the walk of top's tree as it is now (WalkInDrawOrder), instead of a walk of its own.
    DrawList(SceneNode& top, DrawOrderWalk walk);
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    const SceneNode* Top() const { return top; }
    // Differs between any two lists ever made, wherever they lie.
    std::uint64_t Serial() const { return serial; }
    std::size_t FaceCount() const { return drawOrder.size(); }

private:
    // Where the faces' front rectangles lie on the screen under a pane's composed view:
    // for each cell of a window of the screen, the faces (by
    // their place in pickOrder, ascending) whose rectangle, widened as Pick widens it,
    // meets the cell. Faces seen edge-on, or too large to list cell by cell, are in
    // every cell. A point outside the window has every face tested.
    struct PickGrid {
        bool valid = false;
        double left = 0.0, top = 0.0; // the window's corner
        double cellWidth = 1.0, cellHeight = 1.0;
        int columns = 0, rows = 0;
        std::vector<std::uint32_t> cellStart; // per cell, where its faces start; one more
        std::vector<std::uint32_t> cellFaces;
        std::vector<std::uint32_t> everywhere;

        // A face's cells, columns c0..c1 and rows r0..r1; c0 < 0: every cell (the face is
        // in everywhere), c0 > c1 or r0 > r1: none.
        struct Cells {
            std::int32_t c0, c1, r0, r1;
        };
        // The window from left to right and top to bottom, in cells.
        void Fit(double left, double right, double top, double bottom);
        // The cells a rectangle meets, by rounding down, so that the cell of any point
        // inside the rectangle lies within them.
        Cells CellsOf(double minX, double maxX, double minY, double maxY) const;
        // cellStart and cellFaces from every face's cells, in pickOrder.
        void Fill(const std::vector<Cells>& cells);
    };

public:
    // A pane's own projection of the list, kept by the pane between passes: the nodes'
    // composed matrices under one view matrix, and what the pane's last Draw under them
    // left, which its picks read: each face's drawn flag, and the grid of the faces'
    // front rectangles. A face's view matrix under it is its node's composed matrix times
    // the face's own, the product Draw gives it.
    class ComposedView {
    private:
        friend class DrawList;
        std::uint64_t list = 0; // the serial of the list composed for
        Matrix4 view;
        // One per node with a matrix of its own; one per node when perNode is set.
        std::vector<Matrix4> matrices;
        bool valid = false;
        bool perNode = false;
        std::vector<std::uint8_t> drawn; // per face in draw order, once drawnValid
        bool drawnValid = false;         // a Draw under these matrices filled drawn
        std::uint64_t drawnAt = 0;       // the list's facesWritten when it did
        PickGrid grid;
    };

    // Makes composed hold the matrices under view, unless it already does. Where an entry
    // is not finite, a node with the identity matrix would not pass its parent's on
    // unchanged (infinity times 0 is not a number): the view is then composed node by
    // node, each parent x local as the passes over the tree compose it.
    void Compose(const Matrix4& view, ComposedView& composed) const;

    // The Draw pass from top under composed's view (made for it by Compose). A
    // measuring pass just like the last pass (the same view, screen volume and renderer
    // state, the faces as it left them, or as a drawing of its view and screen volume
    // left them since) would leave everything as it was: it only sets what that pass left
    // in the renderer.
    void Draw(DrawSurface& surface, Renderer& renderer, ComposedView& composed,
              std::uint8_t quick) const;
    // What a measuring Draw under view leaves in the renderer's recorded point, without
    // the rest of the pass: only a face made the zoom anchor records it, while it is drawn
    // and from its own matrices, so drawing those faces alone, in the pass's order, records
    // the same. The other faces are not drawn: use it only where a full measuring pass
    // follows before anything looks at the faces or the renderer's bounds. The renderer
    // must be measuring, neither picking nor recording.
    // The anchors' matrices are composed along their own paths under view, as Compose
    // composes them, so that no pane keeps a second array of every node's matrix for it.
    void DrawAnchors(DrawSurface& surface, Renderer& renderer, const Matrix4& view,
                     std::uint8_t quick) const;

    // The links pass: every node's own links in the pass's order (no face draws links).
    // The ends of each union sign's lines are looked up when the list is made; their
    // anchors are worked out once per pass from the faces as drawn, each sign's once.
    // The lines, drawn through the renderer's DrawLink, come from the layout and the
    // projected corners of the extreme faces, which every Draw of one view sets alike:
    // after a Draw, and no DrawAnchors or Project since, the lines that an earlier links pass
    // worked out after a Draw of the same view are drawn again as they were (those of the
    // last two views are kept).
    void DrawLinks(DrawSurface& surface, Renderer& renderer) const;

    // The Pick pass of a pane: every node's and face's screen bounds reset and every mark
    // cleared, and the strictly nearest hit of the faces in Pick's order (faces its last
    // Draw did not draw skipped unless force is set; best starts as none), each face where
    // the pane's last Draw placed it, whatever other panes drew since. Only faces whose
    // front rectangle comes near p are tested with the inverse of their view matrix; a
    // face seen nearly edge-on always is. Those faces are found through the pane's grid of
    // the rectangles on the screen, made on the first pick after its view changed. A pane
    // that has not drawn the list picks the faces where they are now.
    void Pick(const Vec4& p, Face*& best, double& bestDistance, Vec4& hit, std::uint8_t force,
              ComposedView& pane) const;

    // The click zoom's search: found becomes the node wantedDepth levels above a marked
    // face (with wantedDepth 1 the node whose faces hold it), depth and found are in/out,
    // and the found node's screen bounds those of its faces and of the subtrees below it
    // that hold a marked face, with the view matrices and screen bounds written into the
    // same faces and nodes, in the same order, as the tree's search and forced pass write
    // them. Of the search only the nodes above a marked face are visited, each composed as
    // that pass composes it; a subtree without a marked face is left out, since searching
    // it writes nothing (the faces' Project does nothing for an unmarked face outside the
    // forced pass). The forced pass walks the nodes below the found node's parent in the
    // list's order (ProjectBelow).
    void Project(DrawSurface& surface, Renderer& renderer, const Matrix4& view, int& depth,
                 SceneNode*& found, int wantedDepth, std::uint8_t quick) const;

    // Pick and the measuring memo rely on what this list's own passes left in the faces:
    // the views pass over the scene through the list only. They are told of the rest:
    // After a face was marked, or made the zoom anchor or no longer it:
    void FaceFlagsChanged() const
    {
        facesClean = false;
        lastMeasure.valid = false;
        ++generation;
    }
    // Changes with every Draw of this list (DrawAnchors too), every Project that writes,
    // and whenever it is told of the above: while it stays, the faces are as the last
    // Draw left them.
    std::uint64_t Generation() const { return generation; }

private:
    struct FaceEntry {
        Face* face;
        std::uint32_t slot; // the matrix of its owner
        std::uint32_t node; // its owner, by index into nodes
    };
    // The matrix a face is drawn with under composed.
    static const Matrix4& MatrixOf(const FaceEntry& entry, const ComposedView& composed)
    {
        return composed.matrices[composed.perNode ? entry.node : entry.slot];
    }
    // The matrix of the face's node under view, composed along the path from the top alone:
    // slot by slot, or node by node where an entry on it is not finite.
    Matrix4 ComposedAlong(const FaceEntry& entry, const Matrix4& view) const;

    SceneNode* top;
    std::uint64_t serial;                   // differs between any two lists ever made
    std::vector<SceneNode*> nodes;          // pre-order, children from last to first
    std::vector<Matrix4> locals;            // per matrix slot: the node's own matrix
    std::vector<std::uint32_t> slotParents; // per slot: the parent's slot (0: itself)
    std::vector<FaceEntry> drawOrder;       // faces as Draw paints them
    std::vector<SceneNode*> linkNodes;      // nodes that draw lines of their own
    // The lists above and projectIndex, from the walk of the tree.
    void TakeWalk(DrawOrderWalk walk);
    // pickOrder, from what the walk noted.
    void MakePickOrder();

    // The links pass without reading the family or the far signs' faces once per line.
    // A sign at an end of a line, by index; its front corners as its extreme faces give
    // them after a Draw (valid: bit k for corner k), and its seen smaller side.
    struct EndCorners {
        double x[4], y[4], z[4];
        std::uint8_t valid;
        double seen;
    };
    struct LinkEnd {
        std::uint32_t end;
        std::uint8_t rightward; // a partner whose right edge lies at or beyond this sign's
    };
    // A node of linkNodes: a union sign draws its lines from its ends, partners first;
    // a node of another class is asked to draw its own.
    struct LinkNode {
        SceneNode* node;
        std::uint32_t self;
        std::uint32_t firstEnd, partners, children; // in linkEnds
        bool flat;
    };
    // The faces that give each end sign's corner k its x, y and z (its extreme faces).
    struct EndFaces {
        const Face* x[4];
        const Face* y[4];
        const Face* z;
    };
    std::vector<EndFaces> endFaces;
    std::vector<LinkNode> linkOrder;
    std::vector<LinkEnd> linkEnds;
    mutable std::vector<EndCorners> endCorners;
    void MakeLinkEnds();
    // The links pass itself, each line worked out from the ends.
    void WorkOutLinks(DrawSurface& surface, Renderer& renderer) const;
    static Vec4 Anchor(const EndCorners& c, int i, int j);
    std::vector<Face*> pickOrder;             // faces as Pick tests them
    std::vector<std::uint32_t> pickDrawIndex; // beside pickOrder: each face's place in drawOrder

    void MakePickGrid(ComposedView& pane) const;
    // The pick of the face at index in pickOrder, where pane's last Draw placed it, and
    // where it is now.
    void PickAt(std::uint32_t index, const Vec4& p, Face*& best, double& bestDistance, Vec4& hit,
                std::uint8_t force, const ComposedView& pane) const;
    void PickAtNow(std::uint32_t index, const Vec4& p, Face*& best, double& bestDistance, Vec4& hit,
                   std::uint8_t force) const;
    // The face's view matrix under pane: its node's composed matrix times its own.
    Matrix4 ViewOf(std::uint32_t drawIndex, const ComposedView& pane) const;

    // What Project needs of the tree's shape: the parent of each of nodes (by index; the
    // top's is itself), every face with the index of its node (ascending), and of each
    // node whether the last link of its face list holds a face and whether it is itself
    // held by the last link of its parent's child list: the forced pass starts a node's
    // bounds afresh from that face, and a parent's from that child.
    struct ProjectIndex {
        std::vector<std::uint32_t> parents;
        std::vector<Face*> faces;
        std::vector<std::uint32_t> faceNodes;
        std::vector<std::uint8_t> lastLinks; // kLastFaceLink | kLastChildLink
    };
    static constexpr std::uint8_t kLastFaceLink = 1;
    static constexpr std::uint8_t kLastChildLink = 2;
    // A node of the search on the way down: the candidate its list found so far and the
    // counter its children report into, as the tree's search keeps them.
    struct ProjectFrame {
        std::uint32_t node;
        SceneNode* candidate;
        Matrix4 w; // the node's composed matrix
        int d;
    };
    // The nodes above the marked faces, top first, in the order the search visits them.
    void MarkedPaths() const;
    void FinishSearch(DrawSurface& surface, Renderer& renderer, int& depth, SceneNode*& found,
                      int wantedDepth, std::uint8_t quick) const;
    // One past the last node of the subtree whose top is node, by index into nodes.
    std::uint32_t SubtreeEnd(std::uint32_t node) const;
    // The first of the faces of node and those after it, by index into projectIndex.faces.
    std::size_t FirstFaceOf(std::uint32_t node) const;
    // The search's Project of node's own faces under w: depth 0 when one is marked.
    void ProjectOwnFaces(DrawSurface& surface, Renderer& renderer, std::uint32_t node,
                         const Matrix4& w, int& depth, std::uint8_t quick) const;
    // The forced pass over the nodes below top, whose composed matrix is w: each composed
    // parent x local, its faces' bounds merged into its own, and those of a child that
    // holds a marked face into its parent's once the child's subtree is done, in the
    // list's order, which is the tree's. depth becomes 0 when a marked face lies below.
    // Returns one past the subtree's last node.
    std::uint32_t ProjectBelow(DrawSurface& surface, Renderer& renderer, std::uint32_t top,
                               const Matrix4& w, int& depth, std::uint8_t quick) const;
    // A node of the forced pass whose subtree is still being walked.
    struct ForcedFrame {
        std::uint32_t node;
        Matrix4 w;
        int d;
    };
    mutable std::vector<ForcedFrame> forcedFrames; // kept with their capacity

    ProjectIndex projectIndex;
    mutable std::vector<std::uint32_t> searched;     // MarkedPaths' result
    mutable std::vector<std::uint8_t> onPath;        // per node, during MarkedPaths
    mutable std::vector<ProjectFrame> projectFrames; // kept with their capacity

    // The last pass, when it measured: what it started from and what it left.
    struct Measured {
        bool valid = false;
        Matrix4 view;
        Box screenBox;
        Vec4 boundsMin, boundsMax, lastPoint; // before
        Vec4 boundsMinAfter, boundsMaxAfter, lastPointAfter;
    };
    bool SameMeasure(const Renderer& renderer, const Matrix4& view) const;

    // The lines of a links pass, and the view of the Draw they were worked out after: of
    // the last two views, since the two panes paint one after the other.
    struct DrawnLinks {
        bool valid = false;
        Matrix4 view;
        std::vector<LinkLine> lines;
    };

    mutable Measured lastMeasure;
    mutable DrawnLinks drawnLinks[2];
    mutable std::size_t lastLinks = 0; // which of drawnLinks was used last
    mutable Matrix4 drawnView;         // the view of the last Draw, when viewKnown
    mutable bool viewKnown = false;    // every face's view matrix is of drawnView
    // Ranges of nodes (by index, from first to one past last) whose bounds may hold values
    // that are not reset: each node written before the list was made, and the subtrees
    // this list's Project wrote since. Nothing else writes a node's bounds.
    mutable std::vector<std::pair<std::uint32_t, std::uint32_t>> writtenRanges;
    mutable bool facesClean = false; // every face's bounds reset and mark clear
    mutable std::uint64_t generation = 0;
    // Counts the passes that wrote the faces' drawn flags (Draw and DrawAnchors).
    mutable std::uint64_t facesWritten = 0;
};

} // namespace quorvell
