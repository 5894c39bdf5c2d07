#include <new>

#include "kxelib/gcr/gcr_int.h"

namespace {
// Planarity, closure and continuity of a composite that is entered and locked for changing.
KXX_CODE gcr__CompCurveFlags(int options, MDA_PTR ptr, gdx_comp_curve* cc,
                             const double* tolerances) {
    int planar = 0;
    int xy_planar = 0;
    double d = 0.0;
    if (const KXX_CODE rc = gdx__GetCurvePlanarity(0, cc, gdx_Tol(COPLANAR_TOL), &planar,
                                                   &xy_planar, &d, cc->plane_normal))
        return rc;
    cc->planar = static_cast<char>(planar);
    cc->xy_planar = static_cast<char>(xy_planar);
    int closed = 0;
    if (const KXX_CODE rc = gdx_GetCurveClosure(0, ptr, &closed)) return rc;
    cc->closed = static_cast<char>(closed);
    int level = 0;
    const int cont_options = (options & GCR_TRANS_CODES) ? GDX_CONT_RECORD : 0;
    if (const KXX_CODE rc = gdx__GetCompositeContinuity(cont_options, cc, tolerances, &level))
        return rc;
    cc->continuity = static_cast<char>(level);
    return 0;
}
}  // namespace

KXX_CODE gcr_CompCurve(int options, MDA_PTR orig, const double* tolerances, int n, MDA_PTR* curves,
                       char* senses, double* parms, int model, MDA_PTR* out) {
    static constexpr const char* kName = "gcr_CompCurve";
    *out = 0;
    KXX_CODE rc = gcr__CheckModel(options, model);
    if (rc == 0 && !(options & GCR_NO_CHECKS) && n <= 0) rc = gcr__Fail(GCR_COMP_CURVE_NUM_CURVES);
    gdx_comp_curve* cc = nullptr;
    if (rc == 0) rc = gcr__New(model, GDX_COMP_CURVE_TF, &cc);
    // Each array is attached in turn; whatever is not attached when a step fails is freed.
    struct {
        void* block;
        void* slot;
    } arrays[] = {{curves, cc != nullptr ? &cc->curves : nullptr},
                  {senses, cc != nullptr ? &cc->sense : nullptr},
                  {parms, cc != nullptr ? &cc->parm_range : nullptr}};
    int attached = 0;
    while (rc == 0 && attached < 3) {
        if (arrays[attached].block != nullptr)
            rc = mda_AddMemory(0, cc, arrays[attached].block, arrays[attached].slot);
        if (rc == 0) ++attached;
    }
    if (rc != 0) {
        for (int k = attached; k < 3; ++k) gcr__FreeBlock(arrays[k].block);
        return cc != nullptr ? gcr__Discard(cc, rc, kName, __LINE__) : rc;
    }
    cc->num_of_curves = n;
    // Entered locked, so that it is written to the paging file once, flags and all, and stays
    // in memory for the caller, who uses it next.
    if ((rc = gcr__Enter(MDA_CREATE_BACKPTRS | MDA_CREATE_LOCKED, cc, orig, kName, out)) != 0)
        return rc;

    // From here on the composite stays in the model whatever happens.
    // The flags' work arrays come from the heap: running out is a failure like the others, so
    // that the composite is released.
    try {
        rc = gcr__CompCurveFlags(options, *out, cc, tolerances);
    } catch (const std::bad_alloc&) {
        rc = mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    const KXX_CODE unlock = mda_UnlockEntity(MDA_UNLOCK_MODIFIED, *out);
    return rc != 0 ? rc : unlock;
}
