#include "geometry/DrawList.h"

#include "geometry/SceneNode.h"

#include <algorithm>

namespace quorvell {

// The tree's Project walks every node and composes its matrix only to find the one or two
// faces that are marked. Its search writes nothing but the marked faces' view matrices and
// bounds, and the depths that the nodes above them report, so only those nodes are
// visited here, in the search's order and with the search's own products; the forced pass
// over the list that found the node is the tree's, on the same matrix.

void DrawList::MarkedPaths() const
{
    const ProjectIndex& index = projectIndex;
    searched.clear();
    for (std::size_t f = 0; f < index.faces.size(); ++f) {
        if (index.faces[f]->marked) {
            searched.push_back(index.faceNodes[f]);
        }
    }
    if (searched.empty()) {
        return;
    }
    onPath.resize(nodes.size());
    const std::size_t marked = searched.size();
    for (std::size_t k = 0; k < marked; ++k) {
        std::uint32_t node = searched[k];
        while (!onPath[node]) {
            onPath[node] = 1;
            if (node == 0) {
                break;
            }
            node = index.parents[node];
            searched.push_back(node);
        }
    }
    // A node with several marked faces, or where two paths meet, came in more than once.
    std::sort(searched.begin(), searched.end());
    searched.erase(std::unique(searched.begin(), searched.end()), searched.end());
    for (std::uint32_t node : searched) {
        onPath[node] = 0;
    }
}

// The top frame's list has been searched: go on forced where the tree's search would, then
// report the node to its parent's list.
void DrawList::FinishSearch(DrawSurface& surface, Renderer& renderer, int& depth, SceneNode*& found,
                            int wantedDepth, std::uint8_t quick) const
{
    const std::size_t top = projectFrames.size() - 1;
    int& listDepth = top == 0 ? depth : projectFrames[top - 1].d;
    ProjectFrame& frame = projectFrames[top];
    SceneNode* node = nodes[frame.node];
    if (frame.candidate != nullptr && listDepth == wantedDepth && found == nullptr) {
        found = frame.candidate;
        node->childNodes.Project(surface, renderer, frame.w, listDepth, found, node, wantedDepth,
                                 quick, 1);
        // The forced pass writes the bounds of node and of nodes below it only.
        writtenRanges.emplace_back(frame.node, SubtreeEnd(frame.node));
    }
    projectFrames.pop_back();
    if (top == 0) {
        return;
    }
    ProjectFrame& parent = projectFrames[top - 1];
    if (parent.candidate == nullptr && parent.d >= 0) {
        parent.candidate = node;
        int& parentDepth = top == 1 ? depth : projectFrames[top - 2].d;
        parentDepth = parent.d + 1;
    }
}

std::uint32_t DrawList::SubtreeEnd(std::uint32_t node) const
{
    // In pre-order the subtree follows its top, and the first node after it hangs from a
    // node before the top.
    const std::vector<std::uint32_t>& parents = projectIndex.parents;
    std::uint32_t end = node + 1;
    while (end < parents.size() && parents[end] >= node) {
        ++end;
    }
    return end;
}

void DrawList::Project(DrawSurface& surface, Renderer& renderer, const Matrix4& view, int& depth,
                       SceneNode*& found, int wantedDepth, std::uint8_t quick) const
{
    MarkedPaths();
    if (searched.empty()) {
        return; // no marked face: the search writes nothing at all
    }
    // The marked faces' view matrices and bounds are written, and maybe a subtree's.
    ++generation;
    viewKnown = false;
    lastMeasure.valid = false;
    facesClean = false;
    projectFrames.clear();
    for (std::uint32_t n : searched) {
        if (n != 0) {
            while (projectFrames.back().node != projectIndex.parents[n]) {
                FinishSearch(surface, renderer, depth, found, wantedDepth, quick);
            }
        }
        SceneNode& node = *nodes[n];
        const Matrix4 w = Multiply(n == 0 ? view : projectFrames.back().w, node.box.matrix);
        // The node's faces report into its parent's counter, the top's into the caller's.
        int d = n == 0 ? depth : projectFrames.back().d;
        node.faces.Project(surface, renderer, w, d, &node, quick, 0);
        (n == 0 ? depth : projectFrames.back().d) = d;
        projectFrames.push_back({ n, nullptr, w, -1 });
    }
    while (!projectFrames.empty()) {
        FinishSearch(surface, renderer, depth, found, wantedDepth, quick);
    }
}

} // namespace quorvell
