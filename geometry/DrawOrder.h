#pragma once

// The tree as the Draw pass visits it, written down once by one walk: the build places
// the faces by it and the first flat list of the scene is made from it, so that neither
// walks the tree's links a second time.

#include <cstdint>
#include <vector>

namespace quorvell {

class Face;
class SceneNode;

struct DrawOrderWalk {
    std::vector<SceneNode*> nodes;         // parent first, children from last to first
    std::vector<std::uint32_t> parents;    // per node, its parent's index; the top's is 0
    std::vector<Face*> faces;              // per node in turn, its faces from last to first
    std::vector<std::uint32_t> faceNodes;  // per face, its node's index
};

// Every node under and including top and every face they hold, in draw order; empty
// links are passed over.
DrawOrderWalk WalkInDrawOrder(SceneNode& top);

} // namespace quorvell
