#include <algorithm>
#include <cmath>
#include <memory>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// The piece [t0, t1] of a refined knot vector whose bounds have full multiplicity p: first, the
// index of the last p copies of t0; last, that of the p-th copy of t1; the two knot values.
// False when the knots do not hold the bounds (the range is too narrow to cut).
bool LocateSubRange(const double* K, int nk, int p, double t0, double t1, double ktol, int* first,
                    int* last, double* k0, double* k1) {
    int i = 1;
    while (i < nk && std::fabs(K[i] - t0) > ktol) ++i;
    if (i + p >= nk) return false;
    if (std::fabs(K[i + p] - t0) <= ktol) ++i;
    int j = i + p;
    while (j < nk && std::fabs(K[j] - t1) > ktol) ++j;
    if (j + p - 1 >= nk - 1) return false;
    *first = i, *k0 = K[i], *k1 = K[j], *last = j + p - 1;
    return true;
}
}  // namespace

// The bounds raised to full multiplicity make the piece's edges lines of the net; the piece is
// cut out of the refined knots and net with clamped ends and keeps the source's parameters.
KXX_CODE gdx__ExtractSubNurbSurfUtil(int /*options*/, const gdx_nurb_surf* s, double u0, double u1,
                                     double v0, double v1, double tol, int model,
                                     gdx_nurb_surf** result) {
    *result = nullptr;
    const double ktol = gdx_Tol(KNOT_TOL);
    // Also refuses ends that are not numbers, and a rectangle narrower than the knot tolerance.
    if (!(u1 > u0 + ktol) || !(v1 > v0 + ktol))
        return mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, s->hdr.db_ptr);
    if (!gdx__NurbSurfCountsAgree(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    gdx_nurb_surf* copy = nullptr;
    if (const KXX_CODE rc = gdx__CopyNurbSurf(0, model, s, &copy)) return rc;
    GdxSurfPtr dup(copy);
    const int p = s->u_degree, q = s->v_degree;
    {
        const double *U = dup->u_knots, *V = dup->v_knots;
        const int mu = dup->num_of_u_knots - 1, mv = dup->num_of_v_knots - 1;
        if (U[0] != U[p] || U[mu] != U[mu - p] || V[0] != V[q] || V[mv] != V[mv - q])
            if (const KXX_CODE rc = gdx__UnclampToClampNurbSurf(0, model, dup.get())) return rc;
    }
    bool inserted = false;
    for (const bool in_u : {true, false}) {
        const double* K = in_u ? dup->u_knots : dup->v_knots;
        const int nk = in_u ? dup->num_of_u_knots : dup->num_of_v_knots;
        const double lo = K[0], hi = K[nk - 1];
        const double t0 = in_u ? u0 : v0, t1 = in_u ? u1 : v1;
        const int deg = in_u ? p : q, opt = in_u ? GDX_INSERT_IN_U : 0;
        int mult = 0;
        for (const double t :
             {std::fabs(t0 - lo) > ktol ? t0 : NAN, std::fabs(t1 - hi) > ktol ? t1 : NAN}) {
            if (std::isnan(t)) continue;
            if (const KXX_CODE rc = gdx_InsertKnotSurface(opt, dup.get(), t, deg, &mult)) return rc;
            inserted = true;
        }
    }
    if (!inserted) {
        mda_SetOrigDbptr(1, dup.get(), s->hdr.orig_db_ptr);
        dup->u_periodic = 0, dup->v_periodic = 0;
        *result = dup.release();
        return 0;
    }

    int i = 0, j = 0, k = 0, l = 0;
    double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    if (!LocateSubRange(dup->u_knots, dup->num_of_u_knots, p, u0, u1, ktol, &i, &j, &a0, &a1) ||
        !LocateSubRange(dup->v_knots, dup->num_of_v_knots, q, v0, v1, ktol, &k, &l, &b0, &b1))
        return mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, s->hdr.db_ptr);
    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, GDX_NURB_SURF_TF, &e)) return rc;
    GdxSurfPtr r(static_cast<gdx_nurb_surf*>(e));
    mda_SetOrigDbptr(1, r.get(), s->hdr.orig_db_ptr);
    r->u_degree = p, r->v_degree = q, r->rational = s->rational, r->type = s->type;
    r->u_periodic = 0, r->v_periodic = 0;
    r->num_of_u_knots = j - i + 3, r->num_of_v_knots = l - k + 3;
    r->num_of_u_ctrl_pts = r->num_of_u_knots - p - 1;
    r->num_of_v_ctrl_pts = r->num_of_v_knots - q - 1;
    r->u_coords = 4 * r->num_of_u_ctrl_pts;
    r->u_bounds[0] = std::max(a0, s->u_bounds[0]), r->u_bounds[1] = std::min(a1, s->u_bounds[1]);
    r->v_bounds[0] = std::max(b0, s->v_bounds[0]), r->v_bounds[1] = std::min(b1, s->v_bounds[1]);
    if (const KXX_CODE rc = mda_Malloc(0, r.get(), sizeof(double) * r->num_of_u_knots, &r->u_knots))
        return rc;
    if (const KXX_CODE rc = mda_Malloc(0, r.get(), sizeof(double) * r->num_of_v_knots, &r->v_knots))
        return rc;
    if (const KXX_CODE rc = mda_MallocArray(0, r.get(), sizeof(double), &r->ctrl_pts, 2,
                                            r->num_of_v_ctrl_pts, r->u_coords))
        return rc;
    const auto cut = [](double* out, const double* K, int first, int last, double k0, double k1) {
        out[0] = k0;
        std::copy(K + first, K + last + 1, out + 1);
        out[last - first + 2] = k1;
    };
    cut(r->u_knots, dup->u_knots, i, j, a0, a1);
    cut(r->v_knots, dup->v_knots, k, l, b0, b1);
    for (int row = 0; row < r->num_of_v_ctrl_pts; ++row)
        std::copy_n(dup->ctrl_pts[k - 1 + row] + 4 * (i - 1), r->u_coords, r->ctrl_pts[row]);
    dup.reset();
    r->u_order = p + 1, r->v_order = q + 1;
    if (const KXX_CODE rc = gdx_SetNurbSurfClosedFlags(0, r.get(), tol)) return rc;
    *result = r.release();
    return 0;
}
