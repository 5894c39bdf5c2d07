/*
 * Makes a 3D polyline by handing dxcr__VertexOwner one callback for the header and one for each
 * vertex. Vertex 2 takes the doubles 6 to 8 of points.
 */
#include "dxf/dxcr.h"

KXX_CODE dxcr_3DPolyline(int /*options*/, MDA_PTR orig, int closed, int n, const double* points,
                         int model, MDA_PTR* out) {
    *out = 0;
    if (n < 1 || points == nullptr) return dxcr__InvalidArg();
    return dxcr__VertexOwner(
        orig, DXF_3DPOLYLINE_TF, n,
        [&](dxf_polyline_base1* e) {
            e->closed_flag1 = closed;
            e->mmcnt = n;
        },
        [&](int i, MDA_PTR vorig, MDA_PTR* v) {
            return dxcr_Vertex(0, vorig, points + 3 * i, 0.0, DXCR_VTX_3D, nullptr, model, v);
        },
        model, out);
}
