#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
KXX_CODE ConvertTrimCurveToCurveBody(int options, MDA_PTR trim, int model, GDX_OUT* out) {
    void* e = nullptr;
    if (const KXX_CODE rc = mda_LockEntity(0, trim, &e)) return rc;
    const auto* t = static_cast<const gdx_trim_curve*>(e);
    const KXX_CODE rc =
        gdx__ConvertTrimCurveToCurve(options, t->curve, t->t0, t->t1, t->sense, model, out);
    mda_UnlockEntity(0, trim);
    return rc;
}
}  // namespace

KXX_CODE gdx_ConvertTrimCurveToCurve(int options, MDA_PTR trim, int model, GDX_OUT* out) {
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return ConvertTrimCurveToCurveBody(options, trim, model, out); });
}
