// A bounded plane as a LINE along its first side, extruded by the second.
#include "dxf/dgdx.h"
#include "dxf/dxcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/mth/mth.h"

KXX_CODE dgdx__GDXPlaneToExtLine(int options, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* plane = lock.as<gdx_plane>();
    double end[3];
    // The LINE's second end is the surface point at u = u_parm, v = 0; its first is the plane's
    // centre.
    if (const KXX_CODE rc = gdx_EvalSurfacePnt(0, ptr, plane->u_parm, 0.0, end))
        return lock.close(rc);
    double normal[3];
    // The cross product is brought to unit length because the extrusion gives only the direction;
    // the distance is v_parm, passed as the thickness.
    mth_CrossVector(plane->axis_vec, plane->ref_vec, normal);
    mth_UnitizeVector(3, normal, normal);
    return lock.close(dxcr_Line(options, ptr, plane->center, end, normal, plane->v_parm, model, out));
}
