#include "kxelib/mth/mth_int.h"

// dir must be a unit vector: then foot is the foot of the perpendicular from p on the axis line
// and distance is p's radius about it.
void mth_GetVectorRadPoint(const double* base, const double* dir, const double* p, double* distance,
                           double* foot) {
    double to_p[3];
    mth_MakeVector(3, base, p, to_p);
    const double t = mth_DotVector(3, dir, to_p);
    double f[3];
    for (int i = 0; i < 3; ++i) f[i] = base[i] + t * dir[i];
    *distance = mth_GetDistance(3, f, p);
    for (int i = 0; i < 3; ++i) foot[i] = f[i];
}
