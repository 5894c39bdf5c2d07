/*
 * Estimates the size of a NURBS surface in u and v as mean control polygon lengths, without
 * evaluating the surface.
 */
#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

namespace {
// The mean polygon length of at most seven lines of the net: every step-th and the last.
double RsnMeanPolygon(const gdx_nurb_surf* s, bool rows) {
    const int along = (rows ? s->num_of_u_ctrl_pts : s->num_of_v_ctrl_pts) - 1;
    const int across = (rows ? s->num_of_v_ctrl_pts : s->num_of_u_ctrl_pts) - 1;
    const int step = across >= 7 ? across / 5 + 1 : 1;
    const auto point = [&](int a, int b, double* out) {
        const double* P = rows ? s->ctrl_pts[b] + 4 * a : s->ctrl_pts[a] + 4 * b;
        // Control points are stored multiplied by their weight, so distances need the division
        // first.
        const double w = s->rational ? P[3] : 1.0;
        for (int k = 0; k < 3; ++k) out[k] = P[k] / w;
    };
    double sum = 0.0;
    int lines = 0;
    for (int b = 0;; b += step) {
        // The clamp brings in the last line and lets the equality test below end the loop.
        if (b > across) b = across;
        double prev[3], cur[3];
        point(0, b, prev);
        for (int a = 1; a <= along; ++a) {
            point(a, b, cur);
            sum += mth_GetDistance(3, prev, cur);
            for (int k = 0; k < 3; ++k) prev[k] = cur[k];
        }
        ++lines;
        if (b == across) break;
    }
    return sum / lines;
}
}  // namespace

KXX_CODE gdx__RoughSizeNurbSurf(int /*options*/, const gdx_nurb_surf* s, double* u_size,
                                double* v_size) {
    *u_size = RsnMeanPolygon(s, true);
    *v_size = RsnMeanPolygon(s, false);
    return 0;
}
