#include "kxelib/gdx/gdx_approx_int.h"

// A point that continues the last chord almost straight replaces the last point; one that
// coincides with it is merged into it.
KXX_CODE gdx__AddPointIfNotColin(const double* q, double tol) {
    return gdx__AddPointIfNotColinIn(gdx__ApproxData, q, tol);
}
