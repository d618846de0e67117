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
    double t = (hi - lo) * 0.3333333333333333;
    if (t == 0.0)
        t = 1.0;
    const double q = t * 0.25;
    const double p = t * 1.25;
    const double u = t * 1.5;
    const double a = lo + q;
    const double b = a + p;

    double wr = 0.0;
    double wg = 0.0;
    double wb = 0.0;
    if (lo <= v && v <= a) {
        wr = Clamp01(((q - v) + lo) * 0.6 / q);
        wb = Clamp01(((v - lo) / q + 1.0) * 0.6);
    } else if (a < v && v <= b) {
        wb = Clamp01(((p - v) + a) / p);
        wg = Clamp01((v - a) / p);
    } else if (b < v && v <= b + u) {
        wg = Clamp01(((u - v) + b) / u);
        wr = Clamp01((v - b) / u);
    }
    return RampColour { RampByte(cLo, cHi, wr), RampByte(cLo, cHi, wg), RampByte(cLo, cHi, wb) };
}

Colour SurnameColour(const FamilyStore& store, std::size_t index)
{
    const RampColour c = ColourRamp(double(index), 0.0, double(store.persons.size()), 0, 255);
    return Colour(c.r) + 256u * Colour(c.g) + 65536u * Colour(c.b);
}

} // namespace quorvell
