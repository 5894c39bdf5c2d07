/*
 * Prepares a working copy of each usable member, cut to its bounds where these differ from its
 * knot range. The copies are then reparametrised onto consecutive slices of 0 to 1 and raised to
 * one degree, and finally their control points and knots are strung together into a new curve.
 * Members are only read; the changes fall on the copies.
 */
#include <algorithm>
#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

namespace {
// Holds the working copies so that each early return discards them.
struct WorkCopies {
    std::vector<gdx_nurb_curve*> list;
    ~WorkCopies() {
        for (gdx_nurb_curve* c : list) gdx__Discard(c);
    }
};
}  // namespace

// Joins NURBS curves end to end over [0, 1]: common degree, each member's share of the
// parameter proportional to its own parameter length, joints of multiplicity p.
KXX_CODE gdx__CompositeToNurbCurve(int options, int model, int n, gdx_nurb_curve* const* members,
                                   double tol, GDX_OUT* out) {
    if (n < 1) return mpm__SetError(0, GDX_NOCOMPOSITE, MPM_ERROR);
    WorkCopies work;
    int p = 0;
    for (int i = 0; i < n; ++i) {
        const gdx_nurb_curve* m = members[i];
        // Taken before the skip below, so a member with too few points to be joined still counts
        // towards the common degree.
        p = std::max(p, static_cast<int>(m->degree));
        if (m->num_of_ctrl_pts < 2) continue;
        GDX_OUT piece{};
        const double* U = m->knots;
        // The joining step uses whole knot ranges, so a member trimmed by its bounds must be cut
        // first.
        if (m->bounds[0] != U[0] || m->bounds[1] != U[m->num_of_knots - 1]) {
            if (const KXX_CODE rc =
                    gdx_ExtractSubCurve(0, model, m, m->bounds[0], m->bounds[1], tol, &piece))
                return rc;
        } else {
            gdx_nurb_curve* copy = nullptr;
            if (const KXX_CODE rc = gdx__CopyNurbCurve(0, model, m, &copy)) return rc;
            piece.entity = copy;
        }
        work.list.push_back(static_cast<gdx_nurb_curve*>(piece.entity));
    }
    if (work.list.empty()) return mpm__SetError(0, GDX_NOCOMPOSITE, MPM_ERROR);

    double total = 0.0;
    for (const gdx_nurb_curve* c : work.list) total += c->knots[c->num_of_knots - 1] - c->knots[0];
    double start = 0.0;
    bool rational = false, xy = true;
    // Neighbours share their joint point, so each curve adds one less than it has: two curves of 4
    // points give 1 + 3 + 3 = 7.
    int points = 1;
    for (gdx_nurb_curve* c : work.list) {
        // Parameter lengths 1 and 3 give shares 0.25 and 0.75. If the total is zero the range is
        // split evenly, which avoids dividing by it.
        const double share = total > 0.0 ? (c->knots[c->num_of_knots - 1] - c->knots[0]) / total
                                         : 1.0 / work.list.size();
        gdx_ReparmNurbCurve(0, c, start, start + share);
        c->bounds[0] = start, c->bounds[1] = start + share;
        start += share;
        while (c->degree < p)
            if (const KXX_CODE rc = gdx_ElevateCurveDegree(0, c)) return rc;
        rational = rational || c->rational;
        xy = xy && c->xy_planar;
        // Counted after the degree is raised, because that adds control points.
        points += c->num_of_ctrl_pts - 1;
    }
    gdx_nurb_curve* r = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbCurve(model, p, points, &r)) return rc;
    mda_SetOrigDbptr(0, r, members[0]->hdr.orig_db_ptr);
    r->periodic = 0;
    r->rational = rational;
    r->xy_planar = xy;
    r->type = GDX_NURB_COMPOSITE;
    r->bounds[0] = 0.0, r->bounds[1] = 1.0;

    double* P = r->ctrl_pts;
    double* U = r->knots;
    int np = 0, nk = 0;
    // The extra first knot; the loop below skips knot 0 of each member.
    U[nk++] = 0.0;
    for (std::size_t i = 0; i < work.list.size(); ++i) {
        const gdx_nurb_curve* c = work.list[i];
        const double* Q = c->ctrl_pts;
        const double w0 = c->rational ? Q[3] : 1.0;
        double scale = 1.0;
        if (i == 0) {
            for (int q = 0; q < 4; ++q) P[q] = Q[q];
            if (!c->rational) P[3] = 1.0;
            np = 1;
        } else {
            const double w_prev = P[4 * (np - 1) + 3];
            // Multiplying all four homogeneous coordinates by one factor keeps the member's shape
            // and lets its first weight match the weight already at the joint: 0.5 there and 1
            // here give a scale of 0.5.
            if (rational && w_prev != w0) scale = w_prev / w0;
            // The joint: midpoint of the previous end and this start, at the previous weight.
            double* last = P + 4 * (np - 1);
            for (int q = 0; q < 3; ++q) last[q] = 0.5 * (last[q] + (w_prev / w0) * Q[q]);
        }
        for (int j = 1; j < c->num_of_ctrl_pts; ++j, ++np) {
            for (int q = 0; q < 4; ++q) P[4 * np + q] = scale * Q[4 * j + q];
            if (!c->rational) P[4 * np + 3] = scale;
        }
        // Leaves out the closing p + 1 knots, so a joint appears p times, from the next member's
        // start. Two cubics of 4 points store 1 + 3 + 3 knots, and the 4 final ones make 11 = 7 +
        // 3 + 1.
        for (int j = 1; j <= c->num_of_knots - p - 2; ++j) U[nk++] = c->knots[j];
    }
    for (int j = 0; j <= p; ++j) U[nk++] = 1.0;

    if (xy) {
        r->planar = 1;
        r->plane_normal[0] = r->plane_normal[1] = 0.0, r->plane_normal[2] = 1.0;
    } else if (const KXX_CODE rc = gdx_SetNurbCurvePlanarFlag(0, r, gdx_Tol(COPLANAR_TOL))) {
        // The new curve is not in the working list, so it has to be discarded separately.
        gdx__Discard(r);
        return rc;
    }
    gdx_SetNurbCurveClosedFlag(0, r, tol);
    return gdx__Deliver(options, r, out);
}
