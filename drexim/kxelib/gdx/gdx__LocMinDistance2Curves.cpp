/*
 * Finds a local minimum of the distance between two curves from a starting pair of parameters.
 * Both functions decide which ranges are closed, wrap evaluation in a callback and leave the
 * iteration to gdx__LocMinNewton. They differ in the evaluator they use and in the range end
 * points, which the first computes and the second takes from its caller.
 */
#include "kxelib/gdx/gdx_curvetools_int.h"
#include "kxelib/mth/mth.h"

// Newton on |A(tA) - B(tB)|^2 / 2 over both parameters; a range counts as closed when its ends
// meet within the distance tolerance.
int gdx__LocMinDistance2Curves(int options, MDA_PTR curve_a, MDA_PTR curve_b, double ua, double ub,
                               const double* ranges, int limit, double converge, double dist_tol,
                               double* out_a, double* out_b, double* point_a, double* point_b) {
    const int eval = options & GDX_EVAL_NORMALISED;
    const double ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
    bool closed[2] = {false, false};
    const MDA_PTR curves[2] = {curve_a, curve_b};
    for (int k = 0; k < 2; ++k) {
        const double lo = ranges[2 * k], hi = ranges[2 * k + 1];
        double p[3], q[3];
        // A range no longer than the parameter tolerance stays open, since its ends would meet
        // merely by being the same point; so does one whose ends fail to evaluate.
        if (hi - lo > ptol && gdx_EvalCurveDerivs(eval, curves[k], lo, 0, p) == 0 &&
            gdx_EvalCurveDerivs(eval, curves[k], hi, 0, q) == 0)
            closed[k] = mth_GetDistance(3, p, q) <= dist_tol;
    }
    // Order 2 because a Newton step on the squared distance needs second derivatives.
    const auto at = [&](int k, double t, double* der) {
        return gdx_EvalCurveDerivs(eval, curves[k], t, 2, der) == 0;
    };
    return gdx__LocMinNewton(at, ua, ub, ranges, closed, 3, 2, limit, converge, dist_tol, out_a,
                             out_b, point_a, point_b);
}

int gdx__LocMinDistance2LockedCurves(int options, const void* curve_a, const void* curve_b,
                                     double ua, double ub, const double* ranges,
                                     const double* const* ends, int limit, double converge,
                                     double dist_tol, double* out_a, double* out_b,
                                     double* point_a, double* point_b) {
    const int eval = options & GDX_EVAL_NORMALISED;
    const double ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
    bool closed[2] = {false, false};
    for (int k = 0; k < 2; ++k) {
        // ends holds start and end point of curve_a, then of curve_b, so k = 1 reads ends[2] and
        // ends[3]; a null entry leaves that range open.
        const double* p = ends[2 * k];
        const double* q = ends[2 * k + 1];
        if (ranges[2 * k + 1] - ranges[2 * k] > ptol && p != nullptr && q != nullptr)
            closed[k] = mth_GetDistance(3, p, q) <= dist_tol;
    }
    const void* curves[2] = {curve_a, curve_b};
    const auto at = [&](int k, double t, double* der) {
        return gdx__EvalLockedCurveDerivs(eval, curves[k], t, 2, der) == 0;
    };
    return gdx__LocMinNewton(at, ua, ub, ranges, closed, 3, 2, limit, converge, dist_tol, out_a,
                             out_b, point_a, point_b);
}
