/*
 * Builds a row-major 3x3 matrix whose columns are the unit axes of a frame on three points: x runs
 * from p0 to p1, z is normal to their plane, and y is z cross x.
 */
#include "kxelib/mth/mth_int.h"

// Collinear or coincident points leave a zero axis as computed, unreported.
void mth_GetPlanePntMatrix(const double* p0, const double* p1, const double* p2, double* out) {
    double x[3];
    double b[3];
    double y[3];
    double z[3];
    mth_SubtractVector(3, p1, p0, x);
    mth_SubtractVector(3, p1, p2, b);
    mth_CrossVector(x, b, z);
    mth_CrossVector(z, x, y);
    (void)mth_UnitizeVector(3, x, x);
    (void)mth_UnitizeVector(3, y, y);
    (void)mth_UnitizeVector(3, z, z);
    for (int r = 0; r < 3; ++r) {
        out[3 * r + 0] = x[r];
        out[3 * r + 1] = y[r];
        out[3 * r + 2] = z[r];
    }
}
