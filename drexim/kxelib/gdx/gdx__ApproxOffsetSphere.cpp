#include "kxelib/gdx/gdx_offsurf_int.h"

// A sphere offset is the sphere of the radius grown by the distance; the record gets its own
// radius back, bit for bit, however the tessellation ends.
KXX_CODE gdx__ApproxOffsetSphere(int options, gdx_sphere* base, double distance) {
    const double radius = base->radius;
    base->radius = radius + distance;
    const KXX_CODE rc = gdx__ApproxSurface(options, base);
    base->radius = radius;
    return rc;
}
