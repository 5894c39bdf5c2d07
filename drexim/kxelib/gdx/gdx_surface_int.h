#pragma once
// Private helpers of the surface kernel.
#include <cmath>

#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/mth/mth.h"

inline constexpr double kGdxTwoPi = 6.283185307179586;
inline constexpr double kGdxPi = 3.141592653589793;
inline constexpr double kGdxHalfPi = 1.5707963267948966;

// Frame of an analytic surface: X = ref_vec and Z = axis_vec as stored, Y = unit(Z x X).
struct GdxFrame {
    const double *C, *X, *Z;
    double Y[3];
    template <class S>
    explicit GdxFrame(const S* s) : C(s->center), X(s->ref_vec), Z(s->axis_vec) {
        mth_CrossVector(Z, X, Y);
        mth_UnitizeVector(3, Y, Y);
    }
};

// out = a A + b B + c C (vectors of three).
inline void gdx__Combine(double* out, double a, const double* A, double b, const double* B,
                         double c = 0.0, const double* C = nullptr) {
    for (int k = 0; k < 3; ++k) out[k] = a * A[k] + b * B[k] + (C != nullptr ? c * C[k] : 0.0);
}

// Zeroes the entries of total order from `from` to nd.
inline void gdx__ZeroSurfOrders(double* d, int from, int nd) {
    for (int o = from; o <= nd; ++o)
        for (int j = 0; j <= o; ++j) {
            double* e = gdx_SurfDeriv(d, o - j, j);
            e[0] = e[1] = e[2] = 0.0;
        }
}

// Range test of a cylinder or cone: u over one turn, v up to the top, unbounded when top < 0.
inline KXX_CODE gdx__CheckAxialSurfRange(int options, double* u, double* v, double top) {
    const bool open = top < 0.0;
    return gdx__CheckSurfParmRange(options, u, v, 0.0, kGdxTwoPi, open ? -kGdxUnbounded : 0.0,
                                   open ? kGdxUnbounded : top);
}

// The base parameters of a rectangular trimmed surface's (u, v) (option 0x1: normalised).
KXX_CODE gdx__RectTrimToBase(int options, const gdx_rect_trim_surf* s, double* u, double* v);

// The curve parameter of an extruded surface's u and the factor of its derivatives: a bounded
// extrusion takes u normalised over the curve's range, an unbounded one the curve's own parameter.
inline KXX_CODE gdx__ExtCurveParm(const gdx_ext_surf* s, double u, double* t, double* f) {
    *t = u, *f = 1.0;
    if (!(s->v_parm > 0.0)) return 0;
    if (const KXX_CODE rc = gdx__CheckParmRange(0, &u, 0.0, 1.0)) return rc;
    double r[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, s->gen_curve, r)) return rc;
    *t = gdx__FromNormalised(u, r[0], r[1]);
    *f = r[1] - r[0];
    return 0;
}
