// Band storage, the band L.U decomposition and its solve, the least-squares line and 2 x 2 systems.
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "mth_fixture.h"
#include "mth_reference.h"

// AddressSanitizer calls this hook at start-up for its default options. With this setting an
// oversized allocation returns null instead of ending the process, which the out-of-memory test
// below relies on.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}

namespace {

// A diagonally dominant n x n matrix of half bandwidth m, stored full.
std::vector<double> BandedMatrix(int n, int m) {
    std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0);
    // A row has at most 2m entries off the diagonal, each no larger than 1, so the diagonal 4m + 1
    // outweighs them and elimination without row exchanges meets no small pivot. For m = 2 that is
    // 9 against at most 4.
    for (int i = 0; i < n; ++i) {
        for (int j = std::max(0, i - m); j <= std::min(n - 1, i + m); ++j) {
            a[i * n + j] = i == j ? 4.0 * m + 1.0 : std::sin(1.0 + i + 2.0 * j);
        }
    }
    return a;
}

class MthBanded : public MthTest {};

// A bandwidth of 0 on entry asks the routine to find it. Row i of the band takes 2m + 1 slots,
// with A(i, j) at i * (2m + 1) + m + (j - i). Slots that fall outside the matrix are zero, hence
// the 0 at either end of the expected values.
TEST_F(MthBanded, PackingComputesTheBandwidth) {
    const double tri[16] = {2, -1, 0, 0, -1, 2, -1, 0, 0, -1, 2, -1, 0, 0, -1, 2};
    std::int32_t m = 0;
    double* band = nullptr;
    ASSERT_EQ(mth_FullMatrixToBanded(0, tri, 4, 4, &m, &band), 0);
    // The same band pointer is passed to the later calls, so each array is handed to Owned before
    // the pointer is overwritten.
    auto owned = Owned(band);
    EXPECT_EQ(m, 1);
    const double want[12] = {0, 2, -1, -1, 2, -1, -1, 2, -1, -1, 2, 0};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(band[i], want[i]) << i;

    m = 2;  // given: used as it is
    ASSERT_EQ(mth_FullMatrixToBanded(0, tri, 4, 4, &m, &band), 0);
    auto wide = Owned(band);
    EXPECT_EQ(m, 2);
    // With m = 2 a row has five slots. Row 0 starts with two that lie left of the matrix, then
    // comes the diagonal 2 at slot 2, -1 at slot 3 and A(0, 2) = 0 at slot 4.
    EXPECT_EQ(band[0], 0.0);
    EXPECT_EQ(band[2], 2.0);
    EXPECT_EQ(band[3], -1.0);
    EXPECT_EQ(band[4], 0.0);

    // For a diagonal matrix the bandwidth found is 0 as well, and the band shrinks to one value
    // per row.
    const double diag[9] = {3, 0, 0, 0, 4, 0, 0, 0, 5};
    m = 0;
    ASSERT_EQ(mth_FullMatrixToBanded(0, diag, 3, 3, &m, &band), 0);
    auto d = Owned(band);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(band[0], 3.0);
    EXPECT_EQ(band[1], 4.0);
    EXPECT_EQ(band[2], 5.0);
}

TEST_F(MthBanded, PackingReadsABlockWithARowStride) {
    // The 3 x 3 upper-left block of a 3 x 5 array, bandwidth from a lower entry two off the
    // diagonal.
    const double a[15] = {1, 0, 0, 9, 9, 0, 1, 0, 9, 9, 7, 0, 1, 9, 9};
    // A negative bandwidth also asks for it to be computed. The 7 at row 2, column 0 makes it 2,
    // and the nines in columns 3 and 4 belong to the stride and must not be read as entries.
    std::int32_t m = -1;
    double* band = nullptr;
    ASSERT_EQ(mth_FullMatrixToBanded(0, a, 5, 3, &m, &band), 0);
    auto owned = Owned(band);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(band[2 * 5 + 0], 7.0);  // (2, 0)
    EXPECT_EQ(band[2 * 5 + 2], 1.0);  // (2, 2)
}

// Each case picks x first and forms b = A.x from the full matrix, so the expected solution is
// known without a second solver.
TEST_F(MthBanded, SolutionsSatisfyTheirSystems) {
    struct Case {
        int n, m;
    };
    for (const Case c :
         {Case{1, 0}, Case{5, 0}, Case{6, 1}, Case{10, 2}, Case{40, 3}, Case{9, 8}, Case{60, 20}}) {
        const std::vector<double> a = BandedMatrix(c.n, c.m);
        std::vector<double> x(c.n), b(c.n, 0.0);
        // Every third value from i = 3 on has its step subtracted, so x is neither constant nor
        // steadily rising: x[3] = 0.25, x[4] = 2, x[6] = -0.5.
        for (int i = 0; i < c.n; ++i) x[i] = 1.0 + 0.25 * i * (i % 3 == 0 ? -1 : 1);
        for (int i = 0; i < c.n; ++i)
            for (int j = 0; j < c.n; ++j) b[i] += a[i * c.n + j] * x[j];
        std::int32_t m = c.m;
        double* band = nullptr;
        ASSERT_EQ(mth_FullMatrixToBanded(0, a.data(), c.n, c.n, &m, &band), 0);
        auto owned = Owned(band);
        // The factors replace the band in place: L below the diagonal, with its ones left out, and
        // U on and above it. From here on the band no longer holds A.
        ASSERT_EQ(mth_LuDecomposeBanded(0, band, c.n, m), 0) << c.n << " " << c.m;

        // Separate solution array: the right-hand side is left holding y of L.y = b.
        std::vector<double> rhs = b, sol(c.n);
        ASSERT_EQ(mth_ForBackSubstitution(0, band, c.n, m, rhs.data(), sol.data()), 0);
        for (int i = 0; i < c.n; ++i) EXPECT_NEAR(sol[i], x[i], 1e-12) << c.n << " x" << i;
        const int w = 2 * m + 1;
        for (int i = 0; i < c.n; ++i) {
            double ly = rhs[i];  // unit diagonal of L
            // Row i of L reaches back m columns at most, so this sum rebuilds b[i] from y alone
            // and checks the forward step apart from the back substitution.
            for (int p = std::max(0, i - m); p < i; ++p) ly += band[i * w + m + (p - i)] * rhs[p];
            EXPECT_NEAR(ly, b[i], 1e-12) << c.n << " y" << i;
        }
        // In place, as the fitters solve.
        std::vector<double> inplace = b;
        // With one array for both, the back substitution overwrites y with x. A caller who still
        // needs y has to pass a separate solution array.
        ASSERT_EQ(mth_ForBackSubstitution(0, band, c.n, m, inplace.data(), inplace.data()), 0);
        for (int i = 0; i < c.n; ++i) EXPECT_NEAR(inplace[i], x[i], 1e-12);
    }
}

// Every bandwidth, with the rows cut short by both ends of the band, some singular on the way
// (whose partial decomposition must match too): the factors, y and x are the definition's to the
// bit.
TEST_F(MthBanded, DecompositionAndSolveFollowTheDefinitionToTheBit) {
    struct Case {
        int n, m;
    };
    const Case cases[] = {{1, 0},  {4, 0},  {2, 1},  {3, 1},   {30, 1},  {3, 2},  {5, 2},
                          {30, 2}, {4, 3},  {7, 3},  {40, 3},  {5, 4},   {9, 4},  {40, 4},
                          {6, 5},  {25, 5}, {40, 7}, {13, 12}, {60, 12}, {50, 20}};
    // The seed is fixed, so a failure comes back at the same n, m and case number on the next run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (const Case& c : cases) {
        const int w = 2 * c.m + 1;
        // The remainder of t by 4 sets the kind of matrix: 3 gives small integers with a diagonal
        // between 1 and 7, while the others start with a diagonal of at least 2m, enough to
        // dominate. Remainder 1 then spoils one diagonal entry.
        for (int t = 0; t < 40; ++t) {
            std::vector<double> band(static_cast<std::size_t>(c.n) * w, 0.0);
            for (int i = 0; i < c.n; ++i)
                for (int j = std::max(0, i - c.m); j <= std::min(c.n - 1, i + c.m); ++j)
                    mth_reference::BandAt(band.data(), c.m, i, j) =
                        t % 4 == 3 ? std::round(3 * unit(random)) + (i == j ? 4.0 : 0.0)
                                   : unit(random) + (i == j ? 2.0 * c.m + 1.0 : 0.0);
            if (t % 4 == 1) {
                // The entry spoiled moves down the diagonal with t. It becomes 1e-9 for t = 1, 9,
                // 17 and 0.0 for t = 5, 13, 21, so a tiny and an exactly zero value are both met
                // at different depths.
                mth_reference::BandAt(band.data(), c.m, t % c.n, t % c.n) = t % 8 == 1 ? 1e-9 : 0.0;
            }
            std::vector<double> want = band, got = band;
            const bool regular = mth_reference::BandLu(want.data(), c.n, c.m);
            ASSERT_EQ(mth_LuDecomposeBanded(0, got.data(), c.n, c.m), regular ? 0 : MTH_SINGULAREQS)
                << c.n << " " << c.m << " case " << t;
            ASSERT_TRUE(mth_reference::SameBits(got, want)) << c.n << " " << c.m << " case " << t;
            // Factors of a singular band stop part of the way and cannot be used for a solve.
            if (!regular) continue;
            std::vector<double> b(c.n);
            for (double& v : b) v = unit(random);
            // The separate call turns its right-hand side into y, and the in-place call turns its
            // own into x, so inplace is compared with x_want and y_got with y_want.
            std::vector<double> y_want = b, x_want(c.n), y_got = b, x_got(c.n), inplace = b;
            mth_reference::BandSolve(want.data(), c.n, c.m, y_want.data(), x_want.data());
            EXPECT_EQ(mth_ForBackSubstitution(0, got.data(), c.n, c.m, y_got.data(), x_got.data()),
                      0);
            EXPECT_TRUE(mth_reference::SameBits(y_got, y_want))
                << c.n << " " << c.m << " case " << t;
            EXPECT_TRUE(mth_reference::SameBits(x_got, x_want))
                << c.n << " " << c.m << " case " << t;
            mth_ForBackSubstitution(0, got.data(), c.n, c.m, inplace.data(), inplace.data());
            EXPECT_TRUE(mth_reference::SameBits(inplace, x_want))
                << c.n << " " << c.m << " case " << t;
        }
    }
}

TEST_F(MthBanded, SmallPivotsAreSingularWithoutPosting) {
    // A(1, 1) below the band pivot limit.
    double first[6] = {0, 1e-10, 1, 1, 1, 0};
    // The band rows (0, 1e-10, 1) and (1, 1, 0) stand for the matrix (1e-10, 1), (1, 1). Its first
    // pivot is refused even though the matrix itself has an inverse, because the band form
    // exchanges no rows.
    EXPECT_EQ(mth_LuDecomposeBanded(0, first, 2, 1), MTH_SINGULAREQS);
    // A later pivot that vanishes: rows (1, 1), (1, 1).
    double later[6] = {0, 1, 1, 1, 1, 0};
    // Here the first pivot is 1 and the multiplier is 1, which leaves 1 - 1 = 0 as the second
    // pivot.
    EXPECT_EQ(mth_LuDecomposeBanded(0, later, 2, 1), MTH_SINGULAREQS);
    // Singularity is reported through the return value alone, so a caller that does not look at it
    // finds nothing on the message stack.
    EXPECT_EQ(Posted(), 0);
    // One equation, or a diagonal band: nothing to eliminate, nothing tested.
    double single[1] = {0.0};
    // With n = 1 or m = 0 a return of 0 says nothing about the diagonal: a zero there passes, and
    // the band stays as it was.
    EXPECT_EQ(mth_LuDecomposeBanded(0, single, 1, 0), 0);
    double diagonal[3] = {0.0, 2.0, 3.0};
    EXPECT_EQ(mth_LuDecomposeBanded(0, diagonal, 3, 0), 0);
    EXPECT_EQ(diagonal[0], 0.0);
    EXPECT_EQ(diagonal[2], 3.0);
}

// Stands in as an exception handler that does not return: the throw carries both codes up through
// the message manager and the packing routine to whoever catches MPM_JUMP.
int ThrowJump(KXX_CODE exception, KXX_CODE code) {
    throw MPM_JUMP{exception, code};
}

TEST_F(MthBanded, NoMemoryIsPostedFatalAndRaisesTheMemoryException) {
    const double a[1] = {1.0};
    // The band would need (2^31 + 1) * 2^20 doubles, about 2^54 bytes, and already the row width
    // is too large for 32 bits. The matrix holds a single value, so the failure has to come before
    // any entry is read.
    std::int32_t m = 1 << 30;  // far more than can be allocated
    double* band = nullptr;
    EXPECT_EQ(mth_FullMatrixToBanded(0, a, 1, 1 << 20, &m, &band), MTH_NOMEMORY);
    EXPECT_EQ(band, nullptr);
    EXPECT_EQ(Posted(), MTH_NOMEMORY);
    EXPECT_EQ(PostedLevel(), MPM_FATAL);

    // A memory handler that leaves for its recovery point.
    mpm__Exception.exception = KXX_EXC_MEMORY;
    static_cast<MPM_EXCEPTION*>(otm_AddObject(0, mpm__ExceptionTree, &mpm__Exception))->handler =
        ThrowJump;
    // When the handler throws, no return code reaches the caller, so the null band pointer is the
    // one result left to check.
    EXPECT_THROW(mth_FullMatrixToBanded(0, a, 1, 1 << 20, &m, &band), MPM_JUMP);
    EXPECT_EQ(band, nullptr);
}

// The third coordinate, 9, is skipped by the stride. Option 0 returns the two end points. Option 2
// returns the first point and the vector to the other end, so (1, 2) and (4, 6) give (3, 4), not
// scaled to unit length.
TEST(MthLineFit, LeastSquaresSegment) {
    struct Case {
        std::vector<double> pts;  // stride 3
        int options;
        double tol;
        int result;
        double first[2], second[2];
    };
    // The fit through (0, 0), (1, 1.1), (2, 1.9), (3, 3) is y over x: the slope is 4.9 / 5 = 0.98
    // about the mean (1.5, 1.5), giving 0.03 at x = 0 and 2.97 at x = 3. The ends come from the
    // extreme points and not from the input order, as the last case shows with its first point at
    // x = 5.
    const Case cases[] = {
        {{0, 0, 9, 1, 1, 9, 2, 2, 9}, 0, 1e-9, 0, {0, 0}, {2, 2}},  // Dx = Dy: x over y
        {{0, 0, 9, 1, 1, 9, 2, 2, 9}, 2, 1e-9, 0, {0, 0}, {2, 2}},
        {{0, 1, 9, 1, 1, 9, 2, 1, 9}, 0, 1e-9, 0, {0, 1}, {2, 1}},
        {{3, 0, 9, 3, 5, 9, 3, 1, 9}, 0, 1e-9, 0, {3, 0}, {3, 5}},  // vertical: x over y
        {{1, 2, 9, 4, 6, 9}, 0, 1e-9, 0, {1, 2}, {4, 6}},
        {{1, 2, 9, 4, 6, 9}, 2, 1e-9, 0, {1, 2}, {3, 4}},
        {{0, 0, 9, 1, 1.1, 9, 2, 1.9, 9, 3, 3, 9}, 0, 1e-9, 0, {0, 0.03}, {3, 2.97}},
        {{5, 4.5, 9, 0, 2, 9, 2, 3, 9, 1, 2.5, 9}, 0, 1e-9, 0, {0, 2}, {5, 4.5}},  // y = x / 2 + 2
    };
    for (const Case& c : cases) {
        double first[2] = {-1, -1}, second[2] = {-1, -1};
        const auto n = static_cast<std::int32_t>(c.pts.size() / 3);
        EXPECT_EQ(mth_LeastSquaresLine2D(c.options, c.pts.data(), n, 3, c.tol, first, second),
                  c.result);
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(first[k], c.first[k], 1e-12) << n << " points, options " << c.options;
            EXPECT_NEAR(second[k], c.second[k], 1e-12) << n << " points, options " << c.options;
        }
    }
}

// One point, or several that coincide, gives the result 1 and leaves both output points as they
// were.
TEST(MthLineFit, PointsThatDefineNoLine) {
    const double one[2] = {1, 1};
    const double twice[4] = {1, 1, 1, 1};
    const double heap[6] = {2, 3, 2, 3, 2, 3};
    double first[2] = {7, 7}, second[2] = {7, 7};
    EXPECT_EQ(mth_LeastSquaresLine2D(0, one, 1, 2, 1e-9, first, second), 1);
    EXPECT_EQ(mth_LeastSquaresLine2D(0, twice, 2, 2, 1e-9, first, second), 1);
    EXPECT_EQ(mth_LeastSquaresLine2D(0, heap, 3, 2, 1e-9, first, second), 1);
    EXPECT_EQ(first[0], 7.0);
    EXPECT_EQ(second[1], 7.0);
}

// For (2, 1), (1, 3) with (3, 5) the elimination leaves 2.5 * x1 = 3.5, so x1 = 1.4 and x0 = (3 -
// 1.4) / 2 = 0.8. The start values of -9 show that a singular system writes no solution.
TEST(MthTwoByTwo, SolvesOrReportsSingular) {
    struct Case {
        double a[4], b[2];
        KXX_CODE code;
        double x[2];
    };
    const Case cases[] = {
        {{0, 1, 1, 0}, {2, 3}, 0, {3, 2}},  // a00 negligible
        {{2, 1, 1, 3}, {3, 5}, 0, {0.8, 1.4}},
        {{1, 2, 2, 4}, {1, 2}, MTH_SINGULAREQS, {-9, -9}},
        {{0, 1, 0, 1}, {1, 1}, MTH_SINGULAREQS, {-9, -9}},
        {{0, 0, 1, 1}, {1, 1}, MTH_SINGULAREQS, {-9, -9}},
    };
    for (const Case& c : cases) {
        double x[2] = {-9, -9};
        EXPECT_EQ(mth_SolveTwoLinearEqs(c.a, c.b, 1e-9, x), c.code);
        EXPECT_NEAR(x[0], c.x[0], 1e-15);
        EXPECT_NEAR(x[1], c.x[1], 1e-15);
    }
}

}  // namespace
