#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// Copies every child of the curve with it.
int CopyEveryChild(MDA_PTR, MDA_PTR*) {
    return MDA_COPY_CONTINUE;
}
}  // namespace

KXX_CODE gdx__CopyCurvePiece(const void* curve, int model, bool whole, double t0, double t1,
                             MDA_PTR* piece, int sense) {
    *piece = 0;
    void* dup = nullptr;
    MDA_PTR copy = 0;
    KXX_CODE rc = mda_CopyEntity2(0, model, CopyEveryChild, const_cast<void*>(curve), &dup);
    if (rc != 0) return rc;
    if ((rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, dup, &copy)) != 0) {
        mda_FreeEntity(0, dup);
        return rc;
    }
    if (whole) {
        *piece = copy;
        return 0;
    }
    // Sense 1 runs forward from t0, over the seam of a closed curve when t1 < t0; sense 0 back.
    GDX_OUT out{};
    rc = gdx__ConvertTrimCurveToCurve(GDX_CONVERT_ENTER, copy, t0, t1, sense, model, &out);
    if (rc == 0) *piece = out.db_ptr;
    if (mda__FreePtr(0, copy) != 0) {
        if (rc == 0) mda__FreePtr(0, *piece);
        *piece = 0;
        return gdx__CleanupError("gdx__CopyCurvePiece", __LINE__);
    }
    return rc;
}
