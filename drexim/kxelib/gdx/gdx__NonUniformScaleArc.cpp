#include <cmath>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_int.h"

// The arc's image under a scale that differs per axis is an ellipse: radii and centre take the
// axis scales, and the conic's placement keeps the matrix's rotation and translation only.
KXX_CODE gdx__NonUniformScaleArc(int /*options*/, MDA_PTR arc_ptr, const double* matrix,
                                 MDA_PTR* conic) {
    *conic = 0;
    void* entity = nullptr;
    if (const KXX_CODE rc = mda_LockEntity(0, arc_ptr, &entity)) return rc;
    const auto* arc = static_cast<const gdx_arc*>(entity);
    double s[3];
    gdx_GetMatrixScales(0, matrix, &s[0], &s[1], &s[2]);
    const double center[2] = {s[0] * arc->center[0], s[1] * arc->center[1]};
    double placement[12];
    for (int k = 0; k < 12; ++k) placement[k] = matrix[k];
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(1.0 - s[k]) <= gdx_Tol(ZERO_TOL) || s[k] <= gdx_Tol(ZERO_TOL)) continue;
        for (int row = 0; row < 3; ++row) placement[4 * row + k] /= s[k];
    }
    const KXX_CODE rc =
        gcr_EllipticalConic(0, arc->hdr.orig_db_ptr, center, s[2] * arc->z_depth,
                            s[0] * arc->radius, s[1] * arc->radius, arc->start_angle,
                            arc->end_angle, 0.0, placement, mda_PtrModel(arc_ptr), conic);
    return gdx__Release(arc_ptr, false, rc, "gdx__NonUniformScaleArc", __LINE__);
}
