#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/gdx_surffit_int.h"

namespace {
// One direction of the offset along an iso-line of the base: samples at the list, each moved by
// the distance along the unit normal.
struct GdxOffsetLine {
    const gdx_nurb_surf* s;
    bool in_v;
    double iso, distance;

    KXX_CODE Points(const double* list, int n, std::vector<double>& pts) const {
        std::vector<double> normals(3 * static_cast<std::size_t>(n));
        pts.resize(3 * static_cast<std::size_t>(n));
        const KXX_CODE rc =
            in_v ? gdx__GetNurbSurfGridNormals(0, s, &iso, 1, list, n, pts.data(), normals.data())
                 : gdx__GetNurbSurfGridNormals(0, s, list, n, &iso, 1, pts.data(), normals.data());
        if (rc != 0) return rc;
        for (std::size_t k = 0; k < pts.size(); ++k) pts[k] += distance * normals[k];
        return 0;
    }
    // Whether the curve keeps the offset distance from the base at q points of the span.
    bool SpanPasses(const gdx_nurb_curve* fit, double t0, double t1, double t_last, int q,
                    double tol, int poles) const {
        const double bounds[4] = {s->u_bounds[0], s->u_bounds[1], s->v_bounds[0], s->v_bounds[1]};
        const double step = (t1 - t0) / (q - 1);
        for (int j = 0; j < q; ++j) {
            const double t = std::min(t0 + j * step, t_last);
            double C[3] = {0, 0, 0}, F[3] = {0, 0, 0}, u = 0, v = 0;
            gdx__EvalNurbCurveDerivs(0, fit, t, 0, C);
            gdx__ProjectPtSurfaceNewton(0, s, s->u_closed, s->v_closed, bounds, C,
                                        in_v ? iso : t, in_v ? t : iso, 10, gdx_Tol(PNT_PROJ_TOL),
                                        gdx_Tol(ANGLE_TOL), poles, &u, &v, F);
            if (std::fabs(std::fabs(distance) - mth_GetDistance(3, C, F)) > tol) return false;
        }
        return true;
    }
};
}  // namespace

// Sample parameters and knots of one direction with which a least-squares curve keeps the
// offset of the base along the iso-line at iso within tol: spans of the fit that miss get a
// knot in their middle, samples are added where the fit lacks them, for at most `passes`
// passes (then NOCONVERGE, posted; the counts are left as they were).
KXX_CODE gdx__OffsetNurbSurfUtility(int options, const gdx_nurb_surf* s, double iso,
                                    double distance, double** list, int* count, double** knots,
                                    int degree, int* nc, double tol, int passes, int poles) {
    const GdxOffsetLine line{s, (options & GDX_ISO_U_FIXED) != 0, iso, distance};
    const int p = degree;
    const double a = line.in_v ? s->v_bounds[0] : s->u_bounds[0];
    const double b = line.in_v ? s->v_bounds[1] : s->u_bounds[1];
    const int model = gdx__EntityModel(s);
    int n = *count, c = *nc;
    std::vector<double> pts;
    if (const KXX_CODE rc = line.Points(*list, n, pts)) return rc;
    std::vector<int> state(static_cast<std::size_t>(c - p), 1);
    const int d = std::max(static_cast<int>(line.in_v ? s->v_degree : s->u_degree), p);
    const int q = std::min(d + d % 2 + 1, 7);
    GdxCurvePtr fit;
    for (int pass = 1; pass <= passes; ++pass) {
        fit.reset();
        KXX_CODE rc = GDX_BADDATA;
        if (n > c + 5) {
            gdx_nurb_curve* raw = nullptr;
            rc = gdx_LeastSquaresNurbCurve(0, pts.data(), n, 3, list, 1, knots, 1, nullptr, 0, c,
                                           p + 1, gdx_Tol(MODEL_SPACE_PNT_TOL), model, &raw);
            fit.reset(raw);
        }
        if (rc != 0 && rc != GDX_BADDATA && rc != GDX_SINGULAREQS) return rc;
        const int spans = c - p;
        const int flagged = static_cast<int>(std::count(state.begin(), state.end(), 1));
        if (rc == GDX_BADDATA || (rc == GDX_SINGULAREQS && 2 * flagged >= spans)) {
            auto* fresh = static_cast<double*>(std::malloc(sizeof(double) * 2 * n));
            if (fresh == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
            n *= 2;
            for (int i = 0; i < n; ++i) fresh[i] = i == n - 1 ? b : a + i * (b - a) / (n - 1);
            std::free(*list);
            *list = fresh;
            if (const KXX_CODE e = line.Points(*list, n, pts)) return e;
            continue;
        }
        if (rc == GDX_SINGULAREQS) {
            if (const KXX_CODE e = gdx__ResampleFlaggedRuns(state, p, *knots, true, list, &n))
                return e;
            if (const KXX_CODE e = line.Points(*list, n, pts)) return e;
            continue;
        }
        std::vector<char> failed(static_cast<std::size_t>(spans), 0);
        int f = 0;
        const double* K = *knots;
        for (int sp = 0; sp < spans; ++sp) {
            if (state[sp] < 0) continue;
            if (line.SpanPasses(fit.get(), K[p + sp], K[p + sp + 1], K[c + p], q, tol, poles)) {
                --state[sp];
            } else {
                state[sp] = 1, failed[sp] = 1, ++f;
            }
        }
        if (f == 0) {
            *count = n, *nc = c;
            return 0;
        }
        if (const KXX_CODE e = gdx__SplitFailedKnotSpans(p, failed, state, knots, &c)) return e;
    }
    return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
}
