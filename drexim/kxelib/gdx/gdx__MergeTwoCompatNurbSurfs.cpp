#include <algorithm>
#include <cmath>
#include <memory>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// The view of a surface by the merge direction (a) and the common direction (b).
struct MergeDir {
    bool in_u;
    int deg(const gdx_nurb_surf* s) const { return in_u ? s->u_degree : s->v_degree; }
    int nk(const gdx_nurb_surf* s) const { return in_u ? s->num_of_u_knots : s->num_of_v_knots; }
    int np(const gdx_nurb_surf* s) const {
        return in_u ? s->num_of_u_ctrl_pts : s->num_of_v_ctrl_pts;
    }
    const double* knots(const gdx_nurb_surf* s) const { return in_u ? s->u_knots : s->v_knots; }
    const double* bounds(const gdx_nurb_surf* s) const { return in_u ? s->u_bounds : s->v_bounds; }
    int other_nk(const gdx_nurb_surf* s) const {
        return in_u ? s->num_of_v_knots : s->num_of_u_knots;
    }
    const double* other_knots(const gdx_nurb_surf* s) const {
        return in_u ? s->v_knots : s->u_knots;
    }
    double* at(const gdx_nurb_surf* s, int a, int b) const {
        return in_u ? s->ctrl_pts[b] + 4 * a : s->ctrl_pts[a] + 4 * b;
    }
};

// No two control points along any line of a direction's ends lie farther apart than tol.
bool MergeEndsMeet(const gdx_nurb_surf* r, bool rows, double tol) {
    const int nu = r->num_of_u_ctrl_pts, nv = r->num_of_v_ctrl_pts;
    const int lines = rows ? nv : nu;
    for (int l = 0; l < lines; ++l) {
        const double* a = rows ? r->ctrl_pts[l] : r->ctrl_pts[0] + 4 * l;
        const double* b = rows ? r->ctrl_pts[l] + 4 * (nu - 1) : r->ctrl_pts[nv - 1] + 4 * l;
        double d2 = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double e = a[k] / a[3] - b[k] / b[3];
            d2 += e * e;
        }
        if (d2 > tol * tol) return false;
    }
    return true;
}

// The one factor that takes g's first line onto f's last line's weights, so that g, scaled by it
// as a whole, keeps its shape and shares that line with f; false when the ratio varies along the
// line (no one net holds both pieces).
bool SharedLineScale(const MergeDir& d, const gdx_nurb_surf* f, const gdx_nurb_surf* g,
                     int nother, double* scale) {
    const int last = d.np(f) - 1;
    *scale = d.at(f, last, 0)[3] / d.at(g, 0, 0)[3];
    if (!std::isfinite(*scale) || !(*scale > 0.0)) return false;
    for (int b = 1; b < nother; ++b) {
        const double r = d.at(f, last, b)[3] / d.at(g, 0, b)[3];
        if (!(std::fabs(r - *scale) <= 1e-12 * *scale)) return false;
    }
    return true;
}
}  // namespace

KXX_CODE gdx__MergeTwoCompatNurbSurfs(int options, const gdx_nurb_surf* f, const gdx_nurb_surf* g,
                                      double tol, int model, double* join, gdx_nurb_surf** out) {
    *out = nullptr;
    const MergeDir d{(options & GDX_SURF_IN_U) != 0};
    const int q = d.deg(f);
    const char fper = d.in_u ? f->u_periodic : f->v_periodic;
    const char gper = d.in_u ? g->u_periodic : g->v_periodic;
    if (f->u_degree != g->u_degree || f->v_degree != g->v_degree || fper != 0 || gper != 0)
        return GDX_BADDATA;
    if (d.knots(f)[d.nk(f) - 1] != d.bounds(f)[1] || d.knots(g)[0] != d.bounds(g)[0])
        return GDX_BADDATA;
    const int onk = d.other_nk(f);
    if (onk != d.other_nk(g) ||
        !std::equal(d.other_knots(f), d.other_knots(f) + onk, d.other_knots(g)))
        return GDX_BADDATA;

    const int nother = d.in_u ? f->num_of_v_ctrl_pts : f->num_of_u_ctrl_pts;
    double scale = 1.0;
    if ((f->rational || g->rational) && !SharedLineScale(d, f, g, nother, &scale))
        return GDX_BADDATA;

    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, GDX_NURB_SURF_TF, &e)) return rc;
    GdxSurfPtr r(static_cast<gdx_nurb_surf*>(e));
    mda_SetOrigDbptr(1, r.get(), f->hdr.orig_db_ptr);
    r->u_degree = f->u_degree, r->v_degree = f->v_degree;
    r->u_order = f->u_order, r->v_order = f->v_order;
    r->rational = f->rational || g->rational ? 1 : 0;
    r->type = 0, r->u_periodic = 0, r->v_periodic = 0;
    const int nf = d.np(f), ng = d.np(g), nm = nf + ng - 1;
    r->num_of_u_ctrl_pts = d.in_u ? nm : nother;
    r->num_of_v_ctrl_pts = d.in_u ? nother : nm;
    r->num_of_u_knots = r->num_of_u_ctrl_pts + r->u_degree + 1;
    r->num_of_v_knots = r->num_of_v_ctrl_pts + r->v_degree + 1;
    r->u_coords = 4 * r->num_of_u_ctrl_pts;
    double* rb = d.in_u ? r->u_bounds : r->v_bounds;
    double* rob = d.in_u ? r->v_bounds : r->u_bounds;
    const double* fob = d.in_u ? f->v_bounds : f->u_bounds;
    rb[0] = 0.0, rb[1] = 1.0, rob[0] = fob[0], rob[1] = fob[1];
    if (const KXX_CODE rc = mda_Malloc(0, r.get(), sizeof(double) * r->num_of_u_knots, &r->u_knots))
        return rc;
    if (const KXX_CODE rc = mda_Malloc(0, r.get(), sizeof(double) * r->num_of_v_knots, &r->v_knots))
        return rc;
    if (const KXX_CODE rc = mda_MallocArray(0, r.get(), sizeof(double), &r->ctrl_pts, 2,
                                            r->num_of_v_ctrl_pts, r->u_coords))
        return rc;

    // Knots of the common direction are f's; those of the merge direction run over [0, 1] with
    // the join at the share of f's bound length, of multiplicity q.
    std::copy_n(d.other_knots(f), onk, d.in_u ? r->v_knots : r->u_knots);
    const double lf = d.bounds(f)[1] - d.bounds(f)[0], lg = d.bounds(g)[1] - d.bounds(g)[0];
    const double j = lf / (lf + lg);
    double* K = d.in_u ? r->u_knots : r->v_knots;
    const int nkr = nm + q + 1;
    int k = 0;
    for (; k <= q; ++k) K[k] = 0.0;
    const double* F = d.knots(f);
    for (int i = q + 1; i <= d.nk(f) - q - 2; ++i) K[k++] = j * (F[i] - d.bounds(f)[0]) / lf;
    for (int c = 0; c < q; ++c) K[k++] = j;
    const double* G = d.knots(g);
    for (int i = q + 1; k < nkr - q - 1; ++i) K[k++] = j + (1.0 - j) * (G[i] - d.bounds(g)[0]) / lg;
    for (; k < nkr; ++k) K[k] = 1.0;

    // f's lines, then g's from its second on, on f's weights: f's last stands for the common
    // boundary.
    for (int b = 0; b < nother; ++b) {
        for (int a = 0; a < nf; ++a) std::copy_n(d.at(f, a, b), 4, d.at(r.get(), a, b));
        for (int a = 1; a < ng; ++a) {
            const double* from = d.at(g, a, b);
            double* to = d.at(r.get(), nf - 1 + a, b);
            for (int k = 0; k < 4; ++k) to[k] = scale * from[k];
        }
    }
    *join = j;
    r->u_closed = MergeEndsMeet(r.get(), true, tol) ? 1 : 0;
    r->v_closed = MergeEndsMeet(r.get(), false, tol) ? 1 : 0;
    *out = r.release();
    return 0;
}
