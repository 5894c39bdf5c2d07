#include "kxelib/gdx/gdx_offsurf_int.h"

// A torus offset is the torus of the minor radius grown by the distance; the record gets its own
// minor radius back, bit for bit, however the tessellation ends.
KXX_CODE gdx__ApproxOffsetTorus(int options, gdx_torus* base, double distance) {
    const double radius = base->min_radius;
    base->min_radius = radius + distance;
    const KXX_CODE rc = gdx__ApproxSurface(options, base);
    base->min_radius = radius;
    return rc;
}
