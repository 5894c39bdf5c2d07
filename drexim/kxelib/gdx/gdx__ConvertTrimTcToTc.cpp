#include "kxelib/gdx/gdx_kernel_int.h"

// A trim of a trim curve becomes one trim curve on the inner trim's base: a copy of the inner
// trim with its ends mapped onto the base. The sense stays in the trim curve.
KXX_CODE gdx__ConvertTrimTcToTc(int options, MDA_PTR base, double t0, double t1, int sense,
                                int model, GDX_OUT* out) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, base)) return rc;
    const auto* inner = lock.as<gdx_trim_curve>();
    void* memory = nullptr;
    KXX_CODE rc = mda_CopyEntity2(0, model, nullptr, lock.get(), &memory);
    auto* copy = static_cast<gdx_trim_curve*>(memory);
    int closed = 0;
    double range[2];
    if (rc == 0) rc = gdx_GetCurveClosure(0, inner->curve, &closed);
    if (rc == 0) rc = gdx_GetCurvePBounds(0, inner->curve, range);
    if (rc == 0) {
        const double ends[2] = {inner->t0, inner->t1};
        gdx__ConvertTrimParmToParm(0, t0, closed, inner->sense, ends, range, &copy->t0);
        gdx__ConvertTrimParmToParm(0, t1, closed, inner->sense, ends, range, &copy->t1);
        copy->sense = (sense != 0) == (inner->sense != 0) ? 1 : 0;
    }
    rc = lock.close(rc, 0, 59);
    if (rc == 0 && (options & GDX_CONVERT_ENTER))
        rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, copy, &out->db_ptr);
    else if (rc == 0)
        out->entity = copy;
    if (rc != 0 && copy != nullptr && gdx_FreeEntity(0, copy) != 0)
        return gdx__CleanupError("gdx__ConvertTrimTcToTc", 59);
    return rc;
}
