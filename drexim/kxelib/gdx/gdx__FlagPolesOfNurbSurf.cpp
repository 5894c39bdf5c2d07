#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"

// A NURBS surface's edge is a pole when its row or column of control points (Cartesian) stays
// within MODEL_SPACE_PNT_TOL of its first point; only clamped ends interpolate the net.
int gdx__FlagPolesOfNurbSurf(int /*options*/, const gdx_nurb_surf* s, int* answers) {
    const int nu = s->num_of_u_ctrl_pts, nv = s->num_of_v_ctrl_pts;
    const auto point = [&](int i, int j, double* p) {
        const double* P = s->ctrl_pts[j] + 4 * i;
        const double w = s->rational ? P[3] : 1.0;
        for (int k = 0; k < 3; ++k) p[k] = P[k] / w;
    };
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    const auto collapsed = [&](bool row, int index) {
        double first[3], p[3];
        const int count = row ? nu : nv;
        row ? point(0, index, first) : point(index, 0, first);
        for (int k = 1; k < count; ++k) {
            row ? point(k, index, p) : point(index, k, p);
            if (mth_GetDistance(3, first, p) > tol) return 0;
        }
        return 1;
    };
    answers[0] = collapsed(true, 0);
    answers[1] = collapsed(false, nu - 1);
    answers[2] = collapsed(true, nv - 1);
    answers[3] = collapsed(false, 0);
    return answers[0] | answers[1] | answers[2] | answers[3];
}
