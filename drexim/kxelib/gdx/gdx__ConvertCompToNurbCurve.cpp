#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__ConvertCompToNurbCurve(int options, const gdx_comp_curve* curve, int model,
                                     double tol, int iterations, GDX_OUT* out) {
    struct Members {
        std::vector<gdx_nurb_curve*> list;
        ~Members() {
            for (gdx_nurb_curve* c : list) gdx__Discard(c);
        }
    } members;
    for (int i = 0; i < curve->num_of_curves; ++i) {
        GdxLock lock;
        if (const KXX_CODE rc = lock.lock(0, curve->curves[i])) return rc;
        gdx_nurb_curve* c = nullptr;
        if (lock.tf() == GDX_NURB_CURVE_TF) {
            if (const KXX_CODE rc = gdx__CopyNurbCurve(0, model, lock.as<gdx_nurb_curve>(), &c))
                return rc;
        } else {
            GDX_OUT piece{};
            if (const KXX_CODE rc =
                    gdx__ConvertCurveToNurbCurve(0, lock.get(), model, tol, 3, iterations, &piece))
                return rc;
            c = static_cast<gdx_nurb_curve*>(piece.entity);
        }
        members.list.push_back(c);
        if (gdx__CompMemberReversed(curve, i))
            gdx__ReverseNurbCurveParm(c->knots, c->num_of_knots, c->degree, c->ctrl_pts,
                                      c->num_of_ctrl_pts, 4, nullptr, 0, c->bounds);
    }
    if (const KXX_CODE rc = gdx__CompositeToNurbCurve(
            options, model, static_cast<int>(members.list.size()), members.list.data(), tol, out))
        return rc;
    if (options & GDX_CONVERT_ENTER) {
        mda_WriteOrigDbptr(1, out->db_ptr, curve->hdr.orig_db_ptr);
    } else {
        mda_SetOrigDbptr(1, out->entity, curve->hdr.orig_db_ptr);
    }
    return 0;
}
