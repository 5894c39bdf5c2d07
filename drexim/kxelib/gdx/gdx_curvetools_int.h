#pragma once
// Private helpers of the curve tools.
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"

// Hands a list of doubles to the caller in an array of the standard allocator (none for an
// empty list); NOMEMORY when it cannot be made.
inline KXX_CODE gdx__HandOutDoubles(const std::vector<double>& values, double** out, int* count) {
    *out = nullptr;
    *count = 0;
    if (values.empty()) return 0;
    auto* a = static_cast<double*>(std::malloc(sizeof(double) * values.size()));
    if (a == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    for (std::size_t i = 0; i < values.size(); ++i) a[i] = values[i];
    *out = a;
    *count = static_cast<int>(values.size());
    return 0;
}

// gdx__LocMinDistance2Curves on locked curve data, with the points at the ends of both ranges
// given (ends: the first curve's at its low and high end, then the second's; null for one that
// could not be evaluated), for a caller that searches one pair of ranges from many starts.
int gdx__LocMinDistance2LockedCurves(int options, const void* curve_a, const void* curve_b,
                                     double ua, double ub, const double* ranges,
                                     const double* const* ends, int limit, double converge,
                                     double dist_tol, double* out_a, double* out_b,
                                     double* point_a, double* point_b);

// Newton search for a local minimum of |A(ta) - B(tb)| (see gdx__LocMinDistance2Curves). eval(k,
// t, der) gives point, first and second derivative of curve k; `growths` rises in a row end the
// search with -2; a closed range wraps, an open one clamps.
template <class Eval>
int gdx__LocMinNewton(Eval eval, double ua, double ub, const double* ranges, const bool* closed,
                      int dims, int growths, int limit, double converge, double dist_tol,
                      double* out_a, double* out_b, double* point_a, double* point_b);

#include "kxelib/gdx/gdx_locmin_newton.inl"
