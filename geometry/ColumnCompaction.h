#pragma once

// The squeeze of a pedigree's empty columns, on slot positions that are never written
// out as plain numbers.
//
// Before the squeeze, a sign of generation i, slot j, of an n-generation pedigree sits at
// x = g * K + offset with K = 2^(n-i-1) * (2j + 1) - 1 columns of width g. For a deep
// pedigree K has as many binary digits as there are generations, far beyond what a double
// holds exactly, and the squeeze needs exact gaps between neighbours. Positions are kept
// instead as a slot of the tree (whose column gives K), a few half columns, and a small
// offset; K is only ever used as the difference between neighbouring columns of the
// tree's in-order, which is a power of two. Signs whose columns lie further apart than
// any sign could reach fall into separate stretches, each squeezed on its own numbers.
//
// The squeeze itself: signs are swept in the order of their right edges (ties in scan
// order); after each sign, with e its right edge and b the smallest left edge of the
// signs not yet swept, every swept sign moves right by b - e - 5 when that is positive.
// Every gap wider than 5 between consecutive blocks becomes 5; signs that overlap are
// never pulled apart or pushed together.

#include "geometry/PedigreeSlots.h"

#include <cstdint>
#include <vector>

namespace quorvell {

struct ColumnItem {
    PedigreeSlots::Index column = 0; // the slot whose column K the position counts from
    double halfColumns = 0.0;        // further columns right of it: 0 or 0.5
    double x = 0.0;                  // frame x beyond g * (K + halfColumns)
    double left = 0.0;               // the sign's box edges, relative to its frame x
    double right = 0.0;
    std::uint64_t scanOrder = 0; // breaks ties between equal right edges
};

// The frame x of every item after the squeeze, in the order of items. The result is
// determined up to one translation shared by all items. n: the pedigree's generation
// count; g: the slot unit.
std::vector<double> SqueezeColumns(const PedigreeSlots& slots, std::uint32_t n, double g,
                                   const std::vector<ColumnItem>& items);

} // namespace quorvell
