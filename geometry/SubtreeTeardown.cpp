#include "geometry/SubtreeTeardown.h"

#include "geometry/SceneNode.h"

#include <memory>
#include <vector>

namespace quorvell {

void DismantleSubtree(SceneNode& top)
{
    // Every node below top, each taken out of its link before it is destroyed, so that a
    // node's destructor meets only empty links.
    std::vector<std::unique_ptr<SceneNode>> taken;
    auto takeChildren = [&taken](SceneNode& node) {
        for (NodeList::Link* link = node.childNodes.first; link != nullptr; link = link->next) {
            if (link->object != nullptr && link->owns) {
                taken.push_back(std::move(link->object));
            }
        }
    };
    takeChildren(top);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        takeChildren(*taken[i]);
    }
    while (!taken.empty()) {
        taken.pop_back();   // deepest first
    }
}

} // namespace quorvell
