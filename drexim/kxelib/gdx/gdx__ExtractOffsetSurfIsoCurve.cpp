/*
 * Passes an offset surface's iso-curve request to the NURBS routine, keeping just the enter and
 * u-fixed option bits.
 */
#include "kxelib/gdx/gdx_iso_int.h"

KXX_CODE gdx__ExtractOffsetSurfIsoCurve(int options, const gdx_offset_surf* s, int model,
                                        double iso, double tol, int /*unused*/, GDX_OUT* out) {
    return gdx__OffsetSurfIsoCurveToNurb(options & (GDX_ISO_ENTER | GDX_ISO_U_FIXED), s, model,
                                         iso, tol, out);
}
