#include "kxelib/gdx/gdx_curvegeom_int.h"

// The piece references a whole copy of the base; its narrower range selects the part.
KXX_CODE gdx__ExtractOffsetCurveSubCurve(int options, const gdx_offset_curve* curve, int model,
                                         double ts, double te, GDX_OUT* out) {
    // Written so that a NaN end is refused as well.
    if (!(te > ts) || ts < curve->t0 || te > curve->t1) return gdx__BadSubParms(curve);
    gdx_offset_curve* piece = nullptr;
    if (const KXX_CODE rc = gdx__CloneRecord(curve, model, &piece)) return rc;
    piece->t0 = ts, piece->t1 = te, piece->curve = 0;
    void* base = nullptr;
    {
        GdxLock lock;
        KXX_CODE rc = lock.lock(0, curve->curve);
        if (rc == 0) rc = mda_CopyEntity2(0, model, nullptr, lock.get(), &base);
        rc = lock.close(rc);
        if (rc != 0) {
            if (base != nullptr) gdx_FreeEntity(0, base);
            mda_FreeEntity(0, piece);
            return rc;
        }
    }
    if (const KXX_CODE rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, base, &piece->curve)) {
        gdx_FreeEntity(0, base);
        mda_FreeEntity(0, piece);
        return rc;
    }
    return gdx__DeliverOfBaseKind(options, piece, false, out, MDA_CREATE_BACKPTRS);
}
