#include "geometry/ColumnCompaction.h"

#include "geometry/SignMeasures.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvell {

namespace {

// One sign of a stretch, in the stretch's own coordinates.
struct Local {
    std::size_t item = 0;
    double x = 0.0;
    double left = 0.0;
    double right = 0.0;
    std::uint64_t scanOrder = 0;
};

// The squeeze of one stretch. Within it, after each sign swept except the last, every
// swept sign moves by max(0, b - e - kSignGap); the sweep-completeness test of a block needs no
// separate step, since a sign that reaches over e makes b < e. Moves each sign's x.
struct Squeezed {
    double firstShift = 0.0; // sum of every shift in the stretch
    double minLeft = 0.0;    // before the squeeze
    double maxRight = 0.0;   // of the last sign swept; it does not move within the stretch
};

Squeezed SqueezeStretch(std::vector<Local>& stretch)
{
    std::sort(stretch.begin(), stretch.end(), [](const Local& a, const Local& b) {
        return a.right != b.right ? a.right < b.right : a.scanOrder < b.scanOrder;
    });
    const std::size_t count = stretch.size();
    std::vector<double> minLeftFrom(count + 1, std::numeric_limits<double>::infinity());
    for (std::size_t t = count; t-- > 0;) {
        minLeftFrom[t] = std::min(minLeftFrom[t + 1], stretch[t].left);
    }
    double shift = 0.0; // total of the shifts after the sign at t
    for (std::size_t t = count; t-- > 0;) {
        if (t + 1 < count) {
            const double gap = minLeftFrom[t + 1] - stretch[t].right - kSignGap;
            if (gap > 0.0) {
                shift += gap;
            }
        }
        stretch[t].x += shift;
    }
    return { shift, minLeftFrom[0], stretch.back().right };
}

// Each slot's rank in the left-to-right order.
std::vector<std::uint32_t> RanksOf(const PedigreeSlots& slots,
                                   const std::vector<PedigreeSlots::Index>& order)
{
    std::vector<std::uint32_t> rank(slots.size(), 0);
    for (std::size_t r = 0; r < order.size(); ++r) {
        rank[order[r]] = std::uint32_t(r);
    }
    return rank;
}

// The items' indices, those of each slot together, the slots left to right.
std::vector<std::size_t> ItemsByColumn(const std::vector<std::uint32_t>& rank,
                                       const std::vector<ColumnItem>& items)
{
    std::vector<std::size_t> byColumn(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        byColumn[i] = i;
    }
    std::stable_sort(byColumn.begin(), byColumn.end(), [&](std::size_t a, std::size_t b) {
        return rank[items[a].column] < rank[items[b].column];
    });
    return byColumn;
}

// How far left of its column any sign reaches, at most.
double ReachLeft(const std::vector<ColumnItem>& items, double g)
{
    double reach = std::numeric_limits<double>::infinity();
    for (const ColumnItem& item : items) {
        reach = std::min(reach, item.halfColumns * g + item.x + item.left);
    }
    return reach;
}

// Squeezes stretch after stretch and sets them side by side, each kSignGap right of the
// one before, writing the items' results into xs.
class StretchJoiner {
public:
    explicit StretchJoiner(std::vector<double>& xs)
        : xs(xs)
    { }

    void Close(std::vector<Local>& stretch)
    {
        const Squeezed s = SqueezeStretch(stretch);
        const double shift =
            first ? 0.0 : offset + before.maxRight - s.minLeft + kSignGap - s.firstShift;
        for (const Local& l : stretch) {
            xs[l.item] = l.x + shift;
        }
        offset = shift;
        before = s;
        first = false;
        stretch.clear();
    }

private:
    std::vector<double>& xs;
    bool first = true;
    Squeezed before {};
    double offset = 0.0; // what the previous stretch's numbers add to reach the result
};

// The stretch being gathered: its signs in its own numbers, and how far right they reach.
struct Stretch {
    std::vector<Local> signs;
    double right = -std::numeric_limits<double>::infinity();

    bool Empty() const { return signs.empty(); }

    // item, the index-th, in the column at base.
    void Add(std::size_t index, const ColumnItem& item, double base, double g)
    {
        Local l;
        l.item = index;
        l.x = base + item.halfColumns * g + item.x;
        l.left = l.x + item.left;
        l.right = l.x + item.right;
        l.scanOrder = item.scanOrder;
        right = std::max(right, l.right);
        signs.push_back(l);
    }

    void CloseInto(StretchJoiner& joiner)
    {
        joiner.Close(signs);
        right = -std::numeric_limits<double>::infinity();
    }
};

// The columns (K) between two neighbours of the in-order: one is an ancestor of the
// other, and the deeper one decides.
double ColumnsBetween(const PedigreeSlots& slots, std::uint32_t n, PedigreeSlots::Index a,
                      PedigreeSlots::Index b)
{
    const std::uint32_t deeper = std::max(slots[a].generation, slots[b].generation);
    return std::ldexp(1.0, int(n) - 1 - int(deeper));
}

} // namespace

std::vector<double> SqueezeColumns(const PedigreeSlots& slots, std::uint32_t n, double g,
                                   const std::vector<ColumnItem>& items)
{
    std::vector<double> xs(items.size(), 0.0);
    if (items.empty()) {
        return xs;
    }
    const std::vector<PedigreeSlots::Index> order = slots.InOrder();
    const std::vector<std::size_t> byColumn = ItemsByColumn(RanksOf(slots, order), items);
    const double reachLeft = ReachLeft(items, g);

    StretchJoiner joiner(xs);
    Stretch stretch;
    double base = 0.0;    // x of the last column with items, in the stretch's numbers
    double columns = 0.0; // columns (K) from that column to the current slot
    std::size_t next = 0;
    for (std::size_t r = 0; r < order.size() && next < byColumn.size(); ++r) {
        const PedigreeSlots::Index slot = order[r];
        if (r > 0) {
            columns += ColumnsBetween(slots, n, order[r - 1], slot);
        }
        if (items[byColumn[next]].column != slot) {
            continue;
        }
        // A column further off than any sign reaches starts a stretch of its own.
        double here = stretch.Empty() ? 0.0 : base + g * columns;
        if (!stretch.Empty() && here + reachLeft - stretch.right > kSignGap + 1e-6) {
            stretch.CloseInto(joiner);
            here = 0.0;
        }
        base = here;
        columns = 0.0;
        for (; next < byColumn.size() && items[byColumn[next]].column == slot; ++next) {
            stretch.Add(byColumn[next], items[byColumn[next]], base, g);
        }
    }
    if (!stretch.Empty()) {
        stretch.CloseInto(joiner);
    }
    return xs;
}

} // namespace quorvell
