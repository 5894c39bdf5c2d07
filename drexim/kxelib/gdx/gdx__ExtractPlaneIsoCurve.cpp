/*
 * Gives a plane's iso-curve as a line between two points built in the plane's frame, with one
 * coordinate held at iso.
 */
#include "kxelib/gdx/gdx_iso_int.h"

KXX_CODE gdx__ExtractPlaneIsoCurve(int options, const gdx_plane* s, int model, double iso,
                                   GDX_OUT* out) {
    const GdxFrame f(s);
    // Whether the plane has an end is read from v_parm in both directions.
    const bool open = !(s->v_parm >= 0.0);
    const bool u_held = (options & GDX_ISO_U_FIXED) != 0;
    const double a = open ? -kGdxUnbounded : 0.0;
    // With v_parm = 4 and u_parm = 6, v runs from 0 to 4 or u from 0 to 6.
    const double b = open ? kGdxUnbounded : u_held ? s->v_parm : s->u_parm;
    double P0[3], P1[3];
    if (u_held) {
        gdx__Combine(P0, 1.0, f.C, iso, f.X, a, f.Y);
        gdx__Combine(P1, 1.0, f.C, iso, f.X, b, f.Y);
    } else {
        gdx__Combine(P0, 1.0, f.C, a, f.X, iso, f.Y);
        gdx__Combine(P1, 1.0, f.C, b, f.X, iso, f.Y);
    }
    return gdx__IsoLine(options, s->hdr.orig_db_ptr, model, P0, P1, out);
}
