/*
 * Finds four corners, three doubles each, of a square in the given plane that covers the
 * projection of a box. A normal along a coordinate axis takes a short way that keeps the square's
 * sides parallel to the other two axes. Otherwise the eight box corners are projected, and the
 * square is centred on their mean and turned towards the farthest one. Both ways list the corners
 * counterclockwise about the normal.
 */
#include <cmath>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// A square in the plane, its side 20 % longer than the box's projection reaches.
KXX_CODE gdx__GetExtentsPlaneBounds(int /*options*/, const double* coeffs, const double* box,
                                    double* corners) {
    double n[3] = {coeffs[0], coeffs[1], coeffs[2]};
    mth_UnitizeVector(3, n, n);
    const double* lo = box;
    const double* hi = box + 3;
    const double diag = mth_GetDistance(3, lo, hi);
    bool axial = false;
    for (int k = 0; k < 3; ++k) axial = axial || 1.0 - std::fabs(n[k]) < gdx_Tol(ZERO_TOL);
    if (axial) {
        double P0[3], P2[3];
        // P0 and P2 become opposite corners. With diag 10 each coordinate runs from lo - 1 to lo +
        // 11, a side of 12.
        for (int k = 0; k < 3; ++k) P0[k] = lo[k] - 0.1 * diag, P2[k] = lo[k] + 1.1 * diag;
        mth_PointToPlane(0, P0, coeffs, P0);
        mth_PointToPlane(0, P2, coeffs, P2);
        double d[3], c[3];
        mth_MakeVector(3, P0, P2, d);
        mth_CrossVector(n, d, c);
        for (int k = 0; k < 3; ++k) {
            corners[k] = P0[k];
            corners[3 + k] = P0[k] + 0.5 * d[k] - 0.5 * c[k];
            corners[6 + k] = P2[k];
            corners[9 + k] = P0[k] + 0.5 * d[k] + 0.5 * c[k];
        }
        return 0;
    }
    double proj[8][3], M[3] = {0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the box corner: i = 5 takes high x, low y and high z.
        const double p[3] = {(i & 4) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1],
                             (i & 1) ? hi[2] : lo[2]};
        mth_PointToPlane(0, p, coeffs, proj[i]);
        for (int k = 0; k < 3; ++k) M[k] += proj[i][k] / 8.0;
    }
    int far = 0;
    // Starting below zero lets corner 0 win even when all distances are 0.
    double dmax = -1.0;
    for (int i = 0; i < 8; ++i) {
        const double dist = mth_GetDistance(3, proj[i], M);
        if (dist > dmax) dmax = dist, far = i;
    }
    double e[3], f[3];
    mth_MakeVector(3, M, proj[far], e);
    // Half the side: the square holds the circle of radius dmax about M, and so each projected
    // corner.
    double s = 1.1 * dmax;
    if (mth_UnitizeVector(3, e, e) != 0) {
        // The box projects onto one point: a square about it, perpendicular to the normal.
        const double other[3] = {std::fabs(n[0]) < 0.5 ? 1.0 : 0.0,
                                 std::fabs(n[0]) < 0.5 ? 0.0 : 1.0, 0.0};
        // The helper axis is x only while the normal's x part is below 0.5, so it is never
        // parallel to the normal and the cross product has length.
        mth_CrossVector(n, other, e);
        mth_UnitizeVector(3, e, e);
        s = diag > 0.0 ? 0.55 * diag : 1.0;
    }
    mth_CrossVector(n, e, f);
    mth_UnitizeVector(3, f, f);
    static constexpr double kSign[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 3; ++k)
            corners[3 * c + k] = M[k] + kSign[c][0] * s * e[k] + kSign[c][1] * s * f[k];
    return 0;
}
