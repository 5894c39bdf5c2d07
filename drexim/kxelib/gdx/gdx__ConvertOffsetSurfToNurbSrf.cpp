#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// The fit of offset surfaces is not built yet.
KXX_CODE gdx__ConvertOffsetSurfToNurbSrf(int /*options*/, const gdx_offset_surf* /*s*/,
                                         int /*model*/, double /*tol*/, int /*u_degree*/,
                                         int /*v_degree*/, int /*passes*/, GDX_OUT* /*out*/) {
    return mpm__SetError(0, GDX_ENTITYNOTSUPPORTED, MPM_ERROR);
}
