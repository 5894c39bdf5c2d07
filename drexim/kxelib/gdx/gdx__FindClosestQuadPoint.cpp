/*
 * Estimates the surface point closest to P inside one grid cell from the cell's four corners. P is
 * projected on the four edge lines, the feet are turned into surface parameters, and feet on
 * opposite edges are joined; the crossing of the two joins is the estimate. The surface is
 * evaluated once, there, so the squared distance belongs to the returned uv, but uv itself is not
 * iterated.
 */
#include <algorithm>

#include "kxelib/gdx/gdx_surfproj_int.h"

namespace {
// The foot of P on the line a-b: its squared distance, its line parameter, and whether the line
// has no length.
struct GdxFoot {
    double d2 = 0.0, t = 0.0;
    bool degenerate = false;
};
GdxFoot gdx__FootOn(const double* points, int a, int b, const double* P) {
    GdxFoot f;
    double foot[3];
    f.degenerate = mth_PointToLine(0, points + 3 * a, points + 3 * b, P, foot, &f.t) != 0;
    f.d2 = mth_GetSquaredDistance(3, foot, P);
    return f;
}
double gdx__Lerp(double a, double b, double t) { return a + t * (b - a); }
}  // namespace

KXX_CODE gdx__FindClosestQuadPoint(int c00, int c10, int c01, int c11, const void* surface,
                                   const double* P, const double* points, const double* parms,
                                   double* uv, double* sqdist) {
    const auto U = [&](int k) { return parms[2 * k]; };
    const auto V = [&](int k) { return parms[2 * k + 1]; };
    const GdxFoot a = gdx__FootOn(points, c00, c01, P), b = gdx__FootOn(points, c00, c10, P),
                  c = gdx__FootOn(points, c10, c11, P), d = gdx__FootOn(points, c01, c11, P);
    // A and C lie on the edges along which v varies, B and D on those along which u varies. With V
    // running from 2 to 4 and a.t = 0.25, A gets v = 2.5.
    const double A[2] = {U(c00), gdx__Lerp(V(c00), V(c01), a.t)};
    const double B[2] = {gdx__Lerp(U(c00), U(c10), b.t), V(c00)};
    const double C[2] = {U(c11), gdx__Lerp(V(c10), V(c11), c.t)};
    const double D[2] = {gdx__Lerp(U(c01), U(c11), d.t), V(c11)};
    const double ztol = gdx_Tol(ZERO_TOL);
    double u, v;
    // A collapsed edge gives no foot across the cell: weigh the two feet along it instead.
    const auto weigh = [&](const double* X, const double* Y, double dx, double dy) {
        // The nearer foot gets more weight: squared distances 1 and 3 give w = 0.25, a quarter of
        // the way from X to Y. When both distances vanish X is taken, which avoids dividing by
        // zero.
        const double w = dx + dy < ztol ? 0.0 : dx / (dx + dy);
        u = X[0] + w * (Y[0] - X[0]);
        v = X[1] + w * (Y[1] - X[1]);
    };
    if (a.degenerate || c.degenerate) {
        weigh(B, D, b.d2, d.d2);
    } else if (b.degenerate || d.degenerate) {
        weigh(A, C, a.d2, c.d2);
    } else {
        const double dac[2] = {C[0] - A[0], C[1] - A[1]}, dbd[2] = {D[0] - B[0], D[1] - B[1]};
        double s = 0, t = 0, x[2];
        if (mth_Intersect2DLines(2, gdx_Tol(PARALLEL_LINES_TOL), A, dac, B, dbd, &s, &t, x) == 0) {
            u = x[0], v = x[1];
        } else {
            // Parallel estimates: the middle of the cell.
            u = 0.5 * (U(c00) + U(c10)), v = 0.5 * (V(c00) + V(c01));
        }
    }
    // The feet lie on unbounded lines, so the estimate can fall outside the cell. The min and max
    // allow for parameters that decrease from corner to corner.
    u = std::clamp(u, std::min(U(c00), U(c10)), std::max(U(c00), U(c10)));
    v = std::clamp(v, std::min(V(c00), V(c01)), std::max(V(c00), V(c01)));
    double S[3];
    if (const KXX_CODE rc = gdx__EvalSurfacePnt(GDX_EVAL_NORMALISED, surface, u, v, S)) return rc;
    // The outputs are written after the evaluation has succeeded, so a failure leaves them as they
    // were.
    uv[0] = u, uv[1] = v;
    *sqdist = mth_GetSquaredDistance(3, S, P);
    return 0;
}
