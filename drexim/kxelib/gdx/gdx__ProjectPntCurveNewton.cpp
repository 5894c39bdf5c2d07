/*
 * Searches the foot of a point on a curve by Newton steps from a given start. The outer function
 * locks the curve for the whole search, and the inner one supplies the evaluator to
 * gdx__NewtonFoot and converts normalised parameters on the way in and out.
 */
#include <optional>

#include "kxelib/gdx/gdx_curvegeom_newton.h"

int gdx__ProjectPntLockedCurveNewton(int options, MDA_PTR curve, const void* entity, int closed,
                                     const double* range, const double* point, double start,
                                     int limit, double point_tol, double angle_tol, double* parm,
                                     double* foot) {
    const double a = range[0], b = range[1];
    const bool normalised = (options & GDX_EVAL_NORMALISED) != 0;
    if (normalised) start = gdx__FromNormalised(start, a, b);
    if (limit < 1) return -1;
    // The locked NURBS data stays as it is for the search: its span is checked once.
    const bool nurbs = entity != nullptr && gdx__EntityTF(entity) == GDX_NURB_CURVE_TF;
    std::optional<GdxNurbCurveRun> run;
    if (nurbs) run.emplace(static_cast<const gdx_nurb_curve*>(entity));
    const int r = gdx__NewtonFoot(
        [&](double u, double* der) {
            // Point, first and second derivative, three doubles each.
            for (int k = 0; k < 9; ++k) der[k] = 0.0;
            if (entity == nullptr) return;
            if (nurbs)
                gdx__EvalNurbCurveDerivs(0, static_cast<const gdx_nurb_curve*>(entity), u, 2, der);
            else
                gdx_EvalCurveDerivs(0, curve, u, 2, der);
        },
        point, start, a, b, closed, limit, point_tol, angle_tol, parm, foot);
    run.reset();
    if (normalised) {
        // Only the parameter is converted, not the foot: 5 on [2, 6] becomes 0.75. A value outside
        // the range ends as exactly 0 or 1.
        double p = (*parm - a) / (b - a);
        if (p <= kGdxEpsilon) p = 0.0;
        if (p >= 1.0 - kGdxEpsilon) p = 1.0;
        *parm = p;
    }
    return r;
}

int gdx__ProjectPntCurveNewton(int options, MDA_PTR curve, int closed, const double* range,
                               const double* point, double start, int limit, double point_tol,
                               double angle_tol, double* parm, double* foot) {
    if (limit < 1) return -1;
    // Evaluated under one lock for the whole search; a failed evaluation leaves zeros.
    GdxLock lock;
    // A failed lock is not reported as such: the search then gets a null record, evaluates to
    // zeros, and its own result is returned.
    const bool locked = lock.lock(0, curve) == 0;
    const int r = gdx__ProjectPntLockedCurveNewton(options, curve, locked ? lock.get() : nullptr,
                                                   closed, range, point, start, limit, point_tol,
                                                   angle_tol, parm, foot);
    lock.release();
    return r;
}
