#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_iso_int.h"

namespace {
struct GdxFreeMalloc {
    void operator()(double* p) const { std::free(p); }
};
using GdxMallocPtr = std::unique_ptr<double, GdxFreeMalloc>;

// The cusps of a rail in the surface's u, ascending.
KXX_CODE gdx__RailCusps(MDA_PTR rail, bool reversed, std::vector<double>* u) {
    double* cusps = nullptr;
    int n = 0;
    if (const KXX_CODE rc =
            gdx_LocateCurveCusps(1, rail, gdx_Tol(MODEL_SPACE_PNT_TOL), &cusps, &n))
        return rc;
    GdxMallocPtr hold(cusps);
    for (int i = 0; i < n; ++i) u->push_back(reversed ? 1.0 - cusps[i] : cusps[i]);
    std::sort(u->begin(), u->end());
    return 0;
}
}  // namespace

KXX_CODE gdx__ExtInteriorRuleSurfIso(int options, const gdx_ruled_surf* s, int model, double v,
                                     GDX_OUT* out) {
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    std::vector<double> a, b;
    if (const KXX_CODE rc = gdx__RailCusps(s->first_curve, s->end_flag != 0, &a)) return rc;
    if (const KXX_CODE rc = gdx__RailCusps(s->second_curve, false, &b)) return rc;
    // Spans between 0, the cusps of both rails (a cusp of both once) and 1.
    std::vector<double> breaks = {0.0};
    std::vector<double> merged;
    std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(merged));
    for (const double c : merged)
        if (c != breaks.back() && c > 0.0) breaks.push_back(c);
    if (breaks.back() != 1.0) breaks.push_back(1.0);
    const int k = static_cast<int>(breaks.size()) - 1;

    std::vector<MDA_PTR> segments;
    KXX_CODE rc = 0;
    for (int i = 0; i < k && rc == 0; ++i) {
        double *pts = nullptr, *parms = nullptr, L = 0.0;
        int n = 0;
        rc = gdx__FitPntsForRuleSurfIsoCurv(0, s, v, breaks[i], breaks[i + 1], &pts, &parms, &n,
                                            &L);
        if (rc != 0) break;
        GdxMallocPtr hold_pts(pts), hold_parms(parms);
        if (L > tol) {
            double d0[kGdxOrder1Doubles], d1[kGdxOrder1Doubles];
            rc = gdx__EvalSurfaceDerivs(0, s, breaks[i], v, 1, d0);
            if (rc == 0) rc = gdx__EvalSurfaceDerivs(0, s, breaks[i + 1], v, 1, d1);
            MDA_PTR fit = 0, reduced = 0;
            if (rc == 0)
                rc = gdx_CubicSplineCurvWithEndDers(0, model, pts, n, &parms, 1,
                                                    gdx_SurfDeriv(d0, 1, 0),
                                                    gdx_SurfDeriv(d1, 1, 0), tol, &fit);
            if (rc == 0) rc = gdx_DataReduceNurbCurve(0, model, fit, 10.0 * tol, &reduced);
            if (reduced != 0) {
                mda__FreePtr(0, fit);
                segments.push_back(reduced);
            } else if (fit != 0) {
                segments.push_back(fit);
            }
        } else if (k == 1) {
            // The whole line collapses to a point.
            const double mid[3] = {(pts[0] + pts[3]) / 2, (pts[1] + pts[4]) / 2,
                                   (pts[2] + pts[5]) / 2};
            GDX_OUT point{};
            rc = gdx__PointToNurbCurve(GDX_CONVERT_ENTER, model, mid, &point);
            if (rc == 0) segments.push_back(point.db_ptr);
        }
    }
    if (rc == 0 && segments.size() == 1) {
        rc = gdx__DeliverStored(options, segments[0], out);
        segments.clear();
    } else if (rc == 0) {
        std::vector<gdx_nurb_curve*> members;
        for (const MDA_PTR p : segments) {
            void* memory = nullptr;
            rc = mda_LockEntity(0, p, &memory);
            if (rc != 0) break;
            members.push_back(static_cast<gdx_nurb_curve*>(memory));
        }
        if (rc == 0)
            rc = gdx__CompositeToNurbCurve(options & GDX_ISO_ENTER, model,
                                           static_cast<int>(members.size()), members.data(), tol,
                                           out);
    }
    for (const MDA_PTR p : segments) mda__FreePtr(0, p);
    return rc;
}
