// The class of a direction against another.
#include "host/kernel/direction_classes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/callconv.h"
#include "host/journal/journal.h"

extern "C" int guvovv(const int* dim, const double* u, const double* v, const double* tol, int* cls, int* ier) {
    *cls = 0;
    // The class is zeroed before this exit, so a caller reads 0 after a refusal as well as for a
    // pair in neither class.
    if (int e = host::journal::enter("GUVOVV")) return host::fail(ier, e);
    double uu = 0, vv = 0, uv = 0;
    for (int k = 0; k < *dim; ++k) {
        uu += u[k] * u[k];
        vv += v[k] * v[k];
        uv += u[k] * v[k];
    }
    // Written as a negated test, so a NaN sum leaves here too, along with a zero vector or a dim
    // of 0; the division below then has a positive divisor.
    if (!(uu > 0) || !(vv > 0)) return host::succeed(ier);
    // Rounding can push the quotient just past 1, where acos gives NaN; the clamp prevents that.
    // With u = (1, 0) and v = (-2, 0) the cosine is -2 / 2 = -1, and fabs below folds it to angle
    // 0, class 1.
    const double c = std::clamp(uv / std::sqrt(uu * vv), -1.0, 1.0);
    const double angle = std::acos(std::fabs(c));  // 0 parallel .. pi/2 square
    if (angle <= *tol)
        *cls = 1;
    else if (std::numbers::pi / 2 - angle <= *tol)
        *cls = 2;
    return host::succeed(ier);
}
