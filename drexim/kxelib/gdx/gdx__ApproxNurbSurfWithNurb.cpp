/*
 * Builds a NURBS surface of given degrees that stays within a tolerance of the source, trying
 * cheap or exact routes before a general fit. The source is first cut to its bounds if its knots
 * reach past them, and the later steps work on that piece. The general route loops: fit a sampled
 * grid, measure the misses, refine knots and sample lists along the iso-curves through the worst
 * column and row, sample again. Knots, lists and grid have to stay in step, so the grid is rebuilt
 * after each refinement. Raw pointers cross the library calls, and smart pointers take them back
 * right after.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_surffit_int.h"

namespace {
// Option: the result may be rational (a rational source is copied or elevated exactly).
constexpr int kAnsRationalAllowed = 0x8;

// Spans between the distinct knot values.
int gdx__DistinctSpans(const double* K, int nk) {
    int s = 0;
    double t = K[0];
    // Counts the rises in the knot list, so repeated knots add nothing: 0, 0, 0, 1, 2, 2, 2 gives
    // 2. At least one knot is needed, as K[0] is read first.
    for (int i = 0; i < nk; ++i)
        if (K[i] > t) t = K[i], ++s;
    return s;
}

// Chooses the starting size of one direction: the control-point count nc from the spans of the
// source, and a sample count that stays well above it so that the least-squares fit has more data
// than unknowns. The list is laid over the full knot range, which works because the surface was
// cut to its bounds beforehand.
KXX_CODE gdx__SizeDirection(const gdx_nurb_surf* w, bool u, int degree, GdxFitDir& d) {
    const int src_degree = u ? w->u_degree : w->v_degree;
    const double* K = u ? w->u_knots : w->v_knots;
    const int nk = u ? w->num_of_u_knots : w->num_of_v_knots;
    int extra = 1;
    // A larger drop in degree to below cubic, and a rational source, are harder to follow, so each
    // adds two spans.
    if (src_degree - degree > 1 && degree < 3) ++extra;
    if (w->rational) ++extra;
    const int s = gdx__DistinctSpans(K, nk);
    // A rational cubic with 4 spans fitted at degree 2 has extra = 2, so n = 4 + 4 + 0 = 8, nc =
    // 10 and 7 * 8 = 56 samples.
    const int n = src_degree > 1 ? s + 2 * extra + s / 10 : s;
    // A linear direction without a span has nothing to sample; its sample count could not grow.
    if (n < 1) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    d.degree = degree;
    d.nc = n + degree;
    int samples = n < 5 ? 12 * n : n < 15 ? 7 * n : 4 * n;
    // High degrees with few spans can leave too few samples. nc is lowered only where it stays
    // above the degree, the least a surface of that degree needs; then the samples grow by half at
    // a time. With n = 1 and degree 7, nc stays 8 and the samples go from 12 to 18.
    if (samples <= d.nc + 5) {
        if (n + degree / 2 > degree) d.nc = n + degree / 2;
        while (samples <= d.nc + 5) samples = 3 * samples / 2;
    }
    double* list = nullptr;
    // d.n goes in as the count wanted and is passed by address, so the count used from here on is
    // the one that comes back.
    d.n = samples;
    if (const KXX_CODE rc = gdx__GetParmValuesUtility(0, K, nk, K[0], K[nk - 1], &list, &d.n))
        return rc;
    d.list.reset(list);
    return 0;
}

// The samples of the working surface at the lists, u fastest.
KXX_CODE gdx__SampleGrid(const gdx_nurb_surf* w, const GdxFitDir& U, const GdxFitDir& V,
                         std::vector<double>& grid) {
    try {
        // Widened before multiplying so the size cannot overflow an int. Sample (i, j) starts at 3
        // * (j * U.n + i), the layout gdx__MeasureFit reads.
        grid.resize(3 * static_cast<std::size_t>(U.n) * V.n);
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    if (gdx__GetNurbSurfGridPoints(GDX_GRID_U_FASTEST, w, U.list.get(), U.n, V.list.get(), V.n,
                                   grid.data()) != 0)
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    return 0;
}

// The knots and sample lists of both directions refined from the iso-curves of the working
// surface through the column and row the fit missed most.
KXX_CODE gdx__RefineFit(int model, const gdx_nurb_surf* w, double u_star, double v_star,
                        double* iso_tol, int passes, GdxFitDir& U, GdxFitDir& V) {
    GDX_OUT a{}, b{};
    if (const KXX_CODE rc = gdx_ExtractNurbIsoCurve(GDX_ISO_U_FIXED, w, model, u_star, &a)) return rc;
    const GdxCurvePtr A(static_cast<gdx_nurb_curve*>(a.entity));
    if (const KXX_CODE rc = gdx_ExtractNurbIsoCurve(0, w, model, v_star, &b)) return rc;
    const GdxCurvePtr B(static_cast<gdx_nurb_curve*>(b.entity));
    // The utility gets the addresses of both arrays and may replace them, so ownership is let go
    // before the call and taken back after it, also when it fails.
    const auto refine = [&](const gdx_nurb_curve* c, GdxFitDir& d) {
        double* list = d.list.release();
        double* knots = d.knots.release();
        const KXX_CODE rc = gdx__NurbSurfApproxUtility(0, model, c, &list, &d.n, &knots, d.degree,
                                                       &d.nc, *iso_tol, 3 * passes);
        d.list.reset(list), d.knots.reset(knots);
        return rc;
    };
    for (int idle = 0; idle <= kGdxIdleRefinements; ++idle) {
        const int ncu = U.nc, ncv = V.nc;
        // The curve at fixed u runs along v and so refines V; the one at fixed v refines U.
        KXX_CODE rc = refine(A.get(), V);
        if (rc == 0) rc = refine(B.get(), U);
        if (rc != 0)
            return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        // Only a changed control-point count is progress, since a fit with the same counts could
        // miss again. Otherwise the tolerance is cut to a third and both curves are tried once
        // more; the caller keeps the tighter value, as it is passed by address.
        if (U.nc != ncu || V.nc != ncv) return 0;
        *iso_tol /= 3.0;
    }
    return GDX_NOCONVERGE;
}

// The general route: least-squares fits of a grid of surface points, the knots refined where
// the fit misses, until every checked sample lies within tol or the passes run out.
KXX_CODE gdx__FitNurbSurf(int model, const gdx_nurb_surf* source, const gdx_nurb_surf* w,
                          double tol, int passes, int u_degree, int v_degree,
                          gdx_nurb_surf** result) {
    GdxFitDir U, V;
    const GdxLoweredPointTol lowered(0.01 * tol);
    gdx_nurb_surf* raw = nullptr;
    // The parameter improvement changes the surface it is given, so it works on a copy. Lists,
    // grid and iso-curves are all taken from this copy and share its parameters.
    if (const KXX_CODE rc = gdx__CopyNurbSurf(0, model, w, &raw)) return rc;
    const GdxSurfPtr copy(raw);
    int report = 0;
    if (const KXX_CODE rc = gdx__ImproveNurbSurfParameters(0, copy.get(), &report)) return rc;
    double iso_tol = 0.5 * tol;
    if (const KXX_CODE rc = gdx__SizeDirection(copy.get(), true, u_degree, U)) return rc;
    if (const KXX_CODE rc = gdx__SizeDirection(copy.get(), false, v_degree, V)) return rc;
    std::vector<double> grid;
    if (const KXX_CODE rc = gdx__SampleGrid(copy.get(), U, V, grid)) return rc;
    // The first fit runs in mode 0, before any knots have been refined; later ones run in mode 1
    // with the knots that gdx__RefineFit has left in U and V.
    int knot_mode = 0;
    for (int pass = 1; pass <= passes; ++pass) {
        double *ul = U.list.get(), *vl = V.list.get(), *uk = U.knots.release(),
               *vk = V.knots.release();
        gdx_nurb_surf* made = nullptr;
        const KXX_CODE rc = gdx_LeastSquaresNurbSurf(0, grid.data(), model, U.n, V.n, &ul, &vl, 1,
                                                     &uk, &vk, knot_mode, U.nc, V.nc, u_degree + 1,
                                                     v_degree + 1, &made);
        // Taken back before rc is tested, so the knot arrays have an owner on the failure path
        // too.
        U.knots.reset(uk), V.knots.reset(vk);
        if (rc != 0) return rc;
        GdxSurfPtr fit(made);
        knot_mode = 1;
        int poles = 0;
        if (const KXX_CODE e = gdx__GetSurfPoles(0, fit.get(), &poles)) return e;
        const GdxMisses m = gdx__MeasureFit(fit.get(), grid.data(), U, V, poles, tol, pass, 8);
        if (!m.any) {
            if (const KXX_CODE e = gdx_SetNurbSurfClosedFlags(0, fit.get(),
                                                              gdx_Tol(MODEL_SPACE_PNT_TOL)))
                return e;
            // Taken from source and not from w, which may be a piece cut out just for this call.
            mda_SetOrigDbptr(0, fit.get(), source->hdr.orig_db_ptr);
            *result = fit.release();
            return 0;
        }
        // Once a miss is recorded its column and row are set, so both indices point at samples
        // that failed.
        const double u_star = U.list.get()[m.column], v_star = V.list.get()[m.row];
        fit.reset();
        // No fit would follow another refinement, so the last pass ends here and the caller gets
        // GDX_NOCONVERGE.
        if (pass == passes) break;
        // The curves are refined at half of tol on the first pass and at a quarter from the second
        // on, unless idle rounds have already tightened it further.
        if (pass == 2) iso_tol *= 0.5;
        if (const KXX_CODE e = gdx__RefineFit(model, copy.get(), u_star, v_star, &iso_tol, passes,
                                              U, V))
            return e;
        // The refinement may have changed the lists and their lengths, so the old grid no longer
        // matches them.
        if (const KXX_CODE e = gdx__SampleGrid(copy.get(), U, V, grid)) return e;
    }
    return GDX_NOCONVERGE;
}

// Raises the degrees of s to at least those asked.
KXX_CODE gdx__ElevateTo(gdx_nurb_surf* s, int u_degree, int v_degree) {
    // A degree already high enough is left alone, so callers pass 0 for a direction that is not to
    // be touched.
    while (s->u_degree < u_degree)
        if (const KXX_CODE rc = gdx_ElevateSurfaceDegree(GDX_ELEVATE_U, s)) return rc;
    while (s->v_degree < v_degree)
        if (const KXX_CODE rc = gdx_ElevateSurfaceDegree(0, s)) return rc;
    return 0;
}

// The extruded route: the generating curve approximated at the degree asked and swept again.
KXX_CODE gdx__RefitExtrusion(int model, gdx_nurb_curve* gen_raw, int along_u, const double* vec,
                             double tol, int passes, int u_degree, int v_degree,
                             gdx_nurb_surf** result) {
    // Takes ownership of the generating curve, which is freed on each way out.
    const GdxCurvePtr gen(gen_raw);
    GDX_OUT out{};
    if (const KXX_CODE rc = gdx__ApproxNurbCurveWithNurb(0, model, gen.get(), tol, 3 * passes,
                                                         along_u ? u_degree : v_degree, &out))
        return rc;
    const GdxCurvePtr curve(static_cast<gdx_nurb_curve*>(out.entity));
    // out is used again here; its first entity is already owned by curve, so nothing is lost by
    // overwriting it.
    if (const KXX_CODE rc =
            gdx__TabcylToNurbSurf(along_u ? 0 : GDX_TABCYL_CURVE_IN_V, model, vec, curve.get(), &out))
        return rc;
    GdxSurfPtr s(static_cast<gdx_nurb_surf*>(out.entity));
    // The curve already has its degree from the approximation, so only the sweep direction is
    // raised.
    if (const KXX_CODE rc = gdx__ElevateTo(s.get(), along_u ? 0 : u_degree, along_u ? v_degree : 0))
        return rc;
    *result = s.release();
    return 0;
}

// The revolved route: the generating curve kept (raised to the degree asked) or approximated,
// revolved with non-rational circles.
KXX_CODE gdx__RefitRevolution(int model, gdx_nurb_curve* gen_raw, int along_u, const double* pnt,
                              const double* dir, double angle, double tol, int passes,
                              int u_degree, int v_degree, gdx_nurb_surf** result) {
    GdxCurvePtr gen(gen_raw);
    const int d = along_u ? u_degree : v_degree;
    double circle_tol = tol;
    // A curve that has to be approximated uses up half of the tolerance and leaves the other half
    // to the circles: for tol 0.01 each gets 0.005. A curve that is only elevated keeps its shape,
    // so the circles may use all of it.
    if (gen->rational || gen->degree > d) {
        GDX_OUT out{};
        const KXX_CODE rc =
            gdx__ApproxNurbCurveWithNurb(0, model, gen.get(), 0.5 * tol, 3 * passes, d, &out);
        gen.reset();
        if (rc != 0) return rc;
        gen.reset(static_cast<gdx_nurb_curve*>(out.entity));
        circle_tol *= 0.5;
    } else {
        while (gen->degree < d)
            if (const KXX_CODE rc = gdx_ElevateCurveDegree(0, gen.get())) return rc;
    }
    // Circles are fitted at degree 4 at most and raised afterwards: when 6 is asked they are made
    // at 4 and elevated twice. The caller sends nothing below 2 here.
    const int circle_degree = std::min(along_u ? v_degree : u_degree, 4);
    GDX_OUT out{};
    if (const KXX_CODE rc =
            gdx__NonRatApproxNurbRevSurf(along_u ? 0 : GDX_REV_ALONG_U, model, pnt, dir, gen.get(),
                                         angle, circle_degree, circle_tol, &out))
        return rc;
    GdxSurfPtr s(static_cast<gdx_nurb_surf*>(out.entity));
    if (const KXX_CODE rc = gdx__ElevateTo(s.get(), along_u ? 0 : u_degree, along_u ? v_degree : 0))
        return rc;
    *result = s.release();
    return 0;
}
}  // namespace

// Half of the grid per phase; the worst column and row are the first to rise above the rest.
GdxMisses gdx__MeasureFit(const gdx_nurb_surf* fit, const double* grid, const GdxFitDir& U,
                          const GdxFitDir& V, int poles, double tol, int pass, int retry) {
    const double tol2 = tol * tol;
    const double bounds[4] = {fit->u_bounds[0], fit->u_bounds[1], fit->v_bounds[0],
                              fit->v_bounds[1]};
    // Columns are counted across all rows, so their counts need an array, while a row is finished
    // within one turn of the loop and needs one counter.
    std::vector<int> columns(static_cast<std::size_t>(U.n), 0);
    int best_column = 0, best_row = 0;
    GdxMisses m;
    for (int phase = 0; phase < 2; ++phase) {
        for (int j = 0; j < V.n; ++j) {
            int row = 0;
            // Takes the samples like one colour of a chessboard: in phase 0 row 0 gets columns 0,
            // 2, 4 and row 1 gets 1, 3, 5; phase 1 takes the rest.
            for (int i = (j + phase) % 2; i < U.n; i += 2) {
                const double* P = grid + 3 * (static_cast<std::size_t>(j) * U.n + i);
                double u = 0, v = 0, Q[3];
                // Each search starts at the sample's own parameters, where a good fit has its
                // nearest point close by, so a limit of 2 is tried first.
                int st = gdx__ProjectPtSurfaceNewton(
                    0, fit, fit->u_closed, fit->v_closed, bounds, P, U.list.get()[i],
                    V.list.get()[j], 2, gdx_Tol(PNT_PROJ_TOL), gdx_Tol(ANGLE_TOL), poles, &u, &v, Q);
                if (st < 0 && st != -1) continue;
                if (mth_GetSquaredDistance(3, P, Q) <= tol2) continue;
                // State -1 gets a second search from the u and v reached so far, with the larger
                // limit in retry. The sample counts as a miss only if that search succeeds and the
                // distance is still above tol.
                if (st == -1) {
                    st = gdx__ProjectPtSurfaceNewton(0, fit, fit->u_closed, fit->v_closed, bounds,
                                                     P, u, v, retry, gdx_Tol(PNT_PROJ_TOL),
                                                     gdx_Tol(ANGLE_TOL), poles, &u, &v, Q);
                    if (st < 0 || mth_GetSquaredDistance(3, P, Q) <= tol2) continue;
                }
                m.any = true;
                if (++columns[i] > best_column) best_column = columns[i], m.column = i;
                if (++row > best_row) best_row = row, m.row = j;
            }
        }
        // The second half is looked at only when the first shows no miss, and only on passes 1 and
        // 2; from pass 3 on the first half alone decides.
        if (m.any || pass > 2) break;
    }
    return m;
}

// A NURBS surface of the degrees asked within tol of the part of s inside its bounds: copied
// or elevated exactly where the degrees allow, a bilinear surface through its facets for
// degrees 1 x 1, extrusions and revolutions rebuilt from their approximated generating curves,
// anything else fitted by least squares with knots refined where the fit misses.
KXX_CODE gdx__ApproxNurbSurfWithNurb(int options, int model, const gdx_nurb_surf* s, double tol,
                                     int passes, int u_degree, int v_degree, GDX_OUT* out) {
    if (!gdx__NurbSurfCountsAgree(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const bool lower = u_degree < s->u_degree || v_degree < s->v_degree;
    const bool rational_ok = !s->rational || (options & kAnsRationalAllowed);
    if (lower && (options & kAnsRationalAllowed) && s->rational)
        return mpm__SetError(0, GDX_NORAT, MPM_ERROR);
    // Written as !(tol > 0.0) so that a NaN tolerance is refused along with zero and negative
    // ones.
    if (u_degree < 1 || v_degree < 1 || u_degree > GDX_MAX_DEG || v_degree > GDX_MAX_DEG ||
        !(tol > 0.0))
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    GdxSurfPtr cut;
    const int lu = s->num_of_u_knots - 1, lv = s->num_of_v_knots - 1;
    // Compared exactly: any difference between end knots and bounds leads to a cut, because the
    // sizing and sampling later use the end knots as the range.
    if (s->u_knots[0] != s->u_bounds[0] || s->u_knots[lu] != s->u_bounds[1] ||
        s->v_knots[0] != s->v_bounds[0] || s->v_knots[lv] != s->v_bounds[1]) {
        gdx_nurb_surf* w = nullptr;
        if (const KXX_CODE rc = gdx__ExtractSubNurbSurfUtil(
                0, s, s->u_bounds[0], s->u_bounds[1], s->v_bounds[0], s->v_bounds[1],
                gdx_Tol(MODEL_SPACE_PNT_TOL), model, &w))
            return rc;
        w->u_bounds[0] = w->u_knots[0], w->u_bounds[1] = w->u_knots[w->num_of_u_knots - 1];
        w->v_bounds[0] = w->v_knots[0], w->v_bounds[1] = w->v_knots[w->num_of_v_knots - 1];
        cut.reset(w);
    }
    // w only borrows: it points at the piece held by cut or at the caller's surface, so it must
    // not be freed.
    const gdx_nurb_surf* w = cut ? cut.get() : s;
    gdx_nurb_surf* made = nullptr;
    KXX_CODE rc = 0;
    if (!lower && rational_ok) {
        // Exact: the piece itself, or a copy of the source, raised to the degrees asked.
        if (cut) {
            made = cut.release();
        } else if ((rc = gdx__CopyNurbSurf(0, model, s, &made)) != 0) {
            return rc;
        }
        // Owns the surface while its degrees are raised, so a failed elevation frees it.
        GdxSurfPtr hold(made);
        if ((rc = gdx__ElevateTo(made, u_degree, v_degree)) != 0) return rc;
        return gdx__Deliver(options & GDX_CONVERT_ENTER, hold.release(), out);
    }
    // A fit cannot be held closer than the doubles of its points resolve: the refinement would
    // split every span on every pass without end.
    double extent = 1.0;
    for (int j = 0; j < w->num_of_v_ctrl_pts; ++j)
        for (int i = 0; i < w->num_of_u_ctrl_pts; ++i)
            for (int k = 0; k < 3; ++k)
                extent = std::max(
                    extent, std::fabs(w->ctrl_pts[j][4 * i + k] / w->ctrl_pts[j][4 * i + 3]));
    // The control points are stored multiplied by their weight, hence the division above. With a
    // largest coordinate of 1000 the smallest tolerance accepted is about 1.4e-11; extent starts
    // at 1, so small models get a floor of about 1.4e-14.
    if (!(tol >= 64.0 * DBL_EPSILON * extent)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    if (u_degree == 1 && v_degree == 1 && !(options & kAnsRationalAllowed)) {
        GDX_OUT lin{};
        if ((rc = gdx__LinApxSurfWithNurbSurf(0, model, w, tol, &lin)) != 0) return rc;
        return gdx__Deliver(options & GDX_CONVERT_ENTER, lin.entity, out);
    }
    int found = 0, along_u = 0, perpendicular = 0;
    gdx_nurb_curve* gen = nullptr;
    double vec[3];
    // From here on the result is non-rational or of a lower degree in some direction. Extrusions
    // are tested first, as they need just one curve fit and no circles.
    if ((rc = gdx__ExtrudeParametersFromNurb(0, model, w, &found, &gen, &along_u, vec,
                                             &perpendicular)) != 0)
        return rc;
    if (found) {
        rc = gdx__RefitExtrusion(model, gen, along_u, vec, tol, passes, u_degree, v_degree, &made);
    } else {
        double pnt[3], dir[3], angle = 0.0;
        // The search for an axis runs only for surfaces whose type marks them as revolved; for
        // others found stays 0 and the general route follows.
        if (w->type == kGdxRevolvedForm &&
            (rc = gdx__RevolveParametersFromNurb(0, model, w, 0.1 * gdx_Tol(MODEL_SPACE_PNT_TOL),
                                                 &found, &gen, &along_u, pnt, dir, &angle)) != 0)
            return rc;
        // Circles are fitted at degree 2 at least: a revolution asked with degree 1 across
        // its circles takes the general route.
        if (found && (along_u ? v_degree : u_degree) < 2) {
            // No refit function will take over the curve in this case, so it is freed here.
            mda_FreeEntity(0, gen);
            found = 0;
        }
        if (found)
            rc = gdx__RefitRevolution(model, gen, along_u, pnt, dir, angle, tol, passes, u_degree,
                                      v_degree, &made);
        else if (passes < 1)
            rc = GDX_NOCONVERGE;
        else
            rc = gdx__FitNurbSurf(model, s, w, tol, passes, u_degree, v_degree, &made);
    }
    // The refit and fit functions set made only on success, so on failure there is nothing to
    // free.
    if (rc != 0) return rc;
    return gdx__Deliver(options & GDX_CONVERT_ENTER, made, out);
}
