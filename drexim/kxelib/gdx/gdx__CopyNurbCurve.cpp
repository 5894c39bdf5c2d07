/*
 * Duplicates a NURBS curve into the given model; *copy is written on failure too, and is null
 * unless the duplication stored a pointer.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__CopyNurbCurve(int options, int model, const gdx_nurb_curve* curve,
                            gdx_nurb_curve** copy) {
    void* e = nullptr;
    const KXX_CODE rc =
        mda_DuplicateEntity2(options, model, const_cast<gdx_nurb_curve*>(curve), &e);
    *copy = static_cast<gdx_nurb_curve*>(e);
    return rc;
}
