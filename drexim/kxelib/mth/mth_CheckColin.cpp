/*
 * Takes half the length of the cross product of the two edges from p0 as the triangle's area. For
 * (0, 0), (1000, 0), (500, 0.001) that is 0.5, although the third point is only 0.001 off the
 * line.
 */
#include "kxelib/mth/mth_int.h"

// Area test: the tolerance is an area, not a distance.
std::int32_t mth_CheckColin(std::int32_t dimension, double tolerance, const double* p0,
                            const double* p1, const double* p2) {
    double area = 0.0;
    if (dimension == 3) {
        double u[3];
        double v[3];
        double w[3];
        mth_SubtractVector(3, p1, p0, u);
        mth_SubtractVector(3, p2, p0, v);
        mth_CrossVector(u, v, w);
        area = 0.5 * mth_GetVectorMag(3, w);
    } else if (dimension == 2) {
        const double ux = p1[0] - p0[0];
        const double uy = p1[1] - p0[1];
        const double vx = p2[0] - p0[0];
        const double vy = p2[1] - p0[1];
        area = 0.5 * std::fabs(ux * vy - vx * uy);
    } else {
        // Other dimensions are reported as not collinear.
        return 0;
    }
    return area <= tolerance ? 1 : 0;
}
