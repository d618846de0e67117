#include "geometry/DrawOrder.h"

#include "geometry/SceneNode.h"

#include <utility>

namespace quorvell {

DrawOrderWalk WalkInDrawOrder(SceneNode& top)
{
    DrawOrderWalk walk;
    std::vector<std::pair<SceneNode*, std::uint32_t>> stack { { &top, 0 } }; // with parent
    while (!stack.empty()) {
        const auto [node, parent] = stack.back();
        stack.pop_back();
        const auto index = std::uint32_t(walk.nodes.size());
        walk.nodes.push_back(node);
        walk.parents.push_back(parent);
        for (auto* link = node->faces.last; link != nullptr; link = link->prev) {
            if (link->object) {
                walk.faces.push_back(link->object.get());
                walk.faceNodes.push_back(index);
            }
        }
        // The last child is visited first: it goes on top.
        for (auto* link = node->childNodes.first; link != nullptr; link = link->next) {
            if (SceneNode* child = link->object.get()) {
                // The walk waits on each node it reaches: ask for the child's lists now.
                __builtin_prefetch(&child->faces);
                __builtin_prefetch(&child->childNodes);
                stack.push_back({ child, index });
            }
        }
    }
    return walk;
}

} // namespace quorvell
