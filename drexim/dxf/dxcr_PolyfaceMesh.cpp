#include <climits>

#include "dxf/dxcr.h"

KXX_CODE dxcr_PolyfaceMesh(int /*options*/, MDA_PTR orig, int nv, const double* points, int nf,
                           const int* corner_counts, const int* const* corners, int model,
                           MDA_PTR* out) {
    *out = 0;
    if (nv < 1 || points == nullptr || nf < 0 || nf > INT_MAX - nv ||
        (nf > 0 && (corner_counts == nullptr || corners == nullptr)))
        return dxcr__InvalidArg();
    // A face corner must name one of the coordinate vertices.
    for (int f = 0; f < nf; ++f)
        for (int k = 0; k < corner_counts[f] && k < 4; ++k)
            if (corners[f] == nullptr || corners[f][k] < -1 || corners[f][k] >= nv)
                return dxcr__InvalidArg();
    return dxcr__VertexOwner(
        orig, DXF_POLYFACE_MESH_TF, nv + nf,
        [&](dxf_polyline_base1* e) {
            e->mmcnt = nv;
            e->mncnt = nf;
        },
        [&](int i, MDA_PTR vorig, MDA_PTR* v) {
            if (i < nv)
                return dxcr_Vertex(0, vorig, points + 3 * i, 0.0, DXCR_VTX_FACE_POINT, nullptr,
                                   model, v);
            const int f = i - nv;
            int face[4] = {-1, -1, -1, -1};
            for (int k = 0; k < corner_counts[f] && k < 4; ++k) face[k] = corners[f][k];
            return dxcr_Vertex(0, vorig, nullptr, 0.0, DXCR_VTX_FACE, face, model, v);
        },
        model, out);
}
