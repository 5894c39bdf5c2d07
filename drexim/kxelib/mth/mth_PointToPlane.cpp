#include "kxelib/mth/mth_int.h"

// Foot of p on the plane N.x = d, N = (a, b, c) of any non-zero length. A zero normal defines no
// plane: MTH_ZERO_VECTOR, foot untouched.
KXX_CODE mth_PointToPlane(std::int32_t /*options*/, const double* p, const double* plane,
                          double* foot) {
    const double nn = mth_DotVector(3, plane, plane);
    if (!(nn > 0.0)) return MTH_ZERO_VECTOR;
    const double s = (mth_DotVector(3, plane, p) - plane[3]) / nn;
    for (int i = 0; i < 3; ++i) foot[i] = p[i] - s * plane[i];
    return 0;
}
