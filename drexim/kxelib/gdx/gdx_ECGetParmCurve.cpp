#include <limits>

#include "kxelib/gdx/gdx_cbs_int.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/gdx/gdx_topology.h"

namespace {
// One pass over the seam uses: each parameter curve's end (or, on a closed model curve, its
// quarter point from that end) is compared with the model curve at tk; a strictly nearer one wins.
KXX_CODE gdx__ECSeamPass(const gdx_edge_curve* ec, MDA_PTR surf, int last, bool closed,
                         double tk, bool at_start, double* best, MDA_PTR* parm, int* index) {
    double P[3];
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, ec->mod_curve, tk, 0, P)) return rc;
    for (int j = 0; j <= last; ++j) {
        const gdx_edge_curve_face& face = ec->faces[j];
        if (face.surf != surf || face.parm == 0) continue;
        double ab[2];
        if (const KXX_CODE rc = gdx_GetCurvePBounds(0, face.parm, ab)) return rc;
        // Both ends of a closed model curve are one point: a point inside the use tells them apart.
        const double t = closed ? ab[0] + (ab[1] - ab[0]) * (at_start ? 0.25 : 0.75)
                                : (at_start ? ab[0] : ab[1]);
        double uv[3], S[3];
        if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, face.parm, t, 0, uv)) return rc;
        if (const KXX_CODE rc = gdx_EvalSurfacePnt(0, surf, uv[0], uv[1], S)) return rc;
        double d = 0.0;
        if (closed) {
            double foot[3], tp = tk;
            if (const KXX_CODE rc = gdx_ProjectPointCurve(0, ec->mod_curve, S, tk, 10, foot, &tp))
                return rc;
            d = std::fabs(tp - tk);
        } else {
            d = mth_GetDistance(3, S, P);
        }
        if (d < *best) {
            *best = d;
            *parm = face.parm;
            *index = j;
        }
    }
    return 0;
}

KXX_CODE gdx__ECChooseParm(const gdx_edge_curve* ec, MDA_PTR surf, int sense, MDA_PTR* parm,
                           int* index) {
    const int num_faces = ec->faces != nullptr ? ec->num_faces : 0;
    int count = 0, last = -1;
    for (int j = 0; j < num_faces; ++j)
        if (ec->faces[j].surf == surf) ++count, last = j;
    if (count == 0) return 0;
    if (count == 1) {
        *parm = ec->faces[last].parm;
        *index = last;
        return 0;
    }
    // A seam edge: its two uses are told apart by where they meet the model curve.
    if (ec->mod_curve == 0)
        return mpm__SetError(0, GDX_EC_MISSING_MOD_CURVE, MPM_ERROR, ec->hdr.db_ptr);
    double range[2];
    int closed = 0;
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, ec->mod_curve, range)) return rc;
    if (const KXX_CODE rc = gdx_GetCurveClosure(0, ec->mod_curve, &closed)) return rc;
    double best = std::numeric_limits<double>::max();
    const double t_start = sense != 0 ? range[0] : range[1];
    const double t_end = sense != 0 ? range[1] : range[0];
    if (const KXX_CODE rc =
            gdx__ECSeamPass(ec, surf, last, closed != 0, t_start, true, &best, parm, index))
        return rc;
    return gdx__ECSeamPass(ec, surf, last, closed != 0, t_end, false, &best, parm, index);
}
KXX_CODE ECGetParmCurveBody(int /*options*/, MDA_PTR surf, int sense, MDA_PTR edge_curve,
                            MDA_PTR* parm, int* index) {
    *parm = 0;
    *index = -1;
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, edge_curve, GDX_EDGE_CURVE_TF)) return rc;
    return lock.close(gdx__ECChooseParm(lock.as<const gdx_edge_curve>(), surf, sense, parm, index),
                      0, __LINE__);
}
}  // namespace

KXX_CODE gdx_ECGetParmCurve(int options, MDA_PTR surf, int sense, MDA_PTR edge_curve, MDA_PTR* parm,
                            int* index) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return ECGetParmCurveBody(options, surf, sense, edge_curve, parm, index);
    });
}
