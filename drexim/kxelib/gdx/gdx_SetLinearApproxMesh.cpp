/*
 * Sets the mesh curve counts for u and v; both must be at least 2, and a refusal changes neither.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_SetLinearApproxMesh(int nu, int nv) {
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    if (nu < 2 || nv < 2) return mpm__SetError(0, GDX_INVALIDAPPXMESH, MPM_ERROR);
    gdx__ApproxData->settings->u_mesh_curves = nu;
    gdx__ApproxData->settings->v_mesh_curves = nv;
    return 0;
}
