/*
 * Evaluates points and unit normals over a u by v grid, one v row at a time. The u spans and basis
 * values are computed once and reused by every row, while the v-weighted sums of control points
 * sit in windows A and B that follow the u span. A normal is the cross product of the first
 * tangents; where that is too short, second derivatives may supply it, and a zero vector is
 * written when no direction is found. Both parameter lists must be non-decreasing, since the span
 * cursors never step back.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// The span of t by a cursor that only moves forward over a non-decreasing list.
int gdx__AdvanceSpan(const double* U, int num_knots, int p, int cursor, double t) {
    while (cursor < num_knots - 2 && t >= U[cursor + 1]) ++cursor;
    // The clamp brings a parameter at the end of the range back to the last span with length: with
    // p = 3 and knots 0,0,0,0,1,1,1,1, t = 1 moves the cursor to 6 and returns 3.
    return cursor > num_knots - p - 2 ? num_knots - p - 2 : cursor;
}
double gdx__Sq(const double* a) { return mth_DotVector(3, a, a); }
}  // namespace

KXX_CODE gdx__GetNurbSurfGridNormals(int /*options*/, const gdx_nurb_surf* s, const double* u,
                                     int nu, const double* v, int nv, double* points,
                                     double* normals) {
    constexpr int R = GDX_MAX_ORDER;
    const int p = s->u_degree, q = s->v_degree, w = p + 1;
    // At least one element is requested, since malloc may return null for size zero and that would
    // read as out of memory.
    int* spans = static_cast<int*>(std::malloc(sizeof(int) * (nu > 0 ? nu : 1)));
    double* basis = spans == nullptr ? nullptr
                                     : static_cast<double*>(std::malloc(
                                           sizeof(double) * 2 * w * (nu > 0 ? nu : 1)));
    if (basis == nullptr) {
        std::free(spans);
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    for (int i = 0, cur = p; i < nu; ++i) {
        cur = spans[i] = gdx__AdvanceSpan(s->u_knots, s->num_of_u_knots, p, cur, u[i]);
        gdx__BasisFunctDerivs2(s->u_knots, cur, p, u[i], 1, basis + 2 * w * i);
    }
    const double mtol2 = gdx_Tol(MODEL_SPACE_PNT_TOL) * gdx_Tol(MODEL_SPACE_PNT_TOL);
    // A holds control points summed with the v basis values and B with their v derivatives;
    // coordinate k of window column r is at k * R + r.
    double A[4 * R], B[4 * R], Nv[2 * GDX_MAX_ORDER];
    for (int j = 0, vcur = q; j < nv; ++j) {
        vcur = gdx__AdvanceSpan(s->v_knots, s->num_of_v_knots, q, vcur, v[j]);
        gdx__BasisFunctDerivs2(s->v_knots, vcur, q, v[j], 1, Nv);
        int prev = spans[0] - w;  // fills the windows whole on the first point of the row
        for (int i = 0; i < nu; ++i) {
            gdx__NurbSurfGridNormalsUtility(0, s->ctrl_pts, w, q + 1, prev, spans[i], vcur, Nv, A,
                                            B);
            prev = spans[i];
            const double* Nu = basis + 2 * w * i;
            const double* dNu = Nu + w;
            double P[4] = {}, Pu[4] = {}, Pv[4] = {};
            for (int r = 0; r <= p; ++r)
                for (int k = 0; k < 4; ++k) {
                    P[k] += Nu[r] * A[k * R + r];
                    Pu[k] += dNu[r] * A[k * R + r];
                    Pv[k] += Nu[r] * B[k * R + r];
                }
            const double wt = s->rational ? P[3] : 1.0;
            double* pt = points + 3 * (j * nu + i);
            double Su[3], Sv[3], n[3];
            for (int k = 0; k < 3; ++k) {
                pt[k] = P[k] / wt;
                // Quotient rule: P = w * S gives Pu = wu * S + w * Su, solved here for Su.
                Su[k] = s->rational ? (Pu[k] - Pu[3] * pt[k]) / wt : Pu[k];
                Sv[k] = s->rational ? (Pv[k] - Pv[3] * pt[k]) / wt : Pv[k];
            }
            mth_CrossVector(Su, Sv, n);
            double* out = normals + 3 * (j * nu + i);
            if (gdx__Sq(n) > mtol2) {
                mth_UnitizeVector(3, n, out);
                continue;
            }
            const bool has_u = gdx__Sq(Su) > mtol2, has_v = gdx__Sq(Sv) > mtol2;
            n[0] = n[1] = n[2] = 0.0;
            if (has_u && has_v) {
                // Parallel tangents: the normal from second derivatives.
                double d[3 * (2 * kGdxSurfDerivRow + 3)], a[3], b[3];
                gdx_EvalNurbSurfDerivs(0, s, 2, 2, u[i], v[j], d);
                mth_CrossVector(gdx_SurfDeriv(d, 2, 0), gdx_SurfDeriv(d, 0, 1), a);
                mth_CrossVector(gdx_SurfDeriv(d, 1, 0), gdx_SurfDeriv(d, 1, 1), b);
                const double sign = u[i] == s->u_knots[0] ? 1.0 : -1.0;
                for (int k = 0; k < 3; ++k) n[k] = sign * (a[k] + b[k]);
            } else if (has_u || has_v) {
                // One tangent vanishes (a pole edge): the mixed derivative stands in for it.
                double Puv[4] = {};
                for (int l = 0; l <= q; ++l)
                    for (int r = 0; r <= p; ++r) {
                        const double* c = s->ctrl_pts[vcur - q + l] + 4 * (spans[i] - p + r);
                        for (int k = 0; k < 4; ++k) Puv[k] += dNu[r] * Nv[q + 1 + l] * c[k];
                    }
                // Suv needs the tangents with their own signs, so the flips below must come after
                // it.
                double Suv[3];
                for (int k = 0; k < 3; ++k)
                    Suv[k] = s->rational ? (Puv[k] - Puv[3] * pt[k] - Pu[3] * Sv[k] -
                                            Pv[3] * Su[k]) / wt
                                         : Puv[k];
                if (has_u) {
                    // Sv vanishes here, so nearby it is about du * Suv; at the upper end du is
                    // negative inside the surface, and turning Su keeps the normal on the same
                    // side as its neighbours.
                    if (u[i] == s->u_knots[s->num_of_u_knots - 1])
                        for (double& x : Su) x = -x;
                    mth_CrossVector(Su, Suv, n);
                } else {
                    if (v[j] == s->v_knots[s->num_of_v_knots - 1])
                        for (double& x : Sv) x = -x;
                    mth_CrossVector(Suv, Sv, n);
                }
            }
            if (gdx__Sq(n) > mtol2)
                mth_UnitizeVector(3, n, out);
            else
                out[0] = out[1] = out[2] = 0.0;
        }
    }
    std::free(basis);
    std::free(spans);
    return 0;
}
