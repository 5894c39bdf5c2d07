/*
 * Builds an arc in its own plane and places it in space by a 3 by 4 matrix made of the axes and
 * the origin. An allocation that fails frees the arc before the code is returned.
 */
#include "kxelib/gdx/gdx_iso_int.h"

KXX_CODE gdx__IsoCircle(int options, MDA_PTR orig, int model, const double* x, const double* y,
                        const double* z, const double* origin, double radius, double a0, double a1,
                        GDX_OUT* out) {
    // Rows of the placement: the x components of the four columns first.
    double m[12];
    for (int r = 0; r < 3; ++r)
        m[4 * r] = x[r], m[4 * r + 1] = y[r], m[4 * r + 2] = z[r], m[4 * r + 3] = origin[r];
    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, GDX_ARC_TF, &e)) return rc;
    auto* arc = static_cast<gdx_arc*>(e);
    // An identity placement needs no matrix, so none is allocated for it.
    if (!gdx_SameMatrix(0, m, gdx__IdentityMatrix)) {
        if (const KXX_CODE rc = mda_Malloc(0, arc, sizeof m, &arc->matrix)) {
            mda_FreeEntity(0, arc);
            return rc;
        }
        std::copy_n(m, 12, arc->matrix);
    }
    // The centre stays at the local zero because the origin is already in the fourth column.
    arc->center[0] = arc->center[1] = 0.0;
    arc->z_depth = 0.0;
    arc->radius = radius;
    arc->start_angle = a0, arc->end_angle = a1;
    mda_SetOrigDbptr(0, arc, orig);
    return gdx__Deliver(options & GDX_ISO_ENTER, arc, out);
}
