/*
 * Evaluates surface points over a u by v grid after checking both parameter ranges. It estimates
 * the cost of either nesting, takes the cheaper direction as the outer one, and tabulates the
 * inner spans and basis values once. For each outer value it slides a window of partly summed
 * control points along the inner spans and finishes each point from it. Values must be
 * non-decreasing in both directions, because the range test looks at the two ends alone and the
 * span cursors never go back.
 */
#include <algorithm>
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
struct GridDir {
    const double* knots;
    int nk, deg;
    double lo, hi;
    const double* values;
    int n;
};

double GridValue(int options, const GridDir& d, int k) {
    return (options & GDX_GRID_NORMALISED) ? gdx__FromNormalised(d.values[k], d.lo, d.hi)
                                           : d.values[k];
}

// The span of t from a cursor that only moves forward.
int AdvanceSpan(const GridDir& d, int span, double t) {
    while (span < d.nk - d.deg - 2 && t >= d.knots[span + 1]) ++span;
    // Empty spans at repeated knots have been stepped over, and the loop's bound holds a t at the
    // end of the range on the last span.
    return span;
}
}  // namespace

// Basis values once per parameter value; the outer direction's weighted sums of the control
// lines stay in a window that moves with the inner span, so that a point costs deg + 1 products.
KXX_CODE gdx__GetNurbSurfGridPoints(int options, const gdx_nurb_surf* s, const double* u, int nu,
                                    const double* v, int nv, double* points) {
    const int p = s->u_degree, q = s->v_degree;
    const GridDir du{s->u_knots, s->num_of_u_knots, p, s->u_bounds[0], s->u_bounds[1], u, nu};
    const GridDir dv{s->v_knots, s->num_of_v_knots, q, s->v_bounds[0], s->v_bounds[1], v, nv};
    int touched[2] = {0, 0};
    for (const GridDir* d : {&du, &dv}) {
        const double first = GridValue(options, *d, 0), last = GridValue(options, *d, d->n - 1);
        // Written so that values that are not numbers are refused too.
        if (!(first >= d->lo) || !(last <= d->hi))
            return mpm__SetError(0, GDX_PARMOUTOFRANGE, MPM_ERROR);
        const int m = d->nk - 1;
        const int s0 = gdx__SeqFindKnotSpan(d->knots, m, d->deg + 1, first, 1);
        const int s1 = gdx__SeqFindKnotSpan(d->knots, m, d->deg + 1, last, 1);
        touched[d == &du ? 0 : 1] = s1 - s0 + 1 + d->deg;
    }
    // Products needed with v outer (a) and u outer (b). With p = q = 3, six lines touched each
    // way, nu = 100 and nv = 10, a = 10 * (24 + 400) = 4240 and b = 100 * (24 + 40) = 6400, so v
    // is outer.
    const double a = static_cast<double>(nv) * ((q + 1.0) * touched[0] + (p + 1.0) * nu);
    const double b = static_cast<double>(nu) * ((p + 1.0) * touched[1] + (q + 1.0) * nv);
    const bool v_outer = a <= b;
    const GridDir& in = v_outer ? du : dv;
    const GridDir& out = v_outer ? dv : du;
    const int ip = in.deg, op = out.deg;
    // Control point (inner index, outer index).
    const auto P = [&](int i, int o) {
        return v_outer ? s->ctrl_pts[o] + 4 * i : s->ctrl_pts[i] + 4 * o;
    };
    std::vector<int> spans(in.n);
    std::vector<double> basis(static_cast<std::size_t>(in.n) * (ip + 1));
    for (int k = 0, span = ip; k < in.n; ++k) {
        const double t = GridValue(options, in, k);
        span = AdvanceSpan(in, span, t);
        spans[k] = span;
        gdx__GetNurbsBasisFunc(in.knots, span, ip, t,
                               &basis[static_cast<std::size_t>(k) * (ip + 1)]);
    }
    const bool u_fastest = (options & GDX_GRID_U_FASTEST) != 0;
    const bool rational = s->rational != 0;
    double No[GDX_MAX_ORDER];
    double window[GDX_MAX_ORDER][4];
    for (int o = 0, ospan = op; o < out.n; ++o) {
        const double t = GridValue(options, out, o);
        ospan = AdvanceSpan(out, ospan, t);
        gdx__GetNurbsBasisFunc(out.knots, ospan, op, t, No);
        const int ofirst = ospan - op;
        const auto fill = [&](int r, int span) {
            double* w = window[r];
            w[0] = w[1] = w[2] = w[3] = 0.0;
            for (int l = 0; l <= op; ++l) {
                const double* c = P(span - ip + r, ofirst + l);
                for (int m = 0; m < 4; ++m) w[m] += No[l] * c[m];
            }
        };
        // Makes the first shift ip + 1, so the window is filled whole for each new outer value.
        int prev = spans[0] - (ip + 1);
        for (int k = 0; k < in.n; ++k) {
            const int span = spans[k];
            if (const int shift = std::min(span - prev, ip + 1); shift != 0) {
                // Kept rows move down in rising order so that none is overwritten before it is
                // copied: with ip = 3 and a shift of 1, rows 1 to 3 become 0 to 2 and row 3 alone
                // is summed anew.
                for (int r = 0; r + shift <= ip; ++r) std::copy_n(window[r + shift], 4, window[r]);
                for (int r = ip + 1 - shift; r <= ip; ++r) fill(r, span);
            }
            prev = span;
            const double* N = &basis[static_cast<std::size_t>(k) * (ip + 1)];
            double h[4] = {0.0, 0.0, 0.0, 0.0};
            for (int r = 0; r <= ip; ++r)
                for (int m = 0; m < 4; ++m) h[m] += N[r] * window[r][m];
            const int iu = v_outer ? k : o, iv = v_outer ? o : k;
            double* pt = points + 3 * (u_fastest ? static_cast<std::size_t>(iv) * nu + iu
                                                 : static_cast<std::size_t>(iu) * nv + iv);
            for (int m = 0; m < 3; ++m) pt[m] = rational ? h[m] / h[3] : h[m];
        }
    }
    return 0;
}
