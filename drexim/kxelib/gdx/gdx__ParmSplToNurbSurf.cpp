#include <algorithm>
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

namespace {
struct PsnBezierMatrix {
    double** m = nullptr;
    ~PsnBezierMatrix() {
        if (m != nullptr) gdx__FreeBezierMatrix(0, m);
    }
};

// A record the conversion can read: orders the patches can hold, at least one patch each way and
// break points that rise.
bool PsnSplineReadable(const gdx_spline_surf* s) {
    const auto rises = [](const double* b, int n) {
        for (int i = 0; i < n; ++i)
            if (!(b[i + 1] > b[i])) return false;
        return true;
    };
    return s->u_order >= 2 && s->u_order <= GDX_MAX_ORDER && s->v_order >= 2 &&
           s->v_order <= GDX_MAX_ORDER && s->nusegs >= 1 && s->nvsegs >= 1 &&
           s->ubrkpt != nullptr && s->vbrkpt != nullptr && s->poly_surf != nullptr &&
           rises(s->ubrkpt, s->nusegs) && rises(s->vbrkpt, s->nvsegs);
}

// Each break point once per knot: the ends order times, the inside p times.
void PsnBreakKnots(const double* b, int segs, int p, double* knots) {
    int k = 0;
    for (int c = 0; c <= p; ++c) knots[k++] = b[0];
    for (int i = 1; i < segs; ++i)
        for (int c = 0; c < p; ++c) knots[k++] = b[i];
    for (int c = 0; c <= p; ++c) knots[k++] = b[segs];
}
}  // namespace

// Every patch becomes a Bezier patch of its own; neighbours are joined at the mean of their
// boundary points and the knots their smoothness leaves superfluous are removed.
KXX_CODE gdx__ParmSplToNurbSurf(int options, int model, const gdx_spline_surf* sp, double /*tol*/,
                                GDX_OUT* out) {
    if (!PsnSplineReadable(sp)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const int p = sp->u_order - 1, q = sp->v_order - 1;
    const int nus = sp->nusegs, nvs = sp->nvsegs;
    const int pu = nus * (p + 1), pv = nvs * (q + 1);  // provisional counts
    PsnBezierMatrix Nu, Nv;
    if (const KXX_CODE rc = gdx__AllocateBezierMatrix(1, p + 1, &Nu.m)) return rc;
    if (const KXX_CODE rc = gdx__AllocateBezierMatrix(1, q + 1, &Nv.m)) return rc;

    // Provisional net, row-major (v index outer), three coordinates per point.
    std::vector<double> net(static_cast<std::size_t>(pu) * pv * 3);
    const auto at = [&](int row, int col) {
        return &net[(static_cast<std::size_t>(row) * pu + col) * 3];
    };
    std::vector<double> A(static_cast<std::size_t>(p + 1) * (q + 1));
    for (int i = 0; i < nus; ++i) {
        const double du = sp->ubrkpt[i + 1] - sp->ubrkpt[i];
        for (int j = 0; j < nvs; ++j) {
            const double dv = sp->vbrkpt[j + 1] - sp->vbrkpt[j];
            double*** patch = sp->poly_surf[i][j].patches;
            if (patch == nullptr) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
            for (int c = 0; c < 3; ++c) {
                // A[a][b]: the coefficient of u^a v^b over local parameters in [0, 1].
                double sv = 1.0;
                for (int b = 0; b <= q; ++b, sv *= dv) {
                    double su = 1.0;
                    for (int a = 0; a <= p; ++a, su *= du)
                        A[a * (q + 1) + b] = patch[b][a][c] * su * sv;
                }
                for (int a = 0; a <= p; ++a)
                    for (int b = 0; b <= q; ++b) {
                        double sum = 0.0;
                        for (int l = 0; l <= b; ++l) {
                            double inner = 0.0;
                            for (int k = 0; k <= a; ++k) inner += Nu.m[a][k] * A[k * (q + 1) + l];
                            sum += Nv.m[b][l] * inner;
                        }
                        at(j * (q + 1) + b, i * (p + 1) + a)[c] = sum;
                    }
            }
        }
    }
    // Joins: the two points meeting at a break take their mean.
    for (int s = 1; s < nus; ++s)
        for (int r = 0; r < pv; ++r) {
            double *a = at(r, s * (p + 1) - 1), *b = at(r, s * (p + 1));
            for (int c = 0; c < 3; ++c) a[c] = b[c] = 0.5 * (a[c] + b[c]);
        }
    for (int s = 1; s < nvs; ++s)
        for (int col = 0; col < pu; ++col) {
            double *a = at(s * (q + 1) - 1, col), *b = at(s * (q + 1), col);
            for (int c = 0; c < 3; ++c) a[c] = b[c] = 0.5 * (a[c] + b[c]);
        }

    const int nu = nus * p + 1, nv = nvs * q + 1;
    gdx_nurb_surf* ns = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbSurf(model, p, q, nu, nv, &ns)) return rc;
    GdxSurfPtr hold(ns);
    ns->type = 0, ns->rational = 0, ns->u_periodic = 0, ns->v_periodic = 0;
    PsnBreakKnots(sp->ubrkpt, nus, p, ns->u_knots);
    PsnBreakKnots(sp->vbrkpt, nvs, q, ns->v_knots);
    ns->u_bounds[0] = sp->ubrkpt[0], ns->u_bounds[1] = sp->ubrkpt[nus];
    ns->v_bounds[0] = sp->vbrkpt[0], ns->v_bounds[1] = sp->vbrkpt[nvs];
    // Compacted: block 0 whole, of every later block all but its first point (the joined one).
    for (int r = 0, row = 0; r < pv; ++r) {
        if (r > 0 && r % (q + 1) == 0) continue;
        for (int col = 0, k = 0; col < pu; ++col) {
            if (col > 0 && col % (p + 1) == 0) continue;
            double* P = ns->ctrl_pts[row] + 4 * k++;
            std::copy_n(at(r, col), 3, P);
            P[3] = 1.0;
        }
        ++row;
    }
    int removed = 0;
    if (const KXX_CODE rc = gdx_RemoveKnotsSurface(0, ns, 10.0 * gdx_Tol(ZERO_TOL), &removed))
        return rc;
    ns->u_order = ns->u_degree + 1, ns->v_order = ns->v_degree + 1;
    if (const KXX_CODE rc = gdx_SetNurbSurfClosedFlags(0, ns, gdx_Tol(MODEL_SPACE_PNT_TOL)))
        return rc;
    return gdx__DeliverSurf(options, sp->hdr.orig_db_ptr, hold.release(), out);
}
