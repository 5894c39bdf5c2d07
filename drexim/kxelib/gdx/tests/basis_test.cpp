// Knot spans, basis functions with derivatives, the quotient rule and Bezier matrices.
#include <cstdlib>

#include "curve_fixture.h"

using BasisTest = CurveTest;

// A span is named by the index of its left knot. For a cubic, a t on a knot belongs to the span
// that starts there, unless a left option asks for the one that ends there. In doubled, t = 1
// gives 5 from the right and 3 from the left, so the empty span 4 is not returned. At the last
// knot the last span of non-zero length is taken, 5 in simple.
TEST_F(BasisTest, SpanSearchPicksTheSpanByApproachSide) {
    const std::vector<double> simple = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    const std::vector<double> doubled = {0, 0, 0, 0, 1, 1, 2, 2, 2, 2};
    const struct {
        const std::vector<double>* U;
        double t;
        int options, span;
    } cases[] = {
        {&simple, 0, 0, 3},
        {&simple, 1, 0, 4},
        {&simple, 1, GDX_EVAL_LEFT, 3},
        {&simple, 3, 0, 5},
        {&simple, 2.5, 0, 5},
        {&doubled, 1, 0, 5},
        {&doubled, 1, GDX_EVAL_LEFT, 3},
        {&doubled, 1, GDX_KNOT_LEFT, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gdx__FindKnot(c.options, c.U->data(), static_cast<int>(c.U->size()), 4, c.t),
                  c.span)
            << "t = " << c.t;
}

TEST_F(BasisTest, BisectionAgreesWithTheScanOnLongKnotVectors) {
    std::vector<double> U(4, 0.0);
    // Integer division gives one more 0 for i = 1, then 1, 1, 2, 2 up to 70, 70. With the four
    // knots at each end that makes 149.
    for (int i = 1; i < 142; ++i) U.push_back(i / 2);  // interior knots doubled
    U.insert(U.end(), 4, 71.0);
    const int nk = static_cast<int>(U.size());
    ASSERT_GE(nk, 100);
    // A step of 0.25 is exact in binary, so t lands precisely on each knot, where the two sides
    // give different spans.
    for (double t = 0; t <= 71; t += 0.25)
        for (int options : {0, static_cast<int>(GDX_EVAL_LEFT)})
            EXPECT_EQ(gdx__FindKnot(options, U.data(), nk, 4, t),
                      gdx__SeqFindKnotSpan(U.data(), nk - 1, 4, t, options ? -1 : 1))
                << "t = " << t << " options " << options;
}

TEST_F(BasisTest, BreakpointIntervals) {
    const double B[4] = {0, 1, 1, 2};
    // The repeated 1 makes interval 1 empty: from the right t = 1 opens interval 2, from the left
    // it closes interval 0. A t beyond the last breakpoint gives -1.
    EXPECT_EQ(gdx__SeqFindKnot(0, 4, B, 1.0), 2);
    EXPECT_EQ(gdx__SeqFindKnot(GDX_EVAL_LEFT, 4, B, 1.0), 0);
    EXPECT_EQ(gdx__SeqFindKnot(0, 4, B, 3.0), -1);
}

TEST_F(BasisTest, BasisSumsToOneAndDerivativesToZero) {
    const std::vector<double> U = {0, 0, 0, 0, 0.3, 1, 1, 2, 2.5, 2.5, 2.5, 2.5};
    for (int p : {1, 2, 3}) {
        // Dropping 3 - p knots from each end leaves the p + 1 equal end knots that degree p needs,
        // for example two zeros for p = 1.
        std::vector<double> K(U.begin() + (3 - p), U.end() - (3 - p));
        const int nk = static_cast<int>(K.size());
        for (double t = 0; t <= 2.5; t += 0.1) {
            const int s = gdx__FindKnot(0, K.data(), nk, p + 1, t);
            // Room is for degree 3, but rows are packed p + 1 apart, so lower degrees fill only
            // the front. Row k holds the k-th derivatives of the functions s - p to s.
            double rows[4 * 4], two[3 * 4];
            gdx__DifferentiateBsplineFuncts(K.data(), s, p, t, 3, rows);
            gdx__BasisFunctDerivs2(K.data(), s, p, t, 2, two);
            for (int k = 0; k <= 3; ++k) {
                double sum = 0;
                for (int j = 0; j <= p; ++j) sum += rows[k * (p + 1) + j];
                EXPECT_NEAR(sum, k == 0 ? 1.0 : 0.0, 1e-9) << "p " << p << " k " << k;
            }
            for (int i = 0; i < 3 * (p + 1); ++i) EXPECT_NEAR(two[i], rows[i], 1e-9);
            // One function at a time gives the same values.
            for (int j = 0; j <= p; ++j)
                EXPECT_NEAR(gdx__GetNonRatBasisFuncValue(p, nk - 1, K.data(), s - p + j, t),
                            rows[j], 1e-12);
        }
    }
}

TEST_F(BasisTest, LastFunctionIsOneAtTheLastKnot) {
    const double U[] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    // With spans closed only on the left, every function would be zero at t = 3. The last of the
    // 10 - 3 - 1 = 6 functions has to be one there, or a curve would miss its end point.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(gdx__GetNonRatBasisFuncValue(3, 9, U, i, 3.0), i == 5 ? 1.0 : 0.0);
}

TEST_F(BasisTest, CountsSpansInsideARange) {
    const double U[] = {0, 0, 0, 0, 1, 1, 2, 2, 2, 2};
    const double all[2] = {0, 2}, inside[2] = {0.2, 0.8};
    // The double knot at 1 adds no span of its own: [0, 2] holds 0 to 1 and 1 to 2.
    EXPECT_EQ(gdx__NumberOfKnotSpans(0, 9, 3, U, all), 2);
    EXPECT_EQ(gdx__NumberOfKnotSpans(0, 9, 3, U, inside), 1);
}

TEST_F(BasisTest, BezierMatrixAndItsInverseMultiplyToIdentity) {
    for (int n : {2, 4, 7}) {
        double **M = nullptr, **L = nullptr;
        ASSERT_EQ(gdx__AllocateBezierMatrix(0, n, &M), 0);
        ASSERT_EQ(gdx__AllocateBezierMatrix(1, n, &L), 0);
        if (n == 4) {
            // Rows go by power of t and columns by Bernstein function. The cubic terms of (1-t)^3,
            // 3t(1-t)^2, 3t^2(1-t) and t^3 are -1, 3, -3 and 1.
            const double row3[4] = {-1, 3, -3, 1};
            for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(M[3][j], row3[j]);
        }
        for (int i = 0; i < n; ++i) {
            EXPECT_DOUBLE_EQ(L[i][0], 1.0);
            EXPECT_DOUBLE_EQ(L[n - 1][i], 1.0);
            for (int j = 0; j <= i; ++j) {
                double sum = 0;
                // Both matrices are lower triangular, so only q from j to i can contribute, and
                // entries above the diagonal are not read.
                for (int q = j; q <= i; ++q) sum += L[i][q] * M[q][j];
                EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-12);
            }
        }
        gdx__FreeBezierMatrix(0, M);
        gdx__FreeBezierMatrix(0, L);
    }
}

TEST_F(BasisTest, QuotientRuleLeavesUnitWeightsAlone) {
    double A[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    const double w[3] = {1, 0, 0};
    double C[3][3];
    gdx__NurbCurvRatDerivs(&A[0][0], w, 2, 0, &C[0][0]);
    for (int k = 0; k < 3; ++k) ExpectNear3(C[k], {A[k][0], A[k][1], A[k][2]}, 0);
    // In place, with the xy-planar flag: z is dropped.
    gdx__NurbCurvRatDerivs(&A[0][0], w, 2, 1, &A[0][0]);
    ExpectNear3(A[2], {7, 8, 0}, 0);
}
