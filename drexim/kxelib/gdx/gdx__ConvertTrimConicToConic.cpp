#include "kxelib/gdx/gdx_curvegeom_int.h"

// An ellipse is unwrapped over its seam as an arc is; the open conics only swap a falling range.
KXX_CODE gdx__ConvertTrimConicToConic(int options, MDA_PTR base, double t0, double t1, int sense,
                                      int model, GDX_OUT* out) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, base)) return rc;
    if (lock.as<gdx_conic>()->crvtyp == GDX_ELLIPSE) {
        gdx__UnwrapTrimAngles(t0, t1, sense);
    } else if (t0 > t1) {
        sense = 0;
    }
    void* copy = nullptr;
    if (const KXX_CODE rc = lock.close(mda_DuplicateEntity2(0, model, lock.get(), &copy), 0, 91)) {
        gdx__Discard(copy);
        return rc;
    }
    auto* conic = static_cast<gdx_conic*>(copy);
    conic->t0 = std::min(t0, t1), conic->t1 = std::max(t0, t1);
    return gdx__DeliverOfBaseKind(options, copy, sense == 0, out);
}
