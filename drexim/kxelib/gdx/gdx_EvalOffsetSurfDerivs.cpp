#include <algorithm>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
double Dot(const double* a, const double* b) { return mth_DotVector(3, a, b); }
// out = a x b + c x e (e may be null).
void Cross2(const double* a, const double* b, const double* c, const double* e, double* out) {
    double t[3] = {0.0, 0.0, 0.0};
    mth_CrossVector(a, b, out);
    if (e != nullptr) mth_CrossVector(c, e, t);
    for (int k = 0; k < 3; ++k) out[k] += t[k];
}
}  // namespace

KXX_CODE gdx_EvalOffsetSurfDerivs(int options, const gdx_offset_surf* s, int nd, double u, double v,
                                  double* d) {
    const int m = std::clamp(nd + 1, 1, 3), no = std::clamp(nd, 0, 2);
    double B[3 * (3 * kGdxSurfDerivRow + 4)] = {};
    if (const KXX_CODE rc = gdx_EvalSurfaceDerivs(options, s->surface, u, v, m, B)) return rc;
    const auto S = [&](int i, int j) { return gdx_SurfDeriv(static_cast<const double*>(B), i, j); };
    // The normal N = S_u x S_v and its derivatives.
    double N[3], Nu[3], Nv[3], Nuu[3], Nuv[3], Nvv[3], t[3];
    mth_CrossVector(S(1, 0), S(0, 1), N);
    Cross2(S(2, 0), S(0, 1), S(1, 0), S(1, 1), Nu);
    Cross2(S(1, 1), S(0, 1), S(1, 0), S(0, 2), Nv);
    Cross2(S(3, 0), S(0, 1), S(1, 0), S(2, 1), Nuu);
    mth_CrossVector(S(2, 0), S(1, 1), t);
    for (int k = 0; k < 3; ++k) Nuu[k] += 2.0 * t[k];
    Cross2(S(2, 1), S(0, 1), S(2, 0), S(0, 2), Nuv);
    mth_CrossVector(S(1, 0), S(1, 2), t);
    for (int k = 0; k < 3; ++k) Nuv[k] += t[k];
    Cross2(S(1, 2), S(0, 1), S(1, 0), S(0, 3), Nvv);
    mth_CrossVector(S(1, 1), S(0, 2), t);
    for (int k = 0; k < 3; ++k) Nvv[k] += 2.0 * t[k];
    const double L = mth_GetVectorMag(3, N);
    double n[3];
    mth_UnitizeVector(3, N, n);
    const double dist = s->off_distance;
    for (int k = 0; k < 3; ++k) d[k] = S(0, 0)[k] + dist * n[k];
    // Without a normal (L = 0) its derivatives are not defined: the base's are given.
    const bool normal = L > 1e-13;
    if (no >= 1) {
        const double Lu = normal ? Dot(N, Nu) / L : 0.0, Lv = normal ? Dot(N, Nv) / L : 0.0;
        const double L2 = L * L, L3 = L2 * L;
        for (int k = 0; k < 3; ++k) {
            const double nu = normal ? (L * Nu[k] - Lu * N[k]) / L2 : 0.0;
            const double nv = normal ? (L * Nv[k] - Lv * N[k]) / L2 : 0.0;
            gdx_SurfDeriv(d, 1, 0)[k] = S(1, 0)[k] + dist * nu;
            gdx_SurfDeriv(d, 0, 1)[k] = S(0, 1)[k] + dist * nv;
        }
        if (no >= 2) {
            const double Luu = normal ? (Dot(N, Nuu) + Dot(Nu, Nu) - Lu * Lu) / L : 0.0;
            const double Luv = normal ? (Dot(N, Nuv) + Dot(Nu, Nv) - Lu * Lv) / L : 0.0;
            const double Lvv = normal ? (Dot(N, Nvv) + Dot(Nv, Nv) - Lv * Lv) / L : 0.0;
            for (int k = 0; k < 3; ++k) {
                double nuu = 0.0, nuv = 0.0, nvv = 0.0;
                if (normal) {
                    nuu = (L2 * Nuu[k] - 2 * L * Lu * Nu[k] + (2 * Lu * Lu - L * Luu) * N[k]) / L3;
                    nuv = (L2 * Nuv[k] - L * Lv * Nu[k] - L * Lu * Nv[k] +
                           (2 * Lu * Lv - L * Luv) * N[k]) /
                          L3;
                    nvv = (L2 * Nvv[k] - 2 * L * Lv * Nv[k] + (2 * Lv * Lv - L * Lvv) * N[k]) / L3;
                }
                gdx_SurfDeriv(d, 2, 0)[k] = S(2, 0)[k] + dist * nuu;
                gdx_SurfDeriv(d, 1, 1)[k] = S(1, 1)[k] + dist * nuv;
                gdx_SurfDeriv(d, 0, 2)[k] = S(0, 2)[k] + dist * nvv;
            }
        }
    }
    gdx__ZeroSurfOrders(d, 3, nd);
    return 0;
}
