// A circular arc as a CIRCLE or an ARC in the object coordinate system of its plane.
#include <numbers>

#include "dxf/dgdx.h"
#include "dxf/dxcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE dgdx__GDXArcToDXF(int options, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* arc = lock.as<gdx_arc>();
    double center[3] = {arc->center[0], arc->center[1], arc->z_depth};
    double extrusion[3] = {0, 0, 1};
    double ocs[12];
    double radius = arc->radius;
    if (arc->matrix != nullptr) {
        // Splits the arc's matrix into the extrusion direction and what remains inside that
        // direction's system. The centre, radius and angles below all go through that remainder.
        if (const KXX_CODE rc = dgdx__GDXMtxToDXFExtVec(0, arc->matrix, extrusion, ocs))
            return lock.close(rc);
        gdx_ApplyMatrix3D(0, 1, ocs, center, center);
        mth_UnitizeVector(3, extrusion, extrusion);
        double sx = 0, sy = 0, sz = 0;
        gdx_GetMatrixScales(0, ocs, &sx, &sy, &sz);
        // One factor serves the whole radius, so the matrix is taken to scale X and Y alike.
        radius *= sx;
    }
    int closed = 0;
    if (const KXX_CODE rc = gdx_GetCurveClosure(0, ptr, &closed)) return lock.close(rc);
    const MDA_PTR orig = arc->hdr.orig_db_ptr;
    // A closed arc becomes a CIRCLE, and its start and end angles are dropped.
    if (closed) return lock.close(dxcr_Circle(options, orig, center, radius, extrusion, model, out));
    constexpr double kDegrees = 180.0 / std::numbers::pi;
    double angles[2] = {arc->start_angle, arc->end_angle};
    if (arc->matrix != nullptr)
        // Angles seen from the plane's own axes, from 0 up.
        for (double& a : angles) {
            double s = 0, c = 0;
            mth_GetAngleSinCos(a, &s, &c);
            // Each angle becomes a vector from the centre, is turned by ocs as a direction and is
            // read back. If ocs turns by 90 degrees, angle 0 gives (r, 0, 0), then (0, r, 0), and
            // goes out as 90.
            double v[3] = {arc->radius * c, arc->radius * s, 0.0};
            gdx_ApplyMatrix3D(GDX_MATRIX_VECTORS, 1, ocs, v, v);
            a = mth_GetAtan2(v[1], v[0]);
        }
    return lock.close(dxcr_Arc(options, orig, center, radius, angles[0] * kDegrees,
                               angles[1] * kDegrees, extrusion, model, out));
}
