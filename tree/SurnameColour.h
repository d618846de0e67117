#pragma once

#include "platform/RasterTypes.h"

#include <cstddef>
#include <cstdint>

namespace quorvell {

class FamilyStore;

// Three colour bytes as ColourRamp yields them.
struct RampColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

// A ramp through the hues over [lo, hi]: purple at lo, blue a twelfth of the way in,
// green at the middle, red at hi; outside the ramp every byte is cLo.
RampColour ColourRamp(double v, double lo, double hi, std::uint8_t cLo, std::uint8_t cHi);

// The colour of a sign whose surname stands at `index` of the store's sorted persons
// (a SurnameIndex); the ramp spans the number of persons in the store.
Colour SurnameColour(const FamilyStore& store, std::size_t index);

} // namespace quorvell
