/*
 * Splits a curve's parameter range into consecutive segments and labels each by shape. The
 * piecewise-linear runs and the gaps between them make a first list, cusps cut its entries
 * further, and nine points on the original curve then settle each label. All segment ends stay in
 * the original curve's parameters, even where cusps were sought on an extracted piece. The outputs
 * are set only at the very end, so a failure leaves null arrays and a zero count.
 */
#include <cmath>
#include <cstdlib>
#include <list>

#include "kxelib/gdx/gdx_curvetools_int.h"
#include "kxelib/mth/mth.h"

namespace {

// One parameter interval of the original curve; neighbours in the list share an end, and kind
// starts as 0 or 1 and may later become 2 or 3.
struct SimpleSeg {
    double a, b;
    char kind;  // 0 curved, 1 piecewise linear, 2 straight, 3 degenerate
};

// Curved stretches and piecewise-linear runs, each cut at its cusps, then classified by nine
// evenly spaced points.
KXX_CODE DecompCurveToSimpleSegsBody(int /*options*/, MDA_PTR curve, double tol, double** ranges,
                                     char** kinds, int* count) {
    *ranges = nullptr;
    *kinds = nullptr;
    *count = 0;
    double range[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve, range)) return rc;
    double* runs = nullptr;
    int nlin = 0;
    if (const KXX_CODE rc = gdx_FindPiecewiseLinSegs(0, curve, &runs, &nlin)) return rc;
    const GdxDoubles held_runs(runs);
    const double* lin = runs;
    std::list<SimpleSeg> segs;
    // c marks how far the range is covered, which relies on the runs coming in ascending order.
    // With range 0 to 10 and one run from 2 to 5, the list becomes 0-2 curved, 2-5 linear, 5-10
    // curved.
    double c = range[0];
    bool any = false;
    for (int k = 0; k < nlin; ++k) {
        const double s = lin[2 * k], e = lin[2 * k + 1];
        // An empty run is skipped without setting any, so a curve with nothing but empty runs is
        // still taken as one curved segment.
        if (s == e) continue;
        any = true;
        if (c < s) segs.push_back({c, s, 0});
        segs.push_back({s, e, 1});
        c = e;
    }
    if (!any)
        segs.push_back({range[0], range[1], 0});
    else if (c < range[1])
        segs.push_back({c, range[1], 0});

    const double mtol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    const int model = mda_PtrModel(curve);
    for (auto it = segs.begin(); it != segs.end(); ++it) {
        // A copy is needed because the cuts below change the list entry, while seg.b must remain
        // the original end.
        const SimpleSeg seg = *it;
        MDA_PTR piece = curve;
        // A segment spanning the whole range uses the caller's curve directly; only an extracted
        // piece is temporary and gets deleted below.
        const bool whole = seg.a == range[0] && seg.b == range[1];
        if (!whole) {
            GDX_OUT out{};
            if (const KXX_CODE rc = gdx_ExtractSubCurveFromCurve(GDX_CONVERT_ENTER, curve, model,
                                                                 seg.a, seg.b, mtol, &out))
                return rc;
            piece = out.db_ptr;
        }
        double* found = nullptr;
        int n = 0;
        KXX_CODE rc = seg.kind == 0 ? gdx_LocateCurveCusps(0, piece, mtol, &found, &n)
                                    : gdx_LocatePLinCurveCusps(0, piece, 0.866, &found, &n);
        const GdxDoubles held_cusps(found);
        double* cusps = found;
        if (!whole) {
            double own[2];
            if (rc == 0 && n > 0) rc = gdx_GetCurvePBounds(0, piece, own);
            // An extracted piece may have its own parameter range, so its cusps are mapped back
            // linearly: for segment 2 to 4 and piece range 0 to 1, a cusp at 0.25 becomes 2.5.
            if (rc == 0 && n > 0 && (own[0] != seg.a || own[1] != seg.b))
                for (int k = 0; k < n; ++k)
                    cusps[k] = seg.a + (seg.b - seg.a) / (own[1] - own[0]) * (cusps[k] - own[0]);
            // The piece is deleted even after a failed search, and the earlier error takes
            // precedence over one from the deletion.
            const KXX_CODE gone = gdx_DeleteEntity(0, piece);
            if (rc == 0) rc = gone;
        }
        if (rc != 0) return rc;
        for (int k = 0; k < n; ++k) {
            // Each cusp ends the current entry and starts a new one that runs to the old end, so
            // 0-10 with cusps 3 and 7 gives 0-3, 3-7 and 7-10. The cusps must ascend. The iterator
            // finishes on the last part, so new parts are not searched again.
            it->b = cusps[k];
            it = segs.insert(std::next(it), {cusps[k], seg.b, seg.kind});
        }
    }
    // The curve is locked once for all its classifying points, not once a point.
    void* locked = nullptr;
    if (const KXX_CODE rc = mda_LockEntity(0, curve, &locked)) return rc;
    const auto release = [curve] {
        return gdx__Unlock(0, curve) != 0 ? gdx__CleanupError("gdx_EvalCurveDerivs", 100) : 0;
    };
    for (SimpleSeg& seg : segs) {
        double pts[27];
        for (int i = 0; i <= 8; ++i) {
            // The last point takes seg.b itself, as the computed value could miss the end by
            // rounding.
            const double t = i == 8 ? seg.b : seg.a + (seg.b - seg.a) * i / 8.0;
            if (const KXX_CODE rc = gdx__EvalLockedCurveDerivs(0, locked, t, 0, pts + 3 * i)) {
                const KXX_CODE gone = release();
                return gone != 0 ? gone : rc;
            }
        }
        double length = 0.0;
        // The eight chords, each as mth_GetDistance measures it, without a call a chord.
        for (int i = 0; i < 8; ++i) {
            const double* a = pts + 3 * i;
            const double* b = a + 3;
            const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
            length += std::sqrt(dx * dx + dy * dy + dz * dz);
        }
        // Written as a negation so that a NaN length also counts as degenerate. This test comes
        // first because points that nearly coincide say nothing useful about straightness.
        if (!(length > tol))
            seg.kind = 3;
        else if (mth_PointsCollinear(pts, 9, 3, 0.0, gdx_Tol(ANGLE_TOL)))
            seg.kind = 2;
    }
    if (const KXX_CODE rc = release()) return rc;
    const std::size_t n = segs.size();
    // Both arrays come from malloc and pass to the caller. The list always holds at least one
    // segment, so neither size is zero.
    auto* R = static_cast<double*>(std::malloc(sizeof(double) * 2 * n));
    auto* K = static_cast<char*>(std::malloc(n));
    if (R == nullptr || K == nullptr) {
        std::free(R);
        std::free(K);
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    std::size_t i = 0;
    for (const SimpleSeg& seg : segs) {
        R[2 * i] = seg.a, R[2 * i + 1] = seg.b, K[i] = seg.kind;
        ++i;
    }
    *ranges = R;
    *kinds = K;
    *count = static_cast<int>(n);
    return 0;
}
}  // namespace

KXX_CODE gdx_DecompCurveToSimpleSegs(int options, MDA_PTR curve, double tol, double** ranges,
                                     char** kinds, int* count) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return DecompCurveToSimpleSegsBody(options, curve, tol, ranges, kinds, count);
    });
}
