/*
 * Builds the NURBS surface at a signed distance from a NURBS base, choosing the route by the
 * base's type. Planes are translated, cylinders and spheres have their control points scaled about
 * the axis or centre, and extrusions and revolutions have their generating curve offset and swept
 * again. Those last two may decline by leaving done false with status 0; they and the remaining
 * types then go to a loop that samples offset points, fits them, measures the fit and refines the
 * samples and knots. Whichever route succeeds leaves a new entity in made, delivered once at the
 * end.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_surffit_int.h"

namespace {
// The unit normal of the base at its first knots.
KXX_CODE gdx__FirstNormal(const gdx_nurb_surf* s, double* P, double* n) {
    double extra[9];
    int status = 0;
    return gdx_EvalNurbSurfNormal(0, s, s->u_knots[0], s->v_knots[0], P, n, extra, &status);
}

// Every control point moved to F + f (P - F), the weight kept.
void gdx__ScalePoint(double* c, const double* F, double f) {
    // Control points are homogeneous (wx, wy, wz, w), so F is multiplied by the weight while c[3]
    // itself stays. With w = 2, x = 10, F = 0 and f = 1.5 the stored 20 becomes 30, which is x =
    // 15.
    for (int k = 0; k < 3; ++k) c[k] = f * c[k] + c[3] * (1.0 - f) * F[k];
}

// The side the distance moves to: towards the centre when the normal points at it.
double gdx__RadialFactor(const double* centre, const double* P0, const double* n, double d,
                         double r) {
    double to[3];
    mth_SubtractVector(3, centre, P0, to);
    // With r = 10 and d = 2 a normal pointing at the centre gives 0.8 and one pointing away gives
    // 1.2; a negative d swaps the two.
    return mth_DotVector(3, to, n) > 0.0 ? 1.0 - d / r : 1.0 + d / r;
}

KXX_CODE gdx__OffsetCylinder(int model, const gdx_nurb_surf* base, double d, gdx_nurb_surf** out) {
    double P[3], n[3], r = 0, height = 0, A0[3], A1[3], P0[3];
    int straight = 0;
    if (const KXX_CODE rc = gdx__FirstNormal(base, P, n)) return rc;
    if (const KXX_CODE rc =
            gdx__CylinderParametersFromNurb(0, base, &r, &height, A0, A1, P0, &straight))
        return rc;
    const double f = gdx__RadialFactor(A0, P0, n, d, r);
    gdx_nurb_surf* s = nullptr;
    if (const KXX_CODE rc = gdx__CopyNurbSurf(0, model, base, &s)) return rc;
    // A section is one circle of control points: one u index when the axis runs along u.
    const bool along_u = straight == 1;
    const int sections = along_u ? s->num_of_u_ctrl_pts : s->num_of_v_ctrl_pts;
    const int across = along_u ? s->num_of_v_ctrl_pts : s->num_of_u_ctrl_pts;
    // Control points lie in rows of constant v index with u running inside the row, four doubles
    // each. k picks the section and i the point within it, whichever parameter runs along the
    // axis.
    const auto ctrl = [&](int k, int i) {
        return along_u ? &s->ctrl_pts[i][4 * k] : &s->ctrl_pts[k][4 * i];
    };
    double F[3], prev[3];
    std::copy_n(A0, 3, prev);
    for (int k = 0; k < sections; ++k) {
        if (k == 0) {
            std::copy_n(A0, 3, F);
        } else if (k == sections - 1) {
            std::copy_n(A1, 3, F);
        } else {
            // An inner section gets its axis point by projecting its first control point, divided
            // by its weight, on the line from the previous axis point to A1. The end sections take
            // A0 and A1 as given.
            const double* c = ctrl(k, 0);
            const double q[3] = {c[0] / c[3], c[1] / c[3], c[2] / c[3]};
            double t = 0.0;
            mth_PointToLine(0, prev, A1, q, F, &t);
        }
        // The whole circle shares one F, so its points move square to the axis and the section
        // keeps its place along it.
        for (int i = 0; i < across; ++i) gdx__ScalePoint(ctrl(k, i), F, f);
        std::copy_n(F, 3, prev);
    }
    *out = s;
    return 0;
}

KXX_CODE gdx__OffsetSphere(int model, const gdx_nurb_surf* base, double d, gdx_nurb_surf** out) {
    double P[3], n[3], r = 0, C[3], P0[3];
    if (const KXX_CODE rc = gdx__FirstNormal(base, P, n)) return rc;
    if (const KXX_CODE rc = gdx__SphereParametersFromNurb(0, base, &r, C, P0)) return rc;
    const double f = gdx__RadialFactor(C, P0, n, d, r);
    gdx_nurb_surf* s = nullptr;
    if (const KXX_CODE rc = gdx__CopyNurbSurf(0, model, base, &s)) return rc;
    // A scaling about C is an affine map, and a NURBS surface follows such a map of its control
    // points exactly, so knots and weights need no change.
    for (int j = 0; j < s->num_of_v_ctrl_pts; ++j)
        for (int i = 0; i < s->num_of_u_ctrl_pts; ++i) gdx__ScalePoint(&s->ctrl_pts[j][4 * i], C, f);
    *out = s;
    return 0;
}

// An extrusion square to the plane of its curve: the curve offset in its plane, swept again.
// done 0 when the base is no such extrusion.
KXX_CODE gdx__OffsetExtrusion(int model, const gdx_nurb_surf* base, double d, double tol,
                              int passes, bool* done, gdx_nurb_surf** out) {
    *done = false;
    int extruded = 0, dir = 0, square = 0;
    gdx_nurb_curve* raw = nullptr;
    double E[3];
    if (const KXX_CODE rc =
            gdx__ExtrudeParametersFromNurb(0, model, base, &extruded, &raw, &dir, E, &square))
        return rc;
    // Ownership is taken before the test below, so a curve handed back for a base that is not
    // square is still released on that return.
    const GdxCurvePtr curve(raw);
    if (!extruded || !square) return 0;
    GDX_OUT o{};
    // E is normal to the curve's plane once the extrusion is known to be square. The sign of d
    // depends on dir because Su x Sv reverses when the curve and the sweep trade parameter
    // directions.
    if (const KXX_CODE rc = gdx__OffsetToNurbCurve(0, curve.get(), model, E, dir == 1 ? -d : d, tol,
                                                   2 * passes, &o))
        return rc;
    // The moved curve must have its owner before o is used again, since the next call writes its
    // own entity there.
    const GdxCurvePtr moved(static_cast<gdx_nurb_curve*>(o.entity));
    if (const KXX_CODE rc = gdx__TabcylToNurbSurf(dir == 1 ? 0 : GDX_TABCYL_CURVE_IN_V, model, E,
                                                  moved.get(), &o))
        return rc;
    *out = static_cast<gdx_nurb_surf*>(o.entity);
    *done = true;
    return 0;
}

// A revolution whose generatrix lies in a plane through the axis: the generatrix offset in its
// plane, revolved again. done 0 when the base is no such revolution.
KXX_CODE gdx__OffsetRevolution(int model, const gdx_nurb_surf* base, double d, double tol,
                               int passes, bool* done, gdx_nurb_surf** out) {
    *done = false;
    int revolved = 0, along_u = 0;
    gdx_nurb_curve* raw = nullptr;
    double A[3], Z[3], angle = 0.0;
    if (const KXX_CODE rc = gdx__RevolveParametersFromNurb(0, model, base,
                                                           0.1 * gdx_Tol(MODEL_SPACE_PNT_TOL),
                                                           &revolved, &raw, &along_u, A, Z, &angle))
        return rc;
    const GdxCurvePtr gen(raw);
    // Requires the axis to be parallel to the generatrix plane, that is, square to the plane's
    // normal. The comparison is written negated so that a cosine that is not a number also
    // declines.
    if (!revolved || !gen->planar ||
        !(std::fabs(mth_CosineTwoVectors(Z, gen->plane_normal, 3)) < gdx_Tol(ANGLE_TOL)))
        return 0;
    // The tangent of the revolution tells on which side of its plane the surface turns.
    const double* ub = base->u_bounds;
    const double* vb = base->v_bounds;
    // The sample lies 43 percent along the generatrix (0.43 for bounds 0 to 1) and at the start of
    // the turn. An end of the generatrix may lie on the axis, where the turning tangent is zero
    // and has no direction.
    const double u = along_u ? 0.57 * ub[0] + 0.43 * ub[1] : ub[0];
    const double v = along_u ? vb[0] : 0.57 * vb[0] + 0.43 * vb[1];
    double D[kGdxOrder1Doubles], t[3];
    if (const KXX_CODE rc = gdx__EvalNurbSurfDerivs(0, base, 1, u, v, D)) return rc;
    // The turning tangent is the derivative across the generatrix: Sv when the generatrix runs
    // along u, Su otherwise. If it cannot be unitized, done stays false and the caller fits
    // instead.
    if (mth_UnitizeVector(3, along_u ? gdx_SurfDeriv(D, 0, 1) : gdx_SurfDeriv(D, 1, 0), t) != 0)
        return 0;
    const double* m = gen->plane_normal;
    const double tm = mth_DotVector(3, t, m);
    // With T the generatrix tangent, Su x Sv is T x t when the generatrix runs along u and t x T
    // otherwise. The two are opposite, hence the mirrored tests on tm.
    const double d2 = along_u ? (tm >= 0.0 ? -d : d) : (tm <= 0.0 ? -d : d);
    GDX_OUT o{};
    if (const KXX_CODE rc =
            gdx__OffsetToNurbCurve(0, gen.get(), model, m, d2, tol, 2 * passes, &o))
        return rc;
    const GdxCurvePtr moved(static_cast<gdx_nurb_curve*>(o.entity));
    if (const KXX_CODE rc = gdx__RevSurfToNurbSurf(along_u ? 0 : GDX_REV_ALONG_U, model, A, Z,
                                                   moved.get(), 0.0, angle, &o))
        return rc;
    *out = static_cast<gdx_nurb_surf*>(o.entity);
    *done = true;
    return 0;
}

// Samples and control points of one direction of the general fit, evenly spread over the bounds.
KXX_CODE gdx__SizeOffsetDirection(const gdx_nurb_surf* b, bool u, int degree, GdxFitDir& d) {
    const double* K = u ? b->u_knots : b->v_knots;
    const int nk = u ? b->num_of_u_knots : b->num_of_v_knots;
    const int base_degree = u ? b->u_degree : b->v_degree;
    const double t0 = u ? b->u_bounds[0] : b->v_bounds[0], t1 = u ? b->u_bounds[1] : b->v_bounds[1];
    int i = 0, k = 0;
    while (i < nk - 1 && K[i] < t0) ++i;
    // Counts the distinct knot spans inside the bounds, stepping over repeated knots. Knots 0 0 0
    // 0 1 2 2 2 2 with bounds 0 and 2 give k = 2.
    for (double t = t0; t < t1 && i < nk - 1; ++k) {
        while (i + 1 < nk - 1 && K[i + 1] == t) ++i;
        t = K[++i];
    }
    int e = 1;
    if (base_degree - degree > 1 && degree < 3) ++e;
    if (b->rational) ++e;
    // m estimates the spans the fit needs. For k = 2 and base and fit degree 3, a polynomial base
    // has e = 1 and m = 5, so nc = 8 and n = 35; a rational one has e = 2 and m = 8, so nc = 11
    // and n = 56.
    const int m = base_degree > 1 ? k + 3 * e + k / 8 : (k > 1 ? k : 2);
    d.degree = degree;
    d.nc = m + degree;
    d.n = m < 5 ? 12 * m : m < 15 ? 7 * m : 4 * m;
    // Keeps the samples well ahead of the control points, which a least-squares fit needs. It
    // matters for high degrees: m = 2 with degree 17 has nc = 19 and n = 24, which become 10 and
    // 36.
    if (d.nc + 5 >= d.n) d.n = (3 * d.n) / 2, d.nc = m + degree / 2;
    auto* list = static_cast<double*>(std::malloc(sizeof(double) * d.n));
    if (list == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    // The last sample is set to t1 itself, so rounding cannot put it beyond the bound. m is at
    // least 2, so n - 1 is never zero.
    for (int j = 0; j < d.n; ++j) list[j] = j == d.n - 1 ? t1 : t0 + j * (t1 - t0) / (d.n - 1);
    d.list.reset(list);
    return 0;
}

// The offset points of the base at the lists, u fastest.
KXX_CODE gdx__OffsetGrid(const gdx_nurb_surf* b, double dist, const GdxFitDir& U,
                         const GdxFitDir& V, std::vector<double>& grid) {
    std::vector<double> normals;
    try {
        // The product is formed in size_t, as three doubles per sample could overflow an int on a
        // dense grid.
        grid.resize(3 * static_cast<std::size_t>(U.n) * V.n);
        normals.resize(grid.size());
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    if (const KXX_CODE rc = gdx__GetNurbSurfGridNormals(0, b, U.list.get(), U.n, V.list.get(), V.n,
                                                        grid.data(), normals.data()))
        return rc;
    for (std::size_t k = 0; k < grid.size(); ++k) grid[k] += dist * normals[k];
    return 0;
}

// The general route: least-squares fits of a grid of offset points, both directions refined
// along the offset iso-lines where the fit misses, until every checked sample lies within tol.
KXX_CODE gdx__FitOffset(int model, const gdx_nurb_surf* b, double dist, double tol, int passes,
                        int u_degree, int v_degree, gdx_nurb_surf** result) {
    if (passes < 1) return GDX_NOCONVERGE;
    GdxFitDir U, V;
    if (const KXX_CODE rc = gdx__SizeOffsetDirection(b, true, u_degree, U)) return rc;
    if (const KXX_CODE rc = gdx__SizeOffsetDirection(b, false, v_degree, V)) return rc;
    std::vector<double> grid;
    if (const KXX_CODE rc = gdx__OffsetGrid(b, dist, U, V, grid)) return rc;
    // Refinement aims tighter than the final check: for tol 0.01 it starts at 0.005 and drops to
    // 0.0025 at pass 2. Each idle try below divides it by three, and the lower value carries into
    // later passes.
    double refine_tol = 0.5 * tol;
    int knot_mode = 0;
    for (int pass = 1; pass <= passes; ++pass) {
        GdxSurfPtr fit;
        {
            // The lowered point tolerance holds only to the end of this block, and the measuring
            // block below lowers it again for itself.
            const GdxLoweredPointTol lowered(0.01 * tol);
            double *ul = U.list.get(), *vl = V.list.get(), *uk = U.knots.release(),
                   *vk = V.knots.release();
            gdx_nurb_surf* made = nullptr;
            const KXX_CODE rc = gdx_LeastSquaresNurbSurf(0, grid.data(), model, U.n, V.n, &ul,
                                                         &vl, 1, &uk, &vk, knot_mode, U.nc, V.nc,
                                                         u_degree + 1, v_degree + 1, &made);
            // The knot arrays go back to their owners before the status is looked at, so a failed
            // fit does not leak them.
            U.knots.reset(uk), V.knots.reset(vk);
            if (rc != 0) return rc;
            fit.reset(made);
        }
        // From the second pass on the fit is called with the knots the refinement left in U and V.
        knot_mode = 1;
        fit->type = kGdxGeneralForm;
        int poles = 0;
        if (const KXX_CODE rc = gdx__GetSurfPoles(0, fit.get(), &poles)) return rc;
        GdxMisses m;
        {
            const GdxLoweredPointTol lowered(0.01 * tol);
            m = gdx__MeasureFit(fit.get(), grid.data(), U, V, poles, tol, pass, 10);
        }
        if (!m.any) {
            mda_SetOrigDbptr(0, fit.get(), b->hdr.orig_db_ptr);
            *result = fit.release();
            return 0;
        }
        // Both parameters are read before any refinement, because refining V changes the list that
        // m.row indexes.
        const double u_star = U.list.get()[m.column], v_star = V.list.get()[m.row];
        fit.reset();
        if (pass == passes) break;
        if (pass == 2) refine_tol *= 0.5;
        // Ownership is let go for the call because list and knots are passed by address and may
        // come back changed. Whatever comes back is owned again, on failure too.
        const auto refine = [&](int options, double iso, GdxFitDir& d) {
            double* list = d.list.release();
            double* knots = d.knots.release();
            const KXX_CODE rc = gdx__OffsetNurbSurfUtility(options, b, iso, dist, &list, &d.n,
                                                           &knots, d.degree, &d.nc, refine_tol,
                                                           3 * passes, poles);
            d.list.reset(list), d.knots.reset(knots);
            return rc;
        };
        bool changed = false;
        for (int idle = 0; idle <= kGdxIdleRefinements && !changed; ++idle) {
            const int ncu = U.nc, ncv = V.nc;
            // The curve of constant u runs along v, so it refines V; the curve of constant v
            // refines U.
            if (const KXX_CODE rc = refine(GDX_ISO_U_FIXED, u_star, V)) return rc;
            if (const KXX_CODE rc = refine(0, v_star, U)) return rc;
            // Progress is judged by the control point counts alone. If no try raises or lowers
            // either count, the loop ends with GDX_NOCONVERGE.
            changed = U.nc != ncu || V.nc != ncv;
            if (!changed) refine_tol /= 3.0;
        }
        if (!changed) return GDX_NOCONVERGE;
        // The lists may have new lengths and values, so the grid is sampled afresh to match U.n by
        // V.n before the next fit.
        if (const KXX_CODE rc = gdx__OffsetGrid(b, dist, U, V, grid)) return rc;
    }
    return GDX_NOCONVERGE;
}
}  // namespace

// The NURBS form of the offset of a NURBS base by the signed distance along its unit normal
// (Su x Sv): exact for planes, cylinders, spheres and for extrusions and revolutions whose
// generating curve lies square to the sweep, fitted within tol otherwise.
KXX_CODE gdx__OffsetToNurbSurf(int options, int model, const gdx_nurb_surf* base, double d,
                               double tol, int passes, int u_degree, int v_degree, GDX_OUT* out) {
    // A distance that is no number moves no point anywhere: nothing a fit could be measured on.
    if (!gdx__NurbSurfCountsAgree(base) || !std::isfinite(d))
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    gdx_nurb_surf* made = nullptr;
    bool done = false;
    KXX_CODE rc = 0;
    switch (base->type) {
        case kGdxPlaneForm: {
            double P[3], n[3];
            if ((rc = gdx__FirstNormal(base, P, n)) != 0) return rc;
            if ((rc = gdx__CopyNurbSurf(0, model, base, &made)) != 0) return rc;
            // The unit normal becomes the translation vector in place.
            for (double& x : n) x *= d;
            gdx__TranslateNurbSurf(n, made);
            done = true;
            break;
        }
        case kGdxCylinderForm:
            rc = gdx__OffsetCylinder(model, base, d, &made);
            done = true;
            break;
        case kGdxSphereForm:
            rc = gdx__OffsetSphere(model, base, d, &made);
            done = true;
            break;
        case kGdxExtrudedForm:
            rc = gdx__OffsetExtrusion(model, base, d, tol, passes, &done, &made);
            break;
        case kGdxRevolvedForm:
            rc = gdx__OffsetRevolution(model, base, d, tol, passes, &done, &made);
            break;
        default:
            break;
    }
    // An error in an exact route ends the call; only status 0 with done still false leads to the
    // fit.
    if (rc != 0) return rc;
    if (!done && (rc = gdx__FitOffset(model, base, d, tol, passes, u_degree, v_degree, &made)) != 0)
        return rc;
    return gdx__Deliver(options & GDX_CONVERT_ENTER, made, out);
}
