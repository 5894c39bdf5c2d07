/*
 * Converts two rail curves into a ruled NURBS surface. Each rail is copied or cut to its bounds,
 * the two copies are made compatible, and their control points become the two rows in v. The rails
 * passed in are not changed, and the working copies are freed on every return.
 */
#include <algorithm>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

namespace {
// Lets the unique pointers release curves through the library's own free call instead of delete.
struct RtnFreeCurve {
    void operator()(gdx_nurb_curve* c) const { mda_FreeEntity(0, c); }
};
using RtnCurvePtr = std::unique_ptr<gdx_nurb_curve, RtnFreeCurve>;

// The rail's piece over its bounds as a curve of its own whose knot range is those bounds.
KXX_CODE RtnWorkingRail(const gdx_nurb_curve* rail, int model, double tol, RtnCurvePtr* out) {
    gdx_nurb_curve* c = nullptr;
    // The comparison is exact: a rail whose bounds are its end knots is copied whole, and one that
    // differs at all is cut.
    if (rail->bounds[0] == rail->knots[0] &&
        rail->bounds[1] == rail->knots[rail->num_of_knots - 1]) {
        if (const KXX_CODE rc = gdx__CopyNurbCurve(0, model, rail, &c)) return rc;
    } else {
        GDX_OUT piece{};
        if (const KXX_CODE rc =
                gdx_ExtractSubCurve(0, model, rail, rail->bounds[0], rail->bounds[1], tol, &piece))
            return rc;
        c = static_cast<gdx_nurb_curve*>(piece.entity);
    }
    out->reset(c);
    return 0;
}
}  // namespace

// The rails, made compatible on working copies, are the two control rows of a degree-1 direction.
KXX_CODE gdx__RuledToNurbSurf(int options, int model, const gdx_nurb_curve* first,
                              const gdx_nurb_curve* second, double tol, GDX_OUT* out) {
    RtnCurvePtr a, b;
    if (const KXX_CODE rc = RtnWorkingRail(first, model, tol, &a)) return rc;
    if (const KXX_CODE rc = RtnWorkingRail(second, model, tol, &b)) return rc;
    gdx_nurb_curve* rails[2] = {a.get(), b.get()};
    if (const KXX_CODE rc = gdx__MakeNurbCurvesCompatible(0, 2, rails)) return rc;
    const int n = a->num_of_ctrl_pts;
    // The surface has one u knot vector and one row length, both taken from a, so b must match
    // before its points are copied with a's count.
    if (b->num_of_ctrl_pts != n || b->num_of_knots != a->num_of_knots)
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    gdx_nurb_surf* s = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbSurf(model, a->degree, 1, n, 2, &s)) return rc;
    s->type = 8;
    // Rationality and closure are read from the original rails; the surface closes in u only if
    // both rails do.
    s->rational = (first->rational || second->rational) ? 1 : 0;
    s->u_closed = (first->closed && second->closed) ? 1 : 0;
    s->u_periodic = a->periodic, s->v_closed = 0, s->v_periodic = 0;
    std::copy_n(a->knots, a->num_of_knots, s->u_knots);
    s->u_bounds[0] = a->knots[0], s->u_bounds[1] = a->knots[a->num_of_knots - 1];
    gdx__LinearDirection(s->v_knots, s->v_bounds);
    // Each control point takes four doubles, weight included, hence 4 * n values per row.
    std::copy_n(a->ctrl_pts, 4 * n, s->ctrl_pts[0]);
    std::copy_n(b->ctrl_pts, 4 * n, s->ctrl_pts[1]);
    return gdx__DeliverSurf(options, 0, s, out);
}
