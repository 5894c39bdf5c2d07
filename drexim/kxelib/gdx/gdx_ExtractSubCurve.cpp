#include <cmath>

#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"

// Knots at t0 and t1 raised to multiplicity p make the piece's ends control points; the piece is
// cut out of the knot vector with clamped ends and keeps the source's parameters.
KXX_CODE gdx_ExtractSubCurve(int options, int model, const gdx_nurb_curve* curve, double t0,
                             double t1, double tol, GDX_OUT* out) {
    const double ktol = gdx_Tol(KNOT_TOL);
    const int p = curve->degree;
    const double* S = curve->knots;
    // Outside the knot domain there is no piece to cut (written so that a NaN end is refused too).
    if (!(t1 > t0 + ktol) || t0 < S[p] - ktol || t1 > S[curve->num_of_ctrl_pts] + ktol)
        return mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, curve->hdr.db_ptr);
    gdx_nurb_curve* work = nullptr;
    if (const KXX_CODE rc = gdx__CopyNurbCurve(0, model, curve, &work)) return rc;
    KXX_CODE rc = 0;
    {
        const int last = work->num_of_knots - 1;
        const double* U = work->knots;
        if (U[0] != U[p] || U[last] != U[last - p]) rc = gdx__UnclampToClampNurbCurve(0, work);
    }
    const double first = work->knots[0], end = work->knots[work->num_of_knots - 1];
    const bool cut0 = std::fabs(t0 - first) > ktol, cut1 = std::fabs(t1 - end) > ktol;
    int mult = 0;
    if (rc == 0 && cut0) rc = gdx_InsertKnotCurve(0, work, t0, p, &mult);
    if (rc == 0 && cut1) rc = gdx_InsertKnotCurve(0, work, t1, p, &mult);
    if (rc != 0) {
        gdx__Discard(work);
        return rc;
    }
    gdx_nurb_curve* result = work;
    if (!cut0 && !cut1) {
        mda_SetOrigDbptr(1, work, curve->hdr.orig_db_ptr);
        work->periodic = 0;
        return gdx__Deliver(options, work, out);
    }
    const double* U = work->knots;
    int i = 1;
    while (std::fabs(t0 - U[i]) > ktol) ++i;
    if (std::fabs(t0 - U[i + p]) <= ktol) ++i;  // a break: the piece takes the last p of the run
    t0 = U[i];
    int k = i + p;
    while (std::fabs(t1 - U[k]) > ktol) ++k;
    t1 = U[k];
    k += p - 1;
    const int nk = k - i + 3, np = k - i + 2 - p;
    rc = gdx__NewNurbCurve(model, p, np, &result);
    if (rc != 0) {
        gdx__Discard(work);
        return rc;
    }
    mda_SetOrigDbptr(1, result, curve->hdr.orig_db_ptr);
    result->rational = curve->rational;
    result->type = curve->type;
    result->planar = curve->planar;
    result->xy_planar = curve->xy_planar;
    result->periodic = 0;
    if (curve->planar)
        for (int c = 0; c < 3; ++c) result->plane_normal[c] = curve->plane_normal[c];
    result->knots[0] = t0;
    for (int j = i; j <= k; ++j) result->knots[j - i + 1] = U[j];
    result->knots[nk - 1] = t1;
    for (int j = 0; j < 4 * np; ++j) result->ctrl_pts[j] = work->ctrl_pts[4 * (i - 1) + j];
    result->bounds[0] = std::max(curve->bounds[0], t0);
    result->bounds[1] = std::min(curve->bounds[1], t1);
    gdx__Discard(work);
    if (result->rational) {
        const double w = result->ctrl_pts[3];
        bool equal = true;
        for (int j = 1; j < np && equal; ++j) equal = result->ctrl_pts[4 * j + 3] == w;
        if (equal) {
            result->rational = 0;
            if (w != 1.0)
                for (int j = 0; j < np; ++j) {
                    double* P = result->ctrl_pts + 4 * j;
                    for (int c = 0; c < 3; ++c) P[c] /= P[3];
                    P[3] = 1.0;
                }
        }
    }
    gdx_SetNurbCurveClosedFlag(0, result, tol);
    // Flags left as the source had them would be a wrong answer given as a result.
    if (const KXX_CODE planar = gdx_SetNurbCurvePlanarFlag(0, result, gdx_Tol(COPLANAR_TOL))) {
        gdx__Discard(result);
        return planar;
    }
    return gdx__Deliver(options, result, out);
}
