/*
 * Fits a curve to points by least squares while forcing it through both end points and, on
 * request, through given end derivatives. An unconstrained fit first supplies the record,
 * parameters, knots and flags. The basis rows of the inner points then give the normal matrix, and
 * the constraint rows give a small system for the multipliers. These correct the control points,
 * which overwrite those of the first fit.
 */
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
// Solves the small dense system K x = y in place by elimination with partial pivoting.
bool gdx__SolveSmall(std::vector<double> K, int m, std::vector<double>& y) {
    // K is a private copy, so the caller's matrix survives; y enters as the right-hand side and
    // leaves as the solution.
    for (int col = 0; col < m; ++col) {
        int piv = col;
        for (int r = col + 1; r < m; ++r)
            if (std::fabs(K[r * m + col]) > std::fabs(K[piv * m + col])) piv = r;
        // A column without a usable pivot means the system is singular, and y is then left partly
        // reduced.
        if (std::fabs(K[piv * m + col]) <= 1e-300) return false;
        for (int k = 0; k < m; ++k) std::swap(K[col * m + k], K[piv * m + k]);
        std::swap(y[col], y[piv]);
        for (int r = col + 1; r < m; ++r) {
            const double f = K[r * m + col] / K[col * m + col];
            for (int k = col; k < m; ++k) K[r * m + k] -= f * K[col * m + k];
            y[r] -= f * y[col];
        }
    }
    // Back substitution runs from the last row up, since each row needs the solved values after
    // it.
    for (int r = m - 1; r >= 0; --r) {
        for (int k = r + 1; k < m; ++k) y[r] -= K[r * m + k] * y[k];
        y[r] /= K[r * m + r];
    }
    return true;
}
}  // namespace

// Least squares under equality constraints by Lagrange multipliers:
// P = (N'N)^-1 (N'S - M'A) with (M (N'N)^-1 M') A = M (N'N)^-1 N'S - T.
KXX_CODE gdx__LeastSquaresNurbCurveEnds(const double* points, int q, int dim, double** parms,
                                        int parm_mode, double** knots_out, int knot_mode,
                                        const double* D, int end_condition, int c, int order,
                                        double tol, int model, gdx_nurb_curve** curve) {
    if (knot_mode != 1) *knots_out = nullptr;
    // There are two position constraints plus one for each derivative: end condition 0 gives m =
    // 2, 1 or -1 gives 3, and 2 gives 4.
    const int p = order - 1, m = (end_condition < 0 ? -end_condition : end_condition) + 2;
    const int r = q - 2;
    // The inner points must outnumber control points and constraints together: c = 6 with m = 4
    // needs q of at least 13.
    if (order > c || m >= c || m >= r - c) return GDX_BADDATA;
    // The unconstrained fit gives the record, the plane, the parameters and the knots.
    double* t = parm_mode == 1 ? *parms : nullptr;
    double* U = knot_mode == 1 ? *knots_out : nullptr;
    gdx_nurb_curve* rec = nullptr;
    // The arrays are needed below even if the caller wants none, so mode 0 is requested unless
    // they are given. A failed fit may already have allocated them, hence the frees.
    if (const KXX_CODE rc = gdx__LeastSquaresNurbCurve(0, points, q, dim, &t, parm_mode == 1 ? 1 : 0,
                                                       &U, knot_mode == 1 ? 1 : 0, c, order, tol,
                                                       model, &rec)) {
        if (parm_mode != 1) std::free(t);
        if (knot_mode != 1) std::free(U);
        return rc;
    }
    // Arrays are owned here just in mode -1, and are then freed on success as well as on failure.
    struct Guard {
        gdx_nurb_curve* rec;
        double *t, *U;
        bool own_t, own_U;
        ~Guard() {
            gdx__Discard(rec);
            if (own_t) std::free(t);
            if (own_U) std::free(U);
        }
    } guard{rec, t, U, parm_mode == -1, knot_mode == -1};
    // From here on the caller owns these arrays, even if a later step fails.
    if (parm_mode == 0) *parms = t;
    if (knot_mode == 0) *knots_out = U;
    const int w = rec->xy_planar ? 2 : 3;
    const int nk = c + p + 1;
    // A coordinate beyond dim reads as zero, so plane points work as points in z = 0.
    const auto Q = [&](int k, int d) { return d < dim ? points[k * dim + d] : 0.0; };
    // Rows: N of the inner points, M of the constraints with their targets T.
    std::vector<double> N(static_cast<std::size_t>(r) * c, 0.0), M(static_cast<std::size_t>(m) * c, 0.0),
        T(static_cast<std::size_t>(m) * 3, 0.0);
    double B[2 * GDX_MAX_ORDER];
    for (int k = 1; k <= r; ++k) {
        const int s = gdx__FindKnot(0, U, nk, order, t[k]);
        gdx__BasisFunctDerivs2(U, s, p, t[k], 0, B);
        // Each row is stored at full width c, with its p + 1 values starting at column s - p.
        for (int j = 0; j <= p; ++j) N[(k - 1) * c + s - p + j] = B[j];
    }
    int row = 0;
    // Appends one row for the position at parameter k and, if asked, one for the first derivative,
    // whose basis values follow the p + 1 function values in B.
    const auto constrain = [&](int k, bool deriv, const double* d) {
        const int s = gdx__FindKnot(0, U, nk, order, t[k]);
        gdx__BasisFunctDerivs2(U, s, p, t[k], 1, B);
        for (int j = 0; j <= p; ++j) M[row * c + s - p + j] = B[j];
        for (int e = 0; e < 3; ++e) T[row * 3 + e] = Q(k, e);
        ++row;
        if (!deriv) return;
        for (int j = 0; j <= p; ++j) M[row * c + s - p + j] = B[p + 1 + j];
        for (int e = 0; e < 3; ++e) T[row * 3 + e] = e < dim ? d[e] : 0.0;
        ++row;
    };
    const bool at_start = end_condition == 1 || end_condition == 2;
    const bool at_end = end_condition == -1 || end_condition == 2;
    constrain(0, at_start, D);
    // With both derivatives given, D holds the start vector first and the end vector dim values
    // later; otherwise D is the single vector.
    constrain(q - 1, at_end, end_condition == 2 ? D + dim : D);
    // G = N'N in band storage, half bandwidth p; H its inverse column by column.
    const int h = p, bw = 2 * h + 1;
    std::vector<double> G(static_cast<std::size_t>(c) * bw, 0.0);
    for (int i = 0; i < c; ++i)
        for (int l = std::max(0, i - h); l <= std::min(c - 1, i + h); ++l) {
            double sum = 0.0;
            for (int k = 0; k < r; ++k) sum += N[k * c + i] * N[k * c + l];
            // Entry (i, l) sits at offset h + l - i of band row i: with p = 3 a band row has 7
            // places and its diagonal is at 3.
            G[i * bw + h + (l - i)] = sum;
        }
    if (mth_LuDecomposeBanded(0, G.data(), c, h) != 0) return GDX_SINGULAREQS;
    std::vector<double> H(static_cast<std::size_t>(c) * c), e(c), x(c);
    for (int i = 0; i < c; ++i) {
        std::fill(e.begin(), e.end(), 0.0);
        // Solving against unit vector i yields column i of the inverse.
        e[i] = 1.0;
        mth_ForBackSubstitution(0, G.data(), c, h, e.data(), x.data());
        for (int j = 0; j < c; ++j) H[j * c + i] = x[j];
    }
    // F = N'S, X = H F, K = M H M', Y = M X - T.
    std::vector<double> F(static_cast<std::size_t>(c) * 3, 0.0), X(static_cast<std::size_t>(c) * 3, 0.0);
    for (int i = 0; i < c; ++i)
        for (int k = 0; k < r; ++k)
            for (int d = 0; d < w; ++d) F[i * 3 + d] += N[k * c + i] * Q(k + 1, d);
    for (int i = 0; i < c; ++i)
        for (int l = 0; l < c; ++l)
            for (int d = 0; d < w; ++d) X[i * 3 + d] += H[i * c + l] * F[l * 3 + d];
    std::vector<double> V(static_cast<std::size_t>(c) * m, 0.0), K(static_cast<std::size_t>(m) * m, 0.0);
    // V is H M', kept so that K takes one more product with M.
    for (int i = 0; i < c; ++i)
        for (int a = 0; a < m; ++a)
            for (int l = 0; l < c; ++l) V[i * m + a] += H[i * c + l] * M[a * c + l];
    for (int a = 0; a < m; ++a)
        for (int b = 0; b < m; ++b)
            for (int l = 0; l < c; ++l) K[a * m + b] += M[a * c + l] * V[l * m + b];
    std::vector<double> A(static_cast<std::size_t>(m) * 3, 0.0);
    for (int d = 0; d < w; ++d) {
        std::vector<double> y(m, 0.0);
        for (int a = 0; a < m; ++a) {
            for (int l = 0; l < c; ++l) y[a] += M[a * c + l] * X[l * 3 + d];
            // The right-hand side is how far the unconstrained solution misses each constraint.
            y[a] -= T[a * 3 + d];
        }
        // K is passed by value, so each coordinate starts from the unreduced matrix.
        if (!gdx__SolveSmall(K, m, y)) return GDX_SINGULAREQS;
        for (int a = 0; a < m; ++a) A[a * 3 + d] = y[a];
    }
    double* P = rec->ctrl_pts;
    for (int i = 0; i < c; ++i) {
        for (int d = 0; d < 3; ++d) {
            double v = 0.0;
            if (d < w) {
                // P = H (F - M'A)
                for (int l = 0; l < c; ++l) {
                    // The multipliers adjust the right-hand side before the inverse is applied.
                    double f = F[l * 3 + d];
                    for (int a = 0; a < m; ++a) f -= M[a * c + l] * A[a * 3 + d];
                    v += H[i * c + l] * f;
                }
            }
            P[4 * i + d] = v;
        }
        P[4 * i + 3] = 1.0;
    }
    // Writing the end points directly removes the rounding left by the solve.
    for (int d = 0; d < w; ++d) P[d] = Q(0, d), P[4 * (c - 1) + d] = Q(q - 1, d);
    bool collinear = c >= 3;
    for (int i = 0; i + 2 < c && collinear; ++i)
        collinear = mth_CheckColin(3, gdx_Tol(COLLINEAR_TOL), P + 4 * i, P + 4 * (i + 1),
                                   P + 4 * (i + 2)) != 0;
    // The control points have changed since the first fit, so the test for a straight polygon is
    // repeated on the new ones.
    if (collinear) rec->planar = 0;
    guard.rec = nullptr;
    *curve = rec;
    return 0;
}
