#include <cstdlib>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
struct GdxCloseLoops {
    CCO_LIST list{};
    ~GdxCloseLoops() { gcc__CCOListFree(0, &list); }
};
struct GdxCloseGroups {
    CCO_LIST* lists = nullptr;
    std::int32_t count = 0;
    ~GdxCloseGroups() {
        for (std::int32_t g = 0; g < count; ++g) gcc__CCOListFree(0, &lists[g]);
        std::free(lists);
    }
};

KXX_CODE gdx__ReadCBSFlags(MDA_PTR cbs, MDA_PTR* surf, int* implicit_outer, int* first_is_outer) {
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, cbs, GDX_CURVE_BOUNDED_SURF_TF)) return rc;
    const auto* s = lock.as<const gdx_curve_bounded_surf>();
    *surf = s->surf;
    *implicit_outer = s->implicit_outer;
    *first_is_outer = s->first_is_outer;
    return lock.close(0, 0, __LINE__);
}

// The surfaces of the groups of the closed loops, one per outer loop, in surfaces (count of them).
KXX_CODE gdx__SurfacesOfClosedLoops(MDA_PTR surf, CCO_LIST* closed, MDA_PTR* surfaces,
                                    std::int32_t* made) {
    if (const KXX_CODE rc = gcc__CCOListFillCEC(GCC_PARM_CCO, surf, closed)) return rc;
    GdxCloseGroups groups;
    if (const KXX_CODE rc =
            gcc__CCOListToOuterCCOLists(GCC_ORIENT_LOOPS, closed, &groups.lists, &groups.count))
        return rc;
    for (std::int32_t g = 0; g < groups.count; ++g) {
        if (const KXX_CODE rc = gcc__CCOListToGDXCBS(GCC_CBS_FIRST_IS_OUTER, &groups.lists[g],
                                                     surf, &surfaces[g]))
            return rc;
        *made = g + 1;
    }
    return 0;
}
}  // namespace

KXX_CODE gdx__CBSCloseParmLoops(int /*options*/, MDA_PTR cbs, double tol, MDA_PTR** surfaces,
                                std::int32_t* count) {
    *surfaces = nullptr;
    *count = 0;
    MDA_PTR surf = 0;
    int implicit_outer = 0, first_is_outer = 0;
    if (const KXX_CODE rc = gdx__ReadCBSFlags(cbs, &surf, &implicit_outer, &first_is_outer))
        return rc;
    if (implicit_outer != 0) return 0;
    int closure[2] = {0, 0};
    if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surf, &closure[0], &closure[1])) return rc;
    GdxCloseLoops loops, closed;
    if (const KXX_CODE rc = gcc__GDXCBSToCCOList(GCC_PARM_CCO, cbs, &loops.list)) return rc;
    if (const KXX_CODE rc =
            gcc__CCOListToUVClosedCCOList(0, &loops.list, surf, closure, tol, &closed.list))
        return rc;
    if (closed.list.num_ccos == 0) return 0;
    // At most one surface per loop.
    auto* made = static_cast<MDA_PTR*>(std::calloc(closed.list.num_ccos, sizeof(MDA_PTR)));
    if (made == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    std::int32_t n = 0;
    if (const KXX_CODE rc = gdx__SurfacesOfClosedLoops(surf, &closed.list, made, &n)) {
        std::free(made);
        return rc;
    }
    *surfaces = made;
    *count = n;
    return 0;
}
