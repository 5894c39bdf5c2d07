#include <algorithm>
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
struct GdxLengthJob {
    double accuracy;
    int conic_records, bezier_records, offset_samples;
    explicit GdxLengthJob(double acc) : accuracy(acc) {
        const int tier = acc >= 4.9 ? 0 : acc >= 0.09 ? 1 : 2;
        static const int kConic[3] = {70, 170, 300}, kBezier[3] = {80, 200, 350},
                         kOffset[3] = {175, 300, 500};
        conic_records = kConic[tier], bezier_records = kBezier[tier], offset_samples = kOffset[tier];
    }

    KXX_CODE Conic(const gdx_conic* c, double s, double e, double* len) const {
        const int spans = c->crvtyp == GDX_ELLIPSE ? 4 : 1;
        std::vector<double> stack(14 * static_cast<std::size_t>(std::max(conic_records, spans + 1)));
        double prev[7];
        prev[0] = s;
        gdx__EvalConicDerivs(0, c, s, 1, prev + 1);
        // The first span at the bottom, the last on top.
        for (int i = 0; i < spans; ++i) {
            double* S = &stack[14 * i];
            for (int k = 0; k < 7; ++k) S[k] = prev[k];
            prev[0] = i == spans - 1 ? e : s + (e - s) * (i + 1) / spans;
            gdx__EvalConicDerivs(0, c, prev[0], 1, prev + 1);
            for (int k = 0; k < 7; ++k) S[7 + k] = prev[k];
        }
        for (int top = spans - 1; top >= 0;) {
            if (static_cast<std::size_t>(14 * (top + 2)) > stack.size())
                stack.resize(stack.size() + 14 * 100);
            double piece = 0.0;
            if (gdx__ConicLengthUtility(0, c, stack.data(), top, accuracy, &piece)) {
                *len += piece;
                --top;
            } else {
                ++top;
            }
        }
        return 0;
    }

    // Bezier segments of a NURBS curve clamped over its range, measured one after another.
    KXX_CODE Nurbs(const gdx_nurb_curve* curve, double s, double e, int model, double* len) const {
        const int p = curve->degree, n = curve->num_of_ctrl_pts;
        const double* U = curve->knots;
        const bool clamped = s == U[0] && e == U[n] && U[0] == U[p] && U[n] == U[n + p];
        gdx_nurb_curve* work = nullptr;
        struct Free {
            gdx_nurb_curve*& c;
            ~Free() { gdx__Discard(c); }
        } guard{work};
        if (!clamped) {
            GDX_OUT out{};
            if (const KXX_CODE rc =
                    gdx_ExtractSubCurve(0, model, curve, s, e, gdx_Tol(MODEL_SPACE_PNT_TOL), &out))
                return rc;
            work = static_cast<gdx_nurb_curve*>(out.entity);
        }
        const gdx_nurb_curve* c = work != nullptr ? work : curve;
        // Bezier segments one after another, each from the poles of its span by inserting its
        // end knots up to the degree (the next segment's first poles fall out on the way).
        const int rec = 4 * (p + 1), last = c->num_of_knots - 1;
        const double* K = c->knots;
        const double* P = c->ctrl_pts;
        std::vector<double> stack(static_cast<std::size_t>(rec) * bezier_records);
        // More than p + 1 copies of the first knot leave the first poles without support: the
        // first segment starts at the last copy.
        int a0 = p;
        while (a0 + 1 < last && K[a0 + 1] == K[a0]) ++a0;
        std::vector<double> cur(P + 4 * (a0 - p), P + 4 * (a0 - p) + rec), next(rec);
        double alphas[GDX_MAX_ORDER];
        for (int a = a0, b = a0 + 1; b < last;) {
            const int first = b;
            while (b < last && K[b + 1] == K[b]) ++b;
            const int mult = b - first + 1;
            if (mult < p) {
                const double numer = K[b] - K[a];
                for (int j = p; j > mult; --j) alphas[j - mult - 1] = numer / (K[a + j] - K[a]);
                for (int j = 1; j <= p - mult; ++j) {
                    const int save = p - mult - j, from = mult + j;
                    for (int k = p; k >= from; --k) {
                        const double alpha = alphas[k - from];
                        for (int q = 0; q < 4; ++q)
                            cur[4 * k + q] = alpha * cur[4 * k + q] + (1.0 - alpha) * cur[4 * (k - 1) + q];
                    }
                    if (b < last)
                        for (int q = 0; q < 4; ++q) next[4 * save + q] = cur[4 * p + q];
                }
            }
            std::copy(cur.begin(), cur.end(), stack.begin());
            if (const KXX_CODE rc = Bezier(p, c->rational, stack, len)) return rc;
            if (b < last) {
                // A break (more than p copies) starts the next segment on its own poles.
                for (int i = std::max(p - mult, 0); i <= p; ++i)
                    for (int q = 0; q < 4; ++q) next[4 * i + q] = P[4 * (b - p + i) + q];
                std::swap(cur, next);
                a = b, ++b;
            }
        }
        // Poles or weights that are no numbers, or weights that vanish.
        return std::isfinite(*len) ? 0 : GDX_BADDATA;
    }
    static constexpr int kDeepest = 60;
    // Pieces measured for one segment before every remaining one is taken with its estimate.
    // Far from the origin the speed is rounding noise that no split settles, and the tree down
    // to the deepest level would never be walked; sound segments stay far below this.
    static constexpr long kPieceBudget = 1L << 16;

    // The length of the Bezier segment in the first record of the stack.
    KXX_CODE Bezier(int p, int rational, std::vector<double>& stack, double* len) const {
        const int rec = 4 * (p + 1);
        // The stack holds one pending half per level; at the deepest level halves are no longer
        // distinct in parameter and any estimate is taken.
        long pieces = 0;
        for (int top = 0; top >= 0;) {
            if (static_cast<std::size_t>(rec * (top + 2)) > stack.size())
                stack.resize(stack.size() + static_cast<std::size_t>(rec) * 100);
            double piece = 0.0;
            const bool settle = ++pieces > kPieceBudget || top >= kDeepest;
            if (gdx__BezierLengthUtility(0, p, rational, stack.data(), rec * top,
                                         settle ? HUGE_VAL : accuracy, &piece)) {
                *len += piece;
                --top;
            } else {
                ++top;
            }
        }
        return 0;
    }
};
KXX_CODE CurveGetLengthBody(int options, MDA_PTR curve, double ta, double tb, double accuracy,
                            double* length) {
    *length = 0.0;
    double range[2];
    int closed = 0;
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve, range)) return rc;
    if (const KXX_CODE rc = gdx_GetCurveClosure(0, curve, &closed)) return rc;
    if (ta == tb) return 0;
    const double t0 = range[0], t1 = range[1];
    // Written so that a NaN parameter is refused as well.
    if (!(ta >= t0 && ta <= t1 && tb >= t0 && tb <= t1)) return GDX_BADSUBPARMS;
    // Without a positive accuracy the bounds would be split for ever.
    if (!(accuracy > 0.0)) return GDX_BADDATA;
    if (tb < ta) {
        if (!closed) return GDX_BADSUBPARMS;
        double head = 0.0;
        if (const KXX_CODE rc = gdx_CurveGetLength(options, curve, ta, t1, accuracy, length))
            return rc;
        const KXX_CODE rc = gdx_CurveGetLength(options, curve, t0, tb, accuracy, &head);
        *length += head;
        return rc;
    }
    const GdxLengthJob job(accuracy);
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
    const double s = ta, e = tb;
    const bool whole = s == t0 && e == t1;
    KXX_CODE rc = 0;
    switch (lock.tf()) {
        case GDX_POLYLINE_TF: {
            const auto* pl = lock.as<gdx_polyline>();
            double a[3], b[3];
            rc = gdx__EvalPolylineDerivs(0, pl, s, 0, a);
            for (int i = static_cast<int>(s) + 1; rc == 0 && i < e; ++i) {
                for (int k = 0; k < 3; ++k) b[k] = pl->points[3 * i + k];
                *length += mth_GetDistance(3, a, b);
                for (int k = 0; k < 3; ++k) a[k] = b[k];
            }
            if (rc == 0) rc = gdx__EvalPolylineDerivs(0, pl, e, 0, b);
            if (rc == 0) *length += mth_GetDistance(3, a, b);
            break;
        }
        case GDX_ARC_TF:
            *length = lock.as<gdx_arc>()->radius * (e - s);
            break;
        case GDX_COMP_CURVE_TF: {
            // Members measured over the part of their interval that [s, e] covers.
            const auto* cc = lock.as<gdx_comp_curve>();
            double start = 0.0;
            for (int i = 0; rc == 0 && i < cc->num_of_curves; ++i) {
                double width = 0.0, mr[2];
                rc = gdx__CompMemberLength(cc, i, &width);
                if (rc == 0) rc = gdx_GetCurvePBounds(0, cc->curves[i], mr);
                const double a = std::max(s, start), b = std::min(e, start + width);
                if (rc == 0 && b > a) {
                    double u0 = mr[0] + (a - start), u1 = mr[0] + (b - start);
                    if (gdx__CompMemberReversed(cc, i))
                        u0 = mr[1] - (b - start), u1 = mr[1] - (a - start);
                    u0 = std::max(u0, mr[0]), u1 = std::min(u1, mr[1]);
                    double piece = 0.0;
                    rc = gdx_CurveGetLength(0, cc->curves[i], u0, u1, accuracy, &piece);
                    *length += piece;
                }
                start += width;
            }
            break;
        }
        case GDX_TRIM_CURVE_TF: {
            const gdx_trim_curve t = *lock.as<gdx_trim_curve>();
            double br[2];
            int bc = 0;
            rc = gdx_GetCurvePBounds(0, t.curve, br);
            if (rc == 0) rc = gdx_GetCurveClosure(0, t.curve, &bc);
            if (rc != 0) break;
            const double ends[2] = {t.t0, t.t1};
            double us = t.t0, ue = t.t1;
            if (!whole) {
                gdx__ConvertTrimParmToParm(0, s, bc, t.sense, ends, br, &us);
                gdx__ConvertTrimParmToParm(0, e, bc, t.sense, ends, br, &ue);
            }
            const double a = std::min(us, ue), b = std::max(us, ue);
            const bool along = (us < ue && t.sense != 0) || (us > ue && t.sense == 0);
            double piece = 0.0;
            if (along) {
                rc = gdx_CurveGetLength(0, t.curve, a, b, accuracy, length);
            } else {
                rc = gdx_CurveGetLength(0, t.curve, br[0], a, accuracy, length);
                if (rc == 0) rc = gdx_CurveGetLength(0, t.curve, b, br[1], accuracy, &piece);
                *length += piece;
            }
            break;
        }
        case GDX_OFFSET_CURVE_TF: {
            const auto* oc = lock.as<gdx_offset_curve>();
            const int N = job.offset_samples;
            const double h = (e - s) / (N - 1);
            double a[3], b[3];
            rc = gdx__EvalOffsetCurvePnt(0, oc->curve, oc->plane_normal, oc->off_distance, s, a);
            for (int i = 1; rc == 0 && i < N; ++i) {
                const KXX_CODE r = gdx__EvalOffsetCurvePnt(0, oc->curve, oc->plane_normal,
                                                           oc->off_distance,
                                                           i == N - 1 ? e : s + h * i, b);
                if (r != 0) {
                    if (i == N - 1) rc = r;
                    continue;  // the chord runs on to the next sample that evaluates
                }
                *length += mth_GetDistance(3, a, b);
                for (int k = 0; k < 3; ++k) a[k] = b[k];
            }
            break;
        }
        case GDX_CONIC_TF:
            rc = job.Conic(lock.as<gdx_conic>(), s, e, length);
            break;
        case GDX_NURB_CURVE_TF: {
            const auto* nc = lock.as<gdx_nurb_curve>();
            if (e - s > gdx_Tol(KNOT_TOL)) rc = job.Nurbs(nc, s, e, mda_PtrModel(curve), length);
            break;
        }
        case GDX_SPLINE_CURVE_TF: {
            // Measured through its exact NURBS form.
            GDX_OUT out{};
            rc = gdx__ParmSplToNurbCurve(0, mda_PtrModel(curve), lock.as<gdx_spline_curve>(), 0.0,
                                         &out);
            if (rc == 0) {
                auto* nc = static_cast<gdx_nurb_curve*>(out.entity);
                rc = job.Nurbs(nc, s, e, mda_PtrModel(curve), length);
                mda_FreeEntity(0, nc);
            }
            break;
        }
        default:
            rc = GDX_ENTITYNOTCURVE;
    }
    return lock.close(rc);
}
}  // namespace

KXX_CODE gdx_CurveGetLength(int options, MDA_PTR curve, double ta, double tb, double accuracy,
                            double* length) {
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return CurveGetLengthBody(options, curve, ta, tb, accuracy, length); });
}
