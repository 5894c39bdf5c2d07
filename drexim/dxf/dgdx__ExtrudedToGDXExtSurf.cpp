// An entity with thickness as the surface its plain curve sweeps along its extrusion direction.
#include "dxf/dgdx.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE dgdx__ExtrudedToGDXExtSurf(int options, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    MDA_PTR curve = 0;
    // DGDX_PLAIN sends dgdx_GetGDXData straight to the entity's own converter. Without it an
    // entity of form 1 would come back here and the two would call each other without end.
    if (const KXX_CODE rc = dgdx_GetGDXData(options | DGDX_PLAIN, ptr, gdx__IdentityMatrix, model,
                                            &curve))
        return rc;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* e = lock.as<dxf_any>();
    double vector[3] = {e->dxfhdr.extrusion[0], e->dxfhdr.extrusion[1], e->dxfhdr.extrusion[2]};
    // An extrusion too short to give a direction falls back to world Z, and the thickness is then
    // measured along that.
    if (mth_GetVectorMag(3, vector) < gdx_Tol(ZERO_TOL)) vector[0] = vector[1] = 0, vector[2] = 1;
    return lock.close(gcr_ExtSurf(0, e->hdr.orig_db_ptr, vector, curve, e->dxfhdr.thickness, model,
                                  out));
}
