// An elliptical conic as an ELLIPSE. The major axis and the centre are found in the conic's own
// plane (turned by its angle) and then carried through its matrix, so that a conic in any plane
// keeps its shape; the conic itself is left as it is.
#include <cmath>
#include <numbers>

#include "dxf/dgdx.h"
#include "dxf/dxcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE dgdx__GDXConicToEllipse(int options, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* conic = lock.as<gdx_conic>();
    const double a = conic->coeffs[0], b = conic->coeffs[1];
    double center[3] = {conic->coeffs[2], conic->coeffs[3], conic->coeffs[4]};
    // The major axis in the conic's plane; with the second radius the larger, the parameters
    // count from it, a quarter turn later.
    const bool second = b > a;
    double major[3] = {second ? 0.0 : a, second ? b : 0.0, 0.0};
    double t0 = conic->t0, t1 = conic->t1;
    if (second) t0 -= std::numbers::pi / 2, t1 -= std::numbers::pi / 2;
    const double ratio = second ? a / b : b / a;
    if (std::fabs(conic->angle) > gdx_Tol(ANGLE_TOL)) {
        mth_RotateVector2D(conic->angle, center, center);
        mth_RotateVector2D(conic->angle, major, major);
    }
    double normal[3] = {0, 0, 1};
    if (conic->matrix != nullptr) {
        gdx_ApplyMatrix3D(0, 1, conic->matrix, center, center);
        gdx_ApplyMatrix3D(GDX_MATRIX_VECTORS, 1, conic->matrix, major, major);
        for (int r = 0; r < 3; ++r) normal[r] = conic->matrix[4 * r + 2];
    }
    return lock.close(dxcr_Ellipse(options, conic->hdr.orig_db_ptr, center, major, ratio, t0, t1,
                                   normal, model, out));
}
