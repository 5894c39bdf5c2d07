/*
 * Counts the segments of a curve from its record, which the caller must already have locked.
 * Simple kinds are answered from their fields, while composite, offset and trimmed curves lock the
 * curves they refer to and recurse.
 */
#include <cstdlib>
#include <numbers>

#include "kxelib/gdx/gdx_kernel_int.h"

namespace {
// One segment per started quarter turn, at most 4. The tolerance keeps a span of exactly pi / 2,
// or slightly more through rounding, at 1; a span of pi gives 2 and a full turn 4.
int gdx__AngleSegs(double span) {
    const double a = gdx_Tol(ANGLE_TOL), q = std::numbers::pi / 2;
    return span < q + a ? 1 : span < 2 * q + a ? 2 : span < 3 * q + a ? 3 : 4;
}
}  // namespace

KXX_CODE gdx_GetCurveNumSegs(int options, const void* entity, int* count) {
    *count = 0;
    switch (gdx__EntityTF(entity)) {
        case GDX_POLYLINE_TF: {
            const int n = static_cast<const gdx_polyline*>(entity)->num_of_pnts - 1;
            *count = n < 1 ? 1 : n;
            return 0;
        }
        case GDX_ARC_TF: {
            const auto* a = static_cast<const gdx_arc*>(entity);
            *count = gdx__AngleSegs(a->end_angle - a->start_angle);
            return 0;
        }
        case GDX_CONIC_TF: {
            const auto* c = static_cast<const gdx_conic*>(entity);
            *count = c->crvtyp == GDX_ELLIPSE ? gdx__AngleSegs(c->t1 - c->t0) : 1;
            return 0;
        }
        case GDX_SPLINE_CURVE_TF:
            *count = static_cast<const gdx_spline_curve*>(entity)->nsegs;
            return 0;
        case GDX_NURB_CURVE_TF: {
            const auto* c = static_cast<const gdx_nurb_curve*>(entity);
            int n = 0;
            double* values = nullptr;
            int* mult = nullptr;
            if (const KXX_CODE rc =
                    gdx_GetKnotInfo(0, c->num_of_knots, c->knots, &n, &values, &mult))
                return rc;
            // Only distinct knots strictly between the bounds split the curve. Knots 0,0,0,1,2,2,2
            // with bounds 0 and 2 have one such value, hence two segments.
            int inside = 0;
            for (int i = 0; i < n; ++i)
                inside += values[i] > c->bounds[0] && values[i] < c->bounds[1];
            std::free(values);
            std::free(mult);
            *count = inside + 1;
            return 0;
        }
        case GDX_COMP_CURVE_TF: {
            const auto* c = static_cast<const gdx_comp_curve*>(entity);
            // The total is the sum over the members; if one fails, count holds the sum so far.
            for (int i = 0; i < c->num_of_curves; ++i) {
                int n = 0;
                if (const KXX_CODE rc = gdx__WithLock(c->curves[i], [&](const GdxLock& lock) {
                        return gdx_GetCurveNumSegs(options, lock.get(), &n);
                    }))
                    return rc;
                *count += n;
            }
            return 0;
        }
        case GDX_OFFSET_CURVE_TF:
        case GDX_TRIM_CURVE_TF: {
            // A trimmed curve reports the segments of its whole base, as t0 and t1 are not looked
            // at.
            const MDA_PTR base = gdx__EntityTF(entity) == GDX_OFFSET_CURVE_TF
                                     ? static_cast<const gdx_offset_curve*>(entity)->curve
                                     : static_cast<const gdx_trim_curve*>(entity)->curve;
            GdxLock lock;
            if (const KXX_CODE rc = lock.lock(0, base)) return rc;
            return lock.close(gdx_GetCurveNumSegs(options, lock.get(), count), 0, 112);
        }
        // Other kinds succeed with a count of 0, so a caller that divides or samples by it needs
        // its own minimum.
        default:
            return 0;
    }
}
