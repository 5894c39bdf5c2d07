#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"

// Knots raised to multiplicity p cut the curve into Bezier segments; each segment's control
// points become power coefficients in the local parameter t - t[i].
KXX_CODE gdx__NurbCurveToParmSpl(int options, int model, const gdx_nurb_curve* curve, double tol,
                                 GDX_OUT* out) {
    const int p = curve->degree, q = p + 1;
    gdx_nurb_curve* work = nullptr;
    const int last0 = curve->num_of_knots - 1;
    if (curve->bounds[0] > curve->knots[0] || curve->bounds[1] < curve->knots[last0]) {
        GDX_OUT piece{};
        if (const KXX_CODE rc = gdx_ExtractSubCurve(0, model, curve, curve->bounds[0],
                                                    curve->bounds[1], tol, &piece))
            return rc;
        work = static_cast<gdx_nurb_curve*>(piece.entity);
        if (const KXX_CODE rc = gdx_ReparmNurbCurve(0, work, 0.0, 1.0)) {
            gdx__Discard(work);
            return rc;
        }
    } else if (const KXX_CODE rc = gdx__CopyNurbCurve(0, model, curve, &work)) {
        return rc;
    }
    const double ktol = gdx_Tol(KNOT_TOL);
    std::vector<int> mults;
    mults.reserve(work->num_of_knots);
    int j = q, nsegs = 1;
    while (work->knots[j] < work->knots[work->num_of_knots - 1]) {
        ++nsegs;
        const double* U = work->knots;
        int m = 1;
        for (int k = j + 1; k < work->num_of_knots && U[k] - U[j] < ktol; ++k) ++m;
        if (m < p) {
            int mult = 0;
            if (const KXX_CODE rc = gdx_InsertKnotCurve(0, work, U[j], p, &mult)) {
                gdx__Discard(work);
                return rc;
            }
            m = p;
        }
        mults.push_back(m);
        j += m;
    }
    mults.push_back(q);  // the end run
    int dim = 3;
    double z = 0.0;
    if (work->xy_planar) {
        dim = 2;
    } else if (work->planar && std::fabs(work->plane_normal[0]) <= kGdxEpsilon &&
               std::fabs(work->plane_normal[1]) <= kGdxEpsilon) {
        dim = 2;
        z = work->ctrl_pts[2];
    }
    void* e = nullptr;
    KXX_CODE rc = mda_MallocEntity2(0, model, GDX_SPLINE_CURVE_TF, &e);
    auto* spline = static_cast<gdx_spline_curve*>(e);
    if (rc == 0) {
        mda_SetOrigDbptr(1, spline, curve->hdr.orig_db_ptr);
        spline->xy_planar = curve->xy_planar;
        rc = mda_Malloc(0, spline, sizeof(double) * (nsegs + 1), &spline->t);
    }
    if (rc == 0)
        rc = mda_MallocArray(0, spline, sizeof(double), &spline->xyz_coefs, 2, nsegs, 3 * q);
    double** B = nullptr;
    if (rc == 0) rc = gdx__AllocateBezierMatrix(0, q, &B);
    if (rc != 0) {
        if (spline != nullptr) mda_FreeEntity(0, spline);
        gdx__Discard(work);
        return rc;
    }
    const double* U = work->knots;
    const double* P = work->ctrl_pts;
    spline->t[0] = U[0];
    for (int s = 0, e0 = q, c = 0; s < nsegs; ++s) {
        double* row = spline->xyz_coefs[s];
        if (dim == 2) {
            row[2 * q] = z;
            for (int k = 1; k < q; ++k) row[2 * q + k] = 0.0;
        }
        spline->t[s + 1] = U[e0];
        const double delta = spline->t[s + 1] - spline->t[s];
        double scale = 1.0;
        for (int k = 0; k <= p; ++k) {
            for (int d = 0; d < dim; ++d) {
                double a = 0.0;
                for (int i = 0; i <= k; ++i) a += B[k][i] * P[4 * (c + i) + d];
                row[d * q + k] = a / scale;
            }
            scale *= delta;
        }
        e0 += mults[s];
        c += mults[s];
    }
    gdx__FreeBezierMatrix(0, B);
    gdx__Discard(work);
    spline->type = 6;
    spline->degree = p;
    spline->nsegs = nsegs;
    spline->order = q;
    return gdx__Deliver(options, spline, out);
}
