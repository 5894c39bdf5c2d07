/*
 * Runs each boundary loop through gcc__CCOClosedSenseOrder, reports whether all of them close and,
 * unless the options stop it, builds a new surface from the same lists to take the place of the
 * old one. On success *cbs names the new surface and the old one has been given up for deletion,
 * so a pointer kept from before the call must not be used. The early returns leave *cbs as it was.
 */
#include <cstdlib>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
// Every parent of old_cbs made to refer to new_cbs, and old_cbs deleted.
KXX_CODE gdx__ReplaceCBS(MDA_PTR old_cbs, MDA_PTR new_cbs) {
    std::int32_t count = 0;
    MDA_PTR* parents = nullptr;
    if (const KXX_CODE rc = mda_GetParents(0, old_cbs, &count, &parents)) return rc;
    KXX_CODE rc = count > 0 ? mda_ModifyParents(0, count, parents, old_cbs, new_cbs) : 0;
    std::free(parents);
    // The old surface goes only after its parents refer to the new one; if that change fails it is
    // kept.
    if (rc == 0) rc = gdx_DeleteEntity(0, old_cbs);
    return rc;
}
}  // namespace

KXX_CODE gdx__CBSImproveCECCont(int options, MDA_PTR* cbs, int parm_flag, int* all_closed) {
    *all_closed = 0;
    MDA_PTR surf = 0;
    int implicit_outer = 0, first_is_outer = 0;
    {
        GdxLock lock;
        if (const KXX_CODE rc = gdx__LockKind(lock, *cbs, GDX_CURVE_BOUNDED_SURF_TF)) return rc;
        const auto* s = lock.as<const gdx_curve_bounded_surf>();
        surf = s->surf;
        implicit_outer = s->implicit_outer;
        first_is_outer = s->first_is_outer;
        if (const KXX_CODE rc = lock.release(0, __LINE__)) return rc;
    }
    GccCCOList loops;
    if (const KXX_CODE rc =
            gcc__GDXCBSToCCOList(parm_flag != 0 ? GCC_PARM_CCO : GCC_MODEL_CCO, *cbs, &loops.list))
        return rc;
    // The tolerance must belong to the space the loops were read in, so both follow parm_flag.
    const double tol = gdx_Tol(parm_flag != 0 ? PARM_SPACE_PNT_TOL : MODEL_SPACE_PNT_TOL);
    *all_closed = 1;
    // One open loop clears the flag but the rest are still processed; with no loops the flag stays
    // 1.
    for (std::int32_t i = 0; i < loops.list.num_ccos; ++i) {
        int closed = 0;
        if (const KXX_CODE rc = gcc__CCOClosedSenseOrder(0, &loops.list.ccos[i], tol, &closed))
            return rc;
        if (closed == 0) *all_closed = 0;
    }
    if ((options & GDX_CONT_IF_ALL_CLOSED) != 0 && *all_closed == 0) return 0;
    if ((options & GDX_CONT_REPORT_ONLY) != 0) return 0;
    // When both flags are set, first_is_outer wins.
    const int flags = first_is_outer != 0   ? GCC_CBS_FIRST_IS_OUTER
                      : implicit_outer != 0 ? GCC_CBS_IMPLICIT_OUTER
                                            : GCC_CBS_NO_OUTER;
    MDA_PTR made = 0;
    if (const KXX_CODE rc = gcc__CCOListToGDXCBS(flags, &loops.list, surf, &made)) return rc;
    if (const KXX_CODE rc = gdx__ReplaceCBS(*cbs, made)) return rc;
    *cbs = made;
    return 0;
}
