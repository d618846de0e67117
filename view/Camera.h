#pragma once

#include "geometry/Vector.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quorvell {

// One set of view parameters of a pane. Screen space is pane pixels, x right, y down,
// z toward the viewer; the visible depth range is z from -far to near.
struct Camera {
    std::int32_t width = 0; // client size in pixels taken at the last reset
    std::int32_t height = 0;
    double cx = 0.0; // screen position of the world origin
    double cy = 0.0;
    double cz = 0.0;
    double rotX = 0.0;                 // radians about the x axis
    double rotY = 0.0;                 // radians about the y axis
    double near = 100.0;               // depth of the near plane; the pick ray starts here
    double far = 10000.0;              // distance of the far plane
    Vec4 pivot { 0.0, 0.0, 0.0, 1.0 }; // extra rotation centre offset (x, y, z used)
    double scale = 1.0;                // world units to pixels
};

bool operator==(const Camera& a, const Camera& b);

// The ring of the last ten cameras of a pane, each a default Camera at first. The head is
// the current camera. Push reuses the oldest record (the tail, which sits just before the
// head in the ring) as the new head; Pop turns the head into the tail, so the entry
// before it becomes current again.
class CameraHistory {
public:
    static constexpr std::size_t kSize = 10;

    Camera& Current() { return records[head]; }
    const Camera& Current() const { return records[head]; }
    // Entry i counted from the head (0 = current, kSize - 1 = the oldest).
    const Camera& Entry(std::size_t i) const;

    // camera is taken by value: a copy of Current() may be pushed safely.
    void Push(Camera camera);
    void Pop();

    // Stops: the cameras a user has seen at the end of a zoom, as against the steps a
    // zoom pushes on its way. MarkCurrent makes the current camera one; a Push clears
    // the mark of the record it reuses.
    void MarkCurrent();
    // Pops back to the nearest earlier stop, never past the oldest camera pushed: the
    // ring does not wrap round to cameras popped before. False (and nothing changes)
    // when there is no earlier stop.
    bool StepBack();

private:
    std::array<Camera, kSize> records {};
    std::array<bool, kSize> stops {};
    std::size_t head = 0;
    std::size_t older = 0; // records behind the head that were pushed and not popped
};

} // namespace quorvell
