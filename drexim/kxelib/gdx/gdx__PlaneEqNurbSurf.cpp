/*
 * Finds the plane n.x = d of a control net, with n in plane[0..2] and d in plane[3]. Finding none
 * is no error: the return code is 0 either way, so callers must read flag, which is 0 only when
 * plane has been filled.
 */
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// A bilinear patch by its corners (the diagonal within a sine of 1e-5 of the plane of the
// others), any other net by the plane of all its control points.
KXX_CODE gdx__PlaneEqNurbSurf(int /*options*/, const gdx_nurb_surf* s, double* plane, int* flag) {
    *flag = 1;
    const int nu = s->num_of_u_ctrl_pts, nv = s->num_of_v_ctrl_pts;
    // Control points are stored multiplied by their weight, hence the division before any geometry
    // is done.
    const auto point = [&](int i, int j, double* out) {
        const double* P = s->ctrl_pts[j] + 4 * i;
        const double w = s->rational ? P[3] : 1.0;
        for (int k = 0; k < 3; ++k) out[k] = P[k] / w;
    };
    if (!s->rational && nu == 2 && nv == 2) {
        double P00[3], P10[3], P01[3], P11[3], e1[3], e2[3], e3[3], n[3];
        point(0, 0, P00), point(1, 0, P10), point(0, 1, P01), point(1, 1, P11);
        mth_MakeVector(3, P00, P10, e1);
        mth_MakeVector(3, P00, P01, e2);
        mth_MakeVector(3, P00, P11, e3);
        // A collapsed side or diagonal leaves no usable direction, so flag stays 1.
        for (const double* e : {e1, e2, e3})
            if (mth_GetVectorMag(3, e) < 1e-9) return 0;
        mth_CrossVector(e1, e2, n);
        if (mth_UnitizeVector(3, n, n) != 0) return 0;
        mth_UnitizeVector(3, e3, e3);
        // Both vectors are unit length, so the dot product is the sine: a diagonal 100 long may
        // leave the plane by 0.001.
        if (std::fabs(mth_DotVector(3, e3, n)) > 1e-5) return 0;
        for (int k = 0; k < 3; ++k) plane[k] = n[k];
        plane[3] = mth_DotVector(3, n, P00);
        *flag = 0;
        return 0;
    }
    std::vector<double> pts(3 * static_cast<std::size_t>(nu) * nv);
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) point(i, j, &pts[3 * (static_cast<std::size_t>(j) * nu + i)]);
    double n[3], d = 0.0;
    if (mth_PointsInPlane(0, pts.data(), nu * nv, gdx_Tol(MODEL_SPACE_PNT_TOL), n, &d) >= 1) {
        for (int k = 0; k < 3; ++k) plane[k] = n[k];
        plane[3] = d;
        *flag = 0;
    }
    return 0;
}
