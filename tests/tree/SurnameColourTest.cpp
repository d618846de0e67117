#include "tree/SurnameColour.h"

#include "family/FamilyStore.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvell {
namespace {

struct ColourCase {
    int persons;
    std::size_t index;
    int r, g, b;
};

// The bytes come from truncating products in double precision: 254 and 152 are what
// a ramp evaluated in another order or precision would round to 255 and 153.
TEST(SurnameColour, TableComesOutByteForByte)
{
    const ColourCase cases[] = {
        { 1, 0, 153, 0, 153 },  { 2, 0, 153, 0, 153 },  { 2, 1, 0, 254, 0 },
        { 4, 0, 153, 0, 153 },  { 4, 1, 0, 102, 152 },  { 4, 2, 0, 254, 0 },
        { 4, 3, 127, 127, 0 },  { 12, 0, 153, 0, 153 }, { 12, 1, 0, 0, 255 },
        { 12, 3, 0, 102, 153 }, { 12, 6, 0, 255, 0 },   { 12, 9, 127, 127, 0 },
        { 12, 11, 212, 42, 0 },
    };
    for (const ColourCase& c : cases) {
        FamilyStore store;
        for (int i = 0; i < c.persons; ++i)
            store.persons.push_back(std::make_unique<Person>("Person " + std::to_string(i)));
        const Colour colour = SurnameColour(store, c.index);
        EXPECT_EQ(colour, Rgb(std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)))
            << c.persons << " persons, index " << c.index << ": got (" << int(RedOf(colour)) << ", "
            << int(GreenOf(colour)) << ", " << int(BlueOf(colour)) << ")";
    }
}

TEST(ColourRamp, EmptyRangeUsesUnitThird)
{
    // With hi = lo the third of the range is taken as 1: the ramp then runs over
    // [lo, lo + 3] instead of dividing by zero.
    const RampColour atLo = ColourRamp(3.0, 3.0, 3.0, 0, 255);
    EXPECT_EQ(atLo.r, 153);
    EXPECT_EQ(atLo.g, 0);
    EXPECT_EQ(atLo.b, 153);
    const RampColour inside = ColourRamp(3.5, 3.0, 3.0, 0, 255);
    EXPECT_EQ(inside.r, 0);
    EXPECT_EQ(inside.g, 51);
    EXPECT_EQ(inside.b, 204);
}

TEST(ColourRamp, OutsideTheRampEveryByteIsLow)
{
    for (double v : { -0.5, 12.5 }) {
        const RampColour c = ColourRamp(v, 0.0, 12.0, 10, 200);
        EXPECT_EQ(c.r, 10) << v;
        EXPECT_EQ(c.g, 10) << v;
        EXPECT_EQ(c.b, 10) << v;
    }
}

} // namespace
} // namespace quorvell
