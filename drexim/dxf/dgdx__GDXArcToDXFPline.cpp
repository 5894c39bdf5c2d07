// A circular arc as a two-vertex 2D polyline with a bulge (a CIRCLE when the arc is closed). The
// vertices lie in the object coordinate system of the extrusion, as a 2D polyline's do.
#include <cmath>

#include "dxf/dgdx.h"
#include "dxf/dxcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE dgdx__GDXArcToDXFPline(int options, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* arc = lock.as<gdx_arc>();
    double extrusion[3] = {0, 0, 1};
    double ocs[12];
    mth_GetIdentMatrix(3, 4, ocs);
    if (arc->matrix != nullptr)
        if (const KXX_CODE rc = dgdx__GDXMtxToDXFExtVec(0, arc->matrix, extrusion, ocs))
            return lock.close(rc);
    int closed = 0;
    if (const KXX_CODE rc = gdx_GetCurveClosure(0, ptr, &closed)) return lock.close(rc);
    if (closed) {
        double center[3] = {arc->center[0], arc->center[1], arc->z_depth};
        gdx_ApplyMatrix3D(0, 1, ocs, center, center);
        double sx = 1, sy = 0, sz = 0;
        gdx_GetMatrixScales(0, ocs, &sx, &sy, &sz);
        return lock.close(dxcr_Circle(options, arc->hdr.orig_db_ptr, center, arc->radius * sx,
                                      extrusion, model, out));
    }
    // The end points from the world into the plane's object coordinates.
    double world_to_ocs[12];
    dgdx__DXFExtVecToGDXMtx(0, extrusion, world_to_ocs);
    double ends[2][3];
    for (int k = 0; k < 2; ++k) {
        double der[3];
        if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, ptr, k, 0, der))
            return lock.close(rc);
        gdx_ApplyMatrix3D(GDX_MATRIX_INVERSE, 1, world_to_ocs, der, ends[k]);
    }
    // Counter-clockwise about the extrusion, unless the arc's matrix mirrors its plane.
    double bulge = std::tan((arc->end_angle - arc->start_angle) / 4.0);
    if (arc->matrix != nullptr && gdx_GetMatrixDeterminant(arc->matrix) < 0.0) bulge = -bulge;
    const KXX_CODE rc = dxcr__VertexOwner(
        ptr, DXF_2DPOLYLINE_TF, 2,
        [&](dxf_polyline_base1* e) {
            for (int i = 0; i < 3; ++i) e->dxfhdr.extrusion[i] = extrusion[i];
            // The plane's height is the polyline's elevation.
            e->xyzloc[2] = ends[0][2];
        },
        [&](int i, MDA_PTR, MDA_PTR* v) {
            return dxcr_Vertex(0, ptr, ends[i], i == 0 ? bulge : 0.0, DXCR_VTX_2D, nullptr, model,
                               v);
        },
        model, out);
    return lock.close(rc);
}
