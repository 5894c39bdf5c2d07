// DXF to geometry: the converter by the entity's kind, an entity with thickness as an extruded
// surface unless its plain curve is asked for, then the caller's matrix on the result (an arc
// under a matrix that does not scale alike in every direction becomes an elliptical conic).
#include <cmath>

#include "dxf/dgdx.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mpm/mpm.h"

namespace {

using Worker = KXX_CODE (*)(int, MDA_PTR, int, MDA_PTR*);

Worker WorkerOf(int type) {
    switch (type) {
        case 300: return dgdx__LineToGDXPolyline;
        case 301: return dgdx__PointToGDXPolyline;
        case 302: return dgdx__CircleToGDXArc;
        case 303: return dgdx__ArcToGDXArc;
        case 309: return dgdx__PolyCurveToGDXCompCurve;
        case 311: return dgdx__3DFaceToGDXPolyShell;
        case 313: return dgdx__EllipseToGDXConic;
        case 320: return dgdx__SplineToGDXNurbCurve;
        case 325: return dgdx__PolylineToGDXPolyline;
        case 326: return dgdx__PolyCurveToGDXCompCurve;
        case 327:
        case 328:
        case 329: return dgdx__PolyCurveToGDXNurbCurve;
        case 330: return dgdx__PolyMeshToGDXRectMesh;
        case 331: return dgdx__PolyFaceMeshToGDXPolyShl;
        case 332: return dgdx__BSplineSurfToGDXNurbSurf;
        case 333: return dgdx__PolyBezierToGDXNurbSurf;
        case 334: return dgdx__LWPolylineToGDXCompCurve;
        default: return nullptr;
    }
}

// The kinds whose thickness makes an extruded surface: all but the meshes.
bool Extrudable(int type) {
    return WorkerOf(type) != nullptr && (type < 330 || type > 333);
}

KXX_CODE Transform(MDA_PTR* result, const double* matrix) {
    double sx = 0, sy = 0, sz = 0;
    gdx_GetMatrixScales(0, matrix, &sx, &sy, &sz);
    const double zero = gdx_Tol(ZERO_TOL);
    const bool uniform = std::fabs(sx - sy) <= zero && std::fabs(sz - sy) <= zero;
    int type = 0, form = 0;
    mda_ReadTypeForm(*result, &type, &form);
    const MDA_TF tf = ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form));
    if (tf == GDX_ARC_TF && !uniform) {
        MDA_PTR conic = 0;
        if (const KXX_CODE rc = gdx__NonUniformScaleArc(0, *result, matrix, &conic)) return rc;
        mda__FreePtr(0, *result);
        *result = conic;
        return 0;
    }
    if (gdx_IsCurveTF(tf)) return gdx_TransformCurve(0, *result, matrix);
    if (gdx_IsSurfaceTF(tf)) return gdx_TransformSurface(0, *result, matrix);
    if (tf == GDX_RECT_MESH_TF) return gdx__TransformRectMesh(0, *result, matrix);
    if (tf == GDX_POLY_SHELL_TF) return gdx__TransformPolyShell(0, *result, matrix);
    return 0;
}

}  // namespace

KXX_CODE dgdx_GetGDXData(int options, MDA_PTR entity, const double* matrix, int model,
                         MDA_PTR* out) {
    *out = 0;
    int type = 0, form = 0;
    mda_ReadTypeForm(entity, &type, &form);
    KXX_CODE rc = 0;
    if (!(options & DGDX_PLAIN) && form != 0) {
        if (form != 1 || !Extrudable(type))
            return mpm__SetError(0, DGDX_NO_GDX_ENTITY, MPM_ERROR);
        rc = dgdx__ExtrudedToGDXExtSurf(options, entity, model, out);
    } else {
        const Worker worker = WorkerOf(type);
        if (worker == nullptr) return mpm__SetError(0, DGDX_NO_GDX_ENTITY, MPM_ERROR);
        rc = worker(options, entity, model, out);
    }
    if (rc != 0 || matrix == nullptr) return rc;
    return Transform(out, matrix);
}
