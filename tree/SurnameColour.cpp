#include "tree/SurnameColour.h"

#include "family/FamilyStore.h"

#include <algorithm>

namespace quorvell {

namespace {

double Clamp01(double w)
{
    return std::clamp(w, 0.0, 1.0);
}

// The byte values depend on double rounding at the segment ends (254, not 255), so the
// operations keep the order in which the weights are defined.
std::uint8_t RampByte(std::uint8_t cLo, std::uint8_t cHi, double weight)
{
    const double value = double(cLo) + (double(cHi) - double(cLo)) * weight;
    return std::uint8_t(value);
}

} // namespace

RampColour ColourRamp(double v, double lo, double hi, std::uint8_t cLo, std::uint8_t cHi)
{
    // Three segments, purple to blue, blue to green and green to red, of a quarter, five
    // quarters and six quarters of a third of the range.
    double third = (hi - lo) * 0.3333333333333333;
    if (third == 0.0)
        third = 1.0;
    const double toBlue = third * 0.25;
    const double toGreen = third * 1.25;
    const double toRed = third * 1.5;
    const double blueAt = lo + toBlue;
    const double greenAt = blueAt + toGreen;

    double wr = 0.0;
    double wg = 0.0;
    double wb = 0.0;
    if (lo <= v && v <= blueAt) {
        wr = Clamp01(((toBlue - v) + lo) * 0.6 / toBlue);
        wb = Clamp01(((v - lo) / toBlue + 1.0) * 0.6);
    } else if (blueAt < v && v <= greenAt) {
        wb = Clamp01(((toGreen - v) + blueAt) / toGreen);
        wg = Clamp01((v - blueAt) / toGreen);
    } else if (greenAt < v && v <= greenAt + toRed) {
        wg = Clamp01(((toRed - v) + greenAt) / toRed);
        wr = Clamp01((v - greenAt) / toRed);
    }
    return RampColour { RampByte(cLo, cHi, wr), RampByte(cLo, cHi, wg), RampByte(cLo, cHi, wb) };
}

Colour SurnameColour(const FamilyStore& store, std::size_t index)
{
    const RampColour c = ColourRamp(double(index), 0.0, double(store.persons.size()), 0, 255);
    return Colour(c.r) + 256u * Colour(c.g) + 65536u * Colour(c.b);
}

} // namespace quorvell
