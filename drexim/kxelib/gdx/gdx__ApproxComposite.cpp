/*
 * Approximates the members of a composite curve one after another into the current workspace, so
 * that they follow on as one run unless a gap parts them. Where members meet, the end of the
 * earlier one gives way to the start of the next, and a reversed member is turned round once it is
 * in. After the last member the parameters, which run from 0 to 1 within a member, are rescaled
 * over the whole composite; this relies on the 0 and 1 values left at the joints.
 */
#include <algorithm>
#include <vector>

#include "kxelib/gdx/gdx_approx_int.h"

namespace {
// A member run backwards: its parameters become 1 - u and its points turn round.
void gdx__ReverseMemberRun(gdx_approx_data* ws) {
    const int a = ws->run_start, b = ws->num_of_pnts;
    if (!ws->parm_points.present() || b <= a) return;
    // 0.25 becomes 0.75, and turning the order round as well makes the values rise again.
    for (int i = a; i < b; ++i) ws->parm(i)[0] = 1.0 - ws->parm(i)[0];
    for (int i = a, j = b - 1; i < j; ++i, --j) {
        std::swap_ranges(ws->parm(i), ws->parm(i) + 2, ws->parm(j));
        if (ws->point_type == 0 || ws->point_type == 2)
            std::swap_ranges(ws->point(i), ws->point(i) + 3, ws->point(j));
    }
}

// Member parameters, each 0..1 so far, shared out over the composite by parameter length.
KXX_CODE gdx__RemapCompositeParms(const gdx_comp_curve* cc, int entry) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int n = cc->num_of_curves;
    std::vector<double> cum;
    try {
        cum.resize(n);
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        double b[2];
        if (const KXX_CODE rc = gdx_GetCurvePBounds(0, cc->curves[i], b)) return rc;
        sum += b[1] - b[0];
        cum[i] = sum;
    }
    if (sum < gdx_Tol(ZERO_TOL)) return GDX_DEGEN_CURVE;
    // Parameter lengths 1 and 3 give the ends 0.25 and 1.
    for (double& c : cum) c /= sum;
    if (!ws->parm_points.present() || ws->num_of_pnts <= entry) return 0;
    int k = 0;
    double base = 0.0, width = cum[0];
    const auto next = [&] {
        base = cum[k];
        k = std::min(k + 1, n - 1);
        if (k > 0) width = cum[k] - cum[k - 1];
    };
    for (int p = entry + 1; p <= ws->num_of_pnts - 2; ++p) {
        double& u = ws->parm(p)[0];
        // A 0 marks a member's start. At a gap the previous end 1 stands before it: with lengths 1
        // and 3 that 1 is scaled to 0.25, then the 0 moves on to the next member and becomes 0.25
        // too.
        if (u <= 0.0 || (u >= 1.0 && ws->parm(p + 1)[0] > 0.0)) {
            next();
            if (width == 0.0) next();  // a member of no parameter length
            u = base;
        } else {
            u = base + u * width;
        }
    }
    ws->parm(ws->num_of_pnts - 1)[0] = 1.0;
    return 0;
}
}  // namespace

KXX_CODE gdx__ApproxComposite(int /*options*/, const gdx_comp_curve* cc) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int entry = ws->num_of_pnts;
    const int n = cc->num_of_curves;
    if (n <= 0) return 0;
    if (!gdx__CompArraysHoldCount(cc)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    for (int i = 0; i < n; ++i) {
        const int start = ws->num_of_pnts;
        const bool backwards = gdx__CompMemberReversed(cc, i);
        if (i > 0 && ws->num_of_pnts > entry) {
            // A continuity of -1 has the joint measured; for other values the members are taken to
            // meet.
            if (cc->continuity == -1) {
                double P[3];
                if (const KXX_CODE rc =
                        gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, cc->curves[i], backwards ? 1.0 : 0.0, 0, P))
                    return rc;
                if (gdx__Dist2(P, ws->point(ws->num_of_pnts - 1)) <= ws->tolerance_sq)
                    --ws->num_of_pnts;  // the member's own start takes the joint's place
                else if (const KXX_CODE rc = gdx__ApproxEndSeg(ws))
                    return rc;  // the run ends at the gap; the gap stays open
            } else {
                --ws->num_of_pnts;
            }
        }
        // Set after the joint point is dropped, so that a reversal starts at this member's first
        // point.
        ws->run_start = ws->num_of_pnts;
        const bool ask = ws->enough != nullptr && ws->enough_for == cc && i + 1 < n;
        KXX_CODE rc = 0;
        {
            GdxLock lock;
            if (const KXX_CODE lrc = lock.lock(0, cc->curves[i])) return lrc;
            ws->enough_within = ask && !backwards && lock.tf() == GDX_ARC_TF;
            rc = lock.close(gdx__ApproxCurve(0, lock.get()));
        }
        if (gdx__ApproxData != ws) return rc;  // the workspace went with a failed growth
        ws->enough_within = false;
        if (backwards) gdx__ReverseMemberRun(ws);
        if (rc != 0) return rc;
        // With 5 points, the joint dropped to 4 and one point added, the count is 5 again.
        if (ws->num_of_pnts == start && ws->num_of_pnts > 0) {
            // A member that added no net point still takes its stretch, of no length.
            double b[2];
            if (const KXX_CODE brc = gdx_GetCurvePBounds(0, cc->curves[i], b)) return brc;
            if (b[1] - b[0] != 0.0) {
                if (const KXX_CODE arc = gdx_AddApproxCurveParmPoint(0.0, 0.0, 1.0)) return arc;
                if (const KXX_CODE arc = gdx__ApproxReserve(ws, 1)) return arc;
                // Fetched after the reserve, as a growth may move the points.
                const double* last = ws->point(ws->num_of_pnts - 1);
                double* copy = ws->point(ws->num_of_pnts);
                for (int c = 0; c < 3; ++c) copy[c] = last[c];
                ++ws->num_of_pnts;
                if (const KXX_CODE arc = gdx_AddApproxCurveParmPoint(1.0, 0.0, 1.0)) return arc;
            }
        }
        // Leaving here skips the rescaling, so the parameters stay per member.
        if (ask && ws->enough(ws)) return 0;
    }
    if (const KXX_CODE rc = gdx__RemapCompositeParms(cc, entry)) return rc;
    ws->run_start = entry;
    return 0;
}
