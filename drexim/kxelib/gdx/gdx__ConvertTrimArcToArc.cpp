#include <numbers>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
constexpr double kTurn = 2.0 * std::numbers::pi;
}

// A trim over the seam is unwrapped by a full turn; ends that meet in model space mean the whole
// circle from t0.
KXX_CODE gdx__ConvertTrimArcToArc(int options, MDA_PTR base, double t0, double t1, int sense,
                                  int model, GDX_OUT* out) {
    gdx__UnwrapTrimAngles(t0, t1, sense);
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, base)) return rc;
    void* copy = nullptr;
    if (const KXX_CODE rc = lock.close(mda_DuplicateEntity2(0, model, lock.get(), &copy), 0, 86)) {
        gdx__Discard(copy);
        return rc;
    }
    auto* arc = static_cast<gdx_arc*>(copy);
    if (std::fabs(t1 - t0) * arc->radius < gdx_Tol(MODEL_SPACE_PNT_TOL)) {
        arc->start_angle = t0, arc->end_angle = t0 + kTurn;
    } else {
        arc->start_angle = std::min(t0, t1), arc->end_angle = std::max(t0, t1);
    }
    return gdx__DeliverOfBaseKind(options, copy, t0 > t1 || sense == 0, out);
}
