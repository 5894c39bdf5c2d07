/*
 * Sweeps a curve about an axis into a surface whose circles are fitted B-splines. The control
 * point farthest from the axis fixes the relative tolerance, which yields the sample and control
 * point counts for the circles. Each control point of the curve is then rotated to the sample
 * positions, a B-spline is fitted to them, and its points fill one row or column of the net. The
 * entry function runs this body under a memory guard, since the vectors may throw.
 */
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_surffit_int.h"

namespace {
// The fit's factorised matrix, made by the first line for the others.
struct RevSurfFitMatrix {
    double* block = nullptr;
    RevSurfFitMatrix() = default;
    // Copying is barred, as two owners would free the same block twice.
    RevSurfFitMatrix(const RevSurfFitMatrix&) = delete;
    RevSurfFitMatrix& operator=(const RevSurfFitMatrix&) = delete;
    ~RevSurfFitMatrix() { std::free(block); }
};

// The surface swept by the curve turning about the axis, the circles replaced by non-rational
// B-splines fitted to sampled positions on them; GDX_REV_ALONG_U: the circles run in u.
KXX_CODE NonRatApproxNurbRevSurfBody(int options, int model, const double* axis_pnt,
                                     const double* axis_dir, const gdx_nurb_curve* curve,
                                     double angle, int degree, double tol, GDX_OUT* out) {
    // The negated test also refuses an angle that is not a number.
    if (degree < 2 || degree > 4 || !(angle > 0.0 && angle <= kGdxTwoPi)) return GDX_BADDATA;
    const int np = curve->num_of_ctrl_pts;
    std::vector<double> P(3 * static_cast<std::size_t>(np));
    double R = 0.0;
    for (int i = 0; i < np; ++i) {
        gdx__GetNurbCurveCtrlPoint(curve, i, &P[3 * i]);
        double foot[3], t = 0.0;
        mth_PointToLine(2, axis_pnt, axis_dir, &P[3 * i], foot, &t);
        // The widest circle has the smallest tol / R, so its counts serve the narrower ones too:
        // tol 0.01 at radius 50 asks for 2e-4.
        R = std::max(R, mth_GetDistance(3, foot, &P[3 * i]));
    }
    // With the control points all on the axis there would be no radius to divide by.
    if (!(R > gdx_Tol(MODEL_SPACE_PNT_TOL))) return GDX_BADDATA;
    int ns = 0, nc = 0;
    // The degree and angle checks above match those inside this call, so its return code needs no
    // test.
    gdx__NonRatCircleApproxUtil(0, degree, angle, tol / R, &ns, &nc);
    // Only an angle exactly equal to kGdxTwoPi counts as a full turn; one just below it gives an
    // open sweep.
    const bool in_u = options & GDX_REV_ALONG_U, full = angle == kGdxTwoPi;
    gdx_nurb_surf* raw = nullptr;
    if (const KXX_CODE rc =
            gdx__NewNurbSurf(model, in_u ? degree : curve->degree, in_u ? curve->degree : degree,
                             in_u ? nc : np, in_u ? np : nc, &raw))
        return rc;
    GdxSurfPtr s(raw);
    mda_SetOrigDbptr(0, s.get(), curve->hdr.orig_db_ptr);
    s->type = 0, s->rational = curve->rational;
    double* circle_knots = in_u ? s->u_knots : s->v_knots;
    // Clamped uniform knots on 0 to 1: nc = 5 with degree 2 gives 0 0 0 1/3 2/3 1 1 1.
    for (int i = 0; i <= nc + degree; ++i)
        circle_knots[i] = i <= degree ? 0.0 : i >= nc ? 1.0 : double(i - degree) / (nc - degree);
    std::copy_n(curve->knots, curve->num_of_knots, in_u ? s->v_knots : s->u_knots);
    double* cb = in_u ? s->u_bounds : s->v_bounds;
    double* kb = in_u ? s->v_bounds : s->u_bounds;
    cb[0] = 0.0, cb[1] = 1.0, kb[0] = curve->bounds[0], kb[1] = curve->bounds[1];
    (in_u ? s->u_closed : s->v_closed) = full ? 1 : 0;
    (in_u ? s->v_closed : s->u_closed) = curve->closed;
    (in_u ? s->u_periodic : s->v_periodic) = 0;
    (in_u ? s->v_periodic : s->u_periodic) = curve->periodic;
    std::vector<double> params(ns), matrices(12 * static_cast<std::size_t>(ns)),
        samples(3 * static_cast<std::size_t>(ns)), line(4 * static_cast<std::size_t>(nc));
    const double origin[3] = {0, 0, 0};
    double O[3], t = 0.0;
    mth_PointToLine(2, axis_pnt, axis_dir, origin, O, &t);
    for (int k = 0; k < ns; ++k) {
        // The last parameter and angle are set outright, as the division could round them off the
        // end.
        params[k] = k == ns - 1 ? 1.0 : double(k) / (ns - 1);
        const double a = k == ns - 1 ? angle : k * angle / (ns - 1);
        // An axis without a direction turns nothing: the circles would be left unset.
        if (k > 0 && !(full && k == ns - 1))
            if (const KXX_CODE rc = mth_MatrixRotateAboutAxis(0, O, axis_dir, a, &matrices[12 * k]))
                return rc;
    }
    RevSurfFitMatrix matrix;
    KXX_CODE rc = 0;
    for (int i = 0; i < np && rc == 0; ++i) {
        const double* p = &P[3 * i];
        std::copy_n(p, 3, &samples[0]);
        for (int k = 1; k < ns; ++k) {
            // On a full turn the closing sample is the start point itself, not a rotated copy, so
            // rounding opens no gap at the seam. No matrix was made for it.
            if (full && k == ns - 1)
                std::copy_n(p, 3, &samples[3 * k]);
            else
                mth_TransformPoint(0, p, &matrices[12 * k], &samples[3 * k]);
        }
        // The first call gets 1 and leaves its factorised matrix in the block; later calls get 0
        // and reuse it, which holds because parameters and knots are the same for each control
        // point.
        rc = gdx__LsNurbSurfCtrlPts(i == 0 ? 1 : 0, samples.data(), ns, params.data(), circle_knots,
                                    nc, degree + 1, &matrix.block, line.data());
        if (rc != 0) break;
        // Scaling all four homogeneous coordinates leaves the position alone and passes the
        // curve's weight on to the circle's points.
        const double w = curve->ctrl_pts[4 * i + 3];
        if (curve->rational && w != 1.0)
            for (double& x : line) x *= w;
        for (int j = 0; j < nc; ++j) {
            // With the circles in u, control point i fills net row i; otherwise it fills column i,
            // one point in each row.
            double* c = in_u ? &s->ctrl_pts[i][4 * j] : &s->ctrl_pts[j][4 * i];
            std::copy_n(&line[4 * j], 4, c);
        }
    }
    if (rc != 0) return rc;
    return gdx__Deliver(options & GDX_CONVERT_ENTER, s.release(), out);
}
}  // namespace

KXX_CODE gdx__NonRatApproxNurbRevSurf(int options, int model, const double* axis_pnt,
                                      const double* axis_dir, const gdx_nurb_curve* curve,
                                      double angle, int degree, double tol, GDX_OUT* out) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return NonRatApproxNurbRevSurfBody(options, model, axis_pnt, axis_dir, curve, angle, degree,
                                           tol, out);
    });
}
