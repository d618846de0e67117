#pragma once

// The passes over a graph as the views run them: through a flat list of it, made on first
// use (so after the graph is built and refitted, as the program makes it).

#include "geometry/DrawList.h"
#include "geometry/SceneNode.h"
#include "render/Renderer.h"

#include <memory>

namespace quorvell::testing {

class ListPasses {
public:
    explicit ListPasses(SceneNode& top)
        : top(top)
    { }

    DrawList& List()
    {
        if (list == nullptr)
            list = std::make_unique<DrawList>(top);
        return *list;
    }
    void Draw(DrawSurface& surface, Renderer& renderer, const Matrix4& view, std::uint8_t quick = 0)
    {
        List().Compose(view, composed);
        List().Draw(surface, renderer, composed, quick);
    }
    void DrawLinks(DrawSurface& surface, Renderer& renderer)
    {
        List().DrawLinks(surface, renderer);
    }
    // The click zoom's search for the node wantedDepth levels above a marked face.
    void Project(DrawSurface& surface, Renderer& renderer, const Matrix4& view, int& depth,
                 SceneNode*& found, int wantedDepth)
    {
        List().Project(surface, renderer, view, depth, found, wantedDepth, 0);
    }
    void Pick(const Vec4& p, Face*& best, double& bestDistance, Vec4& hit, std::uint8_t force)
    {
        List().Pick(p, best, bestDistance, hit, force, composed);
    }
    // After a face's mark changed from outside the views.
    void FaceFlagsChanged() { List().FaceFlagsChanged(); }

private:
    SceneNode& top;
    std::unique_ptr<DrawList> list;
    DrawList::ComposedView composed;
};

} // namespace quorvell::testing
