/*
 * Reads what kind of surface it is given and passes the extraction to gdx__ExtractSubSurfaceOfKind
 * for that kind. It takes no lock itself and ignores the options.
 */
#include "kxelib/gdx/gdx_surface_int.h"

namespace {
KXX_CODE ExtractSubSurfaceBody(int /*options*/, MDA_PTR surface, int model, double u0, double u1,
                               double v0, double v1, double tol, int* reparametrised,
                               MDA_PTR* result) {
    *result = 0;
    *reparametrised = 1;
    // Both outputs are already set here, so the error return below leaves a null result and a
    // reparametrised flag of 1.
    int type = 0, form = 0;
    // A null surface and one whose type cannot be read give the same error.
    if (surface == 0 || mda_ReadTypeForm(surface, &type, &form) != 0)
        return mpm__SetError(0, GDX_ENTITYNOTSUPPORTED, MPM_ERROR);
    return gdx__ExtractSubSurfaceOfKind(ddf_MakeTF(type, form), surface, model, u0, u1, v0, v1, tol,
                                        reparametrised, result);
}
}  // namespace

KXX_CODE gdx_ExtractSubSurface(int options, MDA_PTR surface, int model, double u0, double u1,
                               double v0, double v1, double tol, int* reparametrised,
                               MDA_PTR* result) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return ExtractSubSurfaceBody(options, surface, model, u0, u1, v0, v1, tol, reparametrised,
                                     result);
    });
}
