#include <algorithm>
#include <new>

#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/gdx/gdx_topology.h"

namespace {
// The model curve's point; a use against the curve mirrors the parameter.
KXX_CODE gdx__EdgeModelPoint(int options, MDA_PTR curve, double t, double* point) {
    const int eval_options = options & GDX_EVAL_NORMALISED;
    if (options & GDX_EC_REVERSED) {
        if (eval_options) {
            t = 1.0 - t;
        } else {
            double range[2];
            if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve, range)) return rc;
            t = range[0] + range[1] - t;
        }
    }
    return gdx_EvalCurveDerivs(eval_options, curve, t, 0, point);
}

// The model curve's point, drawn onto the faces' surfaces: the mean of its projections onto
// them (the point itself when none projects).
KXX_CODE gdx__EdgeModelPointOnFaces(int options, const gdx_edge_curve* ec, double t,
                                    double* point) {
    double P[3];
    if (const KXX_CODE rc = gdx__EdgeModelPoint(options, ec->mod_curve, t, P)) return rc;
    double sum[3] = {0.0, 0.0, 0.0};
    int count = 0;
    const int num_faces = ec->faces != nullptr ? ec->num_faces : 0;
    for (int k = 0; k < num_faces; ++k) {
        if (ec->faces[k].surf == 0) continue;
        double q[3], u = 0.0, v = 0.0;
        // A face that cannot take the point is left out; its message stays posted.
        if (gdx_ProjectPointSurface(GDX_SURF_PROJ_SEARCH, ec->faces[k].surf, P, 0.0, 0.0, 20, q,
                                    &u, &v) != 0)
            continue;
        mth_AddVector(3, sum, q, sum);
        ++count;
    }
    if (count == 0)
        std::copy_n(P, 3, point);
    else
        mth_MultiplyVector(3, sum, 1.0 / count, point);
    return 0;
}

// The mean of the surface points of every face that has a surface and a parameter curve.
KXX_CODE gdx__EdgeParmPoint(int options, const gdx_edge_curve* ec, double t, double* point) {
    double sum[3] = {0.0, 0.0, 0.0};
    int count = 0;
    // An edge stored without its face array has no faces to average.
    const int num_faces = ec->faces != nullptr ? ec->num_faces : 0;
    for (int k = 0; k < num_faces; ++k) {
        const gdx_edge_curve_face& face = ec->faces[k];
        if (face.surf == 0 || face.parm == 0) continue;
        double uv[3], xyz[3];
        if (const KXX_CODE rc =
                gdx_EvalCurveDerivs(options & GDX_EVAL_NORMALISED, face.parm, t, 0, uv))
            return rc;
        if (const KXX_CODE rc = gdx_EvalSurfacePnt(0, face.surf, uv[0], uv[1], xyz)) return rc;
        mth_AddVector(3, sum, xyz, sum);
        ++count;
    }
    // No point to average: the model curve gives it when there is one.
    if (count == 0) {
        if (ec->mod_curve != 0) return gdx__EdgeModelPoint(options, ec->mod_curve, t, point);
        return mpm__SetError(0, GDX_EC_MISSING_PARM, MPM_ERROR, ec->hdr.db_ptr);
    }
    mth_MultiplyVector(3, sum, 1.0 / count, point);
    return 0;
}
}  // namespace

KXX_CODE gdx_EvalEdgeCurvePnt(int options, MDA_PTR edge_curve, double t, double* point) {
    // Another kind's record read as an edge curve would lend its words as handles and arrays;
    // a handle the store does not know is left to the lock to refuse.
    int type = 0, form = 0;
    if (const KXX_CODE rc = mda_ReadTypeForm(edge_curve, &type, &form)) return rc;
    const MDA_TF tf = ddf_MakeTF(type, form);
    if (tf != DDF_NO_TF && tf != GDX_EDGE_CURVE_TF)
        return mpm__SetError(0, GDX_INVALIDENTITYTYPE, MPM_ERROR);
    void* memory = nullptr;
    if (const KXX_CODE rc = mda_LockEntity(0, edge_curve, &memory)) return rc;
    const auto* ec = static_cast<const gdx_edge_curve*>(memory);
    // Memory that runs out on the way (the projections take work arrays) still unlocks.
    KXX_CODE rc = 0;
    try {
        rc = ec->mod_pref_flag != 0 && ec->mod_curve != 0
                 ? gdx__EdgeModelPointOnFaces(options, ec, t, point)
                 : gdx__EdgeParmPoint(options, ec, t, point);
    } catch (const std::bad_alloc&) {
        rc = mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    return gdx__Release(edge_curve, false, rc, "gdx_EvalEdgeCurvePnt", __LINE__);
}
