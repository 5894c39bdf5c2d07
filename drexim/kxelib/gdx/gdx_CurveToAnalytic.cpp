#include <cmath>
#include <cstdlib>
#include <numbers>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_curvetools_int.h"
#include "kxelib/mth/mth.h"

namespace {

// The hyperbolic conic's angle of a range end s (its Gudermannian), snapped near 0 and the poles.
double HyperbolaAngle(double s, double atol) {
    double c = 1.0 / std::cosh(s), n = std::tanh(s);
    if (std::fabs(n) < atol) n = 0.0;
    if (std::fabs(c) > 1.0 - atol)
        c = c < 0.0 ? -1.0 : 1.0;
    else if (std::fabs(c) < atol)
        c = 0.0;
    const double m = std::sqrt(1.0 - c * c);
    n = n < 0.0 ? -m : m;
    double theta = std::atan2(n, c);
    if (theta < -std::numbers::pi / 2) theta += std::numbers::pi;
    return theta;
}

// Line, then circle, then conic: the first shape the samples fit is created in the target model.
KXX_CODE CurveToAnalyticBody(int /*options*/, int model, MDA_PTR curve, const double* tols,
                             int* result, MDA_PTR* out) {
    *out = 0;
    const double atol = gdx_Tol(ANGLE_TOL), ptol = tols[0], ftol = tols[1];
    int type = 0, form = 0;
    if (curve != 0) mda_ReadTypeForm(curve, &type, &form);
    const MDA_TF tf = curve == 0 ? ~MDA_TF{0} : ddf_MakeTF(type, form);
    if (tf == GDX_ARC_TF || tf == GDX_CONIC_TF) {
        *result = 1;
        return 0;
    }
    if (tf == GDX_POLYLINE_TF) {
        int points = 0;
        if (const KXX_CODE rc = gdx__WithLock(curve, [&](GdxLock& lock) {
                points = lock.as<gdx_polyline>()->num_of_pnts;
                return KXX_CODE{0};
            }))
            return rc;
        if (points < 3) {
            *result = points == 2 ? 1 : 0;
            return 0;
        }
    }
    // The tests below compare deviations with these: a NaN would let any curve pass as a shape.
    if (!(ptol >= 0.0) || !(ftol >= 0.0)) return mpm__SetError(0, GDX_INVALIDTOLERANCE, MPM_ERROR);
    double range[2], S[3], E[3];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve, range)) return rc;
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, curve, range[0], 0, S)) return rc;
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, curve, range[1], 0, E)) return rc;
    const double delta = (range[1] - range[0]) / 11.0;
    double deviation = 0.0, polygon = 0.0, previous[3] = {S[0], S[1], S[2]};
    for (int i = 1; i <= 10; ++i) {
        const double r = std::rand() & 0x7fff;
        const double t = range[0] + i * delta + (0.5 - r / 32767.0) * 0.5 * delta;
        double Q[3], foot[3], u = 0.0;
        if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, curve, t, 0, Q)) return rc;
        if (mth_PointToLine(0, S, E, Q, foot, &u) != 0 || u < 0.0 || u > 1.0)
            deviation = 10.0 * ftol;
        else
            deviation = std::max(deviation, mth_GetDistance(3, Q, foot));
        polygon += mth_GetDistance(3, previous, Q);
        for (int c = 0; c < 3; ++c) previous[c] = Q[c];
    }
    if (polygon <= ptol) {
        double length = 0.0;
        if (const KXX_CODE rc = gdx_CurveGetLength(0, curve, range[0], range[1], 0.5, &length))
            return rc;
        if (length <= ptol) {
            *result = 0;
            return 0;
        }
    }
    if (deviation <= ftol) {
        const double line[6] = {S[0], S[1], S[2], E[0], E[1], E[2]};
        return gdx__WithLock(curve, [&](GdxLock& lock) {
            const KXX_CODE rc =
                gcr_Polyline2(0, lock.as<gdx_nurb_curve>()->hdr.orig_db_ptr, 2, line, model, out);
            if (rc == 0) *result = 2;
            return rc;
        });
    }
    int flag = 0, kind = 0;
    double centre[3], x[3], y[3], radius = 0.0, sweep = 0.0, a = 0.0, b = 0.0, p0 = 0.0, p1 = 0.0;
    if (const KXX_CODE rc =
            gdx__CircleParamsFromCurve(0, curve, tols, &flag, centre, x, y, &radius, &sweep))
        return rc;
    if (!flag) {
        if (const KXX_CODE rc = gdx__ConicParamsFromCurve(0, curve, tols, &flag, &kind, centre, x,
                                                          y, &a, &b, &p0, &p1))
            return rc;
        if (!flag) {
            *result = 0;
            return 0;
        }
    }
    double normal[3], matrix[12];
    mth_CrossVector(x, y, normal);
    mth_UnitizeVector(3, normal, normal);
    for (int i = 0; i < 3; ++i) {
        matrix[4 * i] = x[i], matrix[4 * i + 1] = y[i], matrix[4 * i + 2] = normal[i];
        matrix[4 * i + 3] = centre[i];
    }
    const bool identity = x[0] == 1.0 && y[1] == 1.0 && normal[2] == 1.0 && centre[0] == 0.0 &&
                          centre[1] == 0.0 && centre[2] == 0.0;
    const double* m = identity ? nullptr : matrix;
    const double origin[2] = {0.0, 0.0};
    return gdx__WithLock(curve, [&](GdxLock& lock) {
        const MDA_PTR orig = static_cast<const MDA_ENTITY_HEADER*>(lock.get())->orig_db_ptr;
        KXX_CODE rc = 0;
        if (kind == 0) {
            rc = gcr_Arc(0, orig, origin, 0.0, radius, 0.0, sweep, m, model, out);
        } else if (kind == 1) {
            rc = gcr_ParabolicConic(0, orig, origin, 0.0, a, p0, p1, m, model, out);
        } else if (kind == 2) {
            rc = gcr_EllipticalConic(0, orig, origin, 0.0, a, b, p0, p1, 0.0, m, model, out);
        } else {
            double th0 = HyperbolaAngle(p0, atol), th1 = HyperbolaAngle(p1, atol);
            if (std::fabs(th0) < atol) th0 = 0.0;
            if (std::fabs(th1) < atol) th1 = 0.0;
            rc = gcr_HyperbolicConic(0, orig, origin, 0.0, a, b, th0, th1, m, model, out);
        }
        if (rc == 0) *result = 2;
        return rc;
    });
}
}  // namespace

KXX_CODE gdx_CurveToAnalytic(int options, int model, MDA_PTR curve, const double* tols, int* result,
                             MDA_PTR* out) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return CurveToAnalyticBody(options, model, curve, tols, result, out);
    });
}
