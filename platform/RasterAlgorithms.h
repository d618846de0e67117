#pragma once

// The scan algorithms behind DeviceContext. They produce horizontal spans clipped to a
// bounding rectangle and know nothing of surfaces, pens or colours.

#include "platform/DeviceContext.h"

#include <span>
#include <vector>

namespace quorvell {

// Receives spans [x0, x1) of row y, each within the bounds the producer was given.
class SpanSink {
public:
    virtual ~SpanSink() = default;
    virtual void Span(int y, int x0, int x1) = 0;
};

// The pixels of a line from one pixel to another, the end pixel excluded, stamped with
// the round footprint of a pen of penWidth (one pixel for widths of 1 and below). Only
// the part inside bounds (right and bottom exclusive) is produced, in time proportional
// to that part.
void RasterLine(PixelPoint from, PixelPoint to, int penWidth, const PixelRect& bounds,
                SpanSink& sink);

// Scratch space of ScanPolygon, kept by its caller so that repeated fills do not allocate.
struct PolygonScratch {
    struct Edge {
        int top = 0;        // first row the edge crosses
        int bottom = 0;     // one past the last
        double x = 0.0;     // x of the edge at the centre of row top
        double slope = 0.0; // change of x per row
    };
    std::vector<Edge> edges;
    std::vector<double> crossings;
};

// The pixels whose centres lie inside the closed polygon by the alternate rule, row by
// row from top to bottom, each row's spans left to right and disjoint. Only rows and
// columns inside bounds are visited.
void ScanPolygon(std::span<const PixelPoint> points, const PixelRect& bounds,
                 PolygonScratch& scratch, SpanSink& sink);

} // namespace quorvell
