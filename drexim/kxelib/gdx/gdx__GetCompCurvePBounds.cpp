#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__GetCompCurvePBounds(int /*options*/, const gdx_comp_curve* curve, double* bounds) {
    bounds[0] = bounds[1] = 0.0;
    for (int i = 0; i < curve->num_of_curves; ++i) {
        double length = 0.0;
        if (const KXX_CODE rc = gdx__CompMemberLength(curve, i, &length)) return rc;
        bounds[1] += length;
    }
    return 0;
}
