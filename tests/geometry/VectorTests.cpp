/*
 * Checks the vector, matrix, angle, box and ray-triangle functions against values worked out by
 * hand. Three helpers carry the comparisons: one for vectors, one for matrices with a chosen
 * tolerance, and one that builds a matrix from entries as they read on the page. A tolerance of 0
 * is used where the result must match exactly, a small one where rounding or the shortened sine
 * and cosine series leave an error. The later tests build on the earlier functions, so a fault in
 * Sine or Multiply can also show up in the rotation, inverse and ray tests.
 */
#include "geometry/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quorvell {
namespace {

// Compares within a few units in the last place, and w as well, since the functions differ in
// whether they set it to 1 or carry it through. The checks are non-fatal, so one call reports all
// the components that differ.
void ExpectVec(const Vec4& actual, double x, double y, double z, double w, const std::string& what)
{
    EXPECT_DOUBLE_EQ(actual.x, x) << what;
    EXPECT_DOUBLE_EQ(actual.y, y) << what;
    EXPECT_DOUBLE_EQ(actual.z, z) << what;
    EXPECT_DOUBLE_EQ(actual.w, w) << what;
}

// With tolerance 0 the entries must be equal; a NaN entry fails at any tolerance.
void ExpectNear(const Matrix4& actual, const Matrix4& expected, double tolerance,
                const std::string& what)
{
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(actual(r, k), expected(r, k), tolerance)
                << what << " entry (" << r << ", " << k << ")";
        }
    }
}

// Entries are in row order: (r, k) is element 4 * r + k, so the translation column sits at
// elements 3, 7 and 11.
Matrix4 FromRows(std::array<double, 16> entries)
{
    Matrix4 m;
    m.m = entries;
    return m;
}

TEST(VectorTest, VectorOperationsReturnPointsWithUnitW)
{
    const Vec4 a { 1, 2, 3, 1 };
    const Vec4 b { 4, -5, 6, 0 };
    ExpectVec(Difference(a, a), 0, 0, 0, 1, "Difference of equal points");
    // Subtracting w as well would give 0 - 1 = -1 here; the result has 1 instead.
    ExpectVec(Difference(b, a), 3, -7, 3, 1, "Difference");
    ExpectVec(ScaleVector(2, b), 8, -10, 12, 1, "ScaleVector");
    ExpectVec(Cross(Vec4 { 1, 0, 0, 0 }, Vec4 { 0, 1, 0, 0 }), 0, 0, 1, 1, "Cross x, y");
    ExpectVec(Cross(a, b), 2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4, 1, "Cross");
    EXPECT_DOUBLE_EQ(Dot(a, b), 4 - 10 + 18); // w ignored
    // 9 + 16 + 144 = 169, whose root is 13; the w of 7 must not enter the sum.
    EXPECT_DOUBLE_EQ(Length(Vec4 { 3, 4, 12, 7 }), 13.0);
    EXPECT_DOUBLE_EQ(Length(Vec4 { 0, 0, 0, 1 }), 0.0);
    // The parameter of the projection onto a -> b: 0 at a, 1 at b, beyond outside [0, 1].
    EXPECT_DOUBLE_EQ(SegmentParameter(Vec4 { 0, 0, 0 }, Vec4 { 4, 0, 0 }, Vec4 { 1, 9, 0 }), 0.25);
    EXPECT_DOUBLE_EQ(SegmentParameter(Vec4 { 0, 0, 0 }, Vec4 { 4, 0, 0 }, Vec4 { -2, 0, 5 }), -0.5);
}

TEST(VectorTest, TransformsComposeInnerFirstAndKeepW)
{
    // The right-hand factor acts first: (1, 1, 1) is scaled to (2, 2, 2) and then moved to (3, 4,
    // 5). In the swapped product it is moved to (2, 3, 4) and then scaled to (4, 6, 8).
    const Matrix4 composed = Multiply(TranslationMatrix(1, 2, 3), ScalingMatrix(2, 2, 2));
    ExpectVec(Transform(composed, Vec4 { 1, 1, 1, 1 }), 3, 4, 5, 1, "scaling acts first");
    ExpectVec(Transform(Multiply(ScalingMatrix(2, 2, 2), TranslationMatrix(1, 2, 3)),
                        Vec4 { 1, 1, 1, 1 }),
              4, 6, 8, 1, "translation acts first");
    ExpectVec(Transform(TranslationMatrix(7, 8, 9), Vec4 { 1, 2, 3, 0 }), 1, 2, 3, 0,
              "a direction ignores the translation");
    // Row 3 is applied too: w is not forced to 1.
    const Matrix4 projective = FromRows({ 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 2, 1 });
    // w becomes 2 * 3 + 1 = 7, and x, y and z are not divided by it.
    ExpectVec(Transform(projective, Vec4 { 1, 2, 3, 1 }), 1, 2, 3, 7, "w from row 3");

    ExpectNear(Add(TranslationMatrix(1, 2, 3), ZeroMatrix()), TranslationMatrix(1, 2, 3), 0, "Add");
    const Matrix4 doubled = ScaleMatrix(2, IdentityMatrix());
    ExpectNear(Add(IdentityMatrix(), IdentityMatrix()), doubled, 0, "Add equals ScaleMatrix");
    EXPECT_EQ(doubled(3, 3), 2.0) << "ScaleMatrix scales (3,3) too";
    // The products 4, 10 and 18 go on the diagonal; the two w values of 9 are left out and (3, 3)
    // stays 1.
    ExpectNear(DiagonalProduct(Vec4 { 1, 2, 3, 9 }, Vec4 { 4, 5, 6, 9 }), ScalingMatrix(4, 10, 18),
               0, "DiagonalProduct");
    ExpectNear(Multiply(ZeroMatrix(), TranslationMatrix(1, 2, 3)), ZeroMatrix(), 0, "zero matrix");
    ExpectVec(Origin(), 0, 0, 0, 1, "Origin");
}

TEST(VectorTest, ReduceAngleFoldsIntoTheFirstQuadrant)
{
    struct Row {
        const char* name;
        double angle;
        double folded;
        int quadrant;
    };
    // The folded column spells out the subtraction for the quadrant: the angle itself, pi - angle,
    // angle - pi, 2 pi - angle. The boundaries are uneven: pi/2 already belongs to quadrant 2,
    // while pi and 3pi/2 still belong to 2 and 3. In the last row -6 pi - 1 wraps to 2 pi - 1,
    // about 5.28, which folds to 1 in quadrant 4.
    const Row rows[] = {
        { "zero", 0.0, 0.0, 1 },
        { "just below pi/2", 1.5, 1.5, 1 },
        { "pi/2 starts quadrant 2", kHalfPi, kPi - kHalfPi, 2 },
        { "pi ends quadrant 2", kPi, 0.0, 2 },
        { "3pi/2 ends quadrant 3", kThreeHalfPi, kThreeHalfPi - kPi, 3 },
        { "quadrant 4", 5.0, kTwoPi - 5.0, 4 },
        { "minus pi/2 wraps to 3pi/2", -kHalfPi, -kHalfPi + kTwoPi - kPi, 3 },
        { "more than a turn", kTwoPi + 1.0, (kTwoPi + 1.0) - kTwoPi, 1 },
        { "several turns back", -3 * kTwoPi - 1.0,
          kTwoPi - ((-3 * kTwoPi - 1.0) + 3 * kTwoPi + kTwoPi), 4 },
    };
    for (const Row& row : rows) {
        const ReducedAngle reduced = ReduceAngle(row.angle);
        EXPECT_EQ(reduced.quadrant, row.quadrant) << row.name;
        EXPECT_NEAR(reduced.angle, row.folded, 1e-12) << row.name;
    }
}

TEST(VectorTest, SineAndCosineFollowTheTruncatedSeries)
{
    // Exact equality: -pi/2 wraps to 3pi/2 and pi/2 stays in quadrant 2, yet both fold to pi/2, so
    // only the sign may differ.
    EXPECT_EQ(Sine(-kHalfPi), -Sine(kHalfPi));
    EXPECT_EQ(Sine(0.0), 0.0);
    EXPECT_EQ(Cosine(0.0), 1.0);
    // The series stop at the ninth (sine) and eighth (cosine) power: visibly off at pi/2.
    EXPECT_NEAR(Sine(kHalfPi) - 1.0, 3.5e-6, 0.5e-6);
    // The first omitted cosine term, x^10 / 10!, is about 2.5e-5 at pi/2. The result is negative
    // because pi/2 counts as quadrant 2, where the cosine changes sign; moving that boundary would
    // flip it.
    EXPECT_NEAR(Cosine(kHalfPi), -2.5e-5, 0.5e-5);
    // The sweep covers more than six turns on both sides of zero. The bounds sit just above the
    // largest series errors, about 3.5e-6 and 2.5e-5, which occur near odd multiples of pi/2.
    for (double angle = -20.0; angle <= 20.0; angle += 0.37) {
        EXPECT_NEAR(Sine(angle), std::sin(angle), 4e-6) << "angle " << angle;
        EXPECT_NEAR(Cosine(angle), std::cos(angle), 3e-5) << "angle " << angle;
    }
}

TEST(VectorTest, RotationMatrixIsTheRightHandedAxisRotation)
{
    const double angle = 0.7;
    // The expected entries use the same Sine and Cosine as the matrix; std::sin and std::cos
    // differ from the truncated series and would fail at tolerance 0.
    const double s = Sine(angle);
    const double c = Cosine(angle);
    ExpectNear(RotationMatrix(angle, Vec4 { 1, 0, 0, 1 }),
               FromRows({ 1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1 }), 0, "about x");
    ExpectNear(RotationMatrix(angle, Vec4 { 0, 1, 0, 1 }),
               FromRows({ c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1 }), 0, "about y");
    ExpectNear(RotationMatrix(angle, Vec4 { 0, 0, 1, 1 }),
               FromRows({ c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }), 0, "about z");
    // The axis is normalised first.
    ExpectNear(RotationMatrix(angle, Vec4 { 0, 5, 0, 1 }),
               RotationMatrix(angle, Vec4 { 0, 1, 0, 1 }), 1e-15, "unnormalised axis");
    // A quarter turn about y takes +x to -z.
    const Vec4 turned =
        Transform(RotationMatrix(kHalfPi, Vec4 { 0, 1, 0, 1 }), Vec4 { 1, 0, 0, 1 });
    // The tolerance has to cover the cosine's error of 2.5e-5 at a quarter turn.
    EXPECT_NEAR(turned.x, 0.0, 1e-4);
    EXPECT_NEAR(turned.z, -1.0, 1e-4);
}

TEST(VectorTest, MinorCopiesTheKeptBlockAndZeroesTheRest)
{
    Matrix4 m;
    for (int i = 0; i < 16; ++i) {
        // Entry (r, k) holds 4 * r + k + 1, so a value in a minor tells which entry it was copied
        // from.
        m.m[std::size_t(i)] = i + 1;
    }
    // Row and column numbers count from 0: row 1 is 5 to 8 and column 2 is 3, 7, 11, 15. The kept
    // entries close up towards the upper left.
    ExpectNear(Minor(m, 4, 4, 1, 2),
               FromRows({ 1, 2, 4, 0, 9, 10, 12, 0, 13, 14, 16, 0, 0, 0, 0, 0 }), 0,
               "4x4 without row 1, column 2");
    ExpectNear(Minor(m, 3, 3, 0, 0), FromRows({ 6, 7, 0, 0, 10, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }),
               0, "3x3 block without row 0, column 0");
}

TEST(VectorTest, DeterminantAndInverse)
{
    const Matrix4 m = FromRows({ 2, 0, 1, 3, 1, 3, 0, -1, 0, 1, 4, 2, 1, 0, 2, 5 });
    // Along row 0: 2 * 46 + 1 * 12 - 3 * 14 = 62; the zero entry adds nothing.
    EXPECT_DOUBLE_EQ(Determinant(m, 4, 4), 62.0);
    EXPECT_DOUBLE_EQ(Determinant(m, 3, 3), 2 * 12 - 0 + 1 * 1); // upper-left 3x3 block
    EXPECT_DOUBLE_EQ(Determinant(m, 1, 1), 2.0);
    EXPECT_DOUBLE_EQ(Determinant(ScalingMatrix(2, 3, 4), 3, 3), 24.0);

    ExpectNear(Multiply(m, Inverse(m)), IdentityMatrix(), 1e-12, "m times its inverse");
    // Scaling, then rotation, then translation. The inverse is multiplied from the left here and
    // from the right above, so both orders are covered.
    const Matrix4 placed =
        Multiply(TranslationMatrix(5, -2, 1),
                 Multiply(RotationMatrix(0.3, Vec4 { 1, 0, 0, 1 }), ScalingMatrix(2, 2, 2)));
    ExpectNear(Multiply(Inverse(placed), placed), IdentityMatrix(), 1e-12, "a node transform");

    // A zero determinant gives the identity, whatever else the matrix holds.
    ExpectNear(Inverse(FromRows({ 1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 9, 1, 2, 3 })),
               IdentityMatrix(), 0, "zero row");
    ExpectNear(Inverse(ZeroMatrix()), IdentityMatrix(), 0, "zero matrix");
    // Only an exact zero counts as singular: a tiny determinant is still inverted.
    ExpectNear(Inverse(ScalingMatrix(1e-4, 1e-4, 1e-4)), ScalingMatrix(1e4, 1e4, 1e4), 1e-8,
               "determinant 1e-12");
}

TEST(VectorTest, InitBoxAndResizeBox)
{
    Box box;
    // Cleared first, so that the 1 expected below can only come from InitBox.
    box.refreshInverse = 0;
    const Matrix4 matrix = TranslationMatrix(1, 1, 1);
    InitBox(box, 10, 20, 30, 1, 2, 3, matrix);
    ExpectVec(box.center, 10, 20, 30, 1, "center");
    // Corners are the centre plus or minus the half sizes: 10 +- 1, 20 +- 2, 30 +- 3. Numbers 0 to
    // 3 go round the +z side starting at -x, +y, and 4 to 7 repeat that order at -z. The matrix is
    // stored but not applied, otherwise corner 0 would be (10, 23, 34).
    const double expected[8][3] = { { 9, 22, 33 }, { 11, 22, 33 }, { 11, 18, 33 }, { 9, 18, 33 },
                                    { 9, 22, 27 }, { 11, 22, 27 }, { 11, 18, 27 }, { 9, 18, 27 } };
    for (std::size_t i = 0; i < 8; ++i) {
        ExpectVec(box.corners[i], expected[i][0], expected[i][1], expected[i][2], 1,
                  "corner " + std::to_string(i));
        ExpectVec(box.projected[i], expected[i][0], expected[i][1], expected[i][2], 1,
                  "projected " + std::to_string(i));
    }
    ExpectNear(box.matrix, matrix, 0, "matrix copied");
    EXPECT_EQ(box.refreshInverse, 1);

    // Marker values that ResizeBox would overwrite if it touched more than the centre and the
    // corners.
    box.projected[0] = Vec4 { 5, 5, 5, 1 };
    box.refreshInverse = 0;
    ResizeBox(box, 0, 0, 0, 1, 1, 1);
    ExpectVec(box.center, 0, 0, 0, 1, "resized center");
    ExpectVec(box.corners[6], 1, -1, -1, 1, "resized corner 6");
    ExpectVec(box.projected[0], 5, 5, 5, 1, "projected kept");
    ExpectNear(box.matrix, matrix, 0, "matrix kept");
    EXPECT_EQ(box.refreshInverse, 0);
}

TEST(VectorTest, RayTriangleHitsInclusivelyAndMissesOtherwise)
{
    const Vec4 a { 0, 0, 0 };
    const Vec4 b { 4, 0, 0 };
    const Vec4 c { 0, 4, 0 };
    struct Row {
        const char* name;
        Matrix4 m;
        Vec4 p;
        double t; // kNoHit for a miss
    };
    // The triangle lies in z = 0 and the ray runs along the depth axis, so t is the transformed
    // point's signed depth: (11, 1, 5) moves to (1, 1, 5) and gives 5. In the last row
    // Cosine(pi/2) is about -2.5e-5 rather than 0, so the ray is only nearly parallel and would
    // cross the plane some 40000 units away, far outside the triangle.
    const Row rows[] = {
        { "inside", IdentityMatrix(), Vec4 { 1, 1, 5 }, 5.0 },
        { "behind the pick point", IdentityMatrix(), Vec4 { 1, 1, -2 }, -2.0 },
        { "seen through a transform", TranslationMatrix(-10, 0, 0), Vec4 { 11, 1, 5 }, 5.0 },
        { "on edge a-b", IdentityMatrix(), Vec4 { 2, 0, 3 }, 3.0 },
        { "on edge b-c", IdentityMatrix(), Vec4 { 2, 2, 1 }, 1.0 },
        { "on edge c-a", IdentityMatrix(), Vec4 { 0, 3, 1 }, 1.0 },
        { "on corner a", IdentityMatrix(), Vec4 { 0, 0, 1 }, 1.0 },
        { "on corner b", IdentityMatrix(), Vec4 { 4, 0, 2 }, 2.0 },
        { "beyond the hypotenuse", IdentityMatrix(), Vec4 { 2.5, 2.5, 1 }, kNoHit },
        { "left of the triangle", IdentityMatrix(), Vec4 { -0.5, 1, 1 }, kNoHit },
        { "below the triangle", IdentityMatrix(), Vec4 { 1, -0.01, 1 }, kNoHit },
        // A quarter turn about y lays the depth axis along x, parallel to the triangle.
        { "ray parallel to the plane", RotationMatrix(kHalfPi, Vec4 { 0, 1, 0, 1 }),
          Vec4 { 1, 1, 5 }, kNoHit },
    };
    for (const Row& row : rows) {
        Vec4 hit;
        const double t = RayTriangle(row.m, row.p, a, b, c, hit);
        // A miss is recognised by kNoHit alone. The sign of t says nothing, as a hit behind the
        // pick point is negative.
        if (row.t == kNoHit) {
            EXPECT_EQ(t, kNoHit) << row.name;
        } else {
            EXPECT_DOUBLE_EQ(t, row.t) << row.name;
            EXPECT_NEAR(hit.z, 0.0, 1e-12) << row.name << ": the hit lies in the plane";
        }
    }

    // Points on an edge whose cosines round a last bit below the vertex angle's: the
    // rounding must not open a gap along the edge.
    struct EdgeRow {
        const char* name;
        Vec4 a, b, c, p;
    };
    // The points lie on a triangle's edge at depth 5, for example 2/6 + 10/15 = 1 in the second
    // row. A panel's centre lies on the diagonal its two triangles share, so a gap there would
    // make a pick through the middle miss both.
    const EdgeRow edgeRows[] = {
        { "long edge of a 3 x 3 triangle", { 0, 0, 0 }, { 3, 0, 0 }, { 0, 3, 0 }, { 1, 2, 5 } },
        { "long edge of a 6 x 15 triangle", { 0, 0, 0 }, { 6, 0, 0 }, { 0, 15, 0 }, { 2, 10, 5 } },
        { "centre of an 18 x 18 panel, triangle 0-3-2",
          { -9, 9, 0 },
          { -9, -9, 0 },
          { 9, -9, 0 },
          { 0, 0, 5 } },
        { "centre of an 18 x 18 panel, triangle 0-1-2",
          { -9, 9, 0 },
          { 9, 9, 0 },
          { 9, -9, 0 },
          { 0, 0, 5 } },
        { "diagonal of a 6 x 6 panel", { -3, 3, 0 }, { -3, -3, 0 }, { 3, -3, 0 }, { -1, 1, 5 } },
    };
    for (const EdgeRow& row : edgeRows) {
        Vec4 hit;
        EXPECT_DOUBLE_EQ(RayTriangle(IdentityMatrix(), row.p, row.a, row.b, row.c, hit), 5.0)
            << row.name;
    }
    // Just outside an edge is still a miss.
    Vec4 hit;
    // 1 + 2.000001 exceeds 3 by one millionth, which limits how generous the rounding allowance on
    // edges may be.
    EXPECT_EQ(RayTriangle(IdentityMatrix(), Vec4 { 1, 2.000001, 5 }, Vec4 { 0, 0, 0 },
                          Vec4 { 3, 0, 0 }, Vec4 { 0, 3, 0 }, hit),
              kNoHit);
    EXPECT_EQ(RayTriangle(IdentityMatrix(), Vec4 { 1, 1, 5 }, a, a, c, hit), kNoHit)
        << "degenerate triangle";
    EXPECT_DOUBLE_EQ(RayTriangle(IdentityMatrix(), Vec4 { 1, 1, 5 }, a, b, c, hit), 5.0);
    ExpectVec(hit, 1, 1, 0, 1, "hit point");
}

} // namespace
} // namespace quorvell
