// Matrix products and inverse, rotations, axis systems and transforms.
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "kxelib/mth/mth_int.h"
#include "mth_fixture.h"
#include "mth_reference.h"

namespace {

using V3 = std::array<double, 3>;
using M3 = std::array<double, 9>;
using M4 = std::array<double, 16>;

// A tolerance of 0.0 demands equal values, though 0.0 and -0.0 still agree here, which a
// comparison of bits would not accept.
void ExpectNear(const double* got, const double* want, int n, double tol, const char* what) {
    for (int i = 0; i < n; ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " [" << i << "]";
}

// The matrix comes from the library's own routine, so a fault in it also shows up in the inverse
// tests that compare against this one.
std::vector<double> Identity(int n) {
    std::vector<double> m(static_cast<std::size_t>(n) * n);
    mth_GetIdentMatrix(n, n, m.data());
    return m;
}

// The ones sit at row * 4 + column, that is at 0, 5 and 10. The array is filled with sevens first,
// so every other element, the fourth column included, has to be written as zero.
TEST(MthMatrices, IdentityOfAnyShape) {
    std::array<double, 12> m;
    m.fill(7.0);
    mth_GetIdentMatrix(3, 4, m.data());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(m[i], (i == 0 || i == 5 || i == 10) ? 1.0 : 0.0) << i;
}

// The sizes are the rows of A, the shared dimension and the columns of B. The first element is 1 *
// 7 + 2 * 9 + 3 * 11 = 58, and the 99 put in beforehand shows that the product is stored and not
// added.
TEST(MthMatrices, ProductOfGeneralShapes) {
    const double a[6] = {1, 2, 3, 4, 5, 6};     // 2 x 3
    const double b[6] = {7, 8, 9, 10, 11, 12};  // 3 x 2
    double c[4] = {99, 99, 99, 99};
    EXPECT_EQ(mth_MatrixProduct(0, 2, 3, 2, a, b, c), 0);
    const double want[4] = {58, 64, 139, 154};
    ExpectNear(c, want, 4, 0.0, "2x3.3x2");
}

TEST(MthMatrices, ProductOfSquareMatricesMatchesTheDefinition) {
    for (int n : {3, 4, 5}) {
        std::vector<double> a(n * n), b(n * n), c(n * n), want(n * n, 0.0);
        for (int i = 0; i < n * n; ++i) {
            a[i] = std::sin(1.0 + i);
            b[i] = std::cos(2.0 * i);
        }
        // The sums start from zero and run through k upwards. The comparison allows no tolerance,
        // so a product routine that adds in another order or fuses a multiply with an add can fail
        // in the last bit.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k) want[i * n + j] += a[i * n + k] * b[k * n + j];
        mth_MatrixProduct(0, n, n, n, a.data(), b.data(), c.data());
        ExpectNear(c.data(), want.data(), n * n, 0.0, "square product");
    }
}

// The sizes describe each block as it is stored, before any transpose. For At.B the corner element
// is 1 * 2 + 4 * 3 = 14, and the -1 and -9 past the third column would spoil the sums if the
// strides were mistaken for the widths.
TEST(MthMatrices, MultiplyWithTransposesAndStrides) {
    // A is the 2 x 3 block of a 2 x 4 array, B the 2 x 3 block of a 2 x 5 array.
    const double a[8] = {1, 2, 3, -1, 4, 5, 6, -1};
    const double b[10] = {1, 0, 2, -9, -9, 0, 1, 3, -9, -9};
    struct Case {
        int ta, tb;
        int rows, columns;
        std::vector<double> want;
    };
    const Case cases[] = {
        {1, 0, 3, 3, {1, 4, 14, 2, 5, 19, 3, 6, 24}},  // At.B: 3 x 3
        {0, 1, 2, 2, {7, 11, 16, 23}},                 // A.Bt: 2 x 2
    };
    for (const Case& k : cases) {
        // The result has a stride of its own: its rows are six apart even though two or three
        // columns are filled.
        std::vector<double> c(k.rows * 6, -1.0);
        EXPECT_EQ(mth_MultiplyMatrices(0, a, 4, 2, 3, k.ta, b, 5, 2, 3, k.tb, c.data(), 6), 0);
        for (int r = 0; r < k.rows; ++r)
            for (int j = 0; j < k.columns; ++j)
                EXPECT_EQ(c[r * 6 + j], k.want[r * k.columns + j]) << k.ta << k.tb << r << j;
    }
    // A.B and At.Bt with square blocks.
    const double s[4] = {1, 2, 3, 4};
    const double t[4] = {5, 6, 7, 8};
    double c[4];
    mth_MultiplyMatrices(0, s, 2, 2, 2, 0, t, 2, 2, 2, 0, c, 2);
    const double ab[4] = {19, 22, 43, 50};
    ExpectNear(c, ab, 4, 0.0, "A.B");
    mth_MultiplyMatrices(0, s, 2, 2, 2, 1, t, 2, 2, 2, 1, c, 2);
    const double atbt[4] = {23, 31, 34, 46};  // (B.A)t
    ExpectNear(c, atbt, 4, 0.0, "At.Bt");
    // A transpose flag of 2 leaves the output alone yet still returns 0, so the return value does
    // not tell a caller that no product was formed.
    double untouched[4] = {9, 9, 9, 9};
    EXPECT_EQ(mth_MultiplyMatrices(0, s, 2, 2, 2, 2, t, 2, 2, 2, 0, untouched, 2), 0);
    EXPECT_EQ(untouched[0], 9.0);
}

class MthInverse : public MthTest {};

// The product is formed on both sides, which a mere left or right error would not survive. The set
// covers orders 1 to 5, leading zeros that force a row exchange, and entries from 1e-3 to 1e3.
TEST_F(MthInverse, InverseTimesMatrixIsTheIdentity) {
    const std::vector<std::vector<double>> matrices = {
        {4},
        {0, 1, 1, 0},
        {2, 1, 1, 3, 2, 1, 2, 1, 3},
        {0, 2, 0, 1, 2, 2, 3, 2, 4, -3, 0, 1, 6, 1, -6, -5},
        {1e-3, 1, 0, 0, 0, 1, 1e-3, 0, 0, 0, 0, 0, 1e3, 5, 0, 0, 0, 0, 1, 0, 7, 0, 0, 0, 1},
    };
    for (const std::vector<double>& m : matrices) {
        // The order is recovered from the number of elements, so each matrix in the list must be
        // square.
        const int n = static_cast<int>(std::lround(std::sqrt(m.size())));
        std::vector<double> inv(m.size()), prod(m.size());
        ASSERT_EQ(mth_MatrixInverse(0, n, m.data(), inv.data()), 0) << n;
        mth_MatrixProduct(0, n, n, n, inv.data(), m.data(), prod.data());
        ExpectNear(prod.data(), Identity(n).data(), n * n, 1e-12, "inv.m");
        mth_MatrixProduct(0, n, n, n, m.data(), inv.data(), prod.data());
        ExpectNear(prod.data(), Identity(n).data(), n * n, 1e-12, "m.inv");
    }
    EXPECT_EQ(Posted(), 0);
}

TEST_F(MthInverse, SmallOrdersAgreeWithTheGeneralElimination) {
    // diag(M, 1) goes through the general path and must give exactly M's inverse in its block.
    for (const std::vector<double>& m :
         {std::vector<double>{0, 2, 1, 3}, std::vector<double>{2, 1, 1, 3, 2, 1, 2, 1, 3},
          std::vector<double>{0, 2, 0, 1, 2, 2, 3, 2, 4, -3, 0, 1, 6, 1, -6, -5}}) {
        const int n = static_cast<int>(std::lround(std::sqrt(m.size())));
        const int big = n == 4 ? 5 : 6;  // 5 and 6 take the general path
        std::vector<double> padded(big * big, 0.0), inv(m.size()), inv_big(big * big);
        // The added ones stand alone in their rows and columns, so they never compete for a pivot
        // in M's columns and change none of its values. Equality can therefore be exact, provided
        // that both paths choose the same pivots and work in the same order.
        for (int r = 0; r < big; ++r) padded[r * big + r] = 1.0;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) padded[r * big + c] = m[r * n + c];
        ASSERT_EQ(mth_MatrixInverse(0, n, m.data(), inv.data()), 0);
        ASSERT_EQ(mth_MatrixInverse(0, big, padded.data(), inv_big.data()), 0);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) EXPECT_EQ(inv[r * n + c], inv_big[r * big + c]) << n;
    }
}

// The zero in the corner forces a row exchange, and the matrix is its own inverse. Since input and
// output are one array, the routine must not store a result before it has read what it still
// needs.
TEST_F(MthInverse, ExchangeAndInPlace) {
    double swap[4] = {0, 1, 1, 0};
    const double same[4] = {0, 1, 1, 0};
    ASSERT_EQ(mth_MatrixInverse(0, 2, swap, swap), 0);  // in and out the same array
    ExpectNear(swap, same, 4, 0.0, "exchange");
}

// The entry 1e-14 is passed over as a pivot and then left in place, so the result is exactly the
// inverse of (0, 1), (1, 1). Eliminating it would give about -1e-14 in the last element instead of
// 0, which the zero tolerance would reject.
TEST_F(MthInverse, TinyEntriesAreNoPivotsAndAreNotEliminated) {
    const double m[4] = {1e-14, 1, 1, 1};
    double inv[4];
    ASSERT_EQ(mth_MatrixInverse(0, 2, m, inv), 0);
    const double want[4] = {-1, 1, 1, 0};
    ExpectNear(inv, want, 4, 0.0, "tiny");
}

TEST_F(MthInverse, FailuresArePostedAndLeaveTheOutput) {
    struct Case {
        int n;
        std::vector<double> m;
        KXX_CODE code;
    };
    const Case cases[] = {
        {3, {1, 2, 3, 4, 5, 6, 5, 7, 9}, MTH_SINGULAR_MATRIX},  // row 3 = row 1 + row 2
        {2, {0, 0, 0, 0}, MTH_SINGULAR_MATRIX},
        {6, std::vector<double>(36, 1.0), MTH_SINGULAR_MATRIX},
        {0, {1}, MTH_INVALID_RANGE},
    };
    for (const Case& c : cases) {
        // The output has one element more than the matrix, so a write just past the end would show
        // as well as a partial result.
        std::vector<double> out(c.m.size() + 1, 5.0);
        // The stack is emptied for each case, since otherwise a message from the case before could
        // satisfy the checks on Posted.
        mpm_ClearStack(0);
        EXPECT_EQ(mth_MatrixInverse(0, c.n, c.m.data(), out.data()), c.code) << c.n;
        EXPECT_EQ(Posted(), c.code);
        EXPECT_EQ(PostedLevel(), MPM_ERROR);
        for (double v : out) EXPECT_EQ(v, 5.0);
    }
}

// Matrices whose elimination meets every branch: exact zeros of either sign, entries at and below
// the tolerance, ties for the pivot, integers (whose eliminations give exact zeros) and scales.
std::vector<double> AwkwardMatrix(std::mt19937& random, int n) {
    static const double kValues[] = {0.0,   -0.0, 1e-13, -1e-14, 1.0,  -1.0, 2.0,  -3.0,  0.5,
                                     0.1,   -0.7, 1e3,   -1e-5,  4.0,  2.5,  -2.0, 1e-12, 7.0,
                                     -0.25, 3.0,  1.5,   -1e8,   1e-9, 6.0,  -4.0, 0.3};
    constexpr std::size_t kCount = sizeof kValues / sizeof kValues[0];
    std::vector<double> m(static_cast<std::size_t>(n) * n);
    for (double& v : m) {
        // One draw decides both the kind and the value. Multiples of 3 give a sine, and the others
        // index the table with pick / 3, which keeps the index independent of the remainder: 7 has
        // remainder 1 and takes entry 2, which is 1e-13.
        const std::uint32_t pick = random();
        v = pick % 3 == 0 ? std::sin(1.0 + pick % 1000) : kValues[(pick / 3) % kCount];
    }
    return m;
}

TEST_F(MthInverse, EveryOrderFollowsTheEliminationToTheBit) {
    // The switch is global to the library, so its value is kept here and put back after each
    // matrix. Where it is false to begin with, both passes run the narrow form and the wide one is
    // never forced on a processor that lacks it.
    const bool avx = mth__UseAvx;
    std::mt19937 random(2024);
    for (int n = 1; n <= 6; ++n) {
        for (int t = 0; t < 3000; ++t) {
            const std::vector<double> m = AwkwardMatrix(random, n);
            // Both outputs start at 9.0. For a singular matrix the comparison below thus also
            // checks that the routine wrote nothing, just as the reference did.
            std::vector<double> want(m.size(), 9.0);
            const bool regular = mth_reference::Inverse(n, m.data(), want.data());
            // Both row widths of order 4, where the processor has the wide one.
            for (const bool wide : {false, avx}) {
                mth__UseAvx = wide;
                std::vector<double> got(m.size(), 9.0);
                const KXX_CODE code = mth_MatrixInverse(0, n, m.data(), got.data());
                ASSERT_EQ(code, regular ? 0 : MTH_SINGULAR_MATRIX) << n << " case " << t;
                ASSERT_TRUE(mth_reference::SameBits(got, want))
                    << n << " case " << t << (wide ? " wide" : "");
            }
            mth__UseAvx = avx;
        }
    }
}

// The axis has length 2 and must be scaled to unit length first. The zeros are exact because sine
// and cosine are snapped at quarter turns; a plain cosine of pi / 2 would leave about 6e-17 on the
// diagonal.
TEST(MthRotations, AxisMatrixIsExactAtAQuarterTurn) {
    const V3 axis{0, 0, 2};
    M3 m{};
    EXPECT_EQ(mth_GetAxisMatrix(axis.data(), kPi / 2, m.data()), 0);
    EXPECT_EQ(m, (M3{0, -1, 0, 1, 0, 0, 0, 0, 1}));
    M3 untouched{};
    const V3 zero{0, 0, 0};
    EXPECT_EQ(mth_GetAxisMatrix(zero.data(), 1.0, untouched.data()), MTH_ZERO_VECTOR);
    EXPECT_EQ(untouched, M3{});
}

// A turn of 120 degrees about (1, 1, 1) carries x to y, y to z and z to x, so a wrong sense of
// rotation would give z instead of y.
TEST(MthRotations, AxisMatrixTurnsRightHandedAndTransposeUndoesIt) {
    const V3 axis{1, 1, 1};
    M3 m{};
    mth_GetAxisMatrix(axis.data(), 2 * kPi / 3, m.data());
    const V3 x{1, 0, 0};
    V3 turned{};
    mth_ApplyRotMatrixVector(0, m.data(), x.data(), turned.data());
    ExpectNear(turned.data(), V3{0, 1, 0}.data(), 3, 1e-15, "x -> y about (1,1,1)");
    V3 back = turned;
    // Option 8 applies the transpose, which for a rotation is its inverse. Source and target are
    // the same array here, so all three components have to be read before one is stored.
    mth_ApplyRotMatrixVector(8, m.data(), back.data(), back.data());
    ExpectNear(back.data(), x.data(), 3, 1e-15, "transpose");
}

TEST(MthAxes, PerpendicularAxesOfAnAxis) {
    struct Case {
        V3 a, u, v;
    };
    // In each row v is the cross product a x u. For a = (0, 0, 1) and u = (0, 1, 0) that gives
    // (-1, 0, 0), and a change in how u is picked would turn every system built on it.
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        V3 u{}, v{};
        EXPECT_EQ(mth_FindTwoPerpAxesToAxis(0, c.a.data(), u.data(), v.data()), 0);
        ExpectNear(u.data(), c.u.data(), 3, 0.0, "u");
        ExpectNear(v.data(), c.v.data(), 3, 0.0, "v");
    }
    // (1, 1, 1) picks the x component: u has no z, and (u, v, a) is right-handed orthonormal.
    const V3 a{1, 1, 1};
    V3 u{}, v{}, uv{};
    ASSERT_EQ(mth_FindTwoPerpAxesToAxis(0, a.data(), u.data(), v.data()), 0);
    EXPECT_EQ(u[2], 0.0);
    EXPECT_LT(u[0], 0.0);
    EXPECT_NEAR(mth_DotVector(3, u.data(), a.data()), 0.0, 1e-15);
    EXPECT_NEAR(mth_DotVector(3, v.data(), a.data()), 0.0, 1e-15);
    mth_CrossVector(u.data(), v.data(), uv.data());
    // The sign is what counts here: u x v must point along a and not against it, or the system
    // would be left-handed.
    EXPECT_GT(mth_DotVector(3, uv.data(), a.data()), 0.0);
    V3 untouched{};
    const V3 zero{0, 0, 0};
    EXPECT_EQ(mth_FindTwoPerpAxesToAxis(0, zero.data(), untouched.data(), untouched.data()),
              MTH_ZERO_VECTOR);
    EXPECT_EQ(untouched, V3{});
}

// The axes are the columns, so X is found at elements 0, 3 and 6. The first edge (2, 0, 0) scales
// to (1, 0, 0). Z is checked through its square, which leaves its direction along the normal open.
TEST(MthAxes, PlaneOfThreePoints) {
    const V3 p0{1, 1, 5}, p1{3, 1, 5}, p2{2, 4, 5};
    M3 m{};
    mth_GetPlanePntMatrix(p0.data(), p1.data(), p2.data(), m.data());
    // X along p0 -> p1; columns X, Y, Z.
    EXPECT_EQ(m[0], 1.0);
    EXPECT_EQ(m[3], 0.0);
    EXPECT_NEAR(m[8] * m[8], 1.0, 1e-15);  // Z is the plane normal
    // The product of the first two columns is zero when X and Y are perpendicular.
    EXPECT_NEAR(m[1] * m[0] + m[4] * m[3] + m[7] * m[6], 0.0, 1e-15);
}

// Axes of length 2, 3 and 4 come out as unit columns, with the origin in the fourth column. The
// opposite matrix must therefore take the origin to (0, 0, 0).
TEST(MthAxes, LocalToGlobalAndBack) {
    const V3 x{2, 0, 0}, y{0, 3, 0}, z{0, 0, 4}, o{1, 2, 3};
    M4 l2g{};
    EXPECT_EQ(mth_MatrixLocalToGlobalSys(1, x.data(), y.data(), z.data(), o.data(), l2g.data()), 0);
    EXPECT_EQ(l2g, (M4{1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}));
    M4 g2l{};
    EXPECT_EQ(mth_MatrixGlobalToLocalSys(1, x.data(), y.data(), z.data(), o.data(), g2l.data()), 0);
    V3 local{};
    mth_TransformPoint(0, o.data(), g2l.data(), local.data());
    EXPECT_EQ(local, V3{});

    // A turned system: local to global and global to local undo each other.
    const V3 tx{1, 1, 0}, ty{-1, 1, 0}, tz{0, 0, 1}, to{5, -2, 1};
    // Option 0 writes three rows of four, 12 values, while option 1 adds the row 0, 0, 0, 1 and
    // needs room for 16. mth_TransformPoint is used with both forms.
    double a[12], b[12];
    ASSERT_EQ(mth_MatrixLocalToGlobalSys(0, tx.data(), ty.data(), tz.data(), to.data(), a), 0);
    ASSERT_EQ(mth_MatrixGlobalToLocalSys(0, tx.data(), ty.data(), tz.data(), to.data(), b), 0);
    const V3 p{0.5, -3, 2};
    V3 g{}, back{};
    mth_TransformPoint(0, p.data(), a, g.data());
    mth_TransformPoint(0, g.data(), b, back.data());
    ExpectNear(back.data(), p.data(), 3, 1e-14, "round trip");
}

// One zero axis is enough to refuse the whole matrix. It has to be noticed before the first
// element is stored, although the X axis that comes before it is valid.
TEST(MthAxes, ZeroAxisWritesNothing) {
    const V3 x{1, 0, 0}, zero{0, 0, 0}, z{0, 0, 1}, o{0, 0, 0};
    M4 out;
    out.fill(3.0);
    EXPECT_EQ(mth_MatrixLocalToGlobalSys(1, x.data(), zero.data(), z.data(), o.data(), out.data()),
              MTH_ZERO_VECTOR);
    EXPECT_EQ(mth_MatrixGlobalToLocalSys(1, x.data(), zero.data(), z.data(), o.data(), out.data()),
              MTH_ZERO_VECTOR);
    EXPECT_EQ(mth_MatrixRotateAboutAxis(1, o.data(), zero.data(), 1.0, out.data()),
              MTH_ZERO_VECTOR);
    for (double v : out) EXPECT_EQ(v, 3.0);
}

// The axis is the line x = 1, y = 0 along z, so a half turn takes (2, 0, 0) to the origin, while
// points on the line stay where they are at any height.
TEST(MthTransforms, RotationAboutAnAxisLine) {
    const V3 o{1, 0, 0}, axis{0, 0, 1};
    double m[12];
    ASSERT_EQ(mth_MatrixRotateAboutAxis(0, o.data(), axis.data(), kPi, m), 0);
    const V3 p{2, 0, 0};
    V3 q{};
    mth_TransformPoint(0, p.data(), m, q.data());
    ExpectNear(q.data(), V3{0, 0, 0}.data(), 3, 1e-15, "half turn");
    for (double h : {-3.0, 0.0, 2.5}) {
        const V3 on_axis{1, 0, h};
        V3 kept{};
        mth_TransformPoint(0, on_axis.data(), m, kept.data());
        ExpectNear(kept.data(), on_axis.data(), 3, 1e-15, "axis point");
    }
    // A quarter turn about a slanted line agrees with the rotation about the origin, moved.
    const V3 slant{1, 2, 2}, base{1, -1, 3};
    M4 r4{};
    ASSERT_EQ(mth_MatrixRotateAboutAxis(1, base.data(), slant.data(), 0.7, r4.data()), 0);
    EXPECT_EQ(r4[12], 0.0);
    EXPECT_EQ(r4[15], 1.0);
    M3 r3{};
    mth_GetAxisMatrix(slant.data(), 0.7, r3.data());
    const V3 pt{4, 0, -2};
    V3 rel{}, turned{}, want{}, got{};
    // The expected point is built in three steps: the base is moved to the origin, the difference
    // is turned, and the base is added again. The single matrix has to hold the same in its fourth
    // column.
    mth_SubtractVector(3, pt.data(), base.data(), rel.data());
    mth_ApplyRotMatrixVector(0, r3.data(), rel.data(), turned.data());
    mth_AddVector(3, turned.data(), base.data(), want.data());
    mth_TransformPoint(0, pt.data(), r4.data(), got.data());
    ExpectNear(got.data(), want.data(), 3, 1e-14, "slanted");
}

TEST(MthTransforms, PointsAndVectorsComposeAsMatrixProducts) {
    // T1 then T2 equals the product T2.T1 acting on column vectors.
    const M4 t1{0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
    const M4 t2{2, 0, 0, -1, 0, 1, 0, 0, 0, 0, 3, 4, 0, 0, 0, 1};
    M4 t21{};
    // T2 stands on the left because points are columns, so the transform applied first is the
    // right-hand factor. All numbers are small integers, which lets the comparison be exact.
    mth_MatrixProduct(0, 4, 4, 4, t2.data(), t1.data(), t21.data());
    const V3 p{1, 2, 3};
    V3 step{}, twice{}, once{};
    mth_TransformPoint(0, p.data(), t1.data(), step.data());
    mth_TransformPoint(0, step.data(), t2.data(), twice.data());
    mth_TransformPoint(0, p.data(), t21.data(), once.data());
    ExpectNear(once.data(), twice.data(), 3, 0.0, "points");
    // T1 is a quarter turn about z followed by a shift of (1, 2, 3): (1, 2, 3) turns to (-2, 1, 3)
    // and ends at (-1, 3, 6). The vector below stops after the turn.
    EXPECT_EQ(step, (V3{-1, 3, 6}));
    V3 v = p;
    mth_TransformVector(0, v.data(), t1.data(), v.data());  // in place, without the origin
    EXPECT_EQ(v, (V3{-2, 1, 3}));
}

}  // namespace
