/*
 * Cuts an offset curve by narrowing the curve it is built on. For a plain range the copy keeps a
 * whole base and gets new ends; over the seam it gets a new base made by
 * gdx__ConvertTrimCurveToCurve. Both ways meet at the closing of the lock, before the result is
 * delivered.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"
#include "kxelib/gdx/gdx_curvetools_int.h"

// A trimmed offset curve is an offset curve over the trimmed range of a copy of its base; over
// the seam of a closed base the base itself is trimmed.
KXX_CODE gdx__ConvertTrimOffToOffsetCrv(int options, MDA_PTR base, double t0, double t1, int sense,
                                        int model, GDX_OUT* out) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, base)) return rc;
    auto* O = lock.as<gdx_offset_curve>();
    int closed = 0;
    KXX_CODE rc = gdx_GetCurveClosure(0, O->curve, &closed);
    gdx_offset_curve* E = nullptr;
    MDA_PTR new_base = 0;
    const bool forward_over = sense != 0 && t0 >= t1;
    if (rc == 0 && closed && (forward_over || (sense == 0 && t0 <= t1))) {
        void* dup = nullptr;
        // A plain duplicate is enough here because its base is replaced below; the other branch
        // uses mda_CopyEntity2 to copy the base too.
        rc = mda_DuplicateEntity2(0, model, O, &dup);
        E = static_cast<gdx_offset_curve*>(dup);
        GDX_OUT trimmed{};
        if (rc == 0)
            rc = gdx__ConvertTrimCurveToCurve(GDX_CONVERT_ENTER, O->curve, t0, t1, sense, model,
                                              &trimmed);
        if (rc == 0) {
            new_base = trimmed.db_ptr;
            E->curve = new_base;
            // The ends are read back from the new base: over the seam t0 and t1 do not form a
            // rising range on it.
            double range[2];
            rc = gdx_GetCurvePBounds(0, new_base, range);
            if (rc == 0) E->t0 = range[0], E->t1 = range[1];
        }
    } else if (rc == 0) {
        void* copy = nullptr;
        rc = mda_CopyEntity2(0, model, nullptr, O, &copy);
        E = static_cast<gdx_offset_curve*>(copy);
        // The stored range has to rise, so falling ends are swapped and the direction is kept as
        // sense 0.
        if (t0 > t1) {
            std::swap(t0, t1);
            sense = 0;
        }
        if (rc == 0) E->t0 = t0, E->t1 = t1;
    }
    if ((rc = lock.close(rc, 0, 88)) != 0) {
        if (E != nullptr) gdx_FreeEntity(0, E);
        if (new_base != 0) gdx_DeleteEntity(0, new_base);
        return rc;
    }
    return gdx__DeliverOfBaseKind(options, E, sense == 0, out, MDA_CREATE_BACKPTRS);
}
