/*
 * Inserts a knot into one direction of a NURBS surface by running the curve insertion over each
 * control line of that direction. The lines share one knot vector, so the position k and the count
 * rr are settled once, before the loop. The old arrays are read throughout and replaced only at
 * the end, so an earlier error leaves the surface unchanged.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
KXX_CODE InsertKnotSurfaceBody(int options, gdx_nurb_surf* s, double u, int r, int* multiplicity) {
    if (!gdx__NurbSurfCountsAgree(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    // A NaN would pass the range test below, since both of its comparisons come out false.
    if (std::isnan(u)) return mpm__SetError(0, GDX_PARMOUTOFRANGE, MPM_ERROR);
    const bool in_u = (options & GDX_INSERT_IN_U) != 0;
    const int p = in_u ? s->u_degree : s->v_degree;
    const int nk = in_u ? s->num_of_u_knots : s->num_of_v_knots;
    const int n1 = in_u ? s->num_of_u_ctrl_pts : s->num_of_v_ctrl_pts;  // points on a line
    const int lines = in_u ? s->num_of_v_ctrl_pts : s->num_of_u_ctrl_pts;
    const double* U = in_u ? s->u_knots : s->v_knots;
    int k = 0;
    const int mult = gdx__SnapInsertKnot(U, nk, p + 1, &u, &k);
    // Outside the knot range the new vector would be out of order.
    if (u < U[p] || u > U[n1]) return mpm__SetError(0, GDX_PARMOUTOFRANGE, MPM_ERROR);
    *multiplicity = mult;
    // Caps the total at the degree: p = 3, mult = 2 and r = 4 leave rr = 1. A zero or negative r
    // ends here as well, with the existing multiplicity reported.
    const int rr = r > p - mult ? p - mult : r;
    if (rr <= 0) return 0;

    std::vector<double> knots;
    knots.reserve(nk + rr);
    knots.insert(knots.end(), U, U + k + 1);
    knots.insert(knots.end(), rr, u);
    knots.insert(knots.end(), U + k + 1, U + nk);
    // Each control line in turn through the curve insertion.
    const int nu_new = in_u ? n1 + rr : s->num_of_u_ctrl_pts;
    const int nv_new = in_u ? s->num_of_v_ctrl_pts : n1 + rr;
    // The cast comes first so that the product of the two counts is not formed in int.
    std::vector<double> net(4 * static_cast<std::size_t>(nu_new) * nv_new), line(4 * n1),
        out(4 * (n1 + rr));
    // This curve borrows the surface's knots and the line buffer without owning either, so line
    // must not be resized while the view is in use.
    gdx_nurb_curve view{};
    view.degree = p, view.order = p + 1, view.num_of_knots = nk, view.num_of_ctrl_pts = n1;
    view.knots = const_cast<double*>(U), view.ctrl_pts = line.data();
    // The new net runs fastest in u: with nu = 5, point (2, 3) starts at 4 * (3 * 5 + 2) = 68.
    const auto at = [](std::vector<double>& a, int nu, int i, int j) {
        return &a[4 * (j * nu + i)];
    };
    for (int l = 0; l < lines; ++l) {
        // The old net is indexed by v first, so a u line lies within one row while a v line takes
        // one point from each row.
        for (int i = 0; i < n1; ++i)
            std::memcpy(&line[4 * i], in_u ? &s->ctrl_pts[l][4 * i] : &s->ctrl_pts[i][4 * l],
                        4 * sizeof(double));
        gdx__InsertKnotLine(&view, u, k, rr, out.data());
        for (int i = 0; i < n1 + rr; ++i)
            std::memcpy(in_u ? at(net, nu_new, i, l) : at(net, nu_new, l, i), &out[4 * i],
                        4 * sizeof(double));
    }
    // Up to this call U still points into the surface's own knots; it must not be used afterwards.
    if (const KXX_CODE rc = gdx__ReplaceNurbSurfArrays(s, in_u, knots, nu_new, nv_new, net.data()))
        return rc;
    *multiplicity = mult + rr;
    return 0;
}
}  // namespace

KXX_CODE gdx_InsertKnotSurface(int options, gdx_nurb_surf* s, double u, int r, int* multiplicity) {
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return InsertKnotSurfaceBody(options, s, u, r, multiplicity); });
}
