/*
 * Offsets a NURBS curve along normal x tangent. Lines and circles are handled in one step on the
 * copy R. For other curves each pass rebuilds R from W, a refined copy of base with the same
 * shape, measures R against base span by span, and puts new knots into W where R misses; R is
 * delivered once no span fails.
 */
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_curvetools_int.h"
#include "kxelib/mth/mth.h"

namespace {

// distance x unit(normal x derivative); the unit vector's code when the cross product vanishes.
KXX_CODE OffsetVector(const double* normal, const double* derivative, double distance, double* q) {
    double n[3];
    mth_CrossVector(normal, derivative, n);
    if (const KXX_CODE rc = mth_UnitizeVector(3, n, n)) return rc;
    for (int c = 0; c < 3; ++c) q[c] = distance * n[c];
    return 0;
}

}  // namespace

// Lines are translated and circular arcs scaled about their centre; any other curve gets its
// control polygon offset leg by leg, its knots refined where samples of the result stray from the
// offset distance by more than tol.
KXX_CODE gdx__OffsetToNurbCurve(int options, const gdx_nurb_curve* base, int model,
                                const double* normal, double distance, double tol, int iterations,
                                GDX_OUT* out) {
    const int p = base->degree;
    const int last_knot = base->num_of_knots - 1;
    double S[6];
    if (const KXX_CODE rc = gdx__EvalNurbCurveDerivs(0, base, base->knots[0], 1, S)) return rc;
    double q0[3];
    // A start tangent that is zero or parallel to normal ends the conversion here, for lines and
    // circles too.
    if (const KXX_CODE rc = OffsetVector(normal, S + 3, distance, q0)) return rc;
    gdx_nurb_curve* R = nullptr;
    if (const KXX_CODE rc = gdx__CopyNurbCurve(0, model, base, &R)) return rc;
    mda_SetOrigDbptr(0, R, base->hdr.orig_db_ptr);
    const auto fail = [&](KXX_CODE rc) {
        gdx__Discard(R);
        return rc;
    };
    if (base->type == GDX_NURB_LINE) {
        R->closed = 0;
        // Control points are stored multiplied by their weight, so the shift is too: (2,0,0) with
        // weight 2 moved by q0 = (0,3,0) becomes (2,6,0), the point (1,3,0).
        for (int i = 0; i < R->num_of_ctrl_pts; ++i)
            for (int c = 0; c < 3; ++c) R->ctrl_pts[4 * i + c] += R->ctrl_pts[4 * i + 3] * q0[c];
        return gdx__Deliver(options, R, out);
    }
    if (base->type == GDX_NURB_CIRCLE) {
        double centre[3], radius = 0.0, sweep = 0.0;
        if (const KXX_CODE rc = gdx__CircleParametersFromNurb(0, R, centre, &radius, &sweep))
            return fail(rc);
        double to_start[3];
        mth_MakeVector(3, S, centre, to_start);
        // q0 already carries the sign of distance, so only its side matters here: for radius 10
        // and distance 2 the factor is 0.8 when q0 points to the centre and 1.2 when it points
        // away.
        const double factor = mth_DotVector(3, to_start, q0) > 0.0
                                  ? 1.0 - std::fabs(distance) / radius
                                  : 1.0 + std::fabs(distance) / radius;
        gdx__ScaleCurveUniform(0, R, factor, centre);
        return gdx__Deliver(options, R, out);
    }
    R->type = GDX_NURB_OFFSET;
    double E[6], q1[3], P0[3], P1[3];
    KXX_CODE rc = gdx__EvalNurbCurveDerivs(0, base, base->knots[last_knot], 1, E);
    if (rc == 0) rc = OffsetVector(normal, E + 3, distance, q1);
    if (rc != 0) return fail(rc);
    for (int c = 0; c < 3; ++c) P0[c] = S[c] + q0[c], P1[c] = E[c] + q1[c];
    gdx_nurb_curve* W = nullptr;
    if ((rc = gdx__CopyNurbCurve(0, model, base, &W)) != 0) return fail(rc);
    // Two copies are live from here on, so failures in the loop go through this one.
    const auto fail_all = [&](KXX_CODE code) {
        gdx__Discard(W);
        return fail(code);
    };
    const int samples = p + (p % 2) + 1;
    const double ktol = gdx_Tol(KNOT_TOL), plt = gdx_Tol(PARALLEL_LINES_TOL);
    const double ptol = gdx_Tol(PNT_PROJ_TOL), atol = gdx_Tol(ANGLE_TOL);
    std::vector<char> accepted;  // per span of W, in order; empty: none accepted yet
    std::vector<double> fresh;
    for (int pass = 0; pass < iterations; ++pass) {
        const int n = W->num_of_ctrl_pts;
        // R takes W's refined arrays afresh in each pass, which keeps its knots and weights in
        // step with W.
        if ((rc = gdx__SetNurbArrays(R, W->num_of_knots, W->knots, n, W->ctrl_pts)) != 0)
            return fail_all(rc);
        const auto weight = [&](int i) { return W->rational ? W->ctrl_pts[4 * i + 3] : 1.0; };
        for (int c = 0; c < 3; ++c) {
            R->ctrl_pts[c] = P0[c] * weight(0);
            R->ctrl_pts[4 * (n - 1) + c] = P1[c] * weight(n - 1);
        }
        R->ctrl_pts[3] = weight(0);
        R->ctrl_pts[4 * (n - 1) + 3] = weight(n - 1);
        // The offset start tangent acts as the leg before the first, so that each inner control
        // point can be placed where neighbouring offset legs cross.
        double prev_at[3] = {P0[0], P0[1], P0[2]}, prev_dir[3] = {S[3], S[4], S[5]};
        for (int i = 1; i <= n - 2; ++i) {
            double A[3], B[3], dir[3], q[3], at[3], X[3];
            gdx__GetNurbCurveCtrlPoint(W, i, A);
            gdx__GetNurbCurveCtrlPoint(W, i + 1, B);
            mth_MakeVector(3, A, B, dir);
            // Two coinciding control points give a leg without direction, which ends the
            // conversion.
            if ((rc = OffsetVector(normal, dir, distance, q)) != 0) return fail_all(rc);
            for (int c = 0; c < 3; ++c) at[c] = A[c] + q[c];
            double s = 0.0, t = 0.0;
            const KXX_CODE meet =
                W->xy_planar
                    ? mth_Intersect2DLines(2, plt, prev_at, prev_dir, at, dir, &s, &t, X)
                    : mth_Intersect3DLines(2 | 4, plt, prev_at, prev_dir, at, dir, &s, &t, X);
            // Parallel legs have no single crossing; the start of the current offset leg stands
            // in.
            if (meet != 0)
                for (int c = 0; c < 3; ++c) X[c] = at[c];
            if (W->xy_planar) X[2] = 0.0;
            for (int c = 0; c < 3; ++c) R->ctrl_pts[4 * i + c] = X[c] * weight(i);
            R->ctrl_pts[4 * i + 3] = weight(i);
            for (int c = 0; c < 3; ++c) prev_at[c] = at[c], prev_dir[c] = dir[c];
        }
        // Spans of W from the start of its domain, knots within KNOT_TOL counted as one.
        const double* U = W->knots;
        const double end = U[n];
        std::vector<char> next;
        fresh.clear();
        int span = 0;
        for (int k = p; k < n;) {
            int j = k + 1;
            while (j < n && U[j] - U[k] <= ktol) ++j;
            const double a = U[k], c = U[j];
            k = j;
            if (c - a <= ktol) continue;
            const bool was = span < static_cast<int>(accepted.size()) && accepted[span];
            ++span;
            bool ok = true;
            // For degree 3 a span [0, 1] is sampled at 0, .2, .4, .6 and .8; for degree 2 at 1/3
            // and 2/3. Spans accepted in an earlier pass are not measured again.
            for (int s = p < 3 ? 1 : 0; s < samples && !was && ok; ++s) {
                const double t = std::min(a + s * (c - a) / samples, end);
                double point[3], parm = 0.0, foot[3];
                gdx__EvalNurbCurveDerivs(0, R, t, 0, point);
                // R and base share one parameter range, so t is a good first guess for the foot
                // point.
                gdx__ProjectPtCurveNewton(0, base, point, t, 10, ptol, atol, &parm, foot);
                ok = std::fabs(std::fabs(distance) - mth_GetDistance(3, point, foot)) <= tol;
            }
            if (ok) {
                next.push_back(1);
            } else {
                fresh.push_back(0.5 * (a + c));
                // A new knot turns one span into two, and next must list them in the order the
                // following pass meets them: spans good, bad, good become 1, 0, 0, 1.
                next.insert(next.end(), {0, 0});
            }
        }
        if (fresh.empty()) {
            gdx_SetNurbCurveClosedFlag(0, R, tol);
            gdx__Discard(W);
            return gdx__Deliver(options, R, out);
        }
        // Inserting knots leaves W's curve unchanged but draws its control polygon nearer to it,
        // which is what brings the leg offsets closer. The last argument is the index of the last
        // new knot, not their count.
        if ((rc = gdx_RefineKnotsCurve(0, W, fresh.data(), ktol,
                                       static_cast<int>(fresh.size()) - 1)) != 0)
            return fail_all(rc);
        accepted.swap(next);
    }
    return fail_all(mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR));
}
