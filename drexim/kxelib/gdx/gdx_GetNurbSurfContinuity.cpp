#include <vector>

#include "kxelib/gdx/gdx_surfcont_int.h"

namespace {
// One direction of a NURBS surface: its knots and bounds, the other direction's, and the poles
// of the other direction's two edges.
struct SurfContDir {
    const double* K;
    int nk, order;
    const double* bounds;
    bool closed;
    int left_option;
};

// The other direction's knot values to sample at: each distinct value in [a, b] once (a bound
// kept even where it repeats), without an end that is a pole.
std::vector<double> gdx__Samples(const SurfContDir& other, bool pole_start, bool pole_end) {
    const double a = other.bounds[0], b = other.bounds[1];
    const int last = gdx__FindKnot(0, other.K, other.nk, other.order, b) + 1;
    std::vector<double> out;
    for (int j = gdx__FindKnot(0, other.K, other.nk, other.order, a); j <= last && j < other.nk;
         ++j) {
        const double x = other.K[j];
        if (j > 0 && x == other.K[j - 1] && x != a && x != b) continue;
        if (x < a || x > b) continue;
        if ((pole_start && x == a) || (pole_end && x == b)) continue;
        if (!out.empty() && out.back() == x) continue;
        out.push_back(x);
    }
    return out;
}
KXX_CODE GetNurbSurfContinuityBody(int options, MDA_PTR surface, const double* tol, int* u_cont,
                                   int* v_cont) {
    if (const KXX_CODE rc = gdx__CheckSurfKind(surface, GDX_NURB_SURF_TF)) return rc;
    int poles = 0;
    if (const KXX_CODE rc = gdx_GetSurfPoles(0, surface, &poles)) return rc;
    return gdx__WithLock(surface, [&](const GdxLock& lock) {
        const auto* s = lock.as<gdx_nurb_surf>();
        if (!gdx__NurbSurfCountsAgree(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
        const SurfContDir u{s->u_knots,  s->num_of_u_knots, s->u_order,
                            s->u_bounds, s->u_closed != 0,  GDX_EVAL_LEFT};
        const SurfContDir v{s->v_knots,  s->num_of_v_knots, s->v_order,
                            s->v_bounds, s->v_closed != 0,  GDX_KNOT_LEFT};
        int cont[2] = {s->u_degree, s->v_degree};
        GdxSides sides;
        for (const bool in_u : {true, false}) {
            const SurfContDir& d = in_u ? u : v;
            const SurfContDir& o = in_u ? v : u;
            int& c = cont[in_u ? 0 : 1];
            // Pole bits: 1 edge v = v0, 2 edge u = u1, 4 edge v = v1, 8 edge u = u0.
            const std::vector<double> samples = in_u ? gdx__Samples(o, poles & 1, poles & 4)
                                                     : gdx__Samples(o, poles & 8, poles & 2);
            // Failed evaluations are passed over: the samples lie inside the surface's range.
            const auto across = [&](double tr, int right_option, double tl, int left_option) {
                for (const double x : samples) {
                    if (c < 0) return;
                    const int nu = cont[0] > 0 ? cont[0] : 0, nv = cont[1] > 0 ? cont[1] : 0;
                    const auto eval = [&](int opt, double t, std::vector<double>& out) {
                        return gdx_EvalNurbSurfDerivs(opt, s, nu, nv, in_u ? t : x, in_u ? x : t,
                                                      out.data());
                    };
                    if (eval(right_option, tr, sides.right) != 0) continue;
                    if (eval(left_option, tl, sides.left) != 0) continue;
                    gdx__LowerContinuity(options, tol, sides, &c);
                }
            };
            const int first = gdx__FindKnot(0, d.K, d.nk, d.order, d.bounds[0]) + 1;
            const int last = gdx__FindKnot(0, d.K, d.nk, d.order, d.bounds[1]);
            for (int i = first; i <= last && c >= 0; ++i)
                if (d.K[i] != d.K[i - 1]) across(d.K[i], 0, d.K[i], d.left_option);
            if (d.closed && c >= 0) across(d.bounds[1], 0, d.bounds[0], d.left_option);
        }
        *u_cont = cont[0], *v_cont = cont[1];
        return KXX_CODE{0};
    });
}
}  // namespace

KXX_CODE gdx_GetNurbSurfContinuity(int options, MDA_PTR surface, const double* tol, int* u_cont,
                                   int* v_cont) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return GetNurbSurfContinuityBody(options, surface, tol, u_cont, v_cont);
    });
}
