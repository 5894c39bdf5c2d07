/*
 * Duplicates a surface entity into the given model and hands the copy back already typed.
 */
#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__CopyNurbSurf(int options, int model, const gdx_nurb_surf* s, gdx_nurb_surf** copy) {
    void* e = nullptr;
    const KXX_CODE rc = mda_DuplicateEntity2(options, model, const_cast<gdx_nurb_surf*>(s), &e);
    *copy = static_cast<gdx_nurb_surf*>(e);
    return rc;
}
