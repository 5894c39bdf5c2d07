#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// The knot span of t by bisection, with the search's rules: at a knot the span starting there
// (with left, the one ending there), at either end of the range the nearest span of positive
// length.
int SurfSpan(bool left, const double* U, int nk, int p, double t) {
    const int first = p, last = nk - p - 2;
    if (t <= U[first]) {
        int s = first;
        while (s < last && U[s] == U[s + 1]) ++s;
        return s;
    }
    if (t >= U[last + 1]) {
        int s = last;
        while (s > first && U[s] == U[s + 1]) --s;
        return s;
    }
    const double* end = U + last + 1;
    const double* k =
        left ? std::lower_bound(U + first + 1, end, t) : std::upper_bound(U + first + 1, end, t);
    return static_cast<int>(k - U) - 1;
}

// The reciprocal knot differences of one knot span, which its basis values need at every t: a
// run of evaluations on a span (a row of a grid, Newton steps) then takes no division. The span's
// knots are the key, compared bit for bit, so that another surface or a changed knot vector is
// never served stale values. One entry per direction and thread.
constexpr int kSurfCacheMaxDeg = 9;
struct SpanReciprocals {
    const double* knots = nullptr;  // a hint for the span search only; the key decides
    int span = -1, degree = -1;
    double key[2 * kSurfCacheMaxDeg];
    double inv[kSurfCacheMaxDeg + 1]
              [kSurfCacheMaxDeg];  // [j][r]: 1 / (U[s + r + 1] - U[s + r + 1 - j])
};
struct SurfSpanCache {
    SpanReciprocals dir[2];
};
// On the heap and reached through one word of the static TLS block (see the curve evaluation's
// span cache).
thread_local std::unique_ptr<SurfSpanCache> g_surf_span_cache;
thread_local SurfSpanCache* g_surf_span_cache_ptr __attribute__((tls_model("initial-exec"))) =
    nullptr;
// Null while memory for it cannot be had (evaluation then keeps a cache of its own call).
SurfSpanCache* ThreadSurfSpanCache() {
    SurfSpanCache* c = g_surf_span_cache_ptr;
    if (c == nullptr) {
        g_surf_span_cache.reset(new (std::nothrow) SurfSpanCache());
        c = g_surf_span_cache_ptr = g_surf_span_cache.get();
    }
    return c;
}

// The span of t, first tried on the span evaluated last.
int FindSpan(const SpanReciprocals& c, bool left, const double* U, int nk, int p, double t) {
    const int s = c.span;
    if (c.knots == U && c.degree == p && s >= p && s <= nk - p - 2 &&
        (left ? U[s] < t && t <= U[s + 1] : U[s] <= t && t < U[s + 1]))
        return s;
    return SurfSpan(left, U, nk, p, t);
}

// The p + 1 basis values on span s at t and, with d1, their first derivatives, taken from the
// quotients of its last stage.
void BasisD1(SpanReciprocals& c, const double* U, int s, int p, double t, bool d1, double* N,
             double* dN) {
    N[0] = 1.0;
    if (p == 0) {
        dN[0] = 0.0;
        return;
    }
    const bool cached = p <= kSurfCacheMaxDeg;
    if (cached) {
        const double* key = U + s - p + 1;
        if (c.span != s || c.degree != p || std::memcmp(c.key, key, sizeof(double) * 2 * p) != 0) {
            for (int j = 1; j <= p; ++j)
                for (int r = 0; r < j; ++r) c.inv[j][r] = 1.0 / (U[s + r + 1] - U[s + r + 1 - j]);
            std::memcpy(c.key, key, sizeof(double) * 2 * p);
            c.span = s, c.degree = p;
        }
        c.knots = U;
    }
    double left[GDX_MAX_ORDER], right[GDX_MAX_ORDER];
    for (int j = 1; j <= p; ++j) {
        left[j] = t - U[s + 1 - j];
        right[j] = U[s + j] - t;
        const bool last = d1 && j == p;
        double saved = 0.0, before = 0.0;
        for (int r = 0; r < j; ++r) {
            const double tmp = cached ? N[r] * c.inv[j][r] : N[r] / (right[r + 1] + left[j - r]);
            if (last) dN[r] = p * (before - tmp), before = tmp;
            N[r] = saved + right[r + 1] * tmp;
            saved = left[j - r] * tmp;
        }
        N[j] = saved;
        if (last) dN[p] = p * before;
    }
}

// Points and first derivatives, the most frequent request (tessellation, projection, offsets):
// the net is summed once with the u basis values and their derivatives, row by row.
void EvalOrder01(int options, const gdx_nurb_surf* s, int n, double u, double v, double* d,
                 SurfSpanCache& cache) {
    const int p = s->u_degree, q = s->v_degree;
    const int su =
        FindSpan(cache.dir[0], (options & GDX_EVAL_LEFT) != 0, s->u_knots, s->num_of_u_knots, p, u);
    const int sv =
        FindSpan(cache.dir[1], (options & GDX_KNOT_LEFT) != 0, s->v_knots, s->num_of_v_knots, q, v);
    double Nu[GDX_MAX_ORDER], dNu[GDX_MAX_ORDER], Nv[GDX_MAX_ORDER], dNv[GDX_MAX_ORDER];
    BasisD1(cache.dir[0], s->u_knots, su, p, u, n > 0, Nu, dNu);
    BasisD1(cache.dir[1], s->v_knots, sv, q, v, n > 0, Nv, dNv);
    double A[4] = {0, 0, 0, 0}, Au[4] = {0, 0, 0, 0}, Av[4] = {0, 0, 0, 0};
    for (int r = 0; r <= q; ++r) {
        const double* row = s->ctrl_pts[sv - q + r] + 4 * (su - p);
        double t0[4] = {0, 0, 0, 0}, t1[4] = {0, 0, 0, 0};
        for (int c = 0; c <= p; ++c) {
            const double* P = row + 4 * c;
            for (int m = 0; m < 4; ++m) t0[m] += Nu[c] * P[m];
            if (n > 0)
                for (int m = 0; m < 4; ++m) t1[m] += dNu[c] * P[m];
        }
        for (int m = 0; m < 4; ++m) A[m] += Nv[r] * t0[m];
        if (n > 0)
            for (int m = 0; m < 4; ++m) Au[m] += Nv[r] * t1[m], Av[m] += dNv[r] * t0[m];
    }
    double* S = d;
    double* Su = gdx_SurfDeriv(d, 1, 0);
    double* Sv = gdx_SurfDeriv(d, 0, 1);
    if (!s->rational) {
        for (int m = 0; m < 3; ++m) S[m] = A[m];
        if (n > 0)
            for (int m = 0; m < 3; ++m) Su[m] = Au[m], Sv[m] = Av[m];
        return;
    }
    // The quotient rule of the first order.
    for (int m = 0; m < 3; ++m) S[m] = A[m] / A[3];
    if (n > 0)
        for (int m = 0; m < 3; ++m)
            Su[m] = (Au[m] - Au[3] * S[m]) / A[3], Sv[m] = (Av[m] - Av[3] * S[m]) / A[3];
}
}  // namespace

// Surface derivatives from the basis derivatives of both directions; a rational surface's weighted
// derivatives go through the quotient rule.
KXX_CODE gdx__EvalNurbSurfDerivs(int options, const gdx_nurb_surf* s, int n, double u, double v,
                                 double* d) {
    // The derivative array, like the work arrays here, holds orders up to 30.
    if (n < 0 || n >= kGdxSurfDerivRow) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    if (n <= 1) {
        if (SurfSpanCache* cache = ThreadSurfSpanCache()) {
            EvalOrder01(options, s, n, u, v, d, *cache);
        } else {
            SurfSpanCache once;
            EvalOrder01(options, s, n, u, v, d, once);
        }
        return 0;
    }
    const int p = s->u_degree, q = s->v_degree;
    const int su = gdx__FindKnot(options & GDX_EVAL_LEFT, s->u_knots, s->num_of_u_knots, p + 1, u);
    const int sv = gdx__FindKnot((options & GDX_KNOT_LEFT) ? GDX_EVAL_LEFT : 0, s->v_knots,
                                 s->num_of_v_knots, q + 1, v);
    const int du = n < p ? n : p, dv = n < q ? n : q;
    double Nu[GDX_MAX_ORDER * GDX_MAX_ORDER], Nv[GDX_MAX_ORDER * GDX_MAX_ORDER];
    gdx__DifferentiateBsplineFuncts(s->u_knots, su, p, u, du, Nu);
    gdx__DifferentiateBsplineFuncts(s->v_knots, sv, q, v, dv, Nv);
    double Wd[kGdxSurfDerivRow * kGdxSurfDerivRow];
    for (int o = 0; o <= n; ++o)
        for (int j = 0; j <= o; ++j) {
            double* e = gdx_SurfDeriv(d, o - j, j);
            e[0] = e[1] = e[2] = 0.0;
            Wd[j * kGdxSurfDerivRow + o - j] = 0.0;
        }
    const bool rational = s->rational != 0;
    double T[GDX_MAX_ORDER][4];
    for (int k = 0; k <= du; ++k) {
        for (int r = 0; r <= q; ++r) {
            const double* row = s->ctrl_pts[sv - q + r] + 4 * (su - p);
            double* t = T[r];
            t[0] = t[1] = t[2] = t[3] = 0.0;
            for (int c = 0; c <= p; ++c) {
                const double b = Nu[k * (p + 1) + c];
                for (int m = 0; m < 4; ++m) t[m] += b * row[4 * c + m];
            }
        }
        for (int l = 0; l <= n - k && l <= dv; ++l) {
            double* e = gdx_SurfDeriv(d, k, l);
            double w = 0.0;
            for (int r = 0; r <= q; ++r) {
                const double b = Nv[l * (q + 1) + r];
                for (int m = 0; m < 3; ++m) e[m] += b * T[r][m];
                w += b * T[r][3];
            }
            Wd[l * kGdxSurfDerivRow + k] = w;
        }
    }
    if (rational) gdx__NurbSurfRatDerivs(d, Wd, n, d);
    return 0;
}
