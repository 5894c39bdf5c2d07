// DXF SPLINE and spline-fit POLYLINE entities as host curves: the NURBS curve of the entity as
// polynomial pieces, each over a parameter running from 0 to 1.
#include <cmath>

#include "aimp/aimp.h"
#include "aimp/aimp_frame.h"
#include "aopr/aopr.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dgdx.h"
#include "host/model/routines.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_curvetools.h"

namespace {

constexpr const char* kSource = "src/aimp/aimp_DXFSplineToCurve";

KXX_CODE Cleanup(int line) { return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, kSource, line); }

// Every control point onto the XY plane; the curve becomes a planar one in it.
void Flatten(gdx_nurb_curve* c) {
    for (MDA_COUNT k = 0; k < c->num_of_ctrl_pts; ++k) c->ctrl_pts[4 * k + 2] = 0.0;
    c->planar = c->xy_planar = 1;
    c->type = 0;
    c->plane_normal[0] = c->plane_normal[1] = 0.0;
    c->plane_normal[2] = 1.0;
}

// Each piece's polynomial taken over [0, 1] in place of its own parameter range; the breaks
// become 0, 1, ..., nsegs.
void UnitPieces(gdx_spline_curve* s) {
    const int n = s->order;
    for (MDA_COUNT i = 0; i < s->nsegs; ++i) {
        const double d = s->t[i + 1] - s->t[i];
        double power = 1.0;
        for (int k = 1; k < n; ++k) {
            power *= d;
            for (int c = 0; c < 3; ++c) s->xyz_coefs[i][c * n + k] *= power;
        }
        s->t[i] = static_cast<double>(i);
    }
    s->t[s->nsegs] = static_cast<double>(s->nsegs);
}

KXX_CODE Curve(int options, void* address, AIMP_MADE* made, MDA_PTR entity) {
    const DXF_HDR& h = dxfi__Entity(address)->dxfhdr;
    MDA_PTR nurbs = 0;
    KXX_CODE code = dgdx_GetGDXData(DGDX_PLAIN, entity, nullptr, axtx__GetGDXModel(), &nurbs);
    if (code != 0) return code;
    void* n = nullptr;
    if ((code = mda_LockEntity(0, nurbs, &n)) != 0) return code;
    auto* curve = static_cast<gdx_nurb_curve*>(n);
    double extrusion[3] = {h.extrusion[0], h.extrusion[1], h.extrusion[2]};
    const bool flatten = (options & 2) && !axtx__IsXYPlanar(extrusion);
    if (flatten) Flatten(curve);
    const int degree = curve->degree;
    // A curve left as it was is not written back.
    if (mda_UnlockEntity(flatten ? MDA_UNLOCK_MODIFIED : 0, nurbs) != 0) return Cleanup(__LINE__);
    // Both stay in the geometry model until the run ends.
    GDX_OUT out{};
    code = gdx_ApproxNurbCurveAsParmSpl(GDX_CONVERT_ENTER, nurbs, axtx__GetGDXModel(), degree,
                                        axtx_TOLCV, 5, &out);
    if (code != 0) return code;
    void* a = nullptr;
    if ((code = mda_LockEntity(0, out.db_ptr, &a)) != 0) return code;
    auto* spline = static_cast<gdx_spline_curve*>(a);
    UnitPieces(spline);
    const int model = axtx__GetVlkModel();
    if (options & 1) {
        made->kind = VLK_TF_CURVE;
        code = aicr_SpaceCurve(spline->nsegs, spline->order, spline->xyz_coefs, model,
                               h.lineweight, &made->element);
        if (code == 0 && !aitx__IsSpaceOptionSet()) {
            // A space curve has no place in a drafting import: taken back.
            int ier = 0;
            if (gieras(&model, &made->element, &ier) != 0 || ier != 0) {
                mpm__SetError(MPM_ISSUENOW, AICR_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "gieras",
                              "aimp_DXFSplineToCurve");
            }
            code = mpm__SetError(MPM_ISSUENOW, AIMP_CURVE_ON_SKEWED_PLANE, MPM_ERROR);
        }
    } else {
        made->kind = VLK_TF_CURVE_2D;
        code = aicr_DrawCurve(spline->nsegs, spline->order, spline->xyz_coefs, model, h.lineweight,
                              &made->element);
    }
    if (mda_UnlockEntity(MDA_UNLOCK_MODIFIED, out.db_ptr) != 0 && code == 0) {
        code = Cleanup(__LINE__);
    }
    return code;
}

}  // namespace

KXX_CODE aimp_DXFSplineToCurve(int options, MDA_PTR entity, OLM_LIST* map_info) {
    return aimp__Map(entity, map_info, kSource, [&](void* address, AIMP_MADE* made) {
        return Curve(options, address, made, entity);
    });
}
