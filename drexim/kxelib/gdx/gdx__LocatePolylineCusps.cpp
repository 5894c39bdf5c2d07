#include "kxelib/gdx/gdx_curvetools_int.h"

// Every interior vertex is a cusp, whatever the angle there.
KXX_CODE gdx__LocatePolylineCusps(int /*options*/, const gdx_polyline* curve, double /*tol*/,
                                  double** cusps, int* count) {
    std::vector<double> v;
    for (int k = 1; k < curve->num_of_pnts - 1; ++k) v.push_back(k);
    return gdx__HandOutDoubles(v, cusps, count);
}
