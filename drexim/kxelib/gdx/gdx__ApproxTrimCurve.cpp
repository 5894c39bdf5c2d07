#include "kxelib/gdx/gdx_approx_kinds.h"

// A trim curve's stretch of its base as a curve of the base's kind, tessellated and dropped.
KXX_CODE gdx__ApproxTrimCurve(int options, const void* base, int sense, double t0, double t1) {
    const MDA_PTR self = static_cast<const MDA_ENTITY_HEADER*>(base)->db_ptr;
    GDX_OUT piece{};
    KXX_CODE rc = gdx__ConvertTrimCurveToCurve(0, self, t0, t1, sense, mda_PtrModel(self), &piece);
    if (rc == 0) rc = gdx__ApproxCurve(options, piece.entity);
    if (piece.entity != nullptr && gdx_FreeEntity(0, piece.entity) != 0)
        return gdx__CleanupError("gdx__ApproxTrimCurve", __LINE__);
    return rc;
}
