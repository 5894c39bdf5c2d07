#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "kxelib/gdx/gdx_parmspace_int.h"

namespace {
// Options: GDX_CONVERT_ENTER enters the results; 0x10 tries the plane mapping only for curves of
// at most the degree; GDX_PARM_OPEN treats the surface as open; 0x100 converts with degree one.
// NURBS curves on NURBS surfaces go through the conversion on NURBS data.
KXX_CODE ModelCurveToParmSpaceBody(int options, int model, MDA_PTR surface, MDA_PTR curve,
                                   double tol, int max_iter, int degree, GDX_OUT** out_curves,
                                   int* out_count, double* out_dev) {
    if (degree < 1 || degree > GDX_MAX_DEG)
        return mpm__SetError(0, GDX_BAD_FIT_DEGREE, MPM_ERROR, degree, GDX_MAX_ORDER);
    // Any fit passes a check against a tolerance that is not a number or infinite, a negative one
    // is squared into a positive one, and none above zero can be met.
    if (!(tol > 0.0 && std::isfinite(tol))) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    int bits = 0;
    if (const KXX_CODE rc = gdx_GetSurfPoles(0, surface, &bits)) return rc;
    if (options & GDX_PARM_DEGREE_ONE)
        return gdx__MTPGetDegreeOneParm(options, model, surface, curve, tol, max_iter, degree,
                                        out_curves, out_count, out_dev);
    {
        // A NURBS curve on a NURBS surface is followed on the surface's own data.
        GdxLock s, c;
        if (const KXX_CODE rc = s.lock(0, surface)) return rc;
        if (s.tf() == GDX_NURB_SURF_TF) {
            if (const KXX_CODE rc = c.lock(0, curve)) return s.close(rc);
            if (c.tf() == GDX_NURB_CURVE_TF) {
                auto* nc = c.as<gdx_nurb_curve>();
                // Widened, since a large iteration count would overflow the bound.
                const long long bound = 20LL * max_iter * nc->num_of_ctrl_pts;
                const int max_ctrl = static_cast<int>(std::min<long long>(bound, INT_MAX));
                const KXX_CODE rc = gdx__ModelNurbsCurveToParmSpace(
                    options, model, s.as<gdx_nurb_surf>(), nc, tol, max_ctrl, degree, bits,
                    out_curves, out_count, out_dev);
                return s.close(c.close(rc));
            }
        }
    }
    double b[4], cr[2];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve, cr)) return rc;
    int degenerate = 0;
    if (const KXX_CODE rc =
            gdx_CheckCurveDegenerate(0, curve, gdx_Tol(MODEL_SPACE_PNT_TOL), &degenerate))
        return rc;
    if (!degenerate) {
        int curve_degree = 0;
        if (const KXX_CODE rc = gdx_GetCurveDegree(0, curve, &curve_degree)) return rc;
        if (!(options & GDX_PARM_PLANE_BY_DEGREE) || curve_degree <= degree) {
            GDX_OUT plane{};
            double dev = 0.0;
            const KXX_CODE rc = gdx__ModCurOnPlaneToParCur(0, model, curve, surface, &plane, &dev);
            if (rc == 0) {
                auto* array = static_cast<GDX_OUT*>(std::calloc(1, sizeof(GDX_OUT)));
                if (array == nullptr) {
                    gdx__Discard(plane.entity);
                    return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
                }
                array[0] = plane;
                if (options & GDX_CONVERT_ENTER) {
                    MDA_PTR p = 0;
                    if (const KXX_CODE rc2 = mda_CreateEntity(0, plane.entity, &p)) {
                        gdx__Discard(plane.entity);
                        std::free(array);
                        return rc2;
                    }
                    array[0].db_ptr = p;
                }
                *out_dev = dev;
                *out_curves = array;
                *out_count = 1;
                return 0;
            }
            if (rc != GDX_NOPLANE) return rc;
        }
    }
    return gdx__ModelToParmCurves(options, model, surface, curve, tol, max_iter, degree, true,
                                  out_curves, out_count, out_dev);
}
}  // namespace

KXX_CODE gdx_ModelCurveToParmSpace(int options, int model, MDA_PTR surface, MDA_PTR curve,
                                   double tol, int max_iter, int degree, GDX_OUT** out_curves,
                                   int* out_count, double* out_dev) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return ModelCurveToParmSpaceBody(options, model, surface, curve, tol, max_iter, degree,
                                         out_curves, out_count, out_dev);
    });
}
