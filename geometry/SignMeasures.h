#pragma once

// The measures every layout takes of a sign: its size, read from the box of the frame
// that places it (in the frame's own units, y up), and the gap kept between neighbours.

#include "geometry/SceneNode.h"

namespace quorvell {

// The space left between two neighbouring signs, and between rows, in frame units.
inline constexpr double kSignGap = 5.0;

// The sign's extent along x and y; 0 for a node without a frame.
inline double SignWidth(const SceneNode* sign)
{
    return FrameCorner(sign, 1, 0) - FrameCorner(sign, 0, 0);
}

inline double SignHeight(const SceneNode* sign)
{
    return FrameCorner(sign, 0, 1) - FrameCorner(sign, 3, 1);
}

} // namespace quorvell
