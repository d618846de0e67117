#include "geometry/AncestorTree.h"
#include "geometry/DescendantTree.h"
#include "geometry/LineageTree.h"
#include "geometry/RefitTracker.h"
#include "tree/PersonNode.h"

#include <algorithm>

// Arrange: where each side branch of a cluster goes, and how small it is drawn.

namespace quorvell {

namespace {

// Content measures of a placed node, read from its frame's box in the frame's own
// coordinates (before the frame's matrix).
double WidthOf(const SceneNode* n) { return FrameCorner(n, 1, 0) - FrameCorner(n, 0, 0); }
double HeightOf(const SceneNode* n) { return FrameCorner(n, 1, 1) - FrameCorner(n, 2, 1); }
double LeftOf(const SceneNode* n) { return FrameCorner(n, 3, 0); }
double RightOf(const SceneNode* n) { return FrameCorner(n, 2, 0); }
double BottomOf(const SceneNode* n) { return FrameCorner(n, 1, 1); }   // the largest y
double X0Of(const SceneNode* n) { return FrameCorner(n, 0, 0); }

struct TableStart {
    const PlacementTable* table;
    bool upper;
    double x;
    double span;
    double sx;
    double sy;
};

} // namespace

void PersonNode::Arrange(SceneNode* outer)
{
    if (placements.empty() || outer == nullptr) {
        return;
    }
    RefitTracker& refits = CurrentRefits();
    const SceneNode* t = placements.front()->node;
    const auto* lineage = dynamic_cast<const LineageTree*>(t);
    const AncestorTree* p = lineage != nullptr ? lineage->ancestors : nullptr;
    const DescendantTree* d = lineage != nullptr ? lineage->descendants : nullptr;
    if (t != nullptr && p != nullptr && d != nullptr) {
        const double ancW = WidthOf(p);
        const double ancH = HeightOf(p);
        const double descW = WidthOf(d);
        const double descH = HeightOf(d);
        const double left = LeftOf(t);
        const double right = RightOf(t);
        const double bottom = BottomOf(t);

        const TableStart tables[] = {
            { &upperLeft, true, left, ancH, -1.0, -1.0 },
            { &upperRight, true, right + 0.5 * ancW, ancH, +1.0, -1.0 },
            { &lowerRight, false, right + 0.5 * descW, descH, +1.0, +1.0 },
            { &lowerLeft, false, left, descH, -1.0, +1.0 },
        };
        for (const TableStart& start : tables) {
            const std::size_t rows = start.table->size();
            for (std::size_t j = 0; j < rows; ++j) {
                double x = start.x;
                const std::vector<Placement*>& row = (*start.table)[j];
                // Row 0 of lowerLeft begins with the lineage itself, which stays put.
                for (std::size_t k = j == 0 ? 1 : 0; k < row.size(); ++k) {
                    SceneNode* n = row[k]->node;
                    if (n == nullptr) {
                        continue;
                    }
                    const double f = row[k]->sizeFactor;
                    const double w = WidthOf(n);
                    double h = HeightOf(n);
                    if (h == 0.0) {
                        h = 1.0;
                    }
                    double s = 0.0;
                    double y = 0.0;
                    if (start.upper) {
                        const double step = start.span / double(rows - 1 == 0 ? 1 : rows - 1);
                        s = 1.5 * std::min(step * 0.5 * f / h, 1.0);
                        const double dx = start.sx * s * w * 0.9375;
                        x = x + dx;
                        refits.SetFrameEntry(n, 0, 3, x);
                        x = x + dx;
                        y = -double(rows - j) * step * start.sy;
                    } else {
                        const double step = start.span * 1.2 / double(rows);
                        s = std::min(step * 0.5 * f / h, 1.0);
                        x = x + start.sx * s * w * 1.875;
                        refits.SetFrameEntry(n, 0, 3, x - X0Of(n));
                        y = bottom - descH + (double(j) - 1.0) * step * start.sy;
                    }
                    refits.SetFrameEntry(n, 1, 3, y);
                    refits.SetFrameScale(n, s);
                    refits.UpdateBounds(n);
                }
            }
        }
    }
    refits.Normalise(outer);
}

} // namespace quorvell
