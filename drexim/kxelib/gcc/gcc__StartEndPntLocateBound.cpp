#include <cmath>

#include "kxelib/gcc/gcc.h"

// Walk side of a point on the rectangle's bounds; each side owns its first corner, and a point
// on no bound is put on side 3.
KXX_CODE gcc__StartEndPntLocateBound(int /*options*/, const double* p, const double* bounds,
                                     double tol, std::int32_t* side) {
    const double du = bounds[1] - bounds[0], dv = bounds[3] - bounds[2];
    const double a = std::fabs(p[0] - bounds[0]), b = std::fabs(p[1] - bounds[2]);
    if (a < tol)
        *side = std::fabs(b - dv) < tol ? 1 : 0;
    else if (std::fabs(du - a) < tol)
        *side = b < tol ? 3 : 2;
    else if (std::fabs(dv - b) < tol)
        *side = 1;
    else
        *side = 3;
    return 0;
}
