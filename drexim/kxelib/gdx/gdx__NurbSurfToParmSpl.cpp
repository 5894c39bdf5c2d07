/*
 * Converts a non-rational NURBS surface into a grid of polynomial patches. It works on a copy cut
 * to the surface's bounds, clamps its ends, and inserts knots until each span is a Bezier patch.
 * The multiplicities returned by NtpSplitToBezier then locate each patch's control points, and two
 * triangular matrices, one per direction, turn these into power coefficients.
 */
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

namespace {
struct NtpBezierMatrix {
    double** m = nullptr;
    ~NtpBezierMatrix() {
        if (m != nullptr) gdx__FreeBezierMatrix(0, m);
    }
};

// Raises every interior knot of one direction to the degree (knots of higher multiplicity stay);
// mults answers, per segment after the first, how far its first point lies from the one before.
KXX_CODE NtpSplitToBezier(gdx_nurb_surf* s, bool in_u, std::vector<int>* mults) {
    const int p = in_u ? s->u_degree : s->v_degree;
    for (int idx = p + 1;;) {
        // Inserting a knot changes the arrays and counts, so they are read afresh on each round.
        const double* U = in_u ? s->u_knots : s->v_knots;
        const int nk = in_u ? s->num_of_u_knots : s->num_of_v_knots;
        if (!(U[idx] < U[nk - 1])) break;
        const double u = U[idx];
        int m = 1;
        while (idx + m < nk && U[idx + m] == u) ++m;
        if (m < p) {
            int mult = 0;
            if (const KXX_CODE rc =
                    gdx_InsertKnotSurface(in_u ? GDX_INSERT_IN_U : 0, s, u, p - m, &mult))
                return rc;
            // The inserted copies now belong to this knot and must be stepped over with it. Cubic
            // knots 0 0 0 0 1 2 2 3 3 3 3 gain two 1s and one 2, and mults becomes 3, 3.
            m = p;
        }
        mults->push_back(m);
        idx += m;
    }
    return 0;
}
}  // namespace

// Bezier patches by knot insertion, each turned into power form about its lower corner.
KXX_CODE gdx__NurbSurfToParmSpl(int options, int model, const gdx_nurb_surf* s, double tol,
                                GDX_OUT* out) {
    if (!gdx__NurbSurfCountsAgree(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    // The patches hold no weights: a rational surface has no such form.
    if (s->rational) return mpm__SetError(0, GDX_ENTITYNOTSUPPORTED, MPM_ERROR);
    const int lu = s->num_of_u_knots - 1, lv = s->num_of_v_knots - 1;
    gdx_nurb_surf* w = nullptr;
    if (s->u_bounds[0] == s->u_knots[0] && s->u_bounds[1] == s->u_knots[lu] &&
        s->v_bounds[0] == s->v_knots[0] && s->v_bounds[1] == s->v_knots[lv]) {
        if (const KXX_CODE rc = gdx__CopyNurbSurf(0, model, s, &w)) return rc;
    } else {
        if (const KXX_CODE rc =
                gdx__ExtractSubNurbSurfUtil(0, s, s->u_bounds[0], s->u_bounds[1], s->v_bounds[0],
                                            s->v_bounds[1], tol, model, &w))
            return rc;
        // This guard frees w if the reparametrisation fails; after the release, copy takes over. A
        // trimmed surface ends up with both parameters running from 0 to 1, while an untrimmed one
        // keeps its own.
        GdxSurfPtr hold(w);
        if (const KXX_CODE rc = gdx_ReparmNurbSurf(0, w, 0.0, 1.0, 0.0, 1.0)) return rc;
        hold.release();
    }
    GdxSurfPtr copy(w);
    // Unclamped ends have no Bezier end patches.
    if (const KXX_CODE rc = gdx__UnclampToClampNurbSurf(0, model, w)) return rc;
    std::vector<int> mu, mv;
    if (const KXX_CODE rc = NtpSplitToBezier(w, true, &mu)) return rc;
    if (const KXX_CODE rc = NtpSplitToBezier(w, false, &mv)) return rc;
    const int p = w->u_degree, q = w->v_degree;
    // Each interior break starts one more segment, hence the added one.
    const int nus = static_cast<int>(mu.size()) + 1, nvs = static_cast<int>(mv.size()) + 1;

    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, GDX_SPLINE_SURF_TF, &e)) return rc;
    auto* sp = static_cast<gdx_spline_surf*>(e);
    struct Free {
        void operator()(gdx_spline_surf* x) const { mda_FreeEntity(0, x); }
    };
    // From here on an early return frees the half-built spline surface.
    std::unique_ptr<gdx_spline_surf, Free> hold(sp);
    sp->type = 6;
    sp->u_degree = p, sp->v_degree = q, sp->u_order = p + 1, sp->v_order = q + 1;
    sp->nusegs = nus, sp->nvsegs = nvs;
    KXX_CODE rc = mda_Malloc(0, sp, sizeof(double) * (nus + 1), &sp->ubrkpt);
    if (rc == 0) rc = mda_Malloc(0, sp, sizeof(double) * (nvs + 1), &sp->vbrkpt);
    if (rc == 0)
        rc = mda_MallocArray(0, sp, sizeof(gdx_poly_surf_patch), &sp->poly_surf, 2, nus, nvs);
    // Patches are indexed by v power, then u power, then coordinate.
    for (int i = 0; rc == 0 && i < nus; ++i)
        for (int j = 0; rc == 0 && j < nvs; ++j)
            rc = mda_MallocArray(0, sp, sizeof(double), &sp->poly_surf[i][j].patches, 3, q + 1,
                                 p + 1, 3);
    if (rc != 0) return rc;
    NtpBezierMatrix Mu, Mv;
    if ((rc = gdx__AllocateBezierMatrix(0, p + 1, &Mu.m)) != 0) return rc;
    if ((rc = gdx__AllocateBezierMatrix(0, q + 1, &Mv.m)) != 0) return rc;

    // Break points and each segment's first control line.
    std::vector<int> cu(nus, 0), cv(nvs, 0);
    sp->ubrkpt[0] = w->u_knots[0], sp->vbrkpt[0] = w->v_knots[0];
    for (int i = 0, sum = 0; i < nus; ++i) {
        cu[i] = sum;
        sp->ubrkpt[i + 1] = w->u_knots[p + 1 + sum];
        if (i < nus - 1) sum += mu[i];
    }
    for (int j = 0, sum = 0; j < nvs; ++j) {
        cv[j] = sum;
        sp->vbrkpt[j + 1] = w->v_knots[q + 1 + sum];
        if (j < nvs - 1) sum += mv[j];
    }
    std::vector<double> inner(static_cast<std::size_t>(p + 1) * (q + 1));
    for (int i = 0; i < nus; ++i) {
        const double du = sp->ubrkpt[i + 1] - sp->ubrkpt[i];
        for (int j = 0; j < nvs; ++j) {
            const double dv = sp->vbrkpt[j + 1] - sp->vbrkpt[j];
            double*** patch = sp->poly_surf[i][j].patches;
            for (int c = 0; c < 3; ++c) {
                // inner[a][l]: the u power a of control row l.
                for (int l = 0; l <= q; ++l) {
                    const double* row = w->ctrl_pts[cv[j] + l];
                    for (int a = 0; a <= p; ++a) {
                        double sum = 0.0;
                        // Power a of a Bezier curve depends only on its first a + 1 points, so the
                        // sum stops at k = a. The factor 4 steps over the weight stored with each
                        // point.
                        for (int k = 0; k <= a; ++k) sum += Mu.m[a][k] * row[4 * (cu[i] + k) + c];
                        inner[a * (q + 1) + l] = sum;
                    }
                }
                double su = 1.0;
                // The matrices assume a parameter from 0 to 1 across the patch. Dividing by du to
                // the power a and dv to the power b makes the coefficients fit real distances from
                // the lower corner: with du = 2, the u squared term is divided by 4.
                for (int a = 0; a <= p; ++a, su *= du) {
                    double sv = 1.0;
                    for (int b = 0; b <= q; ++b, sv *= dv) {
                        double sum = 0.0;
                        for (int l = 0; l <= b; ++l) sum += Mv.m[b][l] * inner[a * (q + 1) + l];
                        patch[b][a][c] = sum / su / sv;
                    }
                }
            }
        }
    }
    mda_SetOrigDbptr(0, sp, w->hdr.orig_db_ptr);
    return gdx__Deliver(options & GDX_CONVERT_ENTER, hold.release(), out);
}
