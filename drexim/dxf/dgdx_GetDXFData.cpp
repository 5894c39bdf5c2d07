// Geometry to DXF: the converter by the geometry's kind.
#include "dxf/dgdx.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mpm/mpm.h"

// Clears *out first, so a kind with no converter leaves a null db_ptr beside DGDX_NO_DXF_ENTITY.
// Type and form are joined into one key, and whichever converter it picks gets the options
// unchanged.
KXX_CODE dgdx_GetDXFData(int options, MDA_PTR geometry, int model, MDA_PTR* out) {
    *out = 0;
    int type = 0, form = 0;
    mda_ReadTypeForm(geometry, &type, &form);
    const MDA_TF tf = ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form));
    switch (tf) {
        case GDX_CONIC_TF: {
            GdxLock lock;
            if (const KXX_CODE rc = lock.lock(0, geometry)) return rc;
            // The conic's kind is in its data and not in its type and form, so the conic is locked
            // just long enough to read it and released before the converter runs. A conic that is
            // not an ellipse falls through to the error.
            const bool ellipse = lock.as<gdx_conic>()->crvtyp == GDX_ELLIPSE;
            if (const KXX_CODE rc = lock.release()) return rc;
            if (ellipse) return dgdx__GDXConicToEllipse(options, geometry, model, out);
            break;
        }
        case GDX_NURB_CURVE_TF:
            return dgdx__GDXNurbCurveToSpline(options, geometry, model, out);
        case GDX_ARC_TF:
            if (options & DGDX_ARC_AS_PLINE)
                return dgdx__GDXArcToDXFPline(options, geometry, model, out);
            return dgdx__GDXArcToDXF(options, geometry, model, out);
        case GDX_POLYLINE_TF:
            return dgdx__GDXPolylineToDXF(options, geometry, model, out);
        case GDX_COMP_CURVE_TF:
            return dgdx__GDXCompCurveToDXF(options, geometry, model, out);
        case GDX_NURB_SURF_TF:
            return dgdx__GDXNurbSurfToDXF(options, geometry, model, out);
        case GDX_EXT_SURF_TF:
            return dgdx__GDXExtSurfToDXF(options, geometry, model, out);
        case GDX_PLANE_TF: {
            GdxLock lock;
            if (const KXX_CODE rc = lock.lock(0, geometry)) return rc;
            const auto* plane = lock.as<gdx_plane>();
            // Both extents must be zero or more: u_parm 5 with v_parm -1 counts as unbounded and
            // ends in the error.
            const bool bounded = plane->u_parm >= 0.0 && plane->v_parm >= 0.0;
            if (const KXX_CODE rc = lock.release()) return rc;
            if (bounded) return dgdx__GDXPlaneToExtLine(options, geometry, model, out);
            break;
        }
        case GDX_RECT_MESH_TF:
            return dgdx__GDXRectMeshToPolyMesh(options, geometry, model, out);
        case GDX_POLY_SHELL_TF:
            return dgdx__GDXPolyShellToDXF(options, geometry, model, out);
        default:
            break;
    }
    // Unlisted kinds, conics other than ellipses and unbounded planes all end here.
    return mpm__SetError(0, DGDX_NO_DXF_ENTITY, MPM_ERROR);
}
