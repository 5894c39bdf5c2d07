/*
 * Turns a NURBS surface into the kind of surface its recorded form code names. The form is read
 * under a lock after the counts have been checked, and a table then gives the routine for it. If
 * that routine answers that the surface is not of the form, the general recognition
 * gdx__NurbSurfToSurf takes over.
 */
#include "kxelib/gdx/gdx_recog_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

namespace {
// Supplies the model space tolerance, so that the spline conversion fits the signature shared by
// the routes.
KXX_CODE gdx__ToParmSpl(int options, int model, MDA_PTR surface, GDX_OUT* out) {
    return gdx_NurbSurfToParmSpl(options, model, surface, gdx_Tol(MODEL_SPACE_PNT_TOL), out);
}
}  // namespace

// Gives the routine for forms 1 to 9 and null for any other code, so a caller has to test the form
// or the result before calling it.
GdxRecogRoute gdx__NurbSurfFormRoute(int form) {
    // The position in the table is the form code, so the order must stay in step with kNotOfForm:
    // entry 3 is the cone route here and its rejection code there.
    static constexpr GdxRecogRoute kRoutes[] = {
        nullptr,          gdx__NurbSurfToPlane,  gdx__NurbSurfToCylinder,
        gdx__NurbSurfToCone, gdx__NurbSurfToSphere, gdx__NurbSurfToTorus,
        gdx__NurbSurfToRevSurf, gdx__NurbSurfToExtSurf, gdx__NurbSurfToRuledSurf,
        gdx__ToParmSpl};
    return form >= 1 && form <= 9 ? kRoutes[form] : nullptr;
}

namespace {
KXX_CODE ConvertNurbSurfToSurfBody(int options, MDA_PTR surface, int model, GDX_OUT* out) {
    if (!gdx__IsGdxModel(model)) return mpm__SetError(0, GDX_INVALIDMODEL, MPM_ERROR);
    int type = 0;
    if (const KXX_CODE rc = gdx__WithLock(surface, [&](const GdxLock& lock) {
            // The form routines read the net by its counts: counts that disagree step outside it.
            if (!gdx__NurbSurfCountsAgree(lock.as<gdx_nurb_surf>()))
                return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
            type = lock.as<gdx_nurb_surf>()->type;
            return KXX_CODE{0};
        }))
        return rc;
    // The rejection code of each form routine, by form.
    static constexpr KXX_CODE kNotOfForm[] = {0,
                                              GDX_NURBNOTPLANE,
                                              GDX_NURBNOTCYLINDER,
                                              GDX_NURBNOTCONE,
                                              GDX_NURBNOTSPHERE,
                                              GDX_NURBNOTTORUS,
                                              GDX_NURBNOTREVOLVE,
                                              GDX_NURBNOTEXTRUDED,
                                              GDX_NURBNOTRULED};
    // These two codes have no route in the table and go straight to the general recognition.
    if (type == 0 || type == 10) return gdx__NurbSurfToSurf(options, surface, model, out);
    if (type >= 1 && type <= 8) {
        // The recorded form is trusted first; the geometry decides when it does not hold.
        const KXX_CODE rc =
            gdx__NurbSurfFormRoute(type)(options | GDX_RECOG_QUIET, model, surface, out);
        // Only the form's own rejection starts the second attempt: form 3 goes on after
        // GDX_NURBNOTCONE, but any other error is returned.
        if (rc == kNotOfForm[type])
            return gdx__NurbSurfToSurf(options | GDX_RECOG_QUIET, surface, model, out);
        return rc;
    }
    // Form 9 has no rejection code in the list, so its result is final.
    if (type == 9) return gdx__ToParmSpl(options, model, surface, out);
    return mpm__SetError(0, GDX_INVALIDENTITYTYPE, MPM_ERROR);
}
}  // namespace

KXX_CODE gdx_ConvertNurbSurfToSurf(int options, MDA_PTR surface, int model, GDX_OUT* out) {
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return ConvertNurbSurfToSurfBody(options, surface, model, out); });
}
