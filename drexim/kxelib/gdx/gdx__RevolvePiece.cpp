/*
 * Revolves gen into a surface of revolution; on failure it zeroes the result and frees gen, and a
 * failed free outranks the first error.
 */
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__RevolvePiece(MDA_PTR orig, MDA_PTR gen, const double* pnt, const double* vec,
                           double sweep, int model, const char* routine, MDA_PTR* result) {
    const KXX_CODE rc = gcr_RevSurf(0, orig, pnt, vec, 0.0, sweep, gen, model, result);
    if (rc == 0) return 0;
    *result = 0;
    if (mda__FreePtr(0, gen) != 0) return gdx__CleanupError(routine, __LINE__);
    return rc;
}
