#include "geometry/DrawList.h"

#include "geometry/SceneNode.h"

#include <algorithm>

namespace quorvell {

// The tree's Project walks every node and composes its matrix only to find the one or two
// faces that are marked. Its search writes nothing but the marked faces' view matrices and
// bounds, and the depths that the nodes above them report, so only those nodes are
// visited here, in the search's order and with the search's own products; the forced pass
// over the nodes below the one whose list found the node walks them in the list's order,
// which is the tree's, with the tree's products.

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
        // The forced pass writes the bounds of node and of nodes below it only.
        const std::uint32_t end =
            ProjectBelow(surface, renderer, frame.node, frame.w, listDepth, quick);
        writtenRanges.emplace_back(frame.node, end);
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

std::size_t DrawList::FirstFaceOf(std::uint32_t node) const
{
    const std::vector<std::uint32_t>& owners = projectIndex.faceNodes;
    return std::size_t(std::lower_bound(owners.begin(), owners.end(), node) - owners.begin());
}

void DrawList::ProjectOwnFaces(DrawSurface& surface, Renderer& renderer, std::uint32_t node,
                               const Matrix4& w, int& depth, std::uint8_t quick) const
{
    const ProjectIndex& index = projectIndex;
    for (std::size_t f = FirstFaceOf(node); f < index.faces.size() && index.faceNodes[f] == node;
         ++f) {
        int g = -1;
        index.faces[f]->Project(surface, renderer, w, g, quick, 0);
        if (g >= 0) {
            depth = 0;
        }
    }
}

std::uint32_t DrawList::ProjectBelow(DrawSurface& surface, Renderer& renderer, std::uint32_t top,
                                     const Matrix4& w, int& depth, std::uint8_t quick) const
{
    const ProjectIndex& index = projectIndex;
    // The node on top of the frames is done with its subtree: it reports to its parent.
    auto report = [this, &index, &depth]() {
        const ForcedFrame done = forcedFrames.back();
        forcedFrames.pop_back();
        int& parentDepth = forcedFrames.empty() ? depth : forcedFrames.back().d;
        if (done.d < 0) {
            return;
        }
        const ScreenBounds& own = nodes[done.node]->screenBounds.Get();
        ScreenBounds& bounds = nodes[index.parents[done.node]]->screenBounds.Write();
        if (index.lastLinks[done.node] & kLastChildLink) {
            bounds = own;
        }
        MergeScreenBounds(bounds, own);
        parentDepth = done.d;
    };
    forcedFrames.clear();
    const std::uint32_t end = SubtreeEnd(top);
    std::size_t f = FirstFaceOf(top + 1);
    for (std::uint32_t n = top + 1; n < end; ++n) {
        while (!forcedFrames.empty() && forcedFrames.back().node != index.parents[n]) {
            report();
        }
        SceneNode& node = *nodes[n];
        ForcedFrame frame {
            n, Multiply(forcedFrames.empty() ? w : forcedFrames.back().w, node.box.matrix), -1
        };
        // Its faces from last to first, as the list holds them; the first of them starts
        // the node's bounds afresh when it is held by the last link.
        for (bool first = true; f < index.faces.size() && index.faceNodes[f] == n; ++f) {
            Face& face = *index.faces[f];
            int g = -1;
            face.Project(surface, renderer, frame.w, g, quick, 1);
            ScreenBounds& bounds = node.screenBounds.Write();
            if (first && (index.lastLinks[n] & kLastFaceLink)) {
                bounds = face.screenBounds;
            }
            first = false;
            MergeScreenBounds(bounds, face.screenBounds);
            if (g >= 0) {
                frame.d = g;
            }
        }
        forcedFrames.push_back(frame);
    }
    while (!forcedFrames.empty()) {
        report();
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
        ProjectOwnFaces(surface, renderer, n, w, d, quick);
        (n == 0 ? depth : projectFrames.back().d) = d;
        projectFrames.push_back({ n, nullptr, w, -1 });
    }
    while (!projectFrames.empty()) {
        FinishSearch(surface, renderer, depth, found, wantedDepth, quick);
    }
}

} // namespace quorvell
