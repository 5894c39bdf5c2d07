/*
 * Proposes segment and point counts for approximating a NURBS surface in each direction. The
 * segments follow from the knots inside the bounds and the points from the degree; a low point
 * count is raised if the first row or column of the control net folds back.
 */
#include <algorithm>
#include <cmath>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// Repeated knots count once and the bounds not at all: 0, 0, 1, 1, 2, 2 within 0 to 2 gives 2
// spans.
int SpansInside(const double* K, int nk, double lo, double hi) {
    int spans = 1;
    for (int i = 1; i < nk; ++i)
        if (K[i] != K[i - 1] && K[i] > lo && K[i] < hi) ++spans;
    return spans;
}

int PointsPerSpan(int degree, int spans) {
    if (spans > 25) return 2;
    // Degree 3 gives 6 points; the cap of 10 takes effect from degree 6.
    return std::min(degree == 1 ? 2 : degree == 2 ? 8 : 2 * degree, 10);
}

// Whether the control polygon of n points (Cartesian, point k at at(k)) turns back by more than a
// right angle between two edges.
template <class At>
bool FoldsBack(int n, At at) {
    double prev[3] = {0, 0, 0}, low = 1.0;
    for (int k = 1; k < n; ++k) {
        double a[3], b[3], e[3];
        at(k - 1, a), at(k, b);
        for (int c = 0; c < 3; ++c) e[c] = b[c] - a[c];
        mth_UnitizeVector(3, e, e);
        // With unit edges the dot product is the cosine of the turn, negative beyond a right
        // angle. The first edge has nothing to compare with.
        if (k > 1) low = std::min(low, mth_DotVector(3, prev, e));
        std::copy_n(e, 3, prev);
    }
    return low < 0.0;
}
}  // namespace

KXX_CODE gdx__SetNurbSurfaceApproxParams(int /*options*/, const gdx_nurb_surf* s, int* u_segs,
                                         int* v_segs, int* u_pts, int* v_pts) {
    *u_segs = SpansInside(s->u_knots, s->num_of_u_knots, s->u_bounds[0], s->u_bounds[1]);
    *v_segs = SpansInside(s->v_knots, s->num_of_v_knots, s->v_bounds[0], s->v_bounds[1]);
    *u_pts = PointsPerSpan(s->u_degree, *u_segs);
    *v_pts = PointsPerSpan(s->v_degree, *v_segs);
    const auto cart = [&](int i, int j, double* p) {
        const double* c = s->ctrl_pts[j] + 4 * i;
        const double w = s->rational ? c[3] : 1.0;
        for (int k = 0; k < 3; ++k) p[k] = c[k] / w;
    };
    // Fewer than degree + 1 points occur only with more than 25 spans or from degree 10 on, so the
    // fold test is mostly skipped.
    if (*u_pts < s->u_degree + 1 && s->num_of_u_ctrl_pts > 2 &&
        FoldsBack(s->num_of_u_ctrl_pts, [&](int k, double* p) { cart(k, 0, p); }))
        *u_pts = s->u_degree + 1;
    if (*v_pts < s->v_degree + 1 && s->num_of_v_ctrl_pts > 2 &&
        FoldsBack(s->num_of_v_ctrl_pts, [&](int k, double* p) { cart(0, k, p); }))
        *v_pts = s->v_degree + 1;
    return 0;
}
