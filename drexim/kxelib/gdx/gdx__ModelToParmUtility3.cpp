/*
 * Samples one segment of a NURBS curve at equal parameter steps, finds each sample's foot on the
 * surface and passes the kept ones to the run builder shared with other surfaces. Each foot is
 * judged against the sample before it, so the loop carries the last point, tangent and foot along
 * with the count of kept samples. The grid, its density and carried_uv live with the caller
 * between segments: a null grid marks the first segment, and later ones start from the carried
 * point. Failures from the projection onwards release the grid.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_parmspace_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/gdx_surfproj_int.h"

using GdxFoot = GdxNurbFoot;

// The samples of a segment of a NURBS curve on a NURBS surface followed from point to point:
// Newton from the previous sample, a grid search where a sample turns out bad (off the curve's
// direction, or a jump of more than 0.4 of an open range) or on a pole edge. The runs are then
// cut, refined and parametrised as for any surface.
KXX_CODE gdx__ModelToParmUtility3(int /*options*/, int model, const gdx_nurb_curve* curve,
                                  const gdx_nurb_surf* surface, double t0, double t1, double tol,
                                  int pole_bits, gdx_parm_run** runs, double* max_dev,
                                  double**** grid, double* carried_uv, int* nu, int* nv,
                                  int* density_code) {
    *runs = nullptr;
    // The run steps shared with any surface reach both entities through the store.
    const auto entered = [](const void* entity, MDA_PTR ptr) {
        void* stored = nullptr;
        // The null test comes first so that a missing handle is never locked. After the unlock
        // only the addresses are compared; the entity is not read.
        if (ptr == 0 || mda_LockEntity(0, ptr, &stored) != 0) return false;
        mda_UnlockEntity(0, ptr);
        return stored == entity;
    };
    if (!entered(curve, curve->hdr.db_ptr) || !entered(surface, surface->hdr.db_ptr))
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const double start_knot = curve->knots[curve->degree];
    const double end_knot = curve->knots[curve->num_of_knots - curve->degree - 1];
    // A segment that is no number or leaves the curve would be sampled into points that are
    // none, or past the curve's ends.
    if (!(start_knot <= t0 && t0 <= t1 && t1 <= end_knot))
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const double b[4] = {surface->u_bounds[0], surface->u_bounds[1], surface->v_bounds[0],
                         surface->v_bounds[1]};
    const double urange = b[1] - b[0], vrange = b[3] - b[2];
    const double mspt = gdx_Tol(MODEL_SPACE_PNT_TOL), ztol = gdx_Tol(ZERO_TOL);
    const double ptol = 100.0 * gdx_Tol(PARM_SPACE_PNT_TOL);
    const double utol = ptol * urange, vtol = ptol * vrange, ju = 0.4 * urange, jv = 0.4 * vrange;
    const int uc = surface->u_closed != 0, vc = surface->v_closed != 0;
    const bool closed = uc || vc;
    const double step_tol = 3.0 * mspt, perp_tol = 4e-6;
    // pd is passed by address to be adjusted for this surface, with ptol as its starting value. It
    // is the distance used below to match the first point to a pole edge.
    double pd = ptol, md = mspt;
    gdx__SurfGoodProjDistPole(0, surface->hdr.db_ptr, b, pole_bits, utol, vtol, ptol, &pd, &md);
    const bool first_segment = *grid == nullptr;

    if (first_segment) gdx__NurbProjectionDensity(surface, pole_bits, nu, nv, density_code);

    // The sample count from a seven-point estimate of the segment's length.
    double L = 0.0, prev[3], cur[3];
    for (int j = 0; j <= 6; ++j) {
        // The last point is taken at t1 itself, as the computed sum could round to just past the
        // segment's end. Six chords are added up, so L can fall short of the true length but not
        // exceed it.
        gdx__EvalNurbCurveDerivs(0, curve, j == 6 ? t1 : t0 + j * (t1 - t0) / 6, 0, cur);
        if (j > 0) L += mth_GetDistance(3, prev, cur);
        std::copy_n(cur, 3, prev);
    }
    // With tol = 0.01 and mspt = 0.001, a length of 0.05 gives 60 samples, 0.5 gives 90 and 2
    // gives 120. A tol very large against mspt lowers the count whatever the length.
    int N = L <= 10 * tol || mspt < 0.0009 * tol  ? 60
            : L <= 75 * tol || mspt < 0.009 * tol ? 90
                                                  : 120;
    const double h = (t1 - t0) / (N - 1);
    std::vector<double> uv(2 * (N + 5)), t(N + 5), S(3 * (N + 5));
    // Clearing the pointer matters as much as freeing: a later call that finds it null builds a
    // new grid instead of searching freed memory.
    const auto free_grid = [grid] {
        if (*grid != nullptr) gdx__FreeArray3D(*grid);
        *grid = nullptr;
    };
    const auto fail = [&](KXX_CODE rc) {
        free_grid();
        return rc;
    };

    const auto project = [&](const double* P, double us, double vs, int mode, GdxFoot* f,
                             double wu = 0, double wv = 0) {
        return gdx__ProjectNurbFoot(surface, P, us, vs, mode, grid, *nu, *nv, pole_bits, step_tol,
                                    perp_tol, f, wu, wv);
    };

    // The first point: found on the surface by the first segment, carried over by later ones.
    double D0[6];
    // D0 receives the point in its first three values and the first derivative in the other three,
    // which T0 points at.
    gdx__EvalNurbCurveDerivs(0, curve, t0, 1, D0);
    const double* T0 = D0 + 3;
    double dmax2 = 0.0;
    if (first_segment) {
        GdxFoot f;
        if (const KXX_CODE rc = project(D0, b[0] - 1, b[2] - 1, 0, &f)) return fail(rc);
        // A whole-surface search that did not settle is repeated in a window about the foot it
        // reached, and that second result is taken as it is.
        if (f.status < 0) {
            GdxFoot w;
            if (const KXX_CODE rc = project(D0, b[0] - 1, b[2] - 1, -1, &w, f.u, f.v))
                return fail(rc);
            f = w;
        }
        uv[0] = f.u, uv[1] = f.v;
        std::copy_n(f.S, 3, &S[0]);
    } else {
        uv[0] = carried_uv[0], uv[1] = carried_uv[1];
        gdx_EvalNurbSurfPnt(0, surface, uv[0], uv[1], &S[0]);
    }
    t[0] = t0;
    dmax2 = mth_GetSquaredDistance(3, D0, &S[0]);

    // A first point on a seam or a pole edge is settled from the curve's direction.
    bool on_line = false;
    int first_edge = -1;
    if (pole_bits != 0 || closed) {
        // Copies, because test may snap uv while it runs. All four edges are then judged from the
        // same position, which also serves as the reference for the placing call below.
        const double u = uv[0], v = uv[1];
        const auto test = [&](double tu, double tv, bool seams, bool snap) {
            if (std::fabs(u - b[0]) <= tu && ((pole_bits & 8) || (seams && uc))) {
                on_line = true;
                if (snap) uv[0] = b[0];
            }
            if (std::fabs(u - b[1]) <= tu && ((pole_bits & 2) || (seams && uc))) {
                on_line = true;
                if (snap) uv[0] = b[1];
            }
            if (std::fabs(v - b[2]) <= tv && ((pole_bits & 1) || (seams && vc))) {
                on_line = true;
                if (snap) uv[1] = b[2];
            }
            if (std::fabs(v - b[3]) <= tv && ((pole_bits & 4) || (seams && vc))) {
                on_line = true;
                if (snap) uv[1] = b[3];
            }
        };
        // Snapping is limited to the first segment: a later one has to start exactly where the one
        // before it ended, or the runs would not meet.
        test(utol, vtol, true, first_segment);
        // The second try uses pd in both directions and looks at poles alone, without snapping.
        if (!on_line && pole_bits != 0) test(pd, pd, false, false);
        if (on_line) {
            if (const KXX_CODE rc = gdx__ModelToParmBndyUtility(
                    0, model, const_cast<gdx_nurb_surf*>(surface), &uv[0], &uv[1], T0, u, v,
                    pole_bits))
                return fail(rc);
            if (first_segment) gdx_EvalNurbSurfPnt(0, surface, uv[0], uv[1], &S[0]);
            // The edges are numbered 0 to 3 in the order of the pole bits, with -1 for none. At a
            // corner the later match wins.
            if ((pole_bits & 1) && std::fabs(uv[1] - b[2]) <= pd) first_edge = 0;
            if ((pole_bits & 2) && std::fabs(uv[0] - b[1]) <= pd) first_edge = 1;
            if ((pole_bits & 4) && std::fabs(uv[1] - b[3]) <= pd) first_edge = 2;
            if ((pole_bits & 8) && std::fabs(uv[0] - b[0]) <= pd) first_edge = 3;
        }
    }

    // The samples.
    const bool u_jumps = !(pole_bits & (1 | 4)) && !uc, v_jumps = !(pole_bits & (2 | 8)) && !vc;
    // k is both the number of samples kept and the next free slot. memory holds the range, 1 for u
    // and 2 for v, that the last kept sample jumped across, or 0.
    int k = 1, memory = 0;
    GdxFoot last_foot;  // the latest sample's projection, kept or not
    double last_t = t0;
    double length = 0.0, Pp[3], Tp[3], Sp[3];
    std::copy_n(D0, 3, Pp), std::copy_n(T0, 3, Tp), std::copy_n(&S[0], 3, Sp);
    for (int i = 1; i < N; ++i) {
        const double ti = i == N - 1 ? t1 : t0 + i * h;
        double D[6];
        gdx__EvalNurbCurveDerivs(GDX_EVAL_LEFT, curve, ti, 1, D);
        const double* P = D;
        const double* T = D + 3;
        // Measured from the previous sample whether or not it was kept, so dropped samples still
        // count towards the length.
        length += mth_GetDistance(3, P, Pp);
        const double* q = &uv[2 * (k - 1)];
        const auto bad = [&](const GdxFoot& f) {
            if (f.status < 0) return true;
            // The mean of the tangents at both samples is close to the direction of the chord
            // between them, even on a bend where either tangent alone would be off. The foot's
            // step must keep within about 26 degrees of it.
            const double m[3] = {0.5 * (T[0] + Tp[0]), 0.5 * (T[1] + Tp[1]), 0.5 * (T[2] + Tp[2])};
            double c[3];
            mth_SubtractVector(3, f.S, Sp, c);
            if (mth_CosineTwoVectors(m, c, 3) < 0.9) return true;
            return (std::fabs(f.u - q[0]) > ju && u_jumps) || (std::fabs(f.v - q[1]) > jv && v_jumps);
        };
        GdxFoot latest, best;
        if (memory == 0) {
            // The final sample is started outside the bounds and so does not depend on the sample
            // before it.
            if (i == N - 1) project(P, b[0] - 1, b[2] - 1, 1, &latest);
            else project(P, q[0], q[1], 1, &latest);
            best = latest;
        }
        bool is_bad = bad(latest);
        if (is_bad && memory == 0 && k >= 2) {
            // The seed continues the last step: u values 0.2 and 0.25 give 0.3. With a range of 0
            // to 1, 0.9 and 0.98 give 1.06, which becomes 0.06 on a closed surface and 1 on an
            // open one. Two kept samples are needed, hence k >= 2.
            double g[2] = {2 * q[0] - uv[2 * (k - 2)], 2 * q[1] - uv[2 * (k - 2) + 1]};
            for (int c = 0; c < 2; ++c) {
                const double lo = b[2 * c], hi = b[2 * c + 1], period = hi - lo;
                const bool wraps = c == 0 ? uc : vc;
                if (g[c] < lo) g[c] = wraps ? g[c] + period : lo;
                if (g[c] > hi) g[c] = wraps ? g[c] - period : hi;
            }
            project(P, g[0], g[1], 1, &latest);
            if (latest.d2 < best.d2) best = latest;
            is_bad = bad(latest);
        }
        // On a pole edge one parameter is undetermined and Newton may return any value of it, so
        // even a sample that passed is sent to the grid search.
        if (!is_bad && pole_bits != 0)
            is_bad = ((pole_bits & 1) && std::fabs(latest.v - b[2]) <= vtol) ||
                     ((pole_bits & 2) && std::fabs(latest.u - b[1]) <= utol) ||
                     ((pole_bits & 4) && std::fabs(latest.v - b[3]) <= vtol) ||
                     ((pole_bits & 8) && std::fabs(latest.u - b[0]) <= utol);
        int J = 0;
        bool tests = true;
        if (is_bad) {
            if (const KXX_CODE rc = project(P, b[0] - 1, b[2] - 1, 1, &latest)) return fail(rc);
            if (latest.d2 < best.d2) best = latest;
            if (latest.status < 0) {
                if (const KXX_CODE rc = project(P, b[0] - 1, b[2] - 1, -1, &latest, q[0], q[1]))
                    return fail(rc);
                if (latest.d2 < best.d2) best = latest;
            }
            if (std::fabs(latest.u - q[0]) > ju && u_jumps) J = 1;
            if (std::fabs(latest.v - q[1]) > jv && v_jumps) J = 2;
            if (J != 0 && memory != 0) {
                // Only a return across the same range can be explained by one outlier. A jump
                // across the other range leaves no way to tell which samples to believe.
                if (J != memory) return fail(mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR));
                // The samples jumped away and back: this one replaces the one that jumped.
                --k, memory = 0, tests = false;
            }
        }
        // These are updated before the tests that may skip the sample, so the next chord and
        // tangent start from the neighbouring sample and not from the last one kept.
        std::copy_n(P, 3, Pp), std::copy_n(T, 3, Tp), std::copy_n(best.S, 3, Sp);
        last_foot = best, last_t = ti;
        // Fetched anew because k may just have dropped, in which case q still points at the sample
        // being replaced.
        const double* r = &uv[2 * (k - 1)];
        if (is_bad && tests) {
            // Repeats are dropped only among doubtful samples, and so are two samples on one pole
            // edge, which are the same point in space. k stays, so the slot is used again.
            if (std::hypot(best.u - r[0], best.v - r[1]) <= ztol) continue;
            const bool both = ((pole_bits & 1) && std::fabs(best.v - b[2]) <= ztol && std::fabs(r[1] - b[2]) <= ztol) ||
                              ((pole_bits & 2) && std::fabs(best.u - b[1]) <= ztol && std::fabs(r[0] - b[1]) <= ztol) ||
                              ((pole_bits & 4) && std::fabs(best.v - b[3]) <= ztol && std::fabs(r[1] - b[3]) <= ztol) ||
                              ((pole_bits & 8) && std::fabs(best.u - b[0]) <= ztol && std::fabs(r[0] - b[0]) <= ztol);
            if (both) continue;
        }
        // As long as only a start on a pole is kept, doubtful samples still within the band of
        // that edge are skipped.
        if (is_bad && first_edge >= 0 && k == 1) {
            const bool along_u = first_edge == 1 || first_edge == 3;
            if (along_u ? std::fabs(best.u - uv[0]) <= utol : std::fabs(best.v - uv[1]) <= vtol)
                continue;
        }
        memory = is_bad ? J : 0;
        t[k] = ti;
        uv[2 * k] = best.u, uv[2 * k + 1] = best.v;
        std::copy_n(best.S, 3, &S[3 * k]);
        dmax2 = std::max(dmax2, best.d2);
        ++k;
    }
    // The start is placed a second time now that the next kept sample is known: it replaces the
    // start's own position as the reference, so the two can agree on the side of a seam.
    if (on_line && k >= 2)
        if (const KXX_CODE rc = gdx__ModelToParmBndyUtility(
                0, model, const_cast<gdx_nurb_surf*>(surface), &uv[0], &uv[1], T0, uv[2], uv[3],
                pole_bits))
            return fail(rc);
    N = k;
    // A span whose samples all fell on its start still has its end: the last projection.
    if (k == 1 && last_t != t0) {
        uv[2] = last_foot.u, uv[3] = last_foot.v, t[1] = last_t;
        std::copy_n(last_foot.S, 3, &S[3]);
    }

    // Poles, runs, seams and refinement as for any surface.
    GdxSpanFrame f{};
    // The shared steps receive both entities as handles and not as pointers, which is why the
    // handles were checked against the arguments at the top.
    f.flags = 0, f.model = model, f.curve = curve->hdr.db_ptr, f.surface = surface->hdr.db_ptr;
    f.t_start = t0, f.t_end = t1;
    std::copy_n(b, 4, f.b);
    f.c_range[0] = start_knot, f.c_range[1] = end_knot;
    f.curve_closed = curve->closed != 0;
    f.u_closed = uc, f.v_closed = vc;
    f.p = ptol, f.snap_u = utol, f.snap_v = vtol, f.jump_u = ju, f.jump_v = jv;
    f.aspect = *density_code;
    for (int e = 0; e < 4; ++e) f.pole_flags[e] = (pole_bits >> e) & 1;
    // Shifting by one turns -1, no pole, into 0 and the edges into 1 to 4.
    f.start_pole_code = first_edge + 1;
    f.curve_following = true;
    gdx_rect_mesh* mesh = nullptr;
    f.grid = &mesh;
    bool degenerate = false;
    const KXX_CODE rc = gdx__SpanRunsFromSamples(f, N, uv.data(), t.data(), S.data(), dmax2, length,
                                                 tol, runs, max_dev, carried_uv, &degenerate);
    // The frame holds the address of mesh, so the run builder can create one. It is freed before
    // rc is looked at, so success and failure both release it.
    if (mesh != nullptr) mda_FreeEntity(0, mesh);
    if (rc != 0) return fail(rc);
    // Otherwise the grid outlives a successful call, ready for the next segment, and the caller
    // has to free it.
    if (degenerate && t1 == end_knot) free_grid();
    return 0;
}
