/*
 * Converts a composite curve by turning its members into separate NURBS curves in memory,
 * reversing those that the composite runs backwards, and joining them in order. The list owns
 * these pieces and discards them on every return, so the joined result must not depend on them.
 */
#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

namespace {
// The NURBS form of one member in memory: a NURBS member is copied; any other goes through the
// public conversion, so that a composite member loses its degenerate members as well.
KXX_CODE gdx__MemberToNurbCurve(MDA_PTR member, int model, double tol, int iterations,
                                gdx_nurb_curve** result) {
    int type = 0, form = 0;
    mda_ReadTypeForm(member, &type, &form);
    if (ddf_MakeTF(type, form) != GDX_NURB_CURVE_TF) {
        GDX_OUT piece{};
        const KXX_CODE rc =
            gdx_ConvertCurveToNurbCurve(0, member, model, tol, 3, iterations, &piece);
        *result = static_cast<gdx_nurb_curve*>(piece.entity);
        return rc;
    }
    // The member stays locked only while it is copied, so later changes to the copy do not touch
    // it.
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, member)) return rc;
    const KXX_CODE rc = gdx__CopyNurbCurve(0, model, lock.as<gdx_nurb_curve>(), result);
    return lock.close(rc);
}
}  // namespace

KXX_CODE gdx__ConvertCompToNurbCurve(int options, const gdx_comp_curve* curve, int model,
                                     double tol, int iterations, GDX_OUT* out) {
    struct Members {
        std::vector<gdx_nurb_curve*> list;
        ~Members() {
            for (gdx_nurb_curve* c : list) gdx__Discard(c);
        }
    } members;
    for (int i = 0; i < curve->num_of_curves; ++i) {
        gdx_nurb_curve* c = nullptr;
        const KXX_CODE rc = gdx__MemberToNurbCurve(curve->curves[i], model, tol, iterations, &c);
        // Stored before the code is checked, so that a piece returned along with an error is
        // released too.
        if (c != nullptr) members.list.push_back(c);
        if (rc != 0) return rc;
        // Reversal works in place on the private copy and keeps the member order, so that each
        // piece starts where the previous one ends.
        if (gdx__CompMemberReversed(curve, i))
            gdx__ReverseNurbCurveParm(c->knots, c->num_of_knots, c->degree, c->ctrl_pts,
                                      c->num_of_ctrl_pts, 4, nullptr, 0, c->bounds);
    }
    if (const KXX_CODE rc = gdx__CompositeToNurbCurve(
            options, model, static_cast<int>(members.list.size()), members.list.data(), tol, out))
        return rc;
    // An entered result is reached through its database pointer, any other through its memory
    // address.
    if (options & GDX_CONVERT_ENTER) {
        mda_WriteOrigDbptr(1, out->db_ptr, curve->hdr.orig_db_ptr);
    } else {
        mda_SetOrigDbptr(1, out->entity, curve->hdr.orig_db_ptr);
    }
    return 0;
}
