#include "kxelib/gdx/gdx_offsurf_int.h"

// A sphere offset is the sphere of the radius grown by the distance.
KXX_CODE gdx__ApproxOffsetSphere(int options, gdx_sphere* base, double distance) {
    return gdx__ApproxGrownRadius(options, base, &gdx_sphere::radius, distance);
}
