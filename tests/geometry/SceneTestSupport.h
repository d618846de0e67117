#pragma once

#include "geometry/Face.h"
#include "geometry/SceneNode.h"
#include "geometry/Vector.h"

#include <string>
#include <vector>

namespace quorvell::testing {

// A flat panel of half-width hx and half-height hy around (cx, cy, cz), identity matrix.
inline BoxFace* NewPanel(double cx, double cy, double cz, double hx, double hy)
{
    return new BoxFace(cx, cy, cz, hx, hy, 0.0, IdentityMatrix());
}

inline FamilyNode* NewGroup(const Matrix4& matrix = IdentityMatrix())
{
    return new FamilyNode(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, matrix);
}

// A face that writes its name into a shared log instead of drawing, and keeps the
// matrix it was handed.
class RecordingFace : public Face {
public:
    RecordingFace(std::string name, std::vector<std::string>& log)
        : name(std::move(name))
        , log(log)
    { }
    void Draw(DrawSurface&, Renderer&, const Matrix4& parentMatrix, std::uint8_t) override
    {
        log.push_back("draw " + name);
        lastMatrix = parentMatrix;
        drawn = 1;
    }

    std::string name;
    std::vector<std::string>& log;
    Matrix4 lastMatrix;
};

} // namespace quorvell::testing
