#include "kxelib/mth/mth_int.h"

// The tolerance serves both as the least length of the cross product and as the distance limit.
std::int32_t mth_PointIn3PtPlane(const double* p0, const double* p1, const double* p2,
                                 const double* q, double tolerance) {
    double u[3];
    double v[3];
    double n[3];
    mth_SubtractVector(3, p0, p1, u);
    mth_SubtractVector(3, p2, p1, v);
    mth_CrossVector(u, v, n);
    if (!(mth_GetVectorMag(3, n) > tolerance)) return -1;
    (void)mth_UnitizeVector(3, n, n);
    double w[3];
    mth_SubtractVector(3, q, p1, w);
    return std::fabs(mth_DotVector(3, n, w)) <= tolerance ? 1 : 0;
}
