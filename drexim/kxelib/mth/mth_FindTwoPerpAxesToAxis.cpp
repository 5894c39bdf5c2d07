#include "kxelib/mth/mth_int.h"

// u lies in the plane of the largest component of a and the next one; (u, v, a) is right-handed.
// A zero axis has no perpendiculars: MTH_ZERO_VECTOR, u and v untouched.
KXX_CODE mth_FindTwoPerpAxesToAxis(std::int32_t /*options*/, const double* axis, double* u,
                                   double* v) {
    int i0 = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::fabs(axis[i]) > std::fabs(axis[i0])) i0 = i;
    }
    static constexpr int kNext[3][2] = {{1, 2}, {0, 2}, {1, 0}};
    const int i1 = kNext[i0][0];
    const int i2 = kNext[i0][1];
    if (!(std::fabs(axis[i0]) > kMthZeroTol)) return MTH_ZERO_VECTOR;
    double w[3];
    w[i2] = 0.0;
    w[i1] = 1.0 / std::sqrt(1.0 + axis[i1] * axis[i1] / (axis[i0] * axis[i0]));
    w[i0] = -w[i1] * axis[i1] / axis[i0];
    double cross[3];
    mth_CrossVector(axis, w, cross);
    for (int i = 0; i < 3; ++i) u[i] = w[i];
    return mth_UnitizeVector(3, cross, v);
}
