/*
 * Finds the foot of a point on a surface, together with its parameters. Surface types that have a
 * solver of their own are passed on first; the rest go to Newton iteration, started from the
 * caller's parameters or from the nearest places on a sampled mesh. The mesh is built by the first
 * search and left in the caller's grid pointer, so a later call for the same surface can skip the
 * sampling. Mesh, candidates and Newton all work in parameters normalised to 0..1, and natural
 * parameters are restored as the last step.
 */
#include <cstdlib>
#include <memory>
#include <vector>

#include <algorithm>
#include <cmath>

#include "kxelib/gdx/gdx_surfproj_int.h"

namespace {
// Points per segment of the projection grid in u and v, from the degrees and the segment counts.
KXX_CODE gdx__SetProjGridPntsPerSeg(int /*options*/, const void* surface, int* u_pts, int* v_pts) {
    int du = 0, dv = 0, su = 0, sv = 0;
    if (const KXX_CODE rc = gdx__GetSurfaceDegree(0, surface, &du, &dv)) return rc;
    if (const KXX_CODE rc = gdx_GetSurfaceNumSegs(0, surface, &su, &sv)) return rc;
    const MDA_TF tf = gdx__EntityTF(surface);
    const auto per_seg = [&](int d) {
        // A direction of degree 1 needs just its two ends. Degree 3 gives 6 points; on an offset
        // surface that doubles to 12 and is cut to 10.
        int n = d == 1 ? 2 : d == 2 ? 8 : 2 * d;
        if (tf == GDX_OFFSET_SURF_TF) n *= 2;
        return n > 10 ? 10 : n;
    };
    int pu = per_seg(du), pv = per_seg(dv);
    switch (tf) {
        case GDX_NURB_SURF_TF: {
            const auto* s = static_cast<const gdx_nurb_surf*>(surface);
            // Two points per segment sample just the segment ends, which keeps the mesh small: 30
            // segments of degree 3 give 31 values instead of 151.
            if (su > 25) pu = 2;
            if (sv > 25) pv = 2;
            // A first control line that folds back by more than a right angle needs a point more
            // per span than its degree, or the grid may miss a whole lobe.
            const auto folds = [&](int n, auto&& at) {
                double smallest = 1.0;
                for (int i = 0; i + 2 < n; ++i) {
                    double a[3], b[3], p0[3], p1[3], p2[3];
                    at(i, p0), at(i + 1, p1), at(i + 2, p2);
                    mth_SubtractVector(3, p1, p0, a);
                    mth_SubtractVector(3, p2, p1, b);
                    mth_UnitizeVector(3, a, a);
                    mth_UnitizeVector(3, b, b);
                    // Cosine of the turn between two successive legs of the control polygon: 1 is
                    // straight on, 0 a right angle, so a single negative value marks a fold.
                    const double c = mth_DotVector(3, a, b);
                    if (c < smallest) smallest = c;
                }
                return smallest < 0.0;
            };
            // Control points are stored multiplied by their weight, so the angles must be measured
            // after dividing by it; the weight must not be zero.
            const auto cart = [](const double* h, double* out) {
                for (int k = 0; k < 3; ++k) out[k] = h[k] / h[3];
            };
            // Comes after the cut to 2 points, so a folded line gets degree + 1 points even on a
            // surface with many segments. Along u the control points follow one another four
            // doubles apart in the first row; along v the first point of each row is taken.
            if (pu < s->u_degree + 1 && s->num_of_u_ctrl_pts > 2 &&
                folds(s->num_of_u_ctrl_pts,
                      [&](int i, double* out) { cart(s->ctrl_pts[0] + 4 * i, out); }))
                pu = s->u_degree + 1;
            if (pv < s->v_degree + 1 && s->num_of_v_ctrl_pts > 2 &&
                folds(s->num_of_v_ctrl_pts, [&](int i, double* out) { cart(s->ctrl_pts[i], out); }))
                pv = s->v_degree + 1;
            break;
        }
        case GDX_SPLINE_SURF_TF:
            if (su > 25) pu = 2;
            if (sv > 25) pv = 2;
            break;
        case GDX_RULED_SURF_TF:
        case GDX_EXT_SURF_TF:
            // The v direction is straight here, so its two ends describe it fully and the effort
            // goes into u. The doubling follows the cap of 10: degree 2 gives 8 and then 16.
            pv = 2;
            pu = du == 1 ? 2 : 2 * pu;
            break;
        default:
            pu = pv = pu > pv ? pu : pv;
            break;
    }
    *u_pts = pu, *v_pts = pv;
    return 0;
}

// Normalised sample values of one direction: pts per segment over each of the segment pieces
// (the distinct knots inside the bounds of a NURBS direction, else equal pieces).
std::vector<double> gdx__GridValues(const double* knots, int num_knots, double lo, double hi,
                                    int segs, int pts) {
    // Breaks rise strictly from 0 to 1. Repeated knots and knots at or outside the bounds drop
    // out, as a break must pass the last one by more than the tolerance: knots 0 0 0 1 2 2 4 4 4
    // over 0..4 give 0, 0.25, 0.5, 1. The bounds must differ, or the division fails.
    std::vector<double> breaks = {0.0};
    if (knots != nullptr) {
        for (int i = 0; i < num_knots; ++i) {
            const double f = (knots[i] - lo) / (hi - lo);
            if (f > breaks.back() + gdx_Tol(KNOT_TOL) && f < 1.0 - gdx_Tol(KNOT_TOL))
                breaks.push_back(f);
        }
    } else {
        for (int i = 1; i < segs; ++i) breaks.push_back(double(i) / segs);
    }
    breaks.push_back(1.0);
    std::vector<double> values = {0.0};
    // A piece starts on the last value of the piece before, so it adds pts - 1 values: 3 pieces of
    // 6 points give 16. Its end is copied from the break, not computed, so the final value is
    // exactly 1.
    for (std::size_t s = 0; s + 1 < breaks.size(); ++s)
        for (int k = 1; k < pts; ++k)
            values.push_back(k + 1 == pts
                                 ? breaks[s + 1]
                                 : breaks[s] + (breaks[s + 1] - breaks[s]) * k / (pts - 1));
    return values;
}

// The projection grid of a surface as a rectangular mesh of the model: one u per row, the
// normalised (u, v) of every point.
KXX_CODE gdx__BuildProjGrid(const void* surface, int model, const double* b, gdx_rect_mesh** out) {
    int su = 0, sv = 0, pu = 0, pv = 0;
    if (const KXX_CODE rc = gdx__SetProjGridPntsPerSeg(0, surface, &pu, &pv)) return rc;
    if (const KXX_CODE rc = gdx_GetSurfaceNumSegs(0, surface, &su, &sv)) return rc;
    const auto* nurbs = gdx__EntityTF(surface) == GDX_NURB_SURF_TF
                            ? static_cast<const gdx_nurb_surf*>(surface)
                            : nullptr;
    const std::vector<double> U =
        gdx__GridValues(nurbs ? nurbs->u_knots : nullptr, nurbs ? nurbs->num_of_u_knots : 0, b[0],
                        b[1], su < 1 ? 1 : su, pu);
    const std::vector<double> V =
        gdx__GridValues(nurbs ? nurbs->v_knots : nullptr, nurbs ? nurbs->num_of_v_knots : 0, b[2],
                        b[3], sv < 1 ? 1 : sv, pv);
    const int nu = static_cast<int>(U.size()), nv = static_cast<int>(V.size());
    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, GDX_RECT_MESH_TF, &e)) return rc;
    // Freed on every way out but the hand-over, also when an evaluation runs out of memory.
    struct FreeMesh {
        void operator()(gdx_rect_mesh* m) const { mda_FreeEntity(0, m); }
    };
    std::unique_ptr<gdx_rect_mesh, FreeMesh> held(static_cast<gdx_rect_mesh*>(e));
    gdx_rect_mesh* mesh = held.get();
    KXX_CODE rc = mda_MallocArray(0, mesh, sizeof(double), &mesh->mesh_points, 3, nu, nv, 3);
    if (rc == 0) rc = mda_MallocArray(0, mesh, sizeof(double), &mesh->mesh_parms, 3, nu, nv, 2);
    mesh->num_u_points = nu, mesh->num_v_points = nv;
    for (int i = 0; rc == 0 && i < nu; ++i)
        for (int j = 0; rc == 0 && j < nv; ++j) {
            rc = gdx__EvalSurfacePnt(GDX_EVAL_NORMALISED, surface, U[i], V[j],
                                     mesh->mesh_points[i][j]);
            mesh->mesh_parms[i][j][0] = U[i], mesh->mesh_parms[i][j][1] = V[j];
        }
    // The output is written on success alone. After a failure the caller's null grid stays null,
    // and a later call builds the mesh anew.
    if (rc != 0) return rc;
    *out = held.release();
    return 0;
}

// Whether a Newton result that did not converge still answers the projection: P on the normal
// line, or beyond an open boundary the point stopped on.
int gdx__CheckProjectedSurfPoint(int options, const void* surface, int u_closed, int v_closed,
                                 const double* P, double u, double v) {
    double d[kGdxOrder1Doubles];
    if (gdx__EvalSurfaceDerivs(options, surface, u, v, 1, d) != 0) return 0;
    const double* S = d;
    const double* Su = gdx_SurfDeriv(d, 1, 0);
    const double* Sv = gdx_SurfDeriv(d, 0, 1);
    double n[3];
    mth_CrossVector(Su, Sv, n);
    // Without a usable normal there is nothing to measure P against, so the result is refused.
    if (mth_UnitizeVector(3, n, n) != 0) return 0;
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    double D[3], along[3];
    mth_SubtractVector(3, P, S, D);
    // D splits into h along the normal and a rest in the tangent plane. A true foot has no such
    // rest; up to a tenth of the model tolerance is accepted.
    const double h = mth_DotVector(3, D, n);
    for (int k = 0; k < 3; ++k) along[k] = D[k] - h * n[k];
    if (10.0 * mth_GetVectorMag(3, along) <= tol) return 1;
    if (u_closed && v_closed) return 0;
    // The comparisons are exact, so u and v must be normalised and a point merely close to an edge
    // does not count as being on it.
    const bool on_u = !u_closed && (u == 0.0 || u == 1.0);
    const bool on_v = !v_closed && (v == 0.0 || v == 1.0);
    if (!on_u && !on_v) return 0;
    // On a single edge the foot can slide only along that edge, so just the part of D along it has
    // to vanish. An edge of constant u runs in the direction of Sv, and the other way round.
    if (on_u != on_v) {
        double t[3];
        if (mth_UnitizeVector(3, on_u ? Sv : Su, t) != 0) return 0;
        return 10.0 * std::fabs(mth_DotVector(3, D, t)) <= tol;
    }
    // At a corner P must not pull back into the surface. At u = 0 a positive product of Su and D
    // means that growing u brings the point nearer, so the corner is not the foot; at u = 1 the
    // sign turns round.
    const double dv = mth_DotVector(3, Sv, D), du = mth_DotVector(3, Su, D);
    if ((v == 0.0 && dv > 0.0) || (v == 1.0 && dv < 0.0) || (u == 0.0 && du > 0.0) ||
        (u == 1.0 && du < 0.0))
        return 0;
    return 1;
}
}  // namespace

// On entry *grid is null or a mesh made earlier for the same surface; a new one passes to the
// caller. GDX_NOCONVERGE may still come with the nearest point found in the outputs.
KXX_CODE gdx__ProjectPointSurfaceGrid(int options, int model, const void* surface,
                                      gdx_rect_mesh** grid, const double* P, double u_start,
                                      double v_start, int limit, double* point, double* u_out,
                                      double* v_out) {
    // A point that is not a number would come back as a NaN foot with status 0.
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(P[k])) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    switch (gdx__EntityTF(surface)) {
        case GDX_PLANE_TF:
        case GDX_CYLINDER_TF:
        case GDX_CONE_TF:
        case GDX_SPHERE_TF:
        case GDX_TORUS_TF:
            return gdx__ProjectPointAnalSurf(options, surface, P, point, u_out, v_out);
        case GDX_RECT_TRIM_SURF_TF:
            return gdx__ProjectPointRTS(options, model, surface, grid, P, limit, point, u_out,
                                        v_out);
        case GDX_EXT_SURF_TF:
            // A negative v_parm marks an extrusion without end, which has no v range to sample.
            // Its bounded copy comes back to this function and takes the general path.
            if (static_cast<const gdx_ext_surf*>(surface)->v_parm < 0.0)
                return gdx__ProjectPointUnBoundedExt(options | GDX_SURF_PROJ_SEARCH, model, surface,
                                                     grid, P, limit, point, u_out, v_out);
            break;
        case GDX_REV_SURF_TF: {
            // When done stays 0 the solver for surfaces of revolution has left the point to the
            // general path below.
            int done = 0;
            if (const KXX_CODE rc = gdx__ProjectPointRevSurf(options, surface, P, u_start, v_start,
                                                             point, u_out, v_out, &done))
                return rc;
            if (done) return 0;
            break;
        }
        default:
            break;
    }
    const double sqtol = gdx_Tol(MODEL_SPACE_PNT_TOL) * gdx_Tol(MODEL_SPACE_PNT_TOL);
    double b[4];
    if (const KXX_CODE rc = gdx__GetSurfPBounds(0, surface, b)) return rc;
    // The comparison is negated so that a NaN bound is refused along with an unbounded one;
    // normalising needs finite ends.
    for (const double x : b)
        if (!(std::fabs(x) < kGdxUnbounded))
            return mpm__SetError(0, GDX_INVALID_PARM_RANGE, MPM_ERROR);
    int uc = 0, vc = 0;
    // With GDX_SURF_PROJ_OPEN both flags stay 0, so the seams of a closed surface are treated as
    // boundaries.
    if (!(options & GDX_SURF_PROJ_OPEN))
        if (const KXX_CODE rc = gdx__GetSurfaceClosure(0, surface, &uc, &vc)) return rc;

    const bool search = (options & GDX_SURF_PROJ_SEARCH) != 0;
    if (search && *grid == nullptr)
        if (const KXX_CODE rc = gdx__BuildProjGrid(surface, model, b, grid)) return rc;

    GdxCandidates c{};
    if (search) {
        const gdx_rect_mesh* g = *grid;
        const int nu = g->num_u_points, nv = g->num_v_points, N = nu * nv;
        // The mesh is read from here on as flat runs of N samples, three doubles per point and two
        // per parameter pair, with v running fastest.
        const double* pts = g->mesh_points[0][0];
        const double* parms = g->mesh_parms[0][0];
        int flags[4];
        gdx__GetApproxSurfDegBndry(0, uc, vc, N, nu, nv, pts, &flags[0], &flags[1], &flags[2],
                                   &flags[3]);
        gdx__FindClosestSurfacePoint(0, surface, N, nu, nv, pts, parms, flags, P, sqtol,
                                     GdxCandidates::kCapacity, c.parms, &c.count, c.index, c.dist);
        // Candidates with index -1 keep the parameters they came with; the others are refined in
        // place before Newton starts from them.
        for (int i = 0; i < c.count; ++i)
            if (c.index[i] != -1)
                if (const KXX_CODE rc =
                        gdx__RefineGridCandidate(0, surface, P, c.index[i], c.dist[i], N, nu, nv,
                                                 pts, parms, flags, sqtol, c.parms + 2 * i))
                    return rc;
    } else {
        // A natural start is clamped to the bounds: over 2..6 a start of 3 becomes 0.25 and 7
        // becomes 1. A start given as normalised passes through unchanged.
        const auto norm = [](int options, double t, double lo, double hi) {
            if (options & GDX_EVAL_NORMALISED) return t;
            return t <= lo ? 0.0 : t >= hi ? 1.0 : (t - lo) / (hi - lo);
        };
        c.count = 1;
        c.parms[0] = norm(options, u_start, b[0], b[1]);
        c.parms[1] = norm(options, v_start, b[2], b[3]);
    }
    double best = kGdxUnbounded;
    int newton = 0;
    bool found = false;
    for (int i = 0; i < c.count; ++i) {
        double u = 0, v = 0, S[3];
        // Candidates can lead to different local feet, so the nearest result wins, and its Newton
        // status is kept with it for the check below. A NaN distance fails the comparison and is
        // passed over.
        const int st = gdx__ProjectPntSurfaceNewton(
            GDX_EVAL_NORMALISED, surface, uc, vc, b, P, c.parms[2 * i], c.parms[2 * i + 1], limit,
            gdx_Tol(PNT_PROJ_TOL), gdx_Tol(ANGLE_TOL), &u, &v, S);
        const double d2 = mth_GetSquaredDistance(3, S, P);
        if (d2 < best) {
            best = d2, newton = st, found = true;
            std::copy_n(S, 3, point);
            *u_out = u, *v_out = v;
            if (d2 < sqtol) break;
        }
    }
    // Newton from a given start may settle on a foot that is not the nearest, so without a search
    // the result stands only if it reaches P. The added search flag keeps the recursion to one
    // level.
    if (!search && !(best < sqtol))
        return gdx__ProjectPointSurfaceGrid(options | GDX_SURF_PROJ_SEARCH, model, surface, grid, P,
                                            u_start, v_start, limit, point, u_out, v_out);
    if (!found) return GDX_NOCONVERGE;
    KXX_CODE status = 0;
    // A negative Newton status is not yet a failure: the check can still accept the point, for
    // example on an open edge.
    if (newton < 0 &&
        !gdx__CheckProjectedSurfPoint(GDX_EVAL_NORMALISED, surface, uc, vc, P, *u_out, *v_out))
        status = GDX_NOCONVERGE;
    // Must follow the check, which compares the parameters with exactly 0 and 1.
    if (!(options & GDX_EVAL_NORMALISED)) {
        *u_out = gdx__FromNormalised(*u_out, b[0], b[1]);
        *v_out = gdx__FromNormalised(*v_out, b[2], b[3]);
    }
    return status;
}
