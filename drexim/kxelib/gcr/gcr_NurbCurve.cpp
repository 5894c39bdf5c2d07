#include <cmath>

#include "kxelib/gcr/gcr_int.h"

namespace {
// Validation before anything is allocated; the knots must not decrease.
KXX_CODE gcr__CheckNurbInput(int degree, int n, const double* knots) {
    if (degree <= 0 || degree > GDX_MAX_DEG) return gcr__Fail(GCR_NURB_DEGREE);
    // Fewer control points than the order leave no complete span to evaluate.
    if (n <= 1 || n < degree + 1) return gcr__Fail(GCR_NURB_CTRL_PNTS);
    // Written so that a knot that is no number fails too: it has no place in the order.
    for (int k = 1; k < n + degree + 1; ++k)
        if (!(knots[k] >= knots[k - 1])) return gcr__Fail(GCR_NURB_KNOTS);
    // Knots that leave the curve no parameter range give no curve at all.
    if (!(knots[n] > knots[degree])) return gcr__Fail(GCR_NURB_KNOTS);
    return 0;
}

// Weights must be positive; equal weights are divided out.
KXX_CODE gcr__NormaliseWeights(gdx_nurb_curve* curve) {
    const int n = curve->num_of_ctrl_pts;
    double* P = curve->ctrl_pts;
    for (int i = 0; i < n; ++i)
        if (!(P[4 * i + 3] > 0.0)) return gcr__Fail(GCR_NURB_WEIGHT_ZERO);
    const double w = P[3];
    bool uniform = true;
    for (int i = 1; i < n && uniform; ++i)
        uniform = std::fabs(P[4 * i + 3] - w) <= gdx_Tol(ZERO_TOL);
    curve->rational = uniform ? 0 : 1;
    if (uniform && w != 1.0) {
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < 3; ++c) P[4 * i + c] /= w;
            P[4 * i + 3] = 1.0;
        }
    }
    return 0;
}

// The three knot repairs; each change is reported and construction goes on.
KXX_CODE gcr__RepairKnots(gdx_nurb_curve* curve) {
    int changed = 0;
    if (const KXX_CODE rc = gdx_MakeKnotsEqual(0, curve->num_of_knots, curve->knots, curve->bounds,
                                               gdx_Tol(KNOT_TOL), &changed))
        return rc;
    if (changed) mpm__SetError(0, GCR_MODIFIED_KNOTS, MPM_ERROR);
    changed = 0;
    if (const KXX_CODE rc = gdx_ForceCleanEndKnotsNurbCurve(0, curve, &changed)) return rc;
    if (changed) mpm__SetError(0, GCR_MODIFIED_KNOTS, MPM_ERROR);
    changed = 0;
    if (const KXX_CODE rc = gdx_RemoveMultKnotsCurve(0, curve, &changed)) return rc;
    if (changed) mpm__SetError(0, GCR_MODIFIED_KNOTS, MPM_ERROR);
    return 0;
}
}  // namespace

KXX_CODE gcr_NurbCurve(int options, MDA_PTR orig, int form, int degree, int n, double* knots,
                       double* ctrl_pts, const double* bounds, int model, MDA_PTR* out) {
    static constexpr const char* kName = "gcr_NurbCurve";
    *out = 0;
    const bool checks = !(options & GCR_NO_CHECKS);
    KXX_CODE rc = gcr__CheckModel(options, model);
    if (rc == 0 && checks) rc = gcr__CheckNurbInput(degree, n, knots);
    gdx_nurb_curve* curve = nullptr;
    if (rc == 0) rc = gcr__New(model, GDX_NURB_CURVE_TF, &curve);
    if (rc != 0) {
        gcr__FreeBlock(knots);
        gcr__FreeBlock(ctrl_pts);
        return rc;
    }
    curve->type = static_cast<char>(form & 0xFF);
    curve->degree = degree;
    curve->order = degree + 1;
    curve->num_of_ctrl_pts = n;
    curve->num_of_knots = n + degree + 1;

    const int order = curve->order;
    const int m = curve->num_of_knots;
    bool periodic = false;
    for (int k = 1; k < order && !periodic; ++k)
        periodic = knots[k] != knots[0] || knots[m - 1 - k] != knots[m - 1];
    curve->periodic = periodic ? 1 : 0;
    rc = mda_AddMemory(0, curve, knots, &curve->knots);
    if (rc != 0) {
        gcr__FreeBlock(knots);
        gcr__FreeBlock(ctrl_pts);
        return gcr__Discard(curve, rc, kName, __LINE__);
    }
    rc = mda_AddMemory(0, curve, ctrl_pts, &curve->ctrl_pts);
    if (rc != 0) {
        gcr__FreeBlock(ctrl_pts);
        return gcr__Discard(curve, rc, kName, __LINE__);
    }
    if ((rc = gcr__NormaliseWeights(curve)) != 0) return gcr__Discard(curve, rc, kName, __LINE__);

    curve->bounds[0] = bounds != nullptr ? bounds[0] : knots[degree];
    curve->bounds[1] = bounds != nullptr ? bounds[1] : knots[n];
    if (checks) {
        if (curve->bounds[1] < curve->bounds[0]) rc = gcr__Fail(GCR_NURB_BOUNDS);
        if (rc == 0) rc = gcr__RepairKnots(curve);
        // Knots closer together than the knot tolerance are made one by the repairs: a range
        // shorter than that leaves no span to evaluate, and no control points to evaluate.
        if (rc == 0 && (curve->num_of_ctrl_pts < curve->order ||
                        curve->num_of_knots != curve->num_of_ctrl_pts + curve->order ||
                        !(curve->knots[curve->num_of_ctrl_pts] > curve->knots[curve->degree])))
            rc = gcr__Fail(GCR_NURB_KNOTS);
        if (rc != 0) return gcr__Discard(curve, rc, kName, __LINE__);
    }
    rc = gdx_SetNurbCurvePlanarFlag(0, curve, gdx_Tol(COPLANAR_TOL));
    if (rc == 0) {
        const double tol =
            gdx_Tol((options & GCR_PARM_SPACE) ? PARM_SPACE_PNT_TOL : MODEL_SPACE_PNT_TOL);
        rc = gdx_SetNurbCurveClosedFlag(0, curve, tol);
    }
    if (rc != 0) return gcr__Discard(curve, rc, kName, __LINE__);
    return gcr__Enter(0, curve, orig, kName, out);
}
