/*
 * Sends a NURBS surface to the converter for its detected form (1 to 9); with any other form the
 * result is a duplicate, made under a lock and delivered after the lock is gone.
 */
#include "kxelib/gdx/gdx_recog_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

KXX_CODE gdx__NurbSurfToSurf(int options, MDA_PTR surface, int model, GDX_OUT* out) {
    int form = 0;
    if (const KXX_CODE rc = gdx__GetNurbSurfForm(options, surface, &form)) return rc;
    if (form >= 1 && form <= 9) return gdx__NurbSurfFormRoute(form)(options, model, surface, out);
    // No form the geometry shows: a copy of the NURBS surface.
    void* copy = nullptr;
    if (const KXX_CODE rc = gdx__WithLock(surface, [&](const GdxLock& lock) {
            return mda_DuplicateEntity2(0, model, lock.get(), &copy);
        }))
        return rc;
    return gdx__Deliver(options & GDX_CONVERT_ENTER, copy, out);
}
