#include "kxelib/gdx/gdx_recog_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

KXX_CODE gdx_NurbSurfToParmSpl(int options, int model, MDA_PTR surface, double tol,
                               GDX_OUT* out) {
    return gdx__WithLock(surface, [&](const GdxLock& lock) {
        return gdx__NurbSurfToParmSpl(options, model, lock.as<gdx_nurb_surf>(), tol, out);
    });
}
