/*
 * Inserts a knot into a NURBS curve up to r times, building the new knots and points aside before
 * handing them over. On success multiplicity holds the knot's final count, whether or not anything
 * was inserted.
 */
#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

namespace {
KXX_CODE InsertKnotCurveBody(int /*options*/, gdx_nurb_curve* curve, double u, int r,
                             int* multiplicity) {
    const int p = curve->degree, n = curve->num_of_ctrl_pts - 1, m = curve->num_of_knots - 1;
    const double* U = curve->knots;
    int k = 0;
    const int s = gdx__SnapInsertKnot(U, curve->num_of_knots, curve->order, &u, &k);
    *multiplicity = s;
    // The multiplicity may not exceed the degree: with p = 3, s = 1 and r = 5, r becomes 2. At
    // full multiplicity nothing is left to insert and the curve stays as it is.
    if (s + r > p) r = p - s;
    if (r < 1) return 0;

    std::vector<double> knots, pts(4 * (n + 1 + r));
    knots.reserve(m + 1 + r);
    knots.insert(knots.end(), U, U + k + 1);
    knots.insert(knots.end(), r, u);
    knots.insert(knots.end(), U + k + 1, U + m + 1);
    // Works from the curve's old arrays, so it has to run before they are replaced.
    gdx__InsertKnotLine(curve, u, k, r, pts.data());
    if (const KXX_CODE rc =
            gdx__SetNurbArrays(curve, m + 1 + r, knots.data(), n + 1 + r, pts.data()))
        return rc;
    *multiplicity = s + r;
    return 0;
}
}  // namespace

KXX_CODE gdx_InsertKnotCurve(int options, gdx_nurb_curve* curve, double u, int r,
                             int* multiplicity) {
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return InsertKnotCurveBody(options, curve, u, r, multiplicity); });
}
