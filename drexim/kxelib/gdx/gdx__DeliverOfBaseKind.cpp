/*
 * Hands over a curve piece as memory or as a stored handle, reversed if asked.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

KXX_CODE gdx__DeliverOfBaseKind(int options, void* piece, bool reverse, GDX_OUT* out, int create) {
    if (!reverse && !(options & GDX_CONVERT_ENTER)) {
        out->entity = piece;
        return 0;
    }
    // Reversal works on a handle, so even a piece wanted as memory is entered first.
    MDA_PTR ptr = 0;
    if (const KXX_CODE rc = mda_CreateEntity(create, piece, &ptr)) {
        gdx_FreeEntity(0, piece);
        return rc;
    }
    if (reverse)
        if (const KXX_CODE rc = gdx_ReverseCurve(0, ptr)) {
            gdx_DeleteEntity(0, ptr);
            return rc;
        }
    return gdx__DeliverStored(options, ptr, out);
}
