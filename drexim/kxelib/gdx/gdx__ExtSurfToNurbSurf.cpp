#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// The extruded form: the curve in u, the extrusion in v; the origin is left to the caller.
KXX_CODE gdx__ExtSurfToNurbSurf(int options, int model, const double* vec,
                                const gdx_nurb_curve* curve, GDX_OUT* out) {
    return gdx__SweepNurbCurve(options & GDX_CONVERT_ENTER, model, vec, curve, 0, out);
}
