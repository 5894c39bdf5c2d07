/*
 * Turns one segment of a NURBS curve into a linked list of (u, v) runs on a NURBS surface.
 * Vertices are collected first, then projected in order, because each search and jump test leans
 * on the point kept before it; only afterwards are the points cut at poles, copied into runs and
 * cut at seams. The grid, its density and last_uv belong to the caller and carry from one segment
 * to the next, so segments must come in curve order, the first with a null grid. No return path
 * here frees the grid.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kxelib/gdx/gdx_parmspace_int.h"

namespace {
// The cosine between two model-space chords, 0 when either has no length.
double gdx__ChordCosine(const double* P, const double* Pp, const double* S, const double* Sp) {
    double a[3], c[3];
    mth_SubtractVector(3, P, Pp, a);
    mth_SubtractVector(3, S, Sp, c);
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lc = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    // This guards the division below. The 0 it returns falls under the 0.9 limit in the main loop,
    // so a vertex that repeats the one before, or a foot that did not move, counts as doubtful and
    // is searched again.
    if (la == 0.0 || lc == 0.0) return 0.0;
    return (a[0] * c[0] + a[1] * c[1] + a[2] * c[2]) / (la * lc);
}
}  // namespace

// The vertices of a piecewise-linear segment projected one by one, each seeded by the one before;
// a doubtful foot (far off, on a pole edge, against the chord or across the range) is searched
// again over the whole surface and over a denser window about the previous point, the closest
// foot winning. The points are then cut at poles, into runs, and at seams.
KXX_CODE gdx__ModelToParmUtility1(int /*options*/, int model, const gdx_nurb_curve* curve,
                                  const gdx_nurb_surf* surface, double t_start, double t_end,
                                  gdx_parm_run** runs, double* out_dev, double**** grid,
                                  double* last_uv, int* nu, int* nv, int* aspect, int pole_mask) {
    const int p = curve->degree;
    const double k0 = curve->knots[p], k1 = curve->knots[curve->num_of_knots - p - 1];
    // A range that is no number or leaves the curve has no vertices to project.
    if (!(k0 <= t_start && t_start < t_end && t_end <= k1)) return GDX_BADDATA;
    const double b[4] = {surface->u_bounds[0], surface->u_bounds[1], surface->v_bounds[0],
                         surface->v_bounds[1]};
    const double urange = b[1] - b[0], vrange = b[3] - b[2];
    const double mspt = gdx_Tol(MODEL_SPACE_PNT_TOL), ztol = gdx_Tol(ZERO_TOL);
    // ptol is a fraction of a range and not a distance: multiplied by urange and vrange it gives
    // the bands within which a point counts as lying on an edge. The jump limits scale the same
    // way, so a u range of 10 gives ju = 4.
    const double ptol = 100.0 * gdx_Tol(PARM_SPACE_PNT_TOL);
    const double step_tol = 3.0 * mspt, perp_tol = 4e-05, far = 100.0 * mspt;
    const double band_u = ptol * urange, band_v = ptol * vrange;
    const double ju = 0.4 * urange, jv = 0.4 * vrange;
    const int uc = surface->u_closed != 0, vc = surface->v_closed != 0;
    const bool closed = uc || vc;
    auto* s = const_cast<gdx_nurb_surf*>(surface);

    if (*grid == nullptr) gdx__NurbProjectionDensity(surface, pole_mask, nu, nv, aspect);

    // The vertices: the curve at each distinct knot of the segment.
    std::vector<double> M;
    const auto vertex = [&](double t) {
        double P[3];
        gdx__EvalNurbCurveDerivs(0, curve, t, 0, P);
        M.insert(M.end(), P, P + 3);
    };
    vertex(t_start);
    // Only knots strictly inside the segment count, since both ends are added separately, and a
    // repeated knot is taken once. With degree 2 and knots 0 0 0 .5 .5 1 1 1, j runs over 3 and 4,
    // the second .5 equals its predecessor, and the whole curve yields three vertices.
    for (int j = p + 1; j < curve->num_of_knots - p - 1; ++j) {
        const double t = curve->knots[j];
        if (t > t_start && t < t_end && t != curve->knots[j - 1]) vertex(t);
    }
    vertex(t_end);
    int n = static_cast<int>(M.size() / 3);
    // The closed flag describes the entire curve, so it is used just for a whole curve of degree
    // 1. In the other cases the first and last vertices must lie within the model-space tolerance
    // of each other.
    const bool whole = t_start == k0 && t_end == k1;
    const bool poly_closed = whole && p == 1 ? curve->closed != 0
                                             : mth_GetDistance(3, &M[0], &M[3 * (n - 1)]) <= mspt;
    // The loop fills at most n points. The pole cut later gets n by address and these raw buffers
    // without their capacity, so anything it inserts has to fit in the five spare slots.
    std::vector<double> uv(2 * (n + 5));
    std::vector<int> map(n + 5, 0);

    using Foot = GdxNurbFoot;
    const auto project = [&](const double* P, double us, double vs, int mode, Foot* f,
                             double wu = 0, double wv = 0) {
        return gdx__ProjectNurbFoot(surface, P, us, vs, mode, grid, *nu, *nv, pole_mask, step_tol,
                                    perp_tol, f, wu, wv);
    };
    // One below the lower bounds, so this start lies off the surface and cannot be mistaken for a
    // real seed; for a range of 0 to 1 it is -1.
    const double no_u = b[0] - 1, no_v = b[2] - 1;

    // The start: found on the surface by the first segment, handed on by the one before.
    double P[3] = {M[0], M[1], M[2]}, S[3];
    if (*grid == nullptr) {
        Foot f;
        if (project(P, no_u, no_v, 0, &f) != 0) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        uv[0] = f.u, uv[1] = f.v;
        std::copy_n(f.S, 3, S);
    } else {
        uv[0] = last_uv[0], uv[1] = last_uv[1];
        gdx_EvalNurbSurfPnt(0, surface, uv[0], uv[1], S);
    }
    // A start exactly on a pole edge or a seam has a parameter that its position alone does not
    // settle, so the direction to the second vertex is handed over to place it. The value of code
    // matters only as zero or not.
    int start_pole = 0;
    if (pole_mask != 0 || closed) {
        int code = 0;
        if (uv[0] == b[0] && ((pole_mask & 8) || uc)) code = 4;
        if (uv[0] == b[1] && ((pole_mask & 2) || uc)) code = 2;
        if (uv[1] == b[2] && ((pole_mask & 1) || vc)) code = 1;
        if (uv[1] == b[3] && ((pole_mask & 4) || vc)) code = 3;
        if (code != 0) {
            double dir[3];
            mth_SubtractVector(3, &M[3], &M[0], dir);
            if (const KXX_CODE rc = gdx__ModelToParmBndyUtility(0, model, s, &uv[0], &uv[1], dir,
                                                                uv[0], uv[1], pole_mask))
                return rc;
            // Judged again because the call above may have moved the point, and for pole edges
            // alone, not seams. The codes 1 to 4 follow the mask bits 1, 2, 4, 8: low v, high u,
            // high v, low u. At a corner of two poles the later test wins.
            if (uv[1] == b[2] && (pole_mask & 1)) start_pole = 1;
            if (uv[0] == b[1] && (pole_mask & 2)) start_pole = 2;
            if (uv[1] == b[3] && (pole_mask & 4)) start_pole = 3;
            if (uv[0] == b[0] && (pole_mask & 8)) start_pole = 4;
        }
    }
    double dmax2 = mth_GetSquaredDistance(3, P, S);

    const auto in_pole_band = [&](double u, double v) {
        return ((pole_mask & 1) && std::fabs(v - b[2]) <= band_v) ||
               ((pole_mask & 2) && std::fabs(u - b[1]) <= band_u) ||
               ((pole_mask & 4) && std::fabs(v - b[3]) <= band_v) ||
               ((pole_mask & 8) && std::fabs(u - b[0]) <= band_u);
    };
    // A large step in u proves nothing where u wraps round, or where a v edge is a pole, since
    // near it a short move in space can sweep through all of u. The same holds for v with the
    // roles exchanged.
    const bool u_jumps = !(pole_mask & (1 | 4)) && !uc, v_jumps = !(pole_mask & (2 | 8)) && !vc;
    // 1 a jump across the u range, 2 across the v range, 0 none; only off the chord's direction.
    const auto jump_of = [&](double c, const double* q, const double* r) {
        int J = 0;
        if (1.0 - c > gdx_Tol(ANGLE_TOL)) {
            if (u_jumps && std::fabs(q[0] - r[0]) > ju) J = 1;
            if (v_jumps && std::fabs(q[1] - r[1]) > jv) J = 2;
        }
        return J;
    };

    int k = 1, prev_jump = 0;
    for (int i = 1; i < n; ++i) {
        double* q = &uv[2 * k];
        if (poly_closed && i == n - 1) {
            // The closing vertex is the start, carried across the seam it lies on.
            double u = uv[0], v = uv[1];
            // With bounds 0 and 1, a start at u = 0 closes at 1, one at 1 closes at 0, and one at
            // 0.3 stays there. This vertex is not projected and adds nothing to dmax2.
            if (uc) u = std::fabs(u - b[0]) <= band_u ? b[1] : std::fabs(u - b[1]) <= band_u ? b[0] : u;
            if (vc) v = std::fabs(v - b[2]) <= band_v ? b[3] : std::fabs(v - b[3]) <= band_v ? b[2] : v;
            q[0] = u, q[1] = v, map[k] = i;
            ++k;
            continue;
        }
        double Pp[3], Sp[3];
        // P and S hold the latest vertex even if it was dropped, while r below is the last point
        // kept. Chords therefore join neighbouring vertices, and parameter steps join kept points.
        std::copy_n(P, 3, Pp), std::copy_n(S, 3, Sp);
        map[k] = i;
        std::copy_n(&M[3 * i], 3, P);
        const double* r = &uv[2 * (k - 1)];
        Foot best;
        // The huge distance lets any real foot win the comparisons below, and the previous point
        // stands in should none be found.
        best.d2 = 1e20, best.u = r[0], best.v = r[1];
        int status = -1;
        // After a jump the previous point may be an outlier and is no use as a seed. status then
        // stays at -1, which sends the vertex straight to the wider searches.
        if (prev_jump == 0) {
            project(P, r[0], r[1], 1, &best);
            q[0] = best.u, q[1] = best.v, status = best.status;
            std::copy_n(best.S, 3, S);
        }
        // The order matters: a negative status ends the test before the chords are compared. The
        // limit of 0.9 lets the foot's chord turn about 26 degrees from the curve's.
        const bool doubtful = status < 0 || std::sqrt(best.d2) > far || in_pole_band(q[0], q[1]) ||
                              gdx__ChordCosine(P, Pp, S, Sp) < 0.9 ||
                              jump_of(gdx__ChordCosine(P, Pp, S, Sp), q, r) != 0;
        int J = 0;
        if (doubtful) {
            // The closest of the searches is judged and kept: the window about the point before
            // misses a foot beyond it, and would take the vertex for one on that point's pole.
            Foot f;
            project(P, no_u, no_v, 1, &f);
            if (f.d2 < best.d2) best = f;
            project(P, no_u, no_v, -1, &f, r[0], r[1]);
            if (f.d2 < best.d2) best = f;
            q[0] = best.u, q[1] = best.v;
            std::copy_n(best.S, 3, S);
            J = jump_of(gdx__ChordCosine(P, Pp, S, Sp), q, r);
            if (J == 0 || prev_jump == 0) {
                const auto both_on = [&](int bit, int c, double bound) {
                    return (pole_mask & bit) && std::fabs(q[c] - bound) <= ztol &&
                           std::fabs(r[c] - bound) <= ztol;
                };
                // Two points on the same pole edge are one point in space even when their other
                // parameter differs, so the vertex is dropped just like an exact repeat. k does
                // not advance, and the next vertex reuses the slot.
                if (std::hypot(q[0] - r[0], q[1] - r[1]) <= ztol || both_on(1, 1, b[2]) ||
                    both_on(2, 0, b[1]) || both_on(4, 1, b[3]) || both_on(8, 0, b[0])) {
                    prev_jump = 0;
                    continue;
                }
            } else {
                // A jump straight after a jump: back across the same range, the point before was
                // an outlier; across the other range the points cannot be followed.
                if (J != prev_jump) return GDX_BADDATA;
                // With a range of 0 to 1 and u values 0.1, 0.9, 0.15, the step to 0.9 was a jump
                // and the step back is one too, so 0.15 overwrites 0.9 and takes over its place in
                // map. k drops here and rises again at the loop's end.
                uv[2 * (k - 1)] = q[0], uv[2 * (k - 1) + 1] = q[1];
                map[k - 1] = map[k];
                --k;
                q = &uv[2 * k];
                prev_jump = 0;
            }
            // While only a start on a pole has been kept, vertices still within the band of that
            // edge are dropped, so the second point kept from such a search is one that has left
            // the pole.
            if (start_pole != 0 && k == 1) {
                const bool along_u = start_pole == 2 || start_pole == 4;
                if (along_u ? std::fabs(uv[0] - q[0]) <= band_u : std::fabs(uv[1] - q[1]) <= band_v)
                    continue;
            }
        }
        prev_jump = J;
        dmax2 = std::max(dmax2, best.d2);
        ++k;
    }
    n = k;

    // Each entry is the inclusive index of a run's last point, so without poles there is one run
    // from 0 to n - 1.
    int run_count = 1, run_ends[kGdxMaxSpanRuns] = {n - 1};
    if (pole_mask != 0) {
        GdxPoleCut pc;
        std::copy_n(b, 4, pc.b);
        for (int e = 0; e < 4; ++e) pc.pf[e] = (pole_mask >> e) & 1;
        pc.snap_u = band_u, pc.snap_v = band_v;
        pc.eval = [surface](double u, double v, double* Q) { gdx_EvalNurbSurfPnt(0, surface, u, v, Q); };
        pc.foot = [&](const double* F, double* Fs) {
            Foot f;
            project(F, no_u, no_v, 1, &f);
            std::copy_n(f.S, 3, Fs);
        };
        // The callbacks give the cutter evaluation, projection and edge placement without its
        // knowing the surface type. They capture locals by reference and are valid only during
        // this call.
        pc.place = [&](int options, double* x, const double* dir, double ref_u, double ref_v) {
            return gdx__ModelToParmBndyUtility(options, model, s, x, x + 1, dir, ref_u, ref_v,
                                               pole_mask);
        };
        if (const KXX_CODE rc = gdx__CutPointsAtPoles(pc, &n, uv.data(), map.data(), M.data(),
                                                      start_pole, &run_count, run_ends))
            return rc;
    }

    // Runs, a straight one as its two ends, cut at the seams.
    GdxSpanFrame f{};
    std::copy_n(b, 4, f.b);
    f.u_closed = uc, f.v_closed = vc;
    f.p = ptol, f.snap_u = band_u, f.snap_v = band_v, f.jump_u = ju, f.jump_v = jv;
    f.aspect = *aspect;
    // The runs are built on a private list and handed over only at the very end. From here on
    // every failure must go through fail, or the runs made so far would leak; earlier returns have
    // none to free.
    gdx_parm_run* head = nullptr;
    gdx_parm_run* tail = nullptr;
    const auto fail = [&](KXX_CODE rc) {
        gdx__FreeParmRuns(head);
        return rc;
    };
    std::vector<double> w;
    double lt[2] = {10.0 * band_u, 10.0 * band_v};
    // a must be advanced before j, as it needs the end of the run just done. Ends of 4 and 9 give
    // points 0 to 4, then 5 to 9, five in each.
    for (int j = 0, a = 0; j < run_count; a = run_ends[j] + 1, ++j) {
        const int count = run_ends[j] - a + 1;
        const bool straight = gdx__UnwrapStraightRun(f, &uv[2 * a], count, &w, lt);
        gdx_parm_run* r = nullptr;
        if (const KXX_CODE rc = gdx__NewParmRun(straight ? 2 : count, &r)) return fail(rc);
        if (head == nullptr)
            head = r;
        else
            tail->next = r;
        tail = r;
        if (straight) {
            std::copy_n(w.data(), 2, r->uv_pnts);
            std::copy_n(w.data() + 2 * (count - 1), 2, r->uv_pnts + 2);
        } else {
            std::copy_n(&uv[2 * a], 2 * count, r->uv_pnts);
        }
    }
    if (closed) {
        GdxSeamSearch ss;
        ss.model = model, ss.surface = surface->hdr.db_ptr;
        std::copy_n(b, 4, ss.b);
        ss.U = urange, ss.V = vrange, ss.jump_u = ju, ss.jump_v = jv, ss.mspt = mspt;
        ss.closed_u = uc, ss.closed_v = vc;
        ss.eval = [surface](double u, double v, double* Q) { gdx_EvalNurbSurfPnt(0, surface, u, v, Q); };
        ss.place = [&](int options, double* x, const double* D, double ref_u, double ref_v) {
            return gdx__ModelToParmBndyUtility(options, model, s, x, x + 1, D, ref_u, ref_v,
                                               pole_mask);
        };
        if (const KXX_CODE rc = gdx__CutRunsAtSeams(ss, &head, &tail, lt[0], lt[1]))
            return fail(rc);
    }
    // Comparing squares avoids a root when nothing changes. The caller's deviation is only ever
    // raised, so it gathers the maximum over the segments.
    if (*out_dev * *out_dev < dmax2) *out_dev = std::sqrt(dmax2);
    if (closed) gdx__ShortenSeamRuns(head, b, uc, vc);
    // tail is read after the seam steps, which may have replaced the last run, so the next segment
    // starts from the end point as it is finally stored. The last segment leaves last_uv alone.
    if (t_end < curve->bounds[1]) {
        last_uv[0] = tail->uv_pnts[2 * (tail->num_of_pnts - 1)];
        last_uv[1] = tail->uv_pnts[2 * (tail->num_of_pnts - 1) + 1];
    }
    *runs = head;
    return 0;
}
