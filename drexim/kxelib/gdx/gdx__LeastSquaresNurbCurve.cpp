/*
 * Fits a non-rational curve with c control points to q points by least squares, passing through
 * the first and last point. Parameters and knots are taken from the caller or computed, then
 * checked so that the knot spans hold data. The fixed ends are moved to the right-hand side, and
 * the c - 2 inner control points come from one banded matrix, factored once and solved per
 * coordinate. A guard owns the unfinished record until the fit succeeds.
 */
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom_int.h"

// Normal equations of the inner points in band form; the end control points are the end points.
KXX_CODE gdx__LeastSquaresNurbCurve(int options, const double* points, int q, int dim,
                                    double** parms, int parm_mode, double** knots_out,
                                    int knot_mode, int c, int order, double tol, int model,
                                    gdx_nurb_curve** curve) {
    // Mode 1 reads the caller's array, mode 0 returns a new one, and another mode computes it for
    // this call alone. In mode 0 the array stays with the caller even if a later step fails, so
    // the caller must free it then too.
    if (parm_mode != 1) *parms = nullptr;
    if (knot_mode != 1) *knots_out = nullptr;
    *curve = nullptr;
    const int p = order - 1;
    if (order > c || q <= c || ((options & GDX_FIT_UNIFORM_CUBIC) && order != 4) ||
        (dim != 2 && dim != 3))  // points of another size would be read past their end
        return GDX_BADDATA;
    gdx_nurb_curve* rec = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbCurve(model, p, c, &rec)) return rc;
    // Each early return below relies on this guard to discard the record.
    struct Guard {
        gdx_nurb_curve* c;
        double* parms = nullptr;  // computed and dropped (mode -1)
        ~Guard() {
            gdx__Discard(c);
            std::free(parms);
        }
    } guard{rec};
    rec->type = 0, rec->rational = 0, rec->periodic = 0;
    double d2 = 0.0;
    for (int a = 0; a < dim; ++a)
        d2 += (points[a] - points[(q - 1) * dim + a]) * (points[a] - points[(q - 1) * dim + a]);
    rec->closed = d2 <= tol * tol;

    // Working points: 2D for plane input in z = 0.
    std::vector<double> Q(static_cast<std::size_t>(q) * 3, 0.0);
    int w = 3;
    // w is the number of coordinates solved for; with w = 2 the z values stay zero.
    if (dim == 2) {
        rec->xy_planar = rec->planar = 1, rec->plane_normal[2] = 1.0, w = 2;
    } else {
        double offset = 0.0;
        const int r = mth_PointsInPlane(0, points, q, gdx_Tol(COPLANAR_TOL), rec->plane_normal,
                                        &offset);
        rec->planar = r > 0;
        // A result of 2 or -2 is treated as points in z = 0, so z is dropped from the fit; the
        // negative one leaves planar at 0 and clears the normal's z.
        if (r == 2 || r == -2) {
            rec->xy_planar = 1, w = 2;
            if (r == -2) rec->plane_normal[2] = 0.0;
        }
    }
    for (int i = 0; i < q; ++i)
        for (int a = 0; a < w; ++a) Q[3 * i + a] = points[i * dim + a];

    // Parameters: given, or by chord length on [0, 1].
    double* t = nullptr;
    if (parm_mode == 1) {
        t = *parms;
        // The negated comparison also rejects a NaN parameter.
        for (int i = 1; i < q; ++i)
            if (!(t[i] - t[i - 1] > gdx_Tol(ZERO_TOL))) return GDX_COINPNTS;
    } else {
        t = static_cast<double*>(std::malloc(sizeof(double) * q));
        if (t == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        if (parm_mode == 0)
            *parms = t;
        else
            guard.parms = t;
        t[0] = 0.0;
        // The array first holds running chord lengths: points at x = 0, 1 and 4 give 0, 1, 4 and
        // then 0, 0.25, 1.
        for (int i = 1; i < q; ++i) {
            const double dd = mth_GetSquaredDistance(w, &Q[3 * (i - 1)], &Q[3 * i]);
            if (dd <= tol * tol) return GDX_COINPNTS;
            t[i] = t[i - 1] + std::sqrt(dd);
        }
        // The last entry is the divisor, so it is left alone until the others are scaled and then
        // set to exactly 1.
        for (int i = 1; i < q - 1; ++i) t[i] /= t[q - 1];
        t[q - 1] = 1.0;
    }

    // Knots.
    double* U = rec->knots;
    const int nk = c + p + 1;
    if (knot_mode == 1) {
        for (int i = 0; i < nk; ++i) U[i] = (*knots_out)[i];
    } else {
        if (options & GDX_FIT_AVERAGED_KNOTS) {
            if (const KXX_CODE rc = gdx__LeastSquaresKnotVector(0, t, q, nk, p, U)) return rc;
        } else {
            for (int j = 0; j <= p; ++j) U[j] = t[0], U[c + j] = t[q - 1];
            const int s = c - p - 1;
            // Evenly spaced inner knots: with c = 6 and p = 3 on [0, 1], s is 2 and they are 1/3
            // and 2/3.
            for (int j = 1; j <= s; ++j) U[p + j] = t[0] + j * (t[q - 1] - t[0]) / (s + 1);
        }
        if (knot_mode == 0) {
            *knots_out = static_cast<double*>(std::malloc(sizeof(double) * nk));
            if (*knots_out == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
            // The caller gets a copy because U belongs to the record.
            for (int i = 0; i < nk; ++i) (*knots_out)[i] = U[i];
        }
    }
    rec->bounds[0] = U[0], rec->bounds[1] = U[c + p];

    // Every knot span up to U[c - 1], and the last, must hold an inner parameter.
    {
        int i = 1, bad = 0;
        for (int j = p + 1; j < c;) {
            while (i < q && t[i] < U[j]) ++i;
            // Here t[i - 1] is the greatest parameter below U[j]; if it does not pass U[j - 1] the
            // span is empty. Repeated knots are skipped next, since they bound no span.
            if (t[i - 1] <= U[j - 1]) ++bad;
            ++j;
            while (j < c && U[j] == U[j - 1]) ++j;
        }
        if (i == q - 1) ++bad;
        if (bad) return GDX_SINGULAREQS;
    }

    const int inner = q - 2, n = c - 2;
    // Residuals: the inner points less the parts of the fixed end control points.
    std::vector<double> R(static_cast<std::size_t>(w) * inner);
    for (int k = 1; k <= q - 2; ++k) {
        // The first basis function vanishes from U[p + 1] on and the last one up to U[c - 1], so
        // they are evaluated just where they can contribute.
        const double n0 = t[k] < U[p + 1] ? gdx__GetNonRatBasisFuncValue(p, c + p, U, 0, t[k]) : 0.0;
        const double nl =
            t[k] > U[c - 1] || c == p + 1 ? gdx__GetNonRatBasisFuncValue(p, c + p, U, c - 1, t[k])
                                          : 0.0;
        for (int d = 0; d < w; ++d)
            R[d * inner + k - 1] = Q[3 * k + d] - n0 * Q[d] - nl * Q[3 * (q - 1) + d];
    }
    // Basis rows of the unknowns (N_1 .. N_{c-2}), first indices and ranges.
    std::vector<double> rows(static_cast<std::size_t>(inner) * (p + 1), 0.0);
    std::vector<int> first(inner), ranges(2 * static_cast<std::size_t>(n > 0 ? n : 1), -1);
    for (int k = 1; k <= q - 2; ++k) {
        const int s = gdx__FindKnot(0, U, nk, order, t[k]);
        double N[GDX_MAX_ORDER];
        gdx__BasisFunctDerivs2(U, s, p, t[k], 0, N);
        // Functions s - p to s are non-zero here, and function b belongs to unknown b - 1. With p
        // = 3, s = 5 starts at unknown 1, while s = 3 starts at 0 because function 0 is fixed.
        const int f = s == p ? 0 : s - p - 1;
        first[k - 1] = f;
        int col = 0;
        for (int b = s - p; b <= s; ++b) {
            if (b == 0 || b == c - 1) continue;  // the fixed end control points
            rows[(k - 1) * (p + 1) + col++] = N[b - s + p];
            const int j = b - 1;
            // Parameters increase, so the rows touching an unknown are contiguous and a first and
            // last row describe them.
            if (ranges[2 * j] < 0) ranges[2 * j] = k - 1;
            ranges[2 * j + 1] = k - 1;
        }
    }
    // An unknown that no row touches would leave a zero row in the matrix.
    for (int j = 0; j < n; ++j)
        if (ranges[2 * j] < 0 || ranges[2 * j] > ranges[2 * j + 1]) return GDX_SINGULAREQS;

    // Basis functions more than p apart never overlap, which bounds the half bandwidth.
    const int h = n > p ? p : n - 1;
    std::vector<double> B(static_cast<std::size_t>(w) * (n > 0 ? n : 1), 0.0);
    for (int j = 0; j < n; ++j)
        for (int k = ranges[2 * j]; k <= ranges[2 * j + 1]; ++k) {
            const double v = rows[k * (p + 1) + j - first[k]];
            for (int d = 0; d < w; ++d) B[d * n + j] += v * R[d * inner + k];
        }
    double* P = rec->ctrl_pts;
    // With two control points both are fixed and there is nothing to solve.
    if (n > 0) {
        double* M = nullptr;
        if (const KXX_CODE rc = gdx__GetLeastSquaresMatrix(inner, n, p, rows.data(), first.data(),
                                                           ranges.data(), &M))
            return rc;
        struct FreeM {
            double* m;
            ~FreeM() { std::free(m); }
        } fm{M};
        // The factors replace M, so one decomposition serves each coordinate, whose right-hand
        // side is a block of n values in B.
        if (const KXX_CODE rc = mth_LuDecomposeBanded(0, M, n, h)) return rc;
        for (int d = 0; d < w; ++d) mth_ForBackSubstitution(0, M, n, h, &B[d * n], &B[d * n]);
    }
    for (int i = 0; i < c; ++i) {
        for (int d = 0; d < 3; ++d)
            P[4 * i + d] = d >= w            ? 0.0
                           : i == 0          ? Q[d]
                           : i == c - 1      ? Q[3 * (q - 1) + d]
                                             : B[d * n + i - 1];
        P[4 * i + 3] = 1.0;
    }
    // A control polygon on one line spans no plane.
    if (c >= 3) {
        bool collinear = true;
        for (int i = 0; i + 2 < c && collinear; ++i)
            collinear = mth_CheckColin(3, gdx_Tol(COLLINEAR_TOL), P + 4 * i, P + 4 * (i + 1),
                                       P + 4 * (i + 2)) != 0;
        if (collinear) rec->planar = 0;
    }
    // Success takes the record away from the guard.
    guard.c = nullptr;
    *curve = rec;
    return 0;
}
