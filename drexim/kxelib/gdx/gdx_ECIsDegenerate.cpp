#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
KXX_CODE ECIsDegenerateBody(int options, MDA_PTR edge_curve, int* degenerate) {
    *degenerate = 0;
    if (edge_curve == 0) return 0;
    if (!gdx__IsGdxModel(mda_PtrModel(edge_curve)))
        return mpm__SetError(0, GDX_INVALIDMODEL, MPM_ERROR);
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, edge_curve, GDX_EDGE_CURVE_TF)) return rc;
    const auto* ec = lock.as<const gdx_edge_curve>();
    int model_degenerate = 0;
    if (ec->mod_curve != 0)
        if (const KXX_CODE rc = gdx_CheckCurveDegenerate(
                0, ec->mod_curve, gdx_Tol(MODEL_SPACE_PNT_TOL), &model_degenerate))
            return lock.close(rc, 0, __LINE__);
    // A model curve shrunk to a point may still bound a face along a pole or a seam: any
    // parameter curve of some length keeps the edge, unless the model curve alone is to decide.
    if (model_degenerate && !(options & GDX_EC_MODEL_ONLY)) {
        for (MDA_COUNT j = 0; j < ec->num_faces && ec->faces != nullptr; ++j) {
            if (ec->faces[j].parm == 0) continue;
            int parm_degenerate = 0;
            if (const KXX_CODE rc = gdx_CheckCurveDegenerate(
                    0, ec->faces[j].parm, gdx_Tol(PARM_SPACE_PNT_TOL), &parm_degenerate))
                return lock.close(rc, 0, __LINE__);
            if (!parm_degenerate) {
                model_degenerate = 0;
                break;
            }
        }
    }
    *degenerate = model_degenerate;
    return lock.close(0, 0, __LINE__);
}
}  // namespace

KXX_CODE gdx_ECIsDegenerate(int options, MDA_PTR edge_curve, int* degenerate) {
    return mpm__NoMemoryGuard(GCC_NOMEMORY,
                              [&] { return ECIsDegenerateBody(options, edge_curve, degenerate); });
}
