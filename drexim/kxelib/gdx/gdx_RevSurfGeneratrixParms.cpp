#include <cmath>
#include <cstdlib>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_surffit_int.h"

namespace {
// The line of the delete call in the clean-up message, as the routine has always reported it.
constexpr int kCleanupLine = 116;

// The sweep about z of the copy, already in the frame, sampled as a polyline.
KXX_CODE gdx__FrameSweep(MDA_PTR copy, double* sweep) {
    gdx_approx_params params;
    if (const KXX_CODE rc = gdx_InitApproxParams(0, &params)) return rc;
    params.method = 3;
    std::int32_t count = 0;
    double* raw = nullptr;
    if (const KXX_CODE rc = gdx_LinearApproxCurvePoints(0, &params, copy, &count, &raw)) return rc;
    const GdxDoubles points(raw);
    std::int32_t runs = 0;
    double* ranges = nullptr;
    if (const KXX_CODE rc = mth_SweepAnglesContPoints(0, 3, count, points.get(),
                                                      gdx_Tol(MODEL_SPACE_PNT_TOL), &runs, &ranges))
        return rc;
    const GdxDoubles hold(ranges);
    if (runs == 0) return mpm__SetError(0, MTH_ORIGIN_POINT, MPM_ERROR);
    *sweep = ranges[1] - ranges[0];
    return 0;
}
}  // namespace

// The turning of the generating curve about the axis, measured on a copy carried into a frame
// whose x axis points at the curve's middle; a curve in one half-plane turns by nothing and
// gives that half-plane's direction, turned by the start angle.
KXX_CODE gdx_RevSurfGeneratrixParms(int /*options*/, MDA_PTR gen, const double* axis_pnt,
                                    const double* axis_vec, double start_angle, double* sweep,
                                    double* direction) {
    const double eps = gdx_Tol(MODEL_SPACE_PNT_TOL);
    double z[3];
    if (mth_UnitizeVector(3, axis_vec, z) != 0) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    double mid[3], foot[3], dist = 0.0;
    for (const double at : {0.5, 0.7}) {
        if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, gen, at, 0, mid))
            return rc;
        mth_GetVectorRadPoint(axis_pnt, z, mid, &dist, foot);
        if (!(dist < eps)) break;
    }
    if (!(dist >= eps)) return mpm__SetError(0, GDX_CURVE_POINT_ON_REV_AXIS, MPM_ERROR);
    double x[3], y[3];
    mth_SubtractVector(3, mid, foot, x);
    mth_UnitizeVector(3, x, x);
    mth_CrossVector(z, x, y);
    mth_UnitizeVector(3, y, y);
    double to_frame[12];
    if (const KXX_CODE rc = mth_MatrixGlobalToLocalSys(0, x, y, z, axis_pnt, to_frame)) return rc;
    GdxTempEntity copy("gdx_RevSurfGeneratrixParms",
                       [](MDA_PTR p) { return gdx_DeleteEntity(0, p); });
    KXX_CODE rc = gdx_CopyEntity(0, mda_PtrModel(gen), gen, copy.slot());
    if (rc == 0) rc = gdx_TransformCurve(0, copy.get(), to_frame);
    double turned = 0.0;
    if (rc == 0) rc = gdx__FrameSweep(copy.get(), &turned);
    if (rc == 0) {
        if (std::fabs(turned) < 1e-5) {
            *sweep = 0.0;
            double back[12];
            const double local[3] = {std::cos(start_angle), std::sin(start_angle), 0.0};
            rc = mth_MatrixLocalToGlobalSys(0, x, y, z, axis_pnt, back);
            if (rc == 0) rc = mth_TransformVector(0, local, back, direction);
        } else {
            *sweep = turned;
        }
    }
    const KXX_CODE cleanup = copy.Delete(kCleanupLine);
    return cleanup != 0 ? cleanup : rc;
}
