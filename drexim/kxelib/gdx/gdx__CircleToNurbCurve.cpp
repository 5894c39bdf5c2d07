#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__CircleToNurbCurve(int options, int model, const gdx_arc* arc, GDX_OUT* out) {
    gdx_nurb_curve* c = nullptr;
    const double centre[3] = {arc->center[0], arc->center[1], arc->z_depth};
    if (const KXX_CODE rc =
            gdx__EllipseArcToNurb(model, centre, arc->radius, arc->radius, 0.0, arc->start_angle,
                                  arc->end_angle, arc->matrix, &c))
        return rc;
    c->type = GDX_NURB_CIRCLE;
    c->hdr.orig_db_ptr = arc->hdr.orig_db_ptr;
    return gdx__Deliver(options, c, out);
}
