#include <algorithm>

#include "kxelib/gdx/gdx_kernel_int.h"

namespace {
// Level of a junction: the end of member `before` against the start of member `after`.
KXX_CODE gdx__JunctionLevel(int options, const gdx_comp_curve* c, int before, int after,
                            const double* tol, bool record, int* level) {
    const int nder = record ? 2 : *level;
    double A[9] = {}, B[9] = {};
    const bool before_reversed = gdx__CompMemberReversed(c, before);
    const bool after_reversed = gdx__CompMemberReversed(c, after);
    if (const KXX_CODE rc =
            gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED | GDX_EVAL_LEFT, c->curves[before],
                                before_reversed ? 0.0 : 1.0, nder, A))
        return rc;
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, c->curves[after],
                                                after_reversed ? 1.0 : 0.0, nder, B))
        return rc;
    // Both sides in the composite's direction, as the composite itself is evaluated: a member
    // that runs against it turns its odd derivatives round.
    if (before_reversed) gdx__ReverseDerivs(nder, A);
    if (after_reversed) gdx__ReverseDerivs(nder, B);
    gdx__ScanContinuity(options, tol, A, B, level);
    return 0;
}
}  // namespace

KXX_CODE gdx__GetCompositeContinuity(int options, gdx_comp_curve* curve, const double* tol,
                                     int* level) {
    const int n = curve->num_of_curves;
    *level = n < 1 ? -1 : 2;
    const bool record = (options & GDX_CONT_RECORD) != 0;
    if (record && curve->trans_code == nullptr && n > 0)
        if (const KXX_CODE rc = mda_Malloc(0, curve, sizeof(std::int32_t) * n, &curve->trans_code))
            return rc;
    for (int i = 0; i < n; ++i) {
        int own = 2;
        if (const KXX_CODE rc = gdx__WithLock(curve->curves[i], [&](const GdxLock& lock) {
                switch (lock.tf()) {
                    case GDX_NURB_CURVE_TF:
                        return gdx__GetNurbCurveContinuity(options, lock.as<gdx_nurb_curve>(), tol,
                                                           &own);
                    case GDX_SPLINE_CURVE_TF:
                        return gdx__GetParmSplCurveContinuity(options, lock.as<gdx_spline_curve>(),
                                                              tol, &own);
                    case GDX_POLYLINE_TF:
                        return gdx__GetPolylineContinuity(options, lock.as<gdx_polyline>(), tol,
                                                          &own);
                    default:
                        return KXX_CODE{0};
                }
            }))
            return rc;
        *level = std::min(*level, own);
        if (i == 0) continue;
        if (record) {
            int junction = 2;
            if (const KXX_CODE rc2 =
                    gdx__JunctionLevel(options, curve, i - 1, i, tol, true, &junction))
                return rc2;
            curve->trans_code[i - 1] = junction;
            *level = std::min(*level, junction);
        } else {
            if (*level < 0) return 0;
            if (const KXX_CODE rc2 =
                    gdx__JunctionLevel(options, curve, i - 1, i, tol, false, level))
                return rc2;
        }
    }
    if (n < 1) return 0;
    if (!curve->closed) {
        if (record) curve->trans_code[n - 1] = -1;
        return 0;
    }
    if (record) {
        int junction = 2;
        if (const KXX_CODE rc = gdx__JunctionLevel(options, curve, n - 1, 0, tol, true, &junction))
            return rc;
        curve->trans_code[n - 1] = junction;
        *level = std::min(*level, junction);
    } else if (*level >= 0) {
        return gdx__JunctionLevel(options, curve, n - 1, 0, tol, false, level);
    }
    return 0;
}
