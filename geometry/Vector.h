#pragma once

#include <array>
#include <cstdint>
#include <limits>

namespace quorvell {

// A homogeneous point or direction. Points carry w = 1.
struct Vec4 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;
};

// A 4x4 matrix, row-major (entry (r, k) is element 4r + k), acting on column vectors;
// a translation sits in column 3. Default-constructed as the identity.
struct Matrix4 {
    std::array<double, 16> m { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

    double& operator()(int row, int col) { return m[std::size_t(4 * row + col)]; }
    double operator()(int row, int col) const { return m[std::size_t(4 * row + col)]; }
};

// The geometry block of every scene node, face and screen volume. Corner order, around
// the centre with half-extents (hx, hy, hz): 0 (-x,+y,+z), 1 (+x,+y,+z), 2 (+x,-y,+z),
// 3 (-x,-y,+z), then 4..7 the same on the -z side. Corners 0-3 are the front rectangle.
struct Box {
    Vec4 center;
    std::array<Vec4, 8> corners {};
    std::array<Vec4, 8> projected {}; // last device positions of the corners
    Matrix4 matrix;                   // the owner's local transform
    std::uint8_t refreshInverse = 1;
};

// The eight corners of a node's box in the corner order of Box, worked out from the
// centre and half-extents whenever one is read, with the same arithmetic ResizeBox uses
// to write a Box's corners; a node keeps 48 bytes instead of 256. Set only by ResizeBox.
class NodeCorners {
public:
    Vec4 operator[](std::size_t k) const
    {
        const double dx = (k % 4 == 0 || k % 4 == 3) ? -hx : hx;
        const double dy = (k % 4 < 2) ? hy : -hy;
        return Vec4 { cx + dx, cy + dy, k < 4 ? cz + hz : cz - hz, 1.0 };
    }
    static constexpr std::size_t size() { return 8; }
    Vec4 Centre() const { return Vec4 { cx, cy, cz, 1.0 }; }

    class Iterator {
    public:
        Iterator(const NodeCorners* corners, std::size_t k)
            : corners(corners)
            , k(k)
        { }
        Vec4 operator*() const { return (*corners)[k]; }
        Iterator& operator++()
        {
            ++k;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return k != other.k; }

    private:
        const NodeCorners* corners;
        std::size_t k;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, 8); }

    void Set(double x, double y, double z, double halfX, double halfY, double halfZ)
    {
        cx = x;
        cy = y;
        cz = z;
        hx = halfX;
        hy = halfY;
        hz = halfZ;
    }

private:
    double cx = 0.0, cy = 0.0, cz = 0.0;
    double hx = 0.0, hy = 0.0, hz = 0.0;
};

// The geometry block of a scene node: a Box without the projected corners, which only
// faces use, and with centre and corners worked out when read.
struct NodeBox {
    NodeCorners corners;
    Matrix4 matrix; // the node's local transform
    Vec4 Centre() const { return corners.Centre(); }
};

// Deliberately not the double nearest pi (3.141592653589793) but the program's own value,
// about 6e-14 less, kept so that angles reduce and wrap exactly as they always have. The
// other four are derived from it, not from the true pi.
inline constexpr double kPi = 3.1415926535897323;
inline constexpr double kHalfPi = 1.5707963267948661;
inline constexpr double kThreeHalfPi = 4.712388980384598;
inline constexpr double kTwoPi = 6.2831853071794646;
inline constexpr double kInverseTwoPi = 0.15915494309189843;

// What the ray-triangle test and the hit tests return for a miss.
inline constexpr double kNoHit = -std::numeric_limits<double>::max();

Matrix4 IdentityMatrix();
Matrix4 ZeroMatrix();
Vec4 Origin(); // (0, 0, 0, 1)

double Length(const Vec4& v);
double Dot(const Vec4& a, const Vec4& b);
Vec4 Difference(const Vec4& a, const Vec4& b); // w = 1
Vec4 ScaleVector(double s, const Vec4& v);     // w = 1
Vec4 Cross(const Vec4& a, const Vec4& b);      // w = 1
double SegmentParameter(const Vec4& a, const Vec4& b, const Vec4& p);

Matrix4 Multiply(const Matrix4& outer, const Matrix4& inner); // outer * inner
Matrix4 Add(const Matrix4& a, const Matrix4& b);
Matrix4 ScaleMatrix(double s, const Matrix4& a);
Vec4 Transform(const Matrix4& m, const Vec4& v); // all four components
Matrix4 DiagonalProduct(const Vec4& a, const Vec4& b);
Matrix4 TranslationMatrix(double tx, double ty, double tz);
Matrix4 ScalingMatrix(double sx, double sy, double sz);
Matrix4 RotationMatrix(double angle, const Vec4& axis); // radians, about a coordinate axis
Matrix4 Minor(const Matrix4& m, int rows, int cols, int skipRow, int skipCol);
double Determinant(const Matrix4& m, int n, int cols);
Matrix4 Inverse(const Matrix4& m); // identity for a zero determinant

struct ReducedAngle {
    double angle = 0.0; // folded into [0, pi/2]
    int quadrant = 1;   // 1..4
};
ReducedAngle ReduceAngle(double angle);
double Sine(double angle);
double Cosine(double angle);

void InitBox(Box& box, double cx, double cy, double cz, double hx, double hy, double hz,
             const Matrix4& matrix);
void ResizeBox(Box& box, double cx, double cy, double cz, double hx, double hy, double hz);
void InitBox(NodeBox& box, double cx, double cy, double cz, double hx, double hy, double hz,
             const Matrix4& matrix);
void ResizeBox(NodeBox& box, double cx, double cy, double cz, double hx, double hy, double hz);

// m is the inverse of the transform under which the triangle is seen, p the pick point
// in that seen space, a, b, c the triangle's corners in its own space. Returns the ray
// parameter t or kNoHit; hit receives the point in the triangle's plane either way.
double RayTriangle(const Matrix4& m, const Vec4& p, const Vec4& a, const Vec4& b, const Vec4& c,
                   Vec4& hit);

} // namespace quorvell
