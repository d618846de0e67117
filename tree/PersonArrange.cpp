#include "geometry/AncestorTree.h"
#include "geometry/DescendantTree.h"
#include "geometry/LineageTree.h"
#include "geometry/RefitTracker.h"
#include "geometry/SignMeasures.h"
#include "tree/PersonNode.h"

#include <algorithm>
#include <array>

// Arrange: where each side branch of a cluster goes, and how small it is drawn.

namespace quorvell {

namespace {

// Where a placed node's content lies, read from its frame's box in the frame's own
// coordinates (before the frame's matrix).
double LeftOf(const SceneNode* n)
{
    return FrameCorner(n, 3, 0);
}
double RightOf(const SceneNode* n)
{
    return FrameCorner(n, 2, 0);
}
double BottomOf(const SceneNode* n)
{
    return FrameCorner(n, 1, 1);
} // the largest y
double X0Of(const SceneNode* n)
{
    return FrameCorner(n, 0, 0);
}

// Upper branches may be drawn up to one and a half times their size, to fill a row
// taller than they are; lower branches are never drawn larger than they are.
constexpr double kUpperGrowthLimit = 1.5;
// Along its row each branch takes 15/8 of its drawn width. An upper branch's frame stands
// half way through its share (15/16), a lower branch's at the end of it.
constexpr double kShareOfWidth = 1.875;
constexpr double kHalfShareOfWidth = 0.9375;
// The rows of a lower table spread over 1.2 times the height of the descendant part.
constexpr double kLowerSpanStretch = 1.2;

// The start of one of the four tables: the x its rows begin at, the height its rows
// spread over, and the directions they run in (sx -1 leftward, sy -1 upward).
struct TableStart {
    const PlacementTable* table;
    bool upper;
    double x;
    double span;
    double sx;
    double sy;
};

// Where a branch goes: its frame's x and y, and the scale it is drawn at.
struct BranchPlace {
    double x = 0.0;
    double y = 0.0;
    double scale = 0.0;
};

// A branch in row j of rows of an upper table: the rows stand evenly over the ancestor
// part's height. x is the row's running position; f the branch's size factor, w and h
// its size.
BranchPlace PlaceUpper(const TableStart& start, std::size_t rows, std::size_t j, double f, double w,
                       double h, double& x)
{
    const double step = start.span / double(rows - 1 == 0 ? 1 : rows - 1);
    BranchPlace place;
    place.scale = kUpperGrowthLimit * std::min(step * 0.5 * f / h, 1.0);
    const double halfShare = start.sx * place.scale * w * kHalfShareOfWidth;
    x = x + halfShare;
    place.x = x;
    x = x + halfShare;
    place.y = -double(rows - j) * step * start.sy;
    return place;
}

// A branch in row j of rows of a lower table: row 1 stands at the top of the descendant
// part (bottom, the lineage's largest y, less that part's height), the others a step
// apart from there.
BranchPlace PlaceLower(const TableStart& start, std::size_t rows, std::size_t j, double f,
                       const SceneNode* n, double w, double h, double bottom, double& x)
{
    const double step = start.span * kLowerSpanStretch / double(rows);
    BranchPlace place;
    place.scale = std::min(step * 0.5 * f / h, 1.0);
    x = x + start.sx * place.scale * w * kShareOfWidth;
    place.x = x - X0Of(n);
    place.y = bottom - start.span + (double(j) - 1.0) * step * start.sy;
    return place;
}

// The four tables in the order they are walked: the upper ones from the lineage's left
// edge leftward and from half the ancestor part's width past its right edge rightward,
// the lower ones likewise with the descendant part's width.
std::array<TableStart, 4> TableStarts(const PersonNode& node, const SceneNode* lineage,
                                      const AncestorTree& ancestors,
                                      const DescendantTree& descendants)
{
    const double left = LeftOf(lineage);
    const double right = RightOf(lineage);
    const double ancH = SignHeight(&ancestors);
    const double descH = SignHeight(&descendants);
    return { {
        { &node.upperLeft, true, left, ancH, -1.0, -1.0 },
        { &node.upperRight, true, right + 0.5 * SignWidth(&ancestors), ancH, +1.0, -1.0 },
        { &node.lowerRight, false, right + 0.5 * SignWidth(&descendants), descH, +1.0, +1.0 },
        { &node.lowerLeft, false, left, descH, -1.0, +1.0 },
    } };
}

// Puts every branch of row j of a table in its place, outward from where the table
// starts. bottom is the lineage's largest y.
void ArrangeBranchRow(const TableStart& start, std::size_t j, double bottom, RefitTracker& refits)
{
    const std::size_t rows = start.table->size();
    const std::vector<Placement*>& row = (*start.table)[j];
    double x = start.x;
    // Row 0 of lowerLeft begins with the lineage itself, which stays put.
    for (std::size_t k = j == 0 ? 1 : 0; k < row.size(); ++k) {
        SceneNode* n = row[k]->node;
        if (n == nullptr) {
            continue;
        }
        const double f = row[k]->sizeFactor;
        const double w = SignWidth(n);
        const double h = SignHeight(n) == 0.0 ? 1.0 : SignHeight(n);
        const BranchPlace place = start.upper ? PlaceUpper(start, rows, j, f, w, h, x)
                                              : PlaceLower(start, rows, j, f, n, w, h, bottom, x);
        refits.SetFrameEntry(n, 0, 3, place.x);
        refits.SetFrameEntry(n, 1, 3, place.y);
        refits.SetFrameScale(n, place.scale);
        refits.UpdateBounds(n);
    }
}

} // namespace

// Walks the four tables in order, each row from where the table starts outward, and puts
// every branch there at its scale; the lineage stays where it is.
void PersonNode::Arrange(SceneNode* outer, RefitTracker& refits)
{
    if (placements.empty() || outer == nullptr) {
        return;
    }
    const SceneNode* lineageNode = placements.front()->node;
    const auto* lineage = dynamic_cast<const LineageTree*>(lineageNode);
    const AncestorTree* ancestors = lineage != nullptr ? lineage->ancestors : nullptr;
    const DescendantTree* descendants = lineage != nullptr ? lineage->descendants : nullptr;
    if (ancestors != nullptr && descendants != nullptr) {
        const double bottom = BottomOf(lineageNode);
        for (const TableStart& start : TableStarts(*this, lineageNode, *ancestors, *descendants)) {
            for (std::size_t j = 0; j < start.table->size(); ++j) {
                ArrangeBranchRow(start, j, bottom, refits);
            }
        }
    }
    refits.Normalise(outer);
}

} // namespace quorvell
