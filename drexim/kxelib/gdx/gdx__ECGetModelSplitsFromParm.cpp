/*
 * Finds where pieces of a parameter curve lie on the model curve, by evaluating each split point
 * on the surface and projecting it onto the model curve. Each projection starts from the previous
 * result, so the parameters should follow the curve. On a closed model curve start and end
 * coincide in space, and the middle of a piece is projected as well to settle which end was meant.
 */
#include <cmath>
#include <cstdlib>
#include <utility>

#include "kxelib/gdx/gdx_cbs_int.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/mth/mth.h"

namespace {
constexpr int kModelSplitLimit = 15;

// The model-curve parameter of the surface point under the parameter curve at t.
KXX_CODE gdx__ModelSplitParm(MDA_PTR parm, MDA_PTR model_curve, MDA_PTR surface, double t,
                             double start, double* s, double* foot) {
    double uv[3], P[3];
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, parm, t, 0, uv)) return rc;
    if (const KXX_CODE rc = gdx_EvalSurfacePnt(0, surface, uv[0], uv[1], P)) return rc;
    const KXX_CODE rc =
        gdx_ProjectPointCurve(GDX_PROJ_COARSE, model_curve, P, start, kModelSplitLimit, foot, s);
    // Short of convergence the best foot is still the answer.
    return rc == GDX_NOCONVERGE ? 0 : rc;
}
}  // namespace

KXX_CODE gdx__ECGetModelSplitsFromParm(int /*options*/, MDA_PTR parm, MDA_PTR model_curve,
                                       MDA_PTR surface, int n, const double* parameters,
                                       double** splits) {
    *splits = nullptr;
    // n pieces have n + 1 ends. On success the array passes to the caller, who releases it with
    // free; on failure it is freed here and splits stays null.
    auto* out = static_cast<double*>(std::malloc(sizeof(double) * (n + 1)));
    if (out == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    auto fail = [&](KXX_CODE rc) {
        std::free(out);
        return rc;
    };
    const double tol2 = gdx_Tol(MODEL_SPACE_PNT_TOL) * gdx_Tol(MODEL_SPACE_PNT_TOL);
    int closed = 0;
    if (const KXX_CODE rc = gdx_GetCurveClosure(0, model_curve, &closed)) return fail(rc);
    double range[2] = {0, 0}, M0[3] = {0, 0, 0}, M1[3] = {0, 0, 0};
    // The range and both end points are needed for a closed curve only; at_end is not called
    // otherwise.
    if (closed) {
        if (const KXX_CODE rc = gdx_GetCurvePBounds(0, model_curve, range)) return fail(rc);
        if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, model_curve, 0.0, 0, M0))
            return fail(rc);
        if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, model_curve, 1.0, 0, M1))
            return fail(rc);
    }
    auto at_end = [&](const double* foot) {
        const double d0 = mth_GetDistance(3, foot, M0), d1 = mth_GetDistance(3, foot, M1);
        return d0 * d0 <= tol2 || d1 * d1 <= tol2;
    };
    double prev = 0.0, prev_foot[3] = {0, 0, 0};
    for (int i = 0; i <= n; ++i) {
        double s = 0.0, foot[3];
        if (const KXX_CODE rc =
                gdx__ModelSplitParm(parm, model_curve, surface, parameters[i], prev, &s, foot))
            return fail(rc);
        if (i > 0) {
            double lo = prev, hi = s;
            if (lo > hi) std::swap(lo, hi);
            // On a closed model curve an end of the piece may have landed on the wrong end of the
            // curve's range: the piece's middle tells which side it lies on.
            if (closed && (at_end(prev_foot) || at_end(foot))) {
                double m = 0.0, mfoot[3];
                if (const KXX_CODE rc = gdx__ModelSplitParm(
                        parm, model_curve, surface, (parameters[i - 1] + parameters[i]) / 2.0, lo,
                        &m, mfoot))
                    return fail(rc);
                int poles = 0;
                // Take a range of 0 to 1 and a piece from 0.75 to 1 whose end landed on 0: sorted,
                // lo is 0 and hi 0.75, but the middle gives 0.875, above hi, so the piece becomes
                // 0.75 to 1.
                if (m > hi) {
                    lo = hi, hi = range[1];
                } else if (m < lo) {
                    // The order matters: hi must take the old lo before lo moves to the start of
                    // the range.
                    hi = lo, lo = range[0];
                } else if (std::fabs(lo - hi) < 1e-5 && std::fabs(lo - m) < 1e-5) {
                    // Both ends and the middle fell on one parameter. On a surface with poles the
                    // piece is given the second half of the range, 0.5 to 1 for a range of 0 to 1.
                    if (const KXX_CODE rc = gdx_GetSurfPoles(0, surface, &poles)) return fail(rc);
                    if (poles != 0) lo = (range[0] + range[1]) / 2.0, hi = range[1];
                }
            }
            out[i - 1] = lo;
            out[i] = hi;
        }
        // The next piece starts from the raw projection, not from the corrected lo or hi.
        prev = s;
        std::copy(foot, foot + 3, prev_foot);
    }
    *splits = out;
    return 0;
}
