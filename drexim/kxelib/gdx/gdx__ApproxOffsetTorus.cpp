#include "kxelib/gdx/gdx_offsurf_int.h"

// A torus offset is the torus of the minor radius grown by the distance.
KXX_CODE gdx__ApproxOffsetTorus(int options, gdx_torus* base, double distance) {
    return gdx__ApproxGrownRadius(options, base, &gdx_torus::min_radius, distance);
}
