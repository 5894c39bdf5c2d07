#include <climits>

#include "dxf/dxcr.h"

KXX_CODE dxcr_PolygonMesh(int /*options*/, MDA_PTR orig, int m, int n,
                          const double* const* const* points, int model, MDA_PTR* out) {
    *out = 0;
    // Every vertex is numbered by an int.
    if (m < 1 || n < 1 || points == nullptr || n > INT_MAX / m) return dxcr__InvalidArg();
    return dxcr__VertexOwner(
        orig, DXF_POLYGON_MESH_TF, m * n,
        [&](dxf_polyline_base1* e) {
            e->mmcnt = m;
            e->mncnt = n;
        },
        [&](int i, MDA_PTR vorig, MDA_PTR* v) {
            return dxcr_Vertex(0, vorig, points[i / n][i % n], 0.0, DXCR_VTX_MESH, nullptr, model,
                               v);
        },
        model, out);
}
