#include <algorithm>
#include <cmath>
#include <utility>

#include "kxelib/gdx/gdx_parmspace_int.h"

namespace {
// The sides of the parameter rectangle in the order they are treated: v = v_min, u = u_max,
// v = v_max, u = u_min. coord is the coordinate the side bounds.
struct GdxRectSide {
    int coord;
    double bound;
    bool below;  // outside is below the bound
    double origin[2], direction[2];
    bool outside(const double* uv) const { return below ? uv[coord] < bound : uv[coord] > bound; }
};

// The Cartesian (u, v) of control point i.
void gdx__ParmCtrlPoint(const gdx_nurb_curve* c, int i, double* uv) {
    const double* P = c->ctrl_pts + 4 * i;
    const double w = c->rational ? P[3] : 1.0;
    uv[0] = P[0] / w, uv[1] = P[1] / w;
}

// Control point i moved onto the side when it lies outside it.
void gdx__ClampCtrlPoint(gdx_nurb_curve* c, int i, const GdxRectSide& side) {
    double uv[2];
    gdx__ParmCtrlPoint(c, i, uv);
    if (!side.outside(uv)) return;
    double* P = c->ctrl_pts + 4 * i;
    P[side.coord] = side.bound * (c->rational ? P[3] : 1.0);
}
}  // namespace

// Where the control polygon leaves the rectangle and the curve follows it out, one knot is
// inserted between the crossings of the polygon's legs with the side, and the control points
// that are still outside are clamped onto it.
KXX_CODE gdx__ClampParmCurveToRect(gdx_nurb_curve* curve, const double* b) {
    // An unbounded direction has nothing outside it; its side's direction only has to be finite.
    const auto span = [](double lo, double hi) {
        const double d = hi - lo;
        return std::isfinite(d) ? d : 1.0;
    };
    const double du = span(b[0], b[1]), dv = span(b[2], b[3]);
    const GdxRectSide sides[4] = {
        {1, b[2], true, {b[0], b[2]}, {du, 0.0}},
        {0, b[1], false, {b[1], b[2]}, {0.0, dv}},
        {1, b[3], false, {b[0], b[3]}, {du, 0.0}},
        {0, b[0], true, {b[0], b[2]}, {0.0, dv}},
    };
    for (const GdxRectSide& side : sides) {
        for (int i = 1; i < curve->num_of_ctrl_pts - 1;) {
            const int N = curve->num_of_ctrl_pts;
            double P[2];
            gdx__ParmCtrlPoint(curve, i, P);
            if (!side.outside(P)) {
                ++i;
                continue;
            }
            int l = i;
            for (double Q[2]; l + 1 <= N - 2; ++l) {
                gdx__ParmCtrlPoint(curve, l + 1, Q);
                if (!side.outside(Q)) break;
            }
            const int L = l - i + 1;
            // The legs entering and leaving the run: (inside point, outside point, index of the
            // leg's second point).
            const int legs[2][3] = {{i - 1, i, i}, {l + 1, l, l + 1}};
            double tau[2];
            bool found = true, moved = false;
            for (int e = 0; e < 2 && found && !moved; ++e) {
                double in[2], out[2];
                gdx__ParmCtrlPoint(curve, legs[e][0], in);
                gdx__ParmCtrlPoint(curve, legs[e][1], out);
                const double leg[2] = {out[0] - in[0], out[1] - in[1]};
                // The crossing lies at the height of the leg's points: one off the leg in z
                // would move the knot found for it.
                const auto height = [curve](int k) {
                    const double* Q = curve->ctrl_pts + 4 * k;
                    return Q[2] / (curve->rational ? Q[3] : 1.0);
                };
                double X[3] = {0.0, 0.0, height(legs[e][2])};
                if (mth_Intersect2DLines(2, gdx_Tol(PARALLEL_LINES_TOL), in, leg, side.origin,
                                         side.direction, nullptr, nullptr, X) != 0) {
                    if (L == 1) {
                        gdx__ClampCtrlPoint(curve, i, side);
                        moved = true;
                        break;
                    }
                    X[0] = (9.0 * in[0] + out[0]) / 10.0;
                    X[1] = (9.0 * in[1] + out[1]) / 10.0;
                    X[2] = (9.0 * height(legs[e][0]) + height(legs[e][1])) / 10.0;
                }
                found = gdx__InverseKnotInsertion(curve, X, legs[e][2], &tau[e]) == 0;
            }
            if (moved || !found) {
                ++i;
                continue;
            }
            const double mid = 0.5 * (tau[0] + tau[1]);
            if (tau[0] > tau[1]) std::swap(tau[0], tau[1]);
            const double d = tau[1] - tau[0];
            const double* K = curve->knots;
            const double t0 = std::max(tau[0] - 0.7 * d, K[0]);
            const double t1 = std::min(tau[1] + 0.7 * d, K[curve->num_of_knots - 1]);
            bool leaves = false;
            for (int j = 1; j <= 21 && !leaves; ++j) {
                double C[3];
                gdx__EvalNurbCurveDerivs(0, curve, (j * t0 + (22 - j) * t1) / 22.0, 0, C);
                leaves = side.outside(C);
            }
            if (!leaves) {
                ++i;
                continue;
            }
            int multiplicity = 0;
            if (const KXX_CODE rc = gdx_InsertKnotCurve(0, curve, mid, 1, &multiplicity)) return rc;
            for (int k = i; k <= i + L && k < curve->num_of_ctrl_pts - 1; ++k)
                gdx__ClampCtrlPoint(curve, k, side);
            i += L + 1;
        }
    }
    return 0;
}
