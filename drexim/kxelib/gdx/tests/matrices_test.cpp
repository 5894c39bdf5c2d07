// Building, composing, inverting and applying 3 x 4 placement matrices.
#include <numbers>

#include "curve_fixture.h"

namespace {

// Maps one point through `m`. The list is read by index, so it must hold at least three values.
// The call's result is dropped, so a failure shows only through the coordinates the caller checks.
void Map(const double* m, std::initializer_list<double> p, double* out, int options = 0) {
    const double in[3] = {p.begin()[0], p.begin()[1], p.begin()[2]};
    gdx_ApplyMatrix3D(options, 1, m, in, out);
}
}  // namespace

using MatrixTest = CurveTest;

TEST_F(MatrixTest, ConcatAppliesTheRightMatrixFirst) {
    double move[12], turn[12], c[12], p[3];
    gdx_CreateMatrixFromXYZAngles(0, 0, 0, 0, 1, 0, 0, move);
    gdx_CreateMatrixFromXYZAngles(0, 0, 0, std::numbers::pi / 2, 0, 0, 0, turn);
    gdx_ConcatMatrix(0, move, turn, c);
    // The quarter turn takes (1, 0, 0) to (0, 1, 0), then the move gives (1, 1, 0). With the
    // operands swapped, the move comes first: (2, 0, 0), turned to (0, 2, 0).
    Map(c, {1, 0, 0}, p);
    ExpectNear3(p, {1, 1, 0});
    gdx_ConcatMatrix(0, turn, move, c);
    Map(c, {1, 0, 0}, p);
    ExpectNear3(p, {0, 2, 0});
    // In place: the output may be an input.
    gdx_ConcatMatrix(0, turn, move, turn);
    Map(turn, {1, 0, 0}, p);
    ExpectNear3(p, {0, 2, 0});
}

TEST_F(MatrixTest, InverseOptionAndInvertMatrixUndoARigidPlacement) {
    double m[12], inv[12], p[3], back[3];
    gdx_CreateMatrixFromXYZAngles(0, 0, 0, 0.3, 5, 0, 0, m);
    Map(m, {1, 2, 3}, p);
    // Two ways back to the start: the option applies the inverse of `m` directly, while `inv` is a
    // matrix of its own, applied forwards.
    gdx_ApplyMatrix3D(GDX_MATRIX_INVERSE, 1, m, p, back);
    ExpectNear3(back, {1, 2, 3}, 1e-12);
    gdx_InvertMatrix(0, m, inv);
    gdx_ApplyMatrix3D(0, 1, inv, p, back);
    ExpectNear3(back, {1, 2, 3}, 1e-12);
    // Vectors ignore the translation.
    Map(m, {1, 0, 0}, p, GDX_MATRIX_VECTORS);
    // With the translation included, x would be 5 + cos 0.3.
    ExpectNear3(p, {std::cos(0.3), std::sin(0.3), 0});
}

TEST_F(MatrixTest, AxisAngleRotatesAboutALineThroughAPoint) {
    // The axis has length 2, so the expected half turn holds only if its length does not matter.
    const double point[3] = {1, 0, 0}, axis[3] = {0, 0, 2};
    double m[12], p[3];
    gdx_CreateMatrixFromAxisAngle(0, point, axis, std::numbers::pi, m);
    Map(m, {2, 0, 0}, p);
    ExpectNear3(p, {0, 0, 0}, 1e-12);
    // An oblique axis: a point on it stays, and the map is a rotation.
    const double oblique[3] = {1, 1, 1};
    gdx_CreateMatrixFromAxisAngle(0, point, oblique, 2 * std::numbers::pi / 3, m);
    // (2, 1, 1) is `point` plus `oblique`, hence on the axis. The determinant of 1 then rules out
    // scaling and mirroring.
    Map(m, {2, 1, 1}, p);
    ExpectNear3(p, {2, 1, 1}, 1e-12);
    EXPECT_NEAR(gdx_GetMatrixDeterminant(m), 1.0, 1e-12);
    gdx_CreateMatrixFromAxisAngle(0, point, axis, 1e-14, m);
    EXPECT_EQ(gdx_SameMatrix(0, m, gdx__IdentityMatrix), 1);
}

TEST_F(MatrixTest, MatrixCreateScalesAfterPlacingAndRefusesNonPositiveScales) {
    const double origin[3] = {1, 0, 0}, none[3] = {0, 0, 0};
    double m[12], p[3], sx, sy, sz;
    ASSERT_EQ(gdx_MatrixCreate(0, 2.0, origin, 0, 0, 0, m), 0);
    Map(m, {0, 0, 0}, p);
    // The origin is placed at x = 1 and then doubled. Scaling before placing would leave it at 1.
    ExpectNear3(p, {2, 0, 0});
    ASSERT_EQ(gdx_MatrixCreate(0, 3.0, none, 0.1, 0.2, 0.3, m), 0);
    gdx_GetMatrixScales(0, m, &sx, &sy, &sz);
    EXPECT_NEAR(sx, 3, 1e-12);
    EXPECT_NEAR(sy, 3, 1e-12);
    EXPECT_NEAR(sz, 3, 1e-12);
    for (double bad : {0.0, -1.0}) {
        EXPECT_EQ(gdx_MatrixCreate(0, bad, origin, 0, 0, 0, m), GDX_INVALID_SCALE);
        // On the first pass `m` still holds the matrix scaled by 3, so this shows that a refused
        // call overwrites its output with the identity.
        EXPECT_EQ(gdx_SameMatrix(0, m, gdx__IdentityMatrix), 1);
    }
}

TEST_F(MatrixTest, AnglesRoundTripIntoZeroToTwoPi) {
    // `ax` to `az` go in and `ex` to `ez` are expected back. The y angles stay within a quarter
    // turn of zero, since (ax + pi, pi - ay, az + pi) describes the same rotation.
    const struct {
        double ax, ay, az;
        double ex, ey, ez;
    } cases[] = {
        {-0.5, 0.25, 0, 2 * std::numbers::pi - 0.5, 0.25, 0},
        {0.1, 0.2, 0.3, 0.1, 0.2, 0.3},
        {1.0, -0.4, 2.0, 1.0, 2 * std::numbers::pi - 0.4, 2.0},
        // A quarter turn about x: its cosine is exactly 0 in the matrix.
        {std::numbers::pi / 2, 0.3, 0.2, std::numbers::pi / 2, 0.3, 0.2},
        {-std::numbers::pi / 2, 0.3, 0.2, 1.5 * std::numbers::pi, 0.3, 0.2},
    };
    for (const auto& c : cases) {
        double m[12], a[3];
        gdx_CreateMatrixFromXYZAngles(0, c.ax, c.ay, c.az, 0, 0, 0, m);
        gdx_GetMatrixAngles(0, m, a);
        ExpectNear3(a, {c.ex, c.ey, c.ez}, 1e-12);
    }
}

TEST_F(MatrixTest, SameMatrixOptionLeavesTranslationOut) {
    double a[12], b[12];
    gdx_CreateMatrixFromXYZAngles(0, 0.1, 0, 0, 1, 2, 3, a);
    gdx_CreateMatrixFromXYZAngles(0, 0.1, 0, 0, 4, 5, 6, b);
    EXPECT_EQ(gdx_SameMatrix(0, a, b), 0);
    EXPECT_EQ(gdx_SameMatrix(GDX_MATRIX_VECTORS, a, b), 1);
    EXPECT_EQ(gdx_SameMatrix(0, nullptr, nullptr), 1);
    // `a` is no identity, so this does not settle how a null compares with one.
    EXPECT_EQ(gdx_SameMatrix(0, a, nullptr), 0);
}

TEST_F(MatrixTest, Apply4DMovesTheCartesianPointOfAWeightedPoint) {
    double m[12];
    gdx_CreateMatrixFromXYZAngles(0, 0, 0, 0, 1, 0, 0, m);
    const double in[4] = {2, 4, 6, 2};  // Cartesian (1, 2, 3), weight 2
    double out[4];
    gdx_ApplyMatrix4D(0, 1, m, 1, in, out);
    // Adding the translation straight to the weighted x would give 3.
    EXPECT_DOUBLE_EQ(out[0], 4.0);  // (1 + 1) * 2
    EXPECT_DOUBLE_EQ(out[3], 2.0);
}
