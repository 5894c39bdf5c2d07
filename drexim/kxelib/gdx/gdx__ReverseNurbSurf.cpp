#include <algorithm>
#include <utility>

#include "kxelib/gdx/gdx_surface_int.h"

// One direction per call: its knots and bounds mirrored on s = first + last knot, its points in
// every line turned round. Counts, flags and the form stay.
KXX_CODE gdx__ReverseNurbSurf(int options, gdx_nurb_surf* s) {
    const bool u = (options & GDX_REVERSE_U) != 0, v = (options & GDX_REVERSE_V) != 0;
    if (u && v) return GDX_BADDATA;
    if (!u && !v) return 0;
    // Lines are turned round in place: a record whose counts disagree would be written past.
    if (!gdx__NurbSurfCountsAgree(s)) return GDX_BADDATA;
    double* K = u ? s->u_knots : s->v_knots;
    const int nk = u ? s->num_of_u_knots : s->num_of_v_knots;
    double* b = u ? s->u_bounds : s->v_bounds;
    const double sum = K[0] + K[nk - 1];
    const double b0 = b[0];
    b[0] = sum - b[1], b[1] = sum - b0;
    const int nu = s->num_of_u_ctrl_pts, nv = s->num_of_v_ctrl_pts;
    if (u) {
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu / 2; ++i)
                std::swap_ranges(s->ctrl_pts[j] + 4 * i, s->ctrl_pts[j] + 4 * i + 4,
                                 s->ctrl_pts[j] + 4 * (nu - 1 - i));
    } else {
        for (int j = 0; j < nv / 2; ++j)
            std::swap_ranges(s->ctrl_pts[j], s->ctrl_pts[j] + 4 * nu, s->ctrl_pts[nv - 1 - j]);
    }
    for (int i = 0, k = nk - 1; i <= k; ++i, --k) {
        const double a = sum - K[k], c = sum - K[i];
        K[i] = a, K[k] = c;
    }
    return 0;
}
