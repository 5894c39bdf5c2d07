/*
 * Appends a point to the flat coordinate array, with its parameters if the point type wants them.
 */
#include <cmath>

#include "kxelib/gdx/gdx_int.h"

void gdx__ApproxAddPoint(GDX_APPROX* ws, const double* point, double normalised) {
    // Only the last stored point is compared, axis by axis; a dropped point adds no parameters
    // either, which keeps both arrays in step.
    if (ws->drop_coincident && !ws->points.empty()) {
        const double* last = &ws->points[ws->points.size() - 3];
        const double tol = gdx_Tol(ZERO_TOL);
        if (std::fabs(last[0] - point[0]) <= tol && std::fabs(last[1] - point[1]) <= tol &&
            std::fabs(last[2] - point[2]) <= tol)
            return;
    }
    ws->points.insert(ws->points.end(), point, point + 3);
    if (ws->point_type == GDX_APPROX_POINTS_PARMS) {
        ws->parms.push_back(normalised);
        ws->parms.push_back(0.0);
    }
}
