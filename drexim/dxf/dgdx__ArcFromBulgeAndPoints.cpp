#include "dxf/dgdx.h"

KXX_CODE dgdx__ArcFromBulgeAndPoints(int /*options*/, double bulge, const double* p1,
                                     const double* p2, double* center, double* start,
                                     double* end) {
    const double k = (1.0 / bulge - bulge) / 2.0;
    center[0] = (p1[0] + p2[0] - (p2[1] - p1[1]) * k) / 2.0;
    center[1] = (p1[1] + p2[1] + (p2[0] - p1[0]) * k) / 2.0;
    // A negative bulge runs clockwise: swapped, the arc from start to end runs counter-clockwise.
    const double* from = bulge < 0 ? p2 : p1;
    const double* to = bulge < 0 ? p1 : p2;
    start[0] = from[0];
    start[1] = from[1];
    end[0] = to[0];
    end[1] = to[1];
    return 0;
}
