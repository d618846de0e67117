/*
 * Computes sign positions and draw order for a pedigree by direct, slow steps. DenseReference
 * copies the tree's sign pointers into full rows, empty slots included; Layout then measures,
 * places by slot number, closes wide horizontal gaps and centres unions between their partners.
 * The passes write to the frames of the tree's real signs, so running Layout overwrites the
 * positions they had.
 */
#pragma once

// Reference layout: the pedigree read literally, kept to check the slot-tree layout of
// geometry/ against. It restates the layout rules on purpose and is no model for code.

#include "geometry/AncestorTree.h"
#include "geometry/SceneNode.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace quorvell::reference {

// A null sign has width 0, like the height and x below, so Measure can run over empty slots
// without testing them.
double WidthOf(const SceneNode* n)
{
    return n ? FrameCorner(n, 1, 0) - FrameCorner(n, 0, 0) : 0.0;
}
double HeightOf(const SceneNode* n)
{
    return n ? FrameCorner(n, 0, 1) - FrameCorner(n, 3, 1) : 0.0;
}
double XOf(const SceneNode* n)
{
    return n ? FrameEntry(n, 0, 3) : 0.0;
}
double Left(const SceneNode* n)
{
    return n->box.corners[0].x;
}
double Right(const SceneNode* n)
{
    return n->box.corners[1].x;
}

// The pedigree with dense rows of 2^i slots, laid out by the rules read literally: slot
// x positions in plain doubles, the sweep over every sign as often as it takes. Only for
// a few generations; it re-lays the tree's own signs and reports where they end up.
class DenseReference {
public:
    explicit DenseReference(AncestorTree& tree)
        : tree(tree)
        , n(tree.generationCount)
    {
        // Row i gets 2^i person slots, and each row but the oldest as many union slots. The test
        // on n keeps n - 1 from wrapping when there are no generations.
        persons.resize(n);
        unions.resize(n > 0 ? n - 1 : 0);
        for (std::uint32_t i = 0; i < n; ++i) {
            persons[i].assign(std::size_t(1) << i, nullptr);
            if (i + 1 < n)
                unions[i].assign(std::size_t(1) << i, nullptr);
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            for (const PedigreeEntry& e : tree.personRows[i])
                persons[i][*tree.SlotNumberOf(e)] = e.sign;
            if (i + 1 < n)
                for (const PedigreeEntry& e : tree.unionRows[i])
                    unions[i][*tree.SlotNumberOf(e)] = e.sign;
        }
    }

    // Sign -> (x, y) of its frame after the literal layout.
    std::map<const SceneNode*, std::pair<double, double>> Layout()
    {
        // UpdateBounds has to follow Place because Sweep compares box edges, and to follow Sweep
        // because Centre does.
        Measure();
        Place();
        tree.group->UpdateBounds();
        Sweep();
        tree.group->UpdateBounds();
        Centre();
        std::map<const SceneNode*, std::pair<double, double>> at;
        for (FamilyNode* s : ScanOrder())
            at[s] = { XOf(s), FrameEntry(s, 1, 3) };
        return at;
    }

    // The group's draw order: oldest row first, father, mother, then their union.
    std::vector<const SceneNode*> DrawOrder() const
    {
        std::vector<const SceneNode*> order;
        for (std::uint32_t i = n; i-- > 0;)
            for (std::size_t j = 0; j < persons[i].size(); ++j) {
                if (persons[i][j])
                    order.push_back(persons[i][j]);
                // An odd j is the mother's slot, so the couple is complete and its union follows:
                // in row 2, j = 3 brings unions[1][1]. It is listed even if a partner is missing.
                if (i > 0 && j % 2 == 1 && unions[i - 1][j / 2])
                    order.push_back(unions[i - 1][j / 2]);
            }
        return order;
    }

    double maxWidth = 0.0;
    std::vector<double> rowHeights;

private:
    // The order settles ties in Sweep, where the earlier of two equal right edges is taken.
    std::vector<FamilyNode*> ScanOrder() const
    {
        std::vector<FamilyNode*> order;
        for (std::uint32_t k = 0; k < n; ++k) {
            for (FamilyNode* s : persons[k])
                if (s)
                    order.push_back(s);
            if (k > 0)
                for (FamilyNode* s : unions[k - 1])
                    if (s)
                        order.push_back(s);
        }
        return order;
    }

    // A union stands in its partners' row, so unions[i - 1] counts towards the height of row i.
    void Measure()
    {
        rowHeights.assign(n, 0.0);
        for (std::uint32_t i = n; i-- > 0;) {
            for (FamilyNode* s : persons[i]) {
                rowHeights[i] = std::max(rowHeights[i], HeightOf(s));
                maxWidth = std::max(maxWidth, WidthOf(s));
            }
            if (i > 0)
                for (FamilyNode* s : unions[i - 1]) {
                    rowHeights[i] = std::max(rowHeights[i], HeightOf(s));
                    maxWidth = std::max(maxWidth, WidthOf(s));
                }
        }
    }

    // The oldest row has y 0 and younger rows have larger y. Slot spacing doubles with each
    // younger row so that a child's slot starts midway between its parents': with maxWidth 10, g
    // is 45, and for n = 3 the slots of row 2 start at 0, 90, 180 and 270, those of row 1 at 45
    // and 225, and row 0 at 135.
    void Place()
    {
        const double g = maxWidth * 4.0 + 5.0;
        std::vector<double> y(n);
        double at = 0.0;
        for (std::uint32_t i = n; i-- > 0;) {
            y[i] = at;
            if (i > 0)
                at += rowHeights[i] * 0.5 + rowHeights[i - 1] + 5.0;
        }
        for (std::uint32_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < persons[i].size(); ++j)
                if (FamilyNode* s = persons[i][j]) {
                    SetFrameEntry(s, 1, 3, y[i]);
                    SetFrameEntry(s, 0, 3,
                                  g * (std::ldexp(1.0, int(n - i - 1)) - 1) +
                                      (maxWidth - WidthOf(s)) * 0.5 +
                                      double(j) * g * std::ldexp(1.0, int(n - i)));
                }
        for (std::uint32_t k = n; k-- > 1;)
            for (std::size_t i = 0; i < unions[k - 1].size(); ++i)
                if (FamilyNode* v = unions[k - 1][i]) {
                    SetFrameEntry(v, 1, 3, y[k]);
                    const FamilyNode* c = persons[k - 1][i];
                    double x = XOf(v);
                    // With a child sign, the union is centred in the child's column. Without one
                    // it goes midway between the partners' facing edges: father from 0 to 10,
                    // mother from 90, union 6 wide gives (0 + 10 + 90 - 6) / 2 = 47. Persons must
                    // therefore be placed first.
                    if (c) {
                        x = XOf(c) - (maxWidth - WidthOf(c)) * 0.5 + (maxWidth - WidthOf(v)) * 0.5;
                    } else if (v->union_) {
                        const FamilyNode* f = persons[k][2 * i];
                        const FamilyNode* m = persons[k][2 * i + 1];
                        x = (XOf(f) + WidthOf(f) + XOf(m) - WidthOf(v)) * 0.5;
                    }
                    SetFrameEntry(v, 0, 3, x);
                }
    }

    // Signs are taken by right edge until no remaining one straddles the edge e; b is then the
    // nearest left edge still to come. If the gap exceeds 5, everything swept so far moves right
    // to leave exactly 5: e = 10 and b = 40 shift it by 25. Narrower gaps and overlaps stay, and
    // the last group swept never moves.
    void Sweep()
    {
        const std::vector<FamilyNode*> order = ScanOrder();
        std::set<const FamilyNode*> unswept(order.begin(), order.end());
        std::vector<FamilyNode*> swept;
        double e = 0.0;
        double b = 0.0;
        for (;;) {
            if (b - e - 5 > 0)
                for (FamilyNode* s : swept)
                    SetFrameEntry(s, 0, 3, XOf(s) + b - e - 5);
            for (;;) {
                FamilyNode* next = nullptr;
                for (FamilyNode* s : order)
                    if (unswept.count(s) && (!next || Right(s) < Right(next)))
                        next = s;
                e = Right(next);
                unswept.erase(next);
                swept.push_back(next);
                bool inside = false;
                for (FamilyNode* s : order)
                    if (unswept.count(s) && Left(s) < e && e < Right(s))
                        inside = true;
                if (!inside)
                    break;
            }
            if (unswept.empty())
                break;
            b = 1e300;
            for (FamilyNode* s : order)
                if (unswept.count(s))
                    b = std::min(b, Left(s));
        }
    }

    void Centre()
    {
        for (auto& row : unions)
            for (FamilyNode* v : row) {
                if (!v || !v->union_ || !v->union_->partner1 || !v->union_->partner2)
                    continue;
                const SceneNode* s1 = v->union_->partner1->sign;
                const SceneNode* s2 = v->union_->partner2->sign;
                if (!s1 || !s2)
                    continue;
                // The target is the middle between the partners' facing edges: 20 and 60 give 40,
                // and a union spanning 25 to 35 then moves by 10. Only unions move, so the
                // partners' edges stay valid through the loop.
                const double target = RightEdgeNotLess(v, s2) ? (Right(s1) + Left(s2)) * 0.5
                                                              : (Right(s2) + Left(s1)) * 0.5;
                SetFrameEntry(v, 0, 3, XOf(v) + target - (Left(v) + Right(v)) * 0.5);
            }
        tree.group->UpdateBounds();
    }

    AncestorTree& tree;
    std::uint32_t n;
    // The parents of persons[i][j] are in row i + 1 at 2j and 2j + 1, their union at unions[i][j].
    // Null marks an empty slot.
    std::vector<std::vector<FamilyNode*>> persons;
    std::vector<std::vector<FamilyNode*>> unions;
};

} // namespace quorvell::reference
