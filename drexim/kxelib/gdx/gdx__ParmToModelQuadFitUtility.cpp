#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/gdx/gdx_parmspace_int.h"

namespace {
// Pulls coordinate c of interior control point i back towards [lo, hi] where it lies outside,
// far enough that the quadratic arc through it and its neighbours keeps within the bound.
void gdx__PullInside(double* P, int i, int c, double lo, double hi) {
    double& x = P[4 * i + c];
    if (x >= lo && x <= hi) return;
    const bool lower = x < lo;
    const double b = lower ? lo : hi;
    const double pm = P[4 * (i - 1) + c], pp = P[4 * (i + 1) + c];
    const double A = 2 * x - pp - pm, B = 2 * (pm - x), C = b - pm;
    if (B * B - 4 * A * C < 0 || std::fabs(A) <= gdx_Tol(ZERO_TOL)) return;
    const double s = -B / (2 * A);
    if (!(s > 0 && s < 1)) {
        x = b;
        return;
    }
    const double w = 2 * s * (1 - s);
    const double E = (1 - s) * (1 - s) * pm + w * x + s * s * pp;
    const double delta = 1.01 * std::fabs(E - b) / w;
    x += lower ? delta : -delta;
    if ((lower ? x > b : x < b) || pm == b || pp == b) x = b;
}
}  // namespace

// The piece [t0, t1] of a parameter curve interpolated by a quadratic through its points (a
// line when two remain), kept within the surface's parameter box and parametrised over [t0, t1].
KXX_CODE gdx__ParmToModelQuadFitUtility(int /*options*/, int model, MDA_PTR parm_curve,
                                        MDA_PTR surface, double t0, double t1, MDA_PTR* result) {
    *result = 0;
    const double tp = gdx_Tol(PARM_SPACE_PNT_TOL);
    double range[2], b[4];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, parm_curve, range)) return rc;
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    GdxCurvePiece piece;
    if (const KXX_CODE rc = piece.open(parm_curve, model, t0, t1, range, tp)) return rc;

    // A polyline gives its own points, any other piece its tessellation.
    std::vector<double> pts;
    {
        GdxLock lock;
        if (const KXX_CODE rc = lock.lock(0, piece.ptr)) return rc;
        if (lock.tf() == GDX_POLYLINE_TF) {
            const gdx_polyline* pl = lock.as<gdx_polyline>();
            pts.assign(pl->points, pl->points + 3 * static_cast<std::size_t>(pl->num_of_pnts));
        }
        if (const KXX_CODE rc = lock.release()) return rc;
    }
    if (pts.empty())
        if (const KXX_CODE rc = gdx__ChordPoints(piece.ptr, 0.1 * tp, &pts)) return rc;

    // Into the box, then without points that coincide in (u, v); the end point stays.
    int n = static_cast<int>(pts.size() / 3);
    for (int i = 0; i < n; ++i) {
        double* p = &pts[3 * i];
        // The clamp would make a point that is no number a corner of the box.
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
            return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
        p[0] = std::fmin(std::fmax(p[0], b[0]), b[1]);
        p[1] = std::fmin(std::fmax(p[1], b[2]), b[3]);
    }
    for (int i = 1; i < n;) {
        const double du = pts[3 * i] - pts[3 * (i - 1)], dv = pts[3 * i + 1] - pts[3 * (i - 1) + 1];
        if (du * du + dv * dv > tp * tp || n == 2) {
            ++i;
            continue;
        }
        if (i == n - 1) {
            for (int k = 0; k < 3; ++k) pts[3 * (i - 1) + k] = pts[3 * i + k];
        } else {
            pts.erase(pts.begin() + 3 * i, pts.begin() + 3 * i + 3);
        }
        --n;
    }
    if (n < 2) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);

    gdx_nurb_curve* c = nullptr;
    if (n == 2) {
        GDX_OUT out{};
        if (const KXX_CODE rc = gdx__LineToNurbCurve(0, model, &pts[0], &pts[3], &out)) return rc;
        c = static_cast<gdx_nurb_curve*>(out.entity);
    } else {
        if (const KXX_CODE rc = gdx_NurbCurveThruNPoints(0, model, pts.data(), n, 3, nullptr,
                                                         nullptr, 0, tp, &c))
            return rc;
        for (int i = 1; i < c->num_of_ctrl_pts - 1; ++i) {
            gdx__PullInside(c->ctrl_pts, i, 0, b[0], b[1]);
            gdx__PullInside(c->ctrl_pts, i, 1, b[2], b[3]);
        }
    }
    KXX_CODE rc = gdx_ReparmNurbCurve(0, c, t0, t1);
    if (rc == 0) rc = mda_CreateEntity(0, c, result);
    if (rc != 0) {
        *result = 0;
        mda_FreeEntity(0, c);
    }
    return rc;
}
