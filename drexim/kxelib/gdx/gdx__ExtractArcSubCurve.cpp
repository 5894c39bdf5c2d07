#include "kxelib/gdx/gdx_curvegeom_int.h"

KXX_CODE gdx__ExtractArcSubCurve(int options, const gdx_arc* arc, int model, double ts, double te,
                                 GDX_OUT* out) {
    // Written so that a NaN end is refused as well.
    if (!(te > ts)) return gdx__BadSubParms(arc);
    const double tol = gdx_Tol(ANGLE_TOL);
    if (ts < arc->start_angle && ts > arc->start_angle - tol) ts = arc->start_angle;
    if (te > arc->end_angle && te < arc->end_angle + tol) te = arc->end_angle;
    if (ts < arc->start_angle || te > arc->end_angle) return gdx__BadSubParms(arc);
    gdx_arc* piece = nullptr;
    if (const KXX_CODE rc = gdx__CloneRecord(arc, model, &piece)) return rc;
    piece->start_angle = ts, piece->end_angle = te;
    return gdx__Deliver(options, piece, out);
}
