// Host details filled with the entities of a DXF block, and the dittos that place them.
#include <cstring>

#include "aimp/aimp.h"
#include "aimp/aimp_records.h"
#include "aitx/aitx.h"
#include "axtx/axtx_utils.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

namespace {

KXX_CODE HostError(int ier, const char* routine, const char* function) {
    return mpm__SetError(MPM_ISSUENOW, AICR_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine, function);
}

// The detail made by `create`, current while the entities go through the dispatch into it; then
// `finish` (with the detail current) and the detail stack popped. The record collects the
// entities' elements in a list of its own meanwhile.
template <class Create, class Finish>
KXX_CODE FillDetail(OLM_LIST* map_info, int count, const MDA_PTR* entities, int attr_count,
                    const MDA_PTR* attr_defs, int* detail, const char* routine,
                    const char* function, Create create, Finish finish) {
    const AIMP_NEW_LIST list(map_info);
    int ier = 0;
    if (create(&ier) != 0 || ier != 0) return HostError(ier, routine, function);
    if (KXX_CODE code = axtx__PushDetailStack(*detail); code != 0) return code;
    // Entities that cannot be translated are left out of the detail, which is made all the same,
    // and named as those of the entity lists are.
    for (int k = 0; k < count; ++k) aitx__DispatchOrLeftOut(entities[k], map_info);
    for (int k = 0; k < attr_count; ++k) aitx__DispatchOrLeftOut(attr_defs[k], map_info);
    finish();
    return axtx__PopDetailStack();
}

}  // namespace

KXX_CODE aicr_Detail(OLM_LIST* map_info, const char* name, int count, const MDA_PTR* entities,
                     int model, int* detail) {
    const int length = static_cast<int>(std::strlen(name));
    return FillDetail(
        map_info, count, entities, 0, nullptr, detail, "giwdet", "aicr_Detail",
        [&](int* ier) {
            const int one = 1;
            return giwdet(&model, &one, &length, name, detail, ier, static_cast<std::size_t>(length));
        },
        [] {});
}

KXX_CODE aicr_DrawDetail(OLM_LIST* map_info, const double* base, const char* name, int count,
                         const MDA_PTR* entities, int attr_count, const MDA_PTR* attr_defs,
                         int model, int* detail) {
    const int length = static_cast<int>(std::strlen(name));
    return FillDetail(
        map_info, count, entities, attr_count, attr_defs, detail, "giddet", "aicr_DrawDetail",
        [&](int* ier) {
            int a = 0, b = 0;
            return giddet(&model, &length, name, detail, &a, &b, ier, static_cast<std::size_t>(length));
        },
        [&] {
            // The detail's origin is the block's base point, so that a ditto places that point.
            if (base[0] == 0.0 && base[1] == 0.0) return;
            const double at[2] = {base[0], base[1]}, x[2] = {1.0, 0.0}, y[2] = {0.0, 1.0};
            const int one = 1;
            int out = 0, ier = 0;
            if (gcdaxi(&model, at, x, y, &one, &out, &ier) != 0 || ier != 0) {
                HostError(ier, "gcdaxi", "aicr_DrawDetail");
            }
        });
}

KXX_CODE aicr_Ditto(int detail, double scale, const double* matrix, int model, int* ditto) {
    int ier = 0;
    if (gcwdis(&model, &detail, &scale, matrix, ditto, &ier) != 0 || ier != 0) {
        return HostError(ier, "gcwdis", "aicr_Ditto");
    }
    return 0;
}

KXX_CODE aicr_DrawDitto(int detail, double scale, int mirror, double angle, const double* point,
                        int model, int* ditto) {
    const double at[2] = {point[0], point[1]};
    int ier = 0;
    if (gcddi1(&model, &detail, &scale, &mirror, &angle, at, ditto, &ier) != 0 || ier != 0) {
        return HostError(ier, "gcddi1", "aicr_DrawDitto");
    }
    return 0;
}
