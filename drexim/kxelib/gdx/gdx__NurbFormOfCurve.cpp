/*
 * Presents a curve as NURBS: one that already is gets borrowed under the lock, any other is
 * converted into an owned curve. Own then replaces a borrowed curve with a copy.
 */
#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE GdxNurbForm::Get(MDA_PTR curve, int model, double tol, int passes) {
    int type = 0, form = 0;
    mda_ReadTypeForm(curve, &type, &form);
    if (ddf_MakeTF(type, form) == GDX_NURB_CURVE_TF) {
        if (const KXX_CODE rc = lock_.lock(0, curve)) return rc;
        curve_ = lock_.as<gdx_nurb_curve>();
        return 0;
    }
    GDX_OUT out{};
    if (const KXX_CODE rc = gdx_ConvertCurveToNurbCurve(0, curve, model, tol, 3, passes, &out))
        return rc;
    curve_ = static_cast<gdx_nurb_curve*>(out.entity);
    owned_ = true;
    return 0;
}

KXX_CODE GdxNurbForm::Own(int model) {
    if (owned_) return 0;
    gdx_nurb_curve* copy = nullptr;
    if (const KXX_CODE rc = gdx__CopyNurbCurve(0, model, curve_, &copy)) return rc;
    // The copy is stored even if the release fails, so it keeps an owner.
    const KXX_CODE rc = lock_.release();
    curve_ = copy, owned_ = true;
    return rc;
}
