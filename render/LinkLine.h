#pragma once

#include "geometry/Vector.h"

namespace quorvell {

// The arguments of one Renderer::DrawLink call: the two ends in pane pixels and the smaller
// sides of the two signs they join.
struct LinkLine {
    Vec4 p;
    Vec4 q;
    double endA;
    double endB;
};

} // namespace quorvell
