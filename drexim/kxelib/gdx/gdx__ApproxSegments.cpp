#include <cmath>

#include "kxelib/gdx/gdx_int.h"

namespace {
constexpr int kGdxChordDepth = 12;

double gdx__ChordDeviation(const double* a, const double* b, const double* m) {
    double ab[3], am[3];
    for (int c = 0; c < 3; ++c) {
        ab[c] = b[c] - a[c];
        am[c] = m[c] - a[c];
    }
    const double len2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
    double cr[3] = {ab[1] * am[2] - ab[2] * am[1], ab[2] * am[0] - ab[0] * am[2],
                    ab[0] * am[1] - ab[1] * am[0]};
    if (len2 <= 0.0) return std::sqrt(am[0] * am[0] + am[1] * am[1] + am[2] * am[2]);
    return std::sqrt((cr[0] * cr[0] + cr[1] * cr[1] + cr[2] * cr[2]) / len2);
}

// Adds the points after `a` up to and including `b`, halving the interval while the chord
// deviates from the curve by more than the tolerance.
KXX_CODE gdx__ApproxChord(GDX_APPROX* ws, const GDX_POINT_EVAL& eval, double ta, const double* a,
                          double tb, const double* b, double t0, double span, int depth) {
    const double tm = 0.5 * (ta + tb);
    double m[3];
    if (const KXX_CODE rc = eval(tm, m)) return rc;
    if (depth < kGdxChordDepth && gdx__ChordDeviation(a, b, m) > ws->tolerance) {
        if (const KXX_CODE rc = gdx__ApproxChord(ws, eval, ta, a, tm, m, t0, span, depth + 1))
            return rc;
        return gdx__ApproxChord(ws, eval, tm, m, tb, b, t0, span, depth + 1);
    }
    gdx__ApproxAddPoint(ws, b, span > 0.0 ? (tb - t0) / span : 0.0);
    return 0;
}
}  // namespace

KXX_CODE gdx__ApproxSegments(GDX_APPROX* ws, const std::vector<double>& breaks,
                             const GDX_POINT_EVAL& eval) {
    if (breaks.empty()) return 0;
    const double t0 = breaks.front();
    const double span = breaks.back() - t0;
    double a[3];
    if (const KXX_CODE rc = eval(t0, a)) return rc;
    gdx__ApproxAddPoint(ws, a, 0.0);
    for (std::size_t s = 0; s + 1 < breaks.size(); ++s) {
        const double ta = breaks[s];
        const double tb = breaks[s + 1];
        if (tb <= ta) continue;
        if (ws->method == GDX_APPROX_CHORD) {
            double b[3];
            if (const KXX_CODE rc = eval(ta, a)) return rc;
            if (const KXX_CODE rc = eval(tb, b)) return rc;
            if (const KXX_CODE rc = gdx__ApproxChord(ws, eval, ta, a, tb, b, t0, span, 0))
                return rc;
            continue;
        }
        const int n = ws->pnts_per_seg < 2 ? 2 : ws->pnts_per_seg;
        for (int i = 1; i < n; ++i) {
            const double t = i == n - 1 ? tb : ta + (tb - ta) * i / (n - 1);
            double p[3];
            if (const KXX_CODE rc = eval(t, p)) return rc;
            gdx__ApproxAddPoint(ws, p, span > 0.0 ? (t - t0) / span : 0.0);
        }
    }
    return 0;
}
