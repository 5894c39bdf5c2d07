#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_curvegeom.h"

namespace {
// A polyline's offset: each segment moved by d along N x its direction. Where two segments'
// offsets part at a corner by more than the tolerance, the polyline breaks there, as the offset
// of a composite does.
KXX_CODE OffsetPolylinePieces(const gdx_polyline* pl, const double* N, double d, double t0,
                              double t1) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int n = pl->num_of_pnts;
    if (n < 2) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const double lo = std::max(std::min(t0, t1), 0.0), hi = std::min(std::max(t0, t1), n - 1.0);
    bool first = true;
    for (int i = 0; i + 1 < n; ++i) {
        const double a = std::max(lo, double(i)), b = std::min(hi, double(i + 1));
        if (!(b > a)) continue;
        const double* P = pl->points + 3 * i;
        const double* Q = P + 3;
        double T[3] = {Q[0] - P[0], Q[1] - P[1], Q[2] - P[2]}, D[3];
        mth_UnitizeVector(3, T, T);
        mth_CrossVector(N, T, D);
        double ends[2][3];
        for (int k = 0; k < 2; ++k) {
            const double f = (k == 0 ? a : b) - i;
            for (int c = 0; c < 3; ++c) ends[k][c] = P[c] + f * (Q[c] - P[c]) + d * D[c];
        }
        if (!first) {
            if (std::sqrt(gdx__Dist2(ws->point(ws->num_of_pnts - 1), ends[0])) <= ws->tolerance)
                --ws->num_of_pnts;  // this segment's first point takes its place
            else if (const KXX_CODE rc = gdx__ApproxEndSeg(ws))
                return rc;
            else
                ws->run_start = ws->num_of_pnts;
        }
        for (int k = 0; k < 2; ++k)
            if (const KXX_CODE rc =
                    gdx__AddApproxPointCurvParm(ends[k], ws->tolerance, k == 0 ? a : b, lo, hi))
                return rc;
        first = false;
    }
    return 0;
}

// An offset of an offset curve, or of any other curve the kinds below do not name: the base's
// offset point sampled within the tolerance.
KXX_CODE OffsetSampledBase(const void* base, const double* N, double d, double t0, double t1) {
    const MDA_PTR self = static_cast<const MDA_ENTITY_HEADER*>(base)->db_ptr;
    int segs = 1;
    if (gdx_GetCurveNumSegs(0, base, &segs) != 0 || segs < 1) segs = 1;
    std::vector<double> breaks;
    for (int s = 0; s <= segs; ++s) breaks.push_back(s == segs ? t1 : t0 + (t1 - t0) * s / segs);
    return gdx__ApproxSegments(gdx__ApproxData, breaks, [self, N, d](double t, double* p) {
        return gdx__EvalOffsetCurvePnt(0, self, N, d, t, p);
    });
}
}  // namespace

// The offset of a curve of any kind over [t0, t1] of its parameter.
KXX_CODE gdx__ApproxOffsetCurve(int options, const void* base, const double* N, double d,
                                double t0, double t1) {
    switch (gdx__EntityTF(base)) {
        case GDX_CONIC_TF:
            return gdx__ApproxOffsetConic(options, static_cast<const gdx_conic*>(base), N, d, t0, t1);
        case GDX_NURB_CURVE_TF:
            return gdx__ApproxOffsetNurbCurve(options, static_cast<const gdx_nurb_curve*>(base), N, d,
                                              t0, t1);
        case GDX_ARC_TF:
            return gdx__ApproxOffsetArc(options, static_cast<const gdx_arc*>(base), N, d, t0, t1);
        case GDX_SPLINE_CURVE_TF:
            return gdx__ApproxOffsetParmSplCurve(options, static_cast<const gdx_spline_curve*>(base),
                                                 N, d, t0, t1);
        case GDX_POLYLINE_TF:
            return OffsetPolylinePieces(static_cast<const gdx_polyline*>(base), N, d, t0, t1);
        case GDX_COMP_CURVE_TF:
            return gdx__ApproxOffsetComposite(options, static_cast<const gdx_comp_curve*>(base), N, d,
                                              t0, t1);
        case GDX_OFFSET_CURVE_TF:
            return OffsetSampledBase(base, N, d, t0, t1);
        case GDX_TRIM_CURVE_TF: {
            const auto* trim = static_cast<const gdx_trim_curve*>(base);
            GDX_OUT piece{};
            if (const KXX_CODE rc = gdx__ConvertTrimCurveToCurve(0, trim->curve, trim->t0, trim->t1,
                                                                 trim->sense,
                                                                 mda_PtrModel(trim->curve), &piece))
                return rc;
            double r[2] = {t0, t1};
            gdx__GetCurvePBounds(0, piece.entity, r);
            const KXX_CODE rc = gdx__ApproxOffsetCurve(options, piece.entity, N, d, r[0], r[1]);
            if (gdx_FreeEntity(0, piece.entity) != 0)
                return gdx__CleanupError("gdx__ApproxOffsetCurve", __LINE__);
            return rc;
        }
        default:
            return mpm__SetError(0, GDX_ENTITYNOTCURVE, MPM_ERROR);
    }
}
