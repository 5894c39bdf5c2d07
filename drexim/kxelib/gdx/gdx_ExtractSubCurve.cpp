#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

// Knots at t0 and t1 inserted to multiplicity p make the end points control points; the piece
// between is kept with clamped ends.
KXX_CODE gdx_ExtractSubCurve(int options, int model, const gdx_nurb_curve* curve, double t0,
                             double t1, double /*tol*/, GDX_OUT* out) {
    const int p = curve->degree;
    const double* K = curve->knots;
    if (t1 <= t0 || t0 < K[p] || t1 > K[curve->num_of_knots - curve->order])
        return mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, curve->hdr.db_ptr);
    gdx_nurb_curve* work = nullptr;
    if (const KXX_CODE rc = gdx__CopyNurbCurve(0, model, curve, &work)) return rc;
    int mult = 0;
    KXX_CODE rc = gdx_InsertKnotCurve(0, work, t0, p, &mult);
    if (rc == 0) rc = gdx_InsertKnotCurve(0, work, t1, p, &mult);
    if (rc != 0) {
        gdx__Discard(work);
        return rc;
    }
    const double* U = work->knots;
    const int m = work->num_of_knots - 1;
    int last0 = 0;  // last knot equal to t0
    while (last0 < m && U[last0 + 1] <= t0) ++last0;
    int first1 = m;  // first knot equal to t1
    while (first1 > 0 && U[first1 - 1] >= t1) --first1;
    std::vector<double> knots(p + 1, t0);
    for (int i = last0 + 1; i < first1; ++i) knots.push_back(U[i]);
    knots.insert(knots.end(), p + 1, t1);
    const int from = last0 - p, count = first1 - 1 - from + 1;
    std::vector<double> pts(work->ctrl_pts + 4 * from, work->ctrl_pts + 4 * (from + count));
    rc = gdx__SetNurbArrays(work, static_cast<int>(knots.size()), knots.data(), count, pts.data());
    if (rc != 0) {
        gdx__Discard(work);
        return rc;
    }
    work->bounds[0] = t0;
    work->bounds[1] = t1;
    work->periodic = 0;
    return gdx__Deliver(options, work, out);
}
