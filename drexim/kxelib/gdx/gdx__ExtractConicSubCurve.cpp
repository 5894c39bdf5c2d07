#include "kxelib/gdx/gdx_curvegeom_int.h"

KXX_CODE gdx__ExtractConicSubCurve(int options, const gdx_conic* conic, int model, double ts,
                                   double te, GDX_OUT* out) {
    // Written so that a NaN end is refused as well.
    if (!(te > ts) || ts < conic->t0 || te > conic->t1) return gdx__BadSubParms(conic);
    gdx_conic* piece = nullptr;
    if (const KXX_CODE rc = gdx__CloneRecord(conic, model, &piece)) return rc;
    piece->t0 = ts, piece->t1 = te;
    return gdx__Deliver(options, piece, out);
}
