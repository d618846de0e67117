#include "geometry/SceneNode.h"

#include "render/Renderer.h"

namespace quorvell {

SceneNode::SceneNode(double cx, double cy, double cz, double hx, double hy, double hz,
                     const Matrix4& matrix)
{
    InitBox(box, cx, cy, cz, hx, hy, hz, matrix);
}

SceneNode::~SceneNode()
{
    // The faces go first, then the subtrees below.
    faces.Clear();
    childNodes.Clear();
}

void SceneNode::Draw(DrawSurface& surface, Renderer& renderer, const Matrix4& parentMatrix,
                     std::uint8_t quick)
{
    const Matrix4 w = Multiply(parentMatrix, box.matrix);
    faces.Draw(surface, renderer, w, quick);
    for (NodeList::Link* link = childNodes.last; link != nullptr; link = link->prev) {
        if (link->object) {
            link->object->Draw(surface, renderer, w, quick);
        }
    }
}

void SceneNode::DrawLinks(DrawSurface& surface, Renderer& renderer, const Matrix4& parentMatrix,
                          std::uint8_t quick)
{
    const Matrix4 w = Multiply(parentMatrix, box.matrix);
    faces.DrawLinks(surface, renderer, w, quick);
    for (NodeList::Link* link = childNodes.last; link != nullptr; link = link->prev) {
        if (link->object) {
            link->object->DrawLinks(surface, renderer, w, quick);
        }
    }
}

void SceneNode::Project(DrawSurface& surface, Renderer& renderer, const Matrix4& parentMatrix,
                        int& depth, SceneNode*& found, int wantedDepth, std::uint8_t quick,
                        std::uint8_t force)
{
    const Matrix4 w = Multiply(parentMatrix, box.matrix);
    faces.Project(surface, renderer, w, depth, this, quick, force);
    childNodes.Project(surface, renderer, w, depth, found, this, wantedDepth, quick, force);
}

void NodeList::Project(DrawSurface& surface, Renderer& renderer, const Matrix4& w, int& depth,
                       SceneNode*& found, SceneNode* target, int wantedDepth,
                       std::uint8_t quick, std::uint8_t force)
{
    if (!force) {
        // Search: d keeps its value across the children, so only the first child that
        // reports a marked face decides the depth.
        int d = -1;
        SceneNode* candidate = nullptr;
        for (Link* link = last; link != nullptr; link = link->prev) {
            SceneNode* child = link->object.get();
            if (child == nullptr) {
                continue;
            }
            child->Project(surface, renderer, w, d, found, wantedDepth, quick, 0);
            if (candidate == nullptr && d >= 0) {
                candidate = child;
                depth = d + 1;
            }
        }
        if (candidate == nullptr || depth != wantedDepth || found != nullptr) {
            return;
        }
        found = candidate;
    }
    for (Link* link = last; link != nullptr; link = link->prev) {
        SceneNode* child = link->object.get();
        if (child == nullptr) {
            continue;
        }
        int d = -1;
        child->Project(surface, renderer, w, d, found, wantedDepth, quick, 1);
        if (d >= 0) {
            if (target != nullptr) {
                if (link == last) {
                    target->screenBounds = child->screenBounds;
                }
                MergeScreenBounds(target->screenBounds, child->screenBounds);
            }
            depth = d;
        }
    }
}

void SceneNode::Pick(const Vec4& p, Face*& best, double& bestDistance, Vec4& hit,
                     std::uint8_t force)
{
    ResetScreenBounds(screenBounds);
    faces.HitWalk(p, best, bestDistance, hit, force);
    for (NodeList::Link* link = childNodes.first; link != nullptr; link = link->next) {
        if (link->object) {
            link->object->Pick(p, best, bestDistance, hit, force);
        }
    }
}

Scene::Scene() = default;

Scene::~Scene() = default;

} // namespace quorvell
