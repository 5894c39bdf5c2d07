#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "kxelib/gdx/gdx_kernel_int.h"

namespace {

// Derivatives 0..nd of the weighted (homogeneous) curve on span s at t: Cox-de Boor over the one
// span, higher derivatives from control-point differences. n coordinates of each point are used
// (the weight is coordinate 3).
void EvalNurbHomogeneous(const double* U, const double* P, int s, int p, double t, int nd,
                         const int* coords, int n, double (*H)[4]) {
    GdxBasisTable T;
    gdx__BuildBasisTable(U, s, p, t, T);
    double Q[GDX_MAX_ORDER][4];
    const double* S = P + 4 * (s - p);
    for (int r = 0; r <= p; ++r)
        for (int c = 0; c < n; ++c) Q[r][c] = S[4 * r + coords[c]];
    const auto accumulate = [&](int k, int deg) {
        double sum[4] = {0.0, 0.0, 0.0, 0.0};
        for (int r = 0; r <= deg; ++r) {
            const double b = T[r][deg];
            for (int c = 0; c < n; ++c) sum[c] += b * Q[r][c];
        }
        for (int c = 0; c < n; ++c) H[k][c] = sum[c];
    };
    accumulate(0, p);
    for (int k = 1; k <= nd; ++k) {
        const double f = p - k + 1;
        for (int r = 0; r <= p - k; ++r) {
            const double g = f / T[p - k + 1][r];
            for (int c = 0; c < n; ++c) Q[r][c] = g * (Q[r + 1][c] - Q[r][c]);
        }
        accumulate(k, p - k);
    }
}

// One knot span's polynomial as its derivatives at the span's middle, so that a run of
// evaluations on one span (tessellation, sampling, intersection) costs a Taylor sum instead of
// a basis table. The span's knots and control points are kept as its key: the cache answers
// only while they are exactly the curve's, so a curve changed in place, or another curve at the
// same address, is never served stale values. Each thread keeps its own cache: one shared would be
// refilled by one thread while another reads it.
constexpr int kCacheMaxDeg = 9;
struct NurbSpanCache {
    const void* curve = nullptr;  // hints only; the key decides
    int span = -1, degree = -1, rational = -1;
    double mid = 0.0;
    double key[2 * kCacheMaxDeg + 4 * (kCacheMaxDeg + 1)];
    int key_size = 0;
    // A[k][i] = D_{k+i} / i!, D_j the j-th derivative of the weighted curve at mid: derivative
    // k at mid + dt is the sum of A[k][i] dt^i.
    double A[kCacheMaxDeg + 1][kCacheMaxDeg + 1][4];
    std::uint64_t fills = 0;  // counts the fills, so that a span checked once is known unchanged
    // The curve that a GdxNurbCurveRun holds unchanged, and the fill whose span was found to be
    // this curve's: until the next fill that span is served without comparing the key.
    const void* run_curve = nullptr;
    std::uint64_t run_fill = 0;
    bool run_checked = false;
};
// The thread's cache lives on the heap: a module with an initial-exec variable must take its whole
// TLS segment from the static block, whose spare room for modules loaded later is small, so
// the segment keeps only the two pointers.
thread_local std::unique_ptr<NurbSpanCache> g_nurb_span_cache;
// The thread's cache reached through one word of the static TLS block: the general form of a TLS
// access in position-independent code costs as much as the cached evaluation itself.
thread_local NurbSpanCache* g_nurb_span_cache_ptr __attribute__((tls_model("initial-exec"))) =
    nullptr;
// Null while memory for it cannot be had: evaluation then keeps a cache of its own call, and never
// fails for it.
NurbSpanCache* ThreadSpanCache() {
    NurbSpanCache* c = g_nurb_span_cache_ptr;
    if (c == nullptr) {
        g_nurb_span_cache.reset(new (std::nothrow) NurbSpanCache());
        c = g_nurb_span_cache_ptr = g_nurb_span_cache.get();
    }
    return c;
}

int SpanKey(const gdx_nurb_curve* curve, int s, double* key) {
    const int p = curve->degree;
    std::memcpy(key, curve->knots + s - p + 1, sizeof(double) * 2 * p);
    std::memcpy(key + 2 * p, curve->ctrl_pts + 4 * (s - p), sizeof(double) * 4 * (p + 1));
    return 2 * p + 4 * (p + 1);
}

// Bitwise equality, so that a changed sign of zero or a NaN counts as a change too.
template <int N>
bool SameBits(const double* a, const double* b) {
    std::uint64_t diff = 0;
    for (int i = 0; i < N; ++i) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        diff |= x ^ y;
    }
    return diff == 0;
}

// Derivatives 0..nd of the weighted curve at t from the cached span's Taylor sums about its
// middle (x, y, z into der, the weight into w).
template <int P>
void EvalCachedSpan(const NurbSpanCache& c, double t, int nd, double* der, double* w) {
    const double dt = t - c.mid;
    for (int k = 0; k <= nd && k <= P; ++k) {
        const double(*a)[4] = c.A[k];
        double acc[4] = {a[P - k][0], a[P - k][1], a[P - k][2], a[P - k][3]};
        for (int i = P - k - 1; i >= 0; --i)
            for (int q = 0; q < 4; ++q) acc[q] = a[i][q] + dt * acc[q];
        for (int q = 0; q < 3; ++q) der[3 * k + q] = acc[q];
        w[k] = acc[3];
    }
}

// Whether the cache holds span s of the curve as it is now.
template <int P>
bool HoldsSpan(const NurbSpanCache& c, const gdx_nurb_curve* curve, int s) {
    return c.span == s && c.degree == P && c.rational == (curve->rational != 0) &&
           SameBits<2 * P>(c.key, curve->knots + s - P + 1) &&
           SameBits<4 * (P + 1)>(c.key + 2 * P, curve->ctrl_pts + 4 * (s - P));
}

// f(std::integral_constant<int, p>) for the cached degrees 1 to kCacheMaxDeg; false for others.
template <class F>
bool WithCachedDegree(int p, F&& f) {
    switch (p) {
        case 1: return f(std::integral_constant<int, 1>{});
        case 2: return f(std::integral_constant<int, 2>{});
        case 3: return f(std::integral_constant<int, 3>{});
        case 4: return f(std::integral_constant<int, 4>{});
        case 5: return f(std::integral_constant<int, 5>{});
        case 6: return f(std::integral_constant<int, 6>{});
        case 7: return f(std::integral_constant<int, 7>{});
        case 8: return f(std::integral_constant<int, 8>{});
        case 9: return f(std::integral_constant<int, 9>{});
        default: return false;
    }
}

// Derivatives 0..nd of the weighted curve at t from the cache, when it holds span s of the curve
// as it is now; false otherwise. Inside a GdxNurbCurveRun of the curve, a span found to be its
// own is not compared again until the cache is filled anew.
bool EvalFromCache(NurbSpanCache& c, const gdx_nurb_curve* curve, int s, double t, int nd,
                   double* der, double* w) {
    const bool run = c.run_curve == curve;
    if (run && c.run_checked && c.run_fill == c.fills && c.span == s)
        return WithCachedDegree(curve->degree, [&](auto P) {
            EvalCachedSpan<P()>(c, t, nd, der, w);
            return true;
        });
    return WithCachedDegree(curve->degree, [&](auto P) {
        if (!HoldsSpan<P()>(c, curve, s)) return false;
        if (run) c.run_fill = c.fills, c.run_checked = true;
        EvalCachedSpan<P()>(c, t, nd, der, w);
        return true;
    });
}

void FillCache(NurbSpanCache& c, const gdx_nurb_curve* curve, int s) {
    const int p = curve->degree;
    const double* U = curve->knots;
    c.mid = 0.5 * (U[s] + U[s + 1]);
    static constexpr int kAll[4] = {0, 1, 2, 3};
    double D[GDX_MAX_ORDER][4];
    EvalNurbHomogeneous(U, curve->ctrl_pts, s, p, c.mid, p, kAll, 4, D);
    for (int k = 0; k <= p; ++k) {
        double f = 1.0;  // 1 / i!
        for (int i = 0; k + i <= p; ++i) {
            if (i > 0) f /= i;
            for (int q = 0; q < 4; ++q) c.A[k][i][q] = D[k + i][q] * f;
        }
    }
    c.key_size = SpanKey(curve, s, c.key);
    c.curve = curve;
    c.span = s;
    c.degree = p;
    c.rational = curve->rational != 0;
    ++c.fills;
    c.run_checked = false;
}

// Derivatives 0..nd from the cache, filled first when it does not hold span s of the curve; the
// sums of a fresh fill are the span's, so they are used without comparing the key again.
bool EvalThroughCache(NurbSpanCache& c, const gdx_nurb_curve* curve, int s, double t, int nd,
                      double* der, double* w) {
    if (EvalFromCache(c, curve, s, t, nd, der, w)) return true;
    FillCache(c, curve, s);
    if (c.run_curve == curve) c.run_fill = c.fills, c.run_checked = true;
    return WithCachedDegree(curve->degree, [&](auto P) {
        EvalCachedSpan<P()>(c, t, nd, der, w);
        return true;
    });
}

// Without memory for the thread's cache, a cache of this call alone gives the same sums. Kept
// out of line: the cache is large, and clearing it on every call would cost as much as the
// evaluation.
[[gnu::noinline]] bool EvalThroughOwnCache(const gdx_nurb_curve* curve, int s, double t, int nd,
                                           double* der, double* w) {
    NurbSpanCache local;
    return EvalThroughCache(local, curve, s, t, nd, der, w);
}

}  // namespace

// A run of the curve inside a run of the same curve changes nothing: the outer one holds it
// unchanged all along, so its span stays checked.
GdxNurbCurveRun::GdxNurbCurveRun(const gdx_nurb_curve* curve) : curve_(curve) {
    NurbSpanCache* c = ThreadSpanCache();
    if (c == nullptr) return;
    previous_ = c->run_curve;
    if (previous_ == curve) return;
    c->run_curve = curve;
    c->run_checked = false;
}

GdxNurbCurveRun::~GdxNurbCurveRun() {
    NurbSpanCache* c = ThreadSpanCache();
    if (c == nullptr || previous_ == curve_) return;
    c->run_curve = previous_;
    c->run_checked = false;
}

KXX_CODE gdx__EvalNurbCurveDerivs(int options, const gdx_nurb_curve* curve, double t, int nder,
                                  double* der) {
    const int p = curve->degree, nk = curve->num_of_knots;
    const double* U = curve->knots;
    // Inside a run of the curve, strictly within the span found to be its own: no range check,
    // knot search or key comparison could change anything, so straight to the span's sums.
    if (const NurbSpanCache* c = g_nurb_span_cache_ptr;
        c != nullptr && c->run_curve == curve && c->curve == curve && c->run_checked &&
        c->run_fill == c->fills && c->degree == p && p >= 1 && p <= kCacheMaxDeg && nder <= p &&
        (options & (GDX_EVAL_NORMALISED | GDX_EVAL_SNAP)) == 0 && c->span >= p &&
        c->span < nk - p - 1 && U[c->span] < t && t < U[c->span + 1]) {
        double w[GDX_MAX_ORDER + 1];
        if (p == 3)
            EvalCachedSpan<3>(*c, t, nder, der, w);
        else
            WithCachedDegree(p, [&](auto P) {
                EvalCachedSpan<P()>(*c, t, nder, der, w);
                return true;
            });
        if (curve->xy_planar)
            for (int k = 0; k <= nder; ++k) der[3 * k + 2] = 0.0;
        if (curve->rational) gdx__NurbCurvRatDerivs(der, w, nder, curve->xy_planar, der);
        return 0;
    }
    if (nder > GDX_MAX_DEG || p > GDX_MAX_DEG) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    if (const KXX_CODE rc = gdx__CheckParmRange(options, &t, U[p], U[nk - curve->order])) return rc;
    if (options & GDX_EVAL_NORMALISED)
        t = gdx__FromNormalised(t, curve->bounds[0], curve->bounds[1]);

    const int du = nder < p ? nder : p;
    NurbSpanCache* const own = ThreadSpanCache();
    // Strictly inside the cached span every knot search finds that span again.
    const int cs = own != nullptr ? own->span : -1;
    const int s = own != nullptr && own->curve == curve && own->degree == p && cs >= p &&
                          cs < nk - p - 1 &&
                          U[cs] < t && t < U[cs + 1]
                      ? cs
                      : gdx__FindKnot(options, U, nk, curve->order, t);
    const int d = curve->xy_planar ? 2 : 3;
    double w[GDX_MAX_ORDER + 1];
    for (int i = 3 * (du + 1); i < 3 * (nder + 1); ++i) der[i] = 0.0;
    for (int k = du + 1; k <= nder; ++k) w[k] = 0.0;
    bool cached = false;
    // Strictly inside a span every evaluation goes through the span's sums, and on a knot none
    // does (a clamped end is its control point exactly): a point depends on the curve and the
    // parameter only, never on what was evaluated before or where the curve lies.
    if (p <= kCacheMaxDeg && p >= 1 && U[s] < t && t < U[s + 1])
        cached = own != nullptr ? EvalThroughCache(*own, curve, s, t, du, der, w)
                                : EvalThroughOwnCache(curve, s, t, du, der, w);
    if (!cached) {
        static constexpr int kXyzw[4] = {0, 1, 2, 3}, kXyw[3] = {0, 1, 3};
        const int n = curve->rational ? d + 1 : d;  // the weight runs alongside
        double H[GDX_MAX_ORDER][4];
        EvalNurbHomogeneous(U, curve->ctrl_pts, s, p, t, du, d == 2 ? kXyw : kXyzw, n, H);
        for (int k = 0; k <= du; ++k) {
            for (int c = 0; c < d; ++c) der[3 * k + c] = H[k][c];
            if (n > d) w[k] = H[k][d];
        }
    }
    if (d == 2)
        for (int k = 0; k <= du; ++k) der[3 * k + 2] = 0.0;
    if (curve->rational) gdx__NurbCurvRatDerivs(der, w, nder, curve->xy_planar, der);
    return 0;
}
