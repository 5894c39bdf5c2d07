#include "kxelib/gdx/gdx_iso_int.h"

KXX_CODE gdx_ExtractIsoCurve(int options, MDA_PTR surface, int model, double iso, double tol,
                             int count, GDX_OUT* out) {
    return gdx__WithLock(surface, [&](const GdxLock& lock) {
        return gdx__ExtractIsoCurve(options, lock.get(), model, iso, tol, count, out);
    });
}
