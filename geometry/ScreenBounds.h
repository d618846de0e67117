#pragma once

#include "geometry/Vector.h"

#include <array>
#include <memory>

namespace quorvell {

// Four device-space corners in the order of a front rectangle: q[0] (-x,+y), q[1] (+x,+y),
// q[2] (+x,-y), q[3] (-x,-y). In device units; only x and y are ever compared or reset.
// A default-constructed value is the empty value with z = 0 and w = 1.
struct ScreenBounds {
    std::array<Vec4, 4> q { Vec4 { 10000.0, -10000.0, 0.0, 1.0 },
                            Vec4 { -10000.0, -10000.0, 0.0, 1.0 },
                            Vec4 { -10000.0, 10000.0, 0.0, 1.0 },
                            Vec4 { 10000.0, 10000.0, 0.0, 1.0 } };
};

// Sets x and y of the four corners to the empty value; z and w keep their values.
void ResetScreenBounds(ScreenBounds& bounds);

// Widens target by other, component by component, with strict comparisons:
// q0.x, q3.x take smaller values; q1.x, q2.x larger; q0.y, q1.y larger; q2.y, q3.y smaller.
// z and w are never merged.
void MergeScreenBounds(ScreenBounds& target, const ScreenBounds& other);

// A node's screen bounds, stored only once written: a scene has millions of nodes and
// Project writes the bounds of a few. Bounds never written read as the empty value, which
// is what they would have been.
class NodeScreenBounds {
public:
    const ScreenBounds& Get() const { return written ? *written : Empty(); }
    ScreenBounds& Write()
    {
        if (!written)
            written = std::make_unique<ScreenBounds>();
        return *written;
    }
    bool Written() const { return written != nullptr; }
    // ResetScreenBounds of the bounds; nothing to do for bounds never written.
    void Reset()
    {
        if (written)
            ResetScreenBounds(*written);
    }

private:
    static const ScreenBounds& Empty();
    std::unique_ptr<ScreenBounds> written;
};

} // namespace quorvell
