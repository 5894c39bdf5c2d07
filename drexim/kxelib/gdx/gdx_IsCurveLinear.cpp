/*
 * Decides whether a curve is a straight line within a tolerance by reducing every supported form
 * to a run of points or to simpler curves. Control points and polyline points are tested directly,
 * while splines and trimmed curves are first converted to a temporary curve in the same model.
 * Offset and composite curves pass their base or member curves back to gdx_IsCurveLinear, so the
 * test recurses through nested geometry. Each level holds a lock on its own curve until its answer
 * is ready.
 */
#include <vector>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
// Every triple of consecutive points (stride 3 or 4, first three values) runs on in one direction.
bool gdx__TriplesRunOn(const double* pts, int n, int stride, double tol) {
    // With fewer than three points there is no triple and the answer is true, so a two-point
    // polyline counts as linear.
    for (int i = 0; i + 2 < n; ++i)
        if (!mth_CheckDirColin(3, tol, pts + stride * i, pts + stride * (i + 1),
                               pts + stride * (i + 2)))
            return false;
    return true;
}

// Tests a temporary curve made from the locked one and deletes it again.
KXX_CODE gdx__LinearThrough(MDA_PTR made, double tol, int* linear) {
    const KXX_CODE rc = gdx_IsCurveLinear(0, made, tol, linear);
    // With the members a trimmed composite was given.
    const KXX_CODE del = gdx_DeleteEntity(0, made);
    // A failed delete is reported only when the test itself succeeded; otherwise the code of the
    // test is the one returned.
    if (rc == 0 && del != 0) return gdx__CleanupError("gdx_IsCurveLinear", __LINE__);
    return rc;
}
KXX_CODE IsCurveLinearBody(int /*options*/, MDA_PTR curve, double tol, int* linear) {
    GdxLock lock;
    // When the lock fails, the return comes before linear is written, so the caller's value stays
    // as it was.
    if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
    *linear = 1;
    const int model = mda_PtrModel(curve);
    KXX_CODE rc = 0;
    switch (lock.tf()) {
        case GDX_NURB_CURVE_TF: {
            const auto* c = lock.as<gdx_nurb_curve>();
            if (c->degree > 1) *linear = 0;
            if (c->num_of_ctrl_pts > 2)
                *linear = gdx__TriplesRunOn(c->ctrl_pts, c->num_of_ctrl_pts, 4, tol) ? 1 : 0;
            else if (c->num_of_ctrl_pts == 2)
                *linear = c->degree == 1 ? 1 : 0;
            break;
        }
        case GDX_SPLINE_CURVE_TF: {
            GDX_OUT out{};
            rc = gdx_ConvertCurveToNurbCurve(GDX_CONVERT_ENTER, curve, model, tol, 3, 10, &out);
            // A spline that cannot be converted is answered as not linear, and the conversion's
            // code is still returned in rc.
            if (rc == 0 && out.db_ptr != 0)
                rc = gdx__LinearThrough(out.db_ptr, tol, linear);
            else
                *linear = 0;
            break;
        }
        case GDX_POLYLINE_TF: {
            const auto* p = lock.as<gdx_polyline>();
            if (p->num_of_pnts < 2)
                *linear = 0;
            else
                *linear = gdx__TriplesRunOn(p->points, p->num_of_pnts, 3, tol) ? 1 : 0;
            break;
        }
        case GDX_COMP_CURVE_TF: {
            const auto* cc = lock.as<gdx_comp_curve>();
            const int n = cc->num_of_curves;
            if (n == 1) {
                rc = gdx_IsCurveLinear(0, cc->curves[0], tol, linear);
                break;
            }
            // A chain of n members has n + 1 joints, three coordinates each.
            std::vector<double> ends(3 * static_cast<std::size_t>(n + 1));
            for (int i = 0; rc == 0 && i <= n; ++i) {
                const int m = i < n ? i : n - 1;
                const bool back = gdx__CompMemberReversed(cc, m);
                // Joint i is the start of member i, and the last joint is the end of member n - 1.
                // A forward member starts at 0 and ends at 1, a reversed one the other way round:
                // with n = 2 and member 1 reversed, joint 1 is taken at t = 1 and joint 2 at t =
                // 0.
                const double t = (i < n) == !back ? 0.0 : 1.0;
                rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, cc->curves[m], t, 0, &ends[3 * i]);
            }
            if (rc != 0) break;
            *linear = gdx__TriplesRunOn(ends.data(), n + 1, 3, tol) ? 1 : 0;
            // Joints in line are not enough, since an arc between two of them may still bulge;
            // each member is tested until one fails.
            for (int i = 0; rc == 0 && *linear && i < n; ++i)
                rc = gdx_IsCurveLinear(0, cc->curves[i], tol, linear);
            break;
        }
        case GDX_OFFSET_CURVE_TF:
            rc = gdx_IsCurveLinear(0, lock.as<gdx_offset_curve>()->curve, tol, linear);
            break;
        case GDX_TRIM_CURVE_TF: {
            GDX_OUT out{};
            rc = gdx_ConvertTrimCurveToCurve(GDX_CONVERT_ENTER, curve, model, &out);
            if (rc == 0) rc = gdx__LinearThrough(out.db_ptr, tol, linear);
            break;
        }
        default:
            *linear = 0;
    }
    // The cases leave by break, not return, so that the lock is closed here together with their
    // code.
    return lock.close(rc);
}
}  // namespace

KXX_CODE gdx_IsCurveLinear(int options, MDA_PTR curve, double tol, int* linear) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY,
                              [&] { return IsCurveLinearBody(options, curve, tol, linear); });
}
