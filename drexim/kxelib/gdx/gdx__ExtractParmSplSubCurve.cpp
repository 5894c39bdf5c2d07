#include "kxelib/gdx/gdx_curvegeom_int.h"

// Cut by way of NURBS: convert, cut, convert back.
KXX_CODE gdx__ExtractParmSplSubCurve(int options, const gdx_spline_curve* spline, int model,
                                     double ts, double te, double tol, GDX_OUT* out) {
    const double ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
    // Written so that a NaN end is refused as well.
    if (!(te > ts) || ts < spline->t[0] - ptol || te > spline->t[spline->nsegs] + ptol)
        return gdx__BadSubParms(spline);
    GDX_OUT nurb{}, piece{};
    if (const KXX_CODE rc = gdx__ParmSplToNurbCurve(0, model, spline, 0.0, &nurb)) return rc;
    const KXX_CODE cut = gdx_ExtractSubCurve(0, model, static_cast<gdx_nurb_curve*>(nurb.entity),
                                             ts, te, tol, &piece);
    mda_FreeEntity(0, nurb.entity);
    if (cut != 0) return cut;
    const KXX_CODE rc = gdx__NurbCurveToParmSpl(
        options, model, static_cast<gdx_nurb_curve*>(piece.entity), tol, out);
    mda_FreeEntity(0, piece.entity);
    return rc;
}
