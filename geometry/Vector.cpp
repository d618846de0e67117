#include "geometry/Vector.h"

#include <cmath>

namespace quorvell {

Matrix4 IdentityMatrix()
{
    return Matrix4 {};
}

Matrix4 ZeroMatrix()
{
    Matrix4 zero;
    zero.m.fill(0.0);
    return zero;
}

Vec4 Origin()
{
    return Vec4 { 0.0, 0.0, 0.0, 1.0 };
}

double Length(const Vec4& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

double Dot(const Vec4& a, const Vec4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec4 Difference(const Vec4& a, const Vec4& b)
{
    return Vec4 { a.x - b.x, a.y - b.y, a.z - b.z, 1.0 };
}

Vec4 ScaleVector(double s, const Vec4& v)
{
    return Vec4 { s * v.x, s * v.y, s * v.z, 1.0 };
}

Vec4 Cross(const Vec4& a, const Vec4& b)
{
    return Vec4 { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 1.0 };
}

double SegmentParameter(const Vec4& a, const Vec4& b, const Vec4& p)
{
    const Vec4 along = Difference(b, a);
    return Dot(Difference(p, a), along) / Dot(along, along);
}

Matrix4 Multiply(const Matrix4& outer, const Matrix4& inner)
{
    Matrix4 product = ZeroMatrix();
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) {
            double sum = 0.0;
            for (int j = 0; j < 4; ++j) {
                sum += outer(r, j) * inner(j, k);
            }
            product(r, k) = sum;
        }
    }
    return product;
}

Matrix4 Add(const Matrix4& a, const Matrix4& b)
{
    Matrix4 sum;
    for (std::size_t i = 0; i < 16; ++i) {
        sum.m[i] = a.m[i] + b.m[i];
    }
    return sum;
}

Matrix4 ScaleMatrix(double s, const Matrix4& a)
{
    Matrix4 scaled;
    for (std::size_t i = 0; i < 16; ++i) {
        scaled.m[i] = s * a.m[i];
    }
    return scaled;
}

Vec4 Transform(const Matrix4& m, const Vec4& v)
{
    const double in[4] = { v.x, v.y, v.z, v.w };
    double out[4] = {};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            out[i] += m(i, j) * in[j];
        }
    }
    return Vec4 { out[0], out[1], out[2], out[3] };
}

Matrix4 DiagonalProduct(const Vec4& a, const Vec4& b)
{
    Matrix4 d = ZeroMatrix();
    d(0, 0) = a.x * b.x;
    d(1, 1) = a.y * b.y;
    d(2, 2) = a.z * b.z;
    d(3, 3) = 1.0;
    return d;
}

Matrix4 TranslationMatrix(double tx, double ty, double tz)
{
    Matrix4 t;
    t(0, 3) = tx;
    t(1, 3) = ty;
    t(2, 3) = tz;
    return t;
}

Matrix4 ScalingMatrix(double sx, double sy, double sz)
{
    Matrix4 s = ZeroMatrix();
    s(0, 0) = sx;
    s(1, 1) = sy;
    s(2, 2) = sz;
    s(3, 3) = 1.0;
    return s;
}

// u u^T + C (I - u u^T) + S K, with K the cross-product matrix of the unit axis; the
// translation column and (3,3) are then forced so the result is a pure rotation.
Matrix4 RotationMatrix(double angle, const Vec4& axis)
{
    const double length = Length(axis);
    const Vec4 u { axis.x / length, axis.y / length, axis.z / length, 1.0 };
    const double s = Sine(angle);
    const double c = Cosine(angle);

    const Matrix4 d = DiagonalProduct(u, u);
    const Matrix4 identityLessD = Add(IdentityMatrix(), ScaleMatrix(-1.0, d));
    Matrix4 k = ZeroMatrix();
    k(0, 1) = -u.z;
    k(0, 2) = u.y;
    k(1, 0) = u.z;
    k(1, 2) = -u.x;
    k(2, 0) = -u.y;
    k(2, 1) = u.x;

    Matrix4 rotation = Add(d, Add(ScaleMatrix(c, identityLessD), ScaleMatrix(s, k)));
    rotation(0, 3) = 0.0;
    rotation(1, 3) = 0.0;
    rotation(2, 3) = 0.0;
    rotation(3, 3) = 1.0;
    return rotation;
}

Matrix4 Minor(const Matrix4& m, int rows, int cols, int skipRow, int skipCol)
{
    Matrix4 minor = ZeroMatrix();
    int r = 0;
    for (int i = 0; i < rows; ++i) {
        if (i == skipRow) {
            continue;
        }
        int k = 0;
        for (int j = 0; j < cols; ++j) {
            if (j == skipCol) {
                continue;
            }
            minor(r, k) = m(i, j);
            ++k;
        }
        ++r;
    }
    return minor;
}

// Cofactor expansion along row 0, terms accumulated in column order.
double Determinant(const Matrix4& m, int n, int cols)
{
    if (n <= 1) {
        return m(0, 0);
    }
    double sum = 0.0;
    for (int j = 0; j < cols; ++j) {
        const double sign = (j % 2 == 0) ? 1.0 : -1.0;
        sum += sign * m(0, j) * Determinant(Minor(m, n, cols, 0, j), n - 1, cols - 1);
    }
    return sum;
}

Matrix4 Inverse(const Matrix4& m)
{
    const double d = Determinant(m, 4, 4);
    if (d == 0.0) {
        return IdentityMatrix();
    }
    Matrix4 adjugate = ZeroMatrix();
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const double sign = ((i + j) % 2 == 0) ? 1.0 : -1.0;
            adjugate(i, j) = sign * Determinant(Minor(m, 4, 4, j, i), 3, 3);
        }
    }
    return ScaleMatrix(1.0 / d, adjugate);
}

ReducedAngle ReduceAngle(double angle)
{
    const double turns = std::trunc(angle * kInverseTwoPi);
    double a = angle - turns * kTwoPi;
    if (a < 0.0) {
        a += kTwoPi;
    }
    if (a >= 0.0 && a < kHalfPi) {
        return ReducedAngle { a, 1 };
    }
    if (a >= kHalfPi && a <= kPi) {
        return ReducedAngle { kPi - a, 2 };
    }
    if (a > kPi && a <= kThreeHalfPi) {
        return ReducedAngle { a - kPi, 3 };
    }
    // 3pi/2 < a <= 2pi; a not-a-number angle also ends here and stays not a number.
    return ReducedAngle { kTwoPi - a, 4 };
}

double Sine(double angle)
{
    const ReducedAngle reduced = ReduceAngle(angle);
    const double b = reduced.angle;
    double term = b;
    double sum = b;
    bool subtract = true;
    for (int i = 3; i <= 9; i += 2) {
        term = term * b * (b / i) / (i - 1);
        sum = subtract ? sum - term : sum + term;
        subtract = !subtract;
    }
    return (reduced.quadrant == 3 || reduced.quadrant == 4) ? -sum : sum;
}

double Cosine(double angle)
{
    const ReducedAngle reduced = ReduceAngle(angle);
    const double b = reduced.angle;
    double term = 1.0;
    double sum = 1.0;
    bool subtract = true;
    for (int i = 2; i <= 8; i += 2) {
        term = term * b * (b / i) / (i - 1);
        sum = subtract ? sum - term : sum + term;
        subtract = !subtract;
    }
    return (reduced.quadrant == 2 || reduced.quadrant == 3) ? -sum : sum;
}

namespace {

template <class AnyBox>
void ResizeAnyBox(AnyBox& box, double cx, double cy, double cz, double hx, double hy, double hz)
{
    box.center = Vec4 { cx, cy, cz, 1.0 };
    // Front rectangle (+z) then back rectangle (-z), each starting at (-x, +y).
    const double xs[4] = { -hx, hx, hx, -hx };
    const double ys[4] = { hy, hy, -hy, -hy };
    for (std::size_t i = 0; i < 4; ++i) {
        box.corners[i] = Vec4 { cx + xs[i], cy + ys[i], cz + hz, 1.0 };
        box.corners[i + 4] = Vec4 { cx + xs[i], cy + ys[i], cz - hz, 1.0 };
    }
}

} // namespace

void ResizeBox(Box& box, double cx, double cy, double cz, double hx, double hy, double hz)
{
    ResizeAnyBox(box, cx, cy, cz, hx, hy, hz);
}

void ResizeBox(NodeBox& box, double cx, double cy, double cz, double hx, double hy, double hz)
{
    box.corners.Set(cx, cy, cz, hx, hy, hz);
}

void InitBox(NodeBox& box, double cx, double cy, double cz, double hx, double hy, double hz,
             const Matrix4& matrix)
{
    ResizeBox(box, cx, cy, cz, hx, hy, hz);
    box.matrix = matrix;
}

void InitBox(Box& box, double cx, double cy, double cz, double hx, double hy, double hz,
             const Matrix4& matrix)
{
    ResizeBox(box, cx, cy, cz, hx, hy, hz);
    box.projected = box.corners;
    box.matrix = matrix;
    box.refreshInverse = 1;
}

namespace {

// Cosine of the angle between u and v; not a number when either has length 0.
double CosineBetween(const Vec4& u, const Vec4& v)
{
    return (Dot(u, v) / Length(u)) / Length(v);
}

bool InUnitRange(double t)
{
    return t >= 0.0 && t <= 1.0; // false for not a number
}

// How far a cosine may round below a vertex angle's and still count as on the edge. A
// point on an edge has, in exact arithmetic, the vertex's own cosine; computed, it comes
// out a bit or two either side, which left gaps along edges and the panels' diagonals
// (the centre of an 18 x 18 panel missed both triangles). 1e-12 is far above that
// rounding and far below anything a pixel can tell apart.
constexpr double kCosineSlack = 1e-12;

bool NotWider(double cosine, double vertexCosine)
{
    return cosine >= vertexCosine - kCosineSlack; // false for not a number
}

} // namespace

double RayTriangle(const Matrix4& m, const Vec4& p, const Vec4& a, const Vec4& b, const Vec4& c,
                   Vec4& hit)
{
    const Vec4 q = Transform(m, p);
    const Vec4 depth = Transform(m, Vec4 { 0.0, 0.0, 1.0, 0.0 });
    const Vec4 normal = Cross(Difference(b, a), Difference(c, b));
    const double t = Dot(normal, Difference(q, a)) / Dot(normal, depth);
    hit = Difference(q, ScaleVector(t, depth));

    if (!InUnitRange(SegmentParameter(a, b, hit)) || !InUnitRange(SegmentParameter(c, a, hit)) ||
        !InUnitRange(SegmentParameter(b, c, hit))) {
        return kNoHit;
    }

    const double alphaA = CosineBetween(Difference(b, a), Difference(c, a));
    const double alphaB = CosineBetween(Difference(c, b), Difference(a, b));
    const double alphaC = CosineBetween(Difference(b, c), Difference(a, c));
    // A hit exactly on a corner has no direction from that corner; it is inside, as a
    // hit on an edge is. Every comparison is written so that not a number is a miss.
    const auto atCorner = [&hit](const Vec4& corner) {
        return Length(Difference(hit, corner)) == 0.0;
    };
    const bool insideA = atCorner(a) ||
        (NotWider(CosineBetween(Difference(hit, a), Difference(c, a)), alphaA) &&
         NotWider(CosineBetween(Difference(hit, a), Difference(b, a)), alphaA));
    const bool insideB = atCorner(b) ||
        (NotWider(CosineBetween(Difference(c, b), Difference(hit, b)), alphaB) &&
         NotWider(CosineBetween(Difference(hit, b), Difference(a, b)), alphaB));
    const bool insideC = atCorner(c) ||
        (NotWider(CosineBetween(Difference(hit, c), Difference(b, c)), alphaC) &&
         NotWider(CosineBetween(Difference(hit, c), Difference(a, c)), alphaC));
    // The vertex angles still decide for a degenerate triangle: not a number, a miss.
    const bool inside = !std::isnan(alphaA) && !std::isnan(alphaB) && !std::isnan(alphaC) &&
        insideA && insideB && insideC;
    return inside ? t : kNoHit;
}

} // namespace quorvell
