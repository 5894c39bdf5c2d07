#include <algorithm>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
constexpr int kOrder2Doubles = 3 * (2 * kGdxSurfDerivRow + 3);

// Whether t, lying on the knot that ends span s, is a knot of at least p copies inside the range
// (the surface may fold there).
bool gdx__OnCrease(const double* U, int num_knots, int s, int p, double t) {
    if (t == U[0] || t == U[num_knots - 1]) return false;
    int copies = 0;
    for (int k = s + 1; k < num_knots && U[k] == t; ++k) ++copies;
    return copies >= 1 && copies >= p;
}

double gdx__Square(const double* a) { return mth_DotVector(3, a, a); }
}  // namespace

KXX_CODE gdx_EvalNurbSurfNormal(int /*options*/, const gdx_nurb_surf* s, double u, double v,
                                double* point, double* normal, double* extra, int* status) {
    *status = 1;
    const int p = s->u_degree, q = s->v_degree;
    const int su = gdx__FindKnot(GDX_EVAL_LEFT, s->u_knots, s->num_of_u_knots, p + 1, u);
    const int sv = gdx__FindKnot(GDX_KNOT_LEFT, s->v_knots, s->num_of_v_knots, q + 1, v);
    const bool analytic = s->type == 2 || s->type == 3 || s->type == 4;
    bool crease_u = !analytic && gdx__OnCrease(s->u_knots, s->num_of_u_knots, su, p, u);
    bool crease_v = !analytic && gdx__OnCrease(s->v_knots, s->num_of_v_knots, sv, q, v);

    double Nu[2 * GDX_MAX_ORDER], Nv[2 * GDX_MAX_ORDER];
    gdx__BasisFunctDerivs2(s->u_knots, su, p, u, 1, Nu);
    gdx__BasisFunctDerivs2(s->v_knots, sv, q, v, 1, Nv);
    const double* dNu = Nu + p + 1;
    const double* dNv = Nv + q + 1;
    // Homogeneous point and first derivatives, and the mixed derivative for the fallback.
    double P[4] = {}, Pu[4] = {}, Pv[4] = {}, Puv[4] = {};
    for (int l = 0; l <= q; ++l) {
        const double* row = s->ctrl_pts[sv - q + l];
        for (int r = 0; r <= p; ++r) {
            const double* c = row + 4 * (su - p + r);
            for (int k = 0; k < 4; ++k) {
                P[k] += Nu[r] * Nv[l] * c[k];
                Pu[k] += dNu[r] * Nv[l] * c[k];
                Pv[k] += Nu[r] * dNv[l] * c[k];
                Puv[k] += dNu[r] * dNv[l] * c[k];
            }
        }
    }
    const double w = s->rational ? P[3] : 1.0;
    double Su[3], Sv[3];
    for (int k = 0; k < 3; ++k) {
        point[k] = P[k] / w;
        Su[k] = s->rational ? (Pu[k] - Pu[3] * point[k]) / w : Pu[k];
        Sv[k] = s->rational ? (Pv[k] - Pv[3] * point[k]) / w : Pv[k];
    }
    const double mtol = gdx_Tol(MODEL_SPACE_PNT_TOL), ntol = gdx_Tol(NORMAL_MAG_TOL);
    double n[3];
    mth_CrossVector(Su, Sv, n);
    if (gdx__Square(n) > ntol * ntol) {
        mth_UnitizeVector(3, n, normal);
        double right[kOrder2Doubles];
        int written = 0;
        if (crease_u) {
            gdx_EvalNurbSurfDerivs(GDX_KNOT_LEFT, s, 1, 1, u, v, right);
            double diff[3];
            mth_SubtractVector(3, gdx_SurfDeriv(right, 1, 0), Su, diff);
            crease_u = gdx__Square(diff) > mtol * mtol;
            if (crease_u) {
                mth_CrossVector(gdx_SurfDeriv(right, 1, 0), gdx_SurfDeriv(right, 0, 1), extra);
                written = 1, *status = 2;
            }
        }
        if (crease_v) {
            gdx_EvalNurbSurfDerivs(GDX_EVAL_LEFT, s, 1, 1, u, v, right);
            double diff[3];
            mth_SubtractVector(3, gdx_SurfDeriv(right, 0, 1), Sv, diff);
            if (gdx__Square(diff) > mtol * mtol) {
                double m[3];
                mth_CrossVector(gdx_SurfDeriv(right, 1, 0), gdx_SurfDeriv(right, 0, 1), m);
                if (crease_u) {
                    std::copy_n(m, 3, extra + 3);
                    std::copy_n(m, 3, extra + 6);
                    written = 3, *status = 4;
                } else {
                    std::copy_n(m, 3, extra);
                    written = 1, *status = 3;
                }
            }
        }
        // A zero extra normal stays zero.
        for (int i = 0; i < written; ++i) mth_UnitizeVector(3, extra + 3 * i, extra + 3 * i);
        return 0;
    }
    // Degenerate point: a vanishing tangent or two parallel ones.
    const bool no_u = gdx__Square(Su) <= mtol * mtol, no_v = gdx__Square(Sv) <= mtol * mtol;
    if (no_u || no_v) {
        double Suv[3];
        for (int k = 0; k < 3; ++k)
            Suv[k] = s->rational
                         ? (Puv[k] - Puv[3] * point[k] - Pu[3] * Sv[k] - Pv[3] * Su[k]) / w
                         : Puv[k];
        if (no_u) {
            if (v == s->v_knots[s->num_of_v_knots - 1])
                for (double& x : Sv) x = -x;
            mth_CrossVector(Suv, Sv, n);
        } else {
            if (u == s->u_knots[s->num_of_u_knots - 1])
                for (double& x : Su) x = -x;
            mth_CrossVector(Su, Suv, n);
        }
    } else {
        double d[kOrder2Doubles];
        gdx_EvalNurbSurfDerivs(GDX_EVAL_LEFT | GDX_KNOT_LEFT, s, 2, 2, u, v, d);
        double a[3], b[3];
        mth_CrossVector(gdx_SurfDeriv(d, 2, 0), gdx_SurfDeriv(d, 0, 1), a);
        mth_CrossVector(gdx_SurfDeriv(d, 1, 0), gdx_SurfDeriv(d, 1, 1), b);
        const double sign = u == s->u_knots[0] ? 1.0 : -1.0;
        for (int k = 0; k < 3; ++k) n[k] = sign * (a[k] + b[k]);
    }
    *status = 5;
    mth_UnitizeVector(3, n, normal);
    return 0;
}
