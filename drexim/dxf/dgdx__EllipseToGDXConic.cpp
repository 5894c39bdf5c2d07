// An ELLIPSE as an elliptical conic in the frame of its major axis and extrusion.
#include "dxf/dgdx.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE dgdx__EllipseToGDXConic(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* e = lock.as<dxf_ellipse>();
    // The length of the major axis vector is the major radius, and minlen is a ratio to it: an
    // axis of (4, 0, 0) with minlen 0.5 gives radii 4 and 2.
    const double r1 = mth_GetVectorMag(3, e->majaxis);
    double x[3], z[3], y[3];
    mth_UnitizeVector(3, e->majaxis, x);
    mth_UnitizeVector(3, e->dxfhdr.extrusion, z);
    // Z cross X, in this order, keeps the frame right-handed.
    mth_CrossVector(z, x, y);
    double m[12];
    for (int r = 0; r < 3; ++r) {
        m[4 * r + 0] = x[r];
        m[4 * r + 1] = y[r];
        m[4 * r + 2] = z[r];
        m[4 * r + 3] = 0.0;
    }
    double c[3];
    // The inverse carries the centre into the conic's own frame, where c[2] is its depth along the
    // extrusion.
    gdx_ApplyMatrix3D(GDX_MATRIX_INVERSE, 1, m, e->center, c);
    return lock.close(gcr_EllipticalConic(0, e->hdr.orig_db_ptr, c, c[2], r1, e->minlen * r1,
                                          e->strparm, e->endparm, 0.0, m, model, out));
}
