#include <algorithm>

#include "kxelib/gdx/gdx_surface_int.h"

void gdx__EvalOffParmSplPatchPnt(double*** patch, int p, int q, double distance, double s, double t,
                                 double* point) {
    // A patch constant in a direction has a zero derivative there.
    double d[kGdxOrder1Doubles] = {};
    gdx__EvalParmSplPatchDerivs(patch, p, q, std::min(p, 1), std::min(q, 1), s, t, d);
    gdx__OffsetPointFromDerivs(GdxOffNormal::kUnitFirst, d, distance, point);
}
