/*
 * Writes a full circle as nine homogeneous control points of four doubles each, running from ref
 * around axis and back to ref.
 */
#include <cmath>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// Four quarter arcs: corners of the circumscribed square at weight sqrt(2)/2.
KXX_CODE gdx__CtrlPtsOfFullNurbCircle(const double* c, const double* axis, const double* ref,
                                      double r, double* out) {
    double Y[3], R[3];
    mth_CrossVector(axis, ref, Y);
    mth_UnitizeVector(3, Y, Y);
    // ref keeps its given length while Y was unitized, so ref must be a unit vector for a true
    // circle.
    for (int k = 0; k < 3; ++k) Y[k] *= r, R[k] = r * ref[k];
    static constexpr double kDir[9][2] = {{1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},
                                          {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    const double w = std::sqrt(2.0) / 2.0;
    for (int i = 0; i < 9; ++i) {
        double* P = out + 4 * i;
        for (int k = 0; k < 3; ++k) P[k] = c[k] + kDir[i][0] * R[k] + kDir[i][1] * Y[k];
        P[3] = 1.0;
        // Odd entries are the corners, whose coordinates are multiplied by the weight too.
        if (i % 2 == 1)
            for (int k = 0; k < 4; ++k) P[k] *= w;
    }
    return 0;
}
