// The mapping frame of the geometric mapping routines.
#include <cstring>

#include "aomp/aomp_frame.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxfi.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mpm/mpm.h"

// Turns one host element into a DXF entity and keeps a counting record for it: the record is
// allocated, usually filled by a reader, handed to a maker, and the entity made gets the element's
// attributes and joins map_info. Ordinary elements share one frame and differ only in what their
// maker receives. Plane elements run their own sequence, since their maker may push an extrusion
// header that has to come off again at the end. Without map_info the placement is the identity and
// nothing is listed.
const double* aomp__Placement(OLM_LIST* map_info) {
    return map_info != nullptr && map_info->user != nullptr
               ? static_cast<const double*>(map_info->user)
               : gdx__IdentityMatrix;
}

namespace {

// The frame around `make`, which gives the element's entity from its counting record.
template <class Make>
KXX_CODE Frame(int element, OLM_LIST* map_info, MDA_TF kind, bool space, const char* source,
               Make make, bool count_failed = true) {
    if (space) aomp_ProcessAssocText(element, gdx__IdentityMatrix, map_info);
    void* record = nullptr;
    KXX_CODE code = mda_MallocEntity2(0, axtx_VELKAModel, kind, &record);
    MDA_PTR made = 0;
    // Steps run only while code is 0, so the first failure skips the rest and made is neither
    // given attributes nor listed.
    if (code == 0) code = make(record, &made);
    if (code == 0) code = aomp_MapAttributes(0, axtx_VlkModel, element, made);
    if (code == 0 && map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &made);
    // By default a failed element is still entered and so counted; with count_failed false its
    // record is freed instead.
    if (record != nullptr && code != 0 && !count_failed) {
        mda_FreeEntity(0, record);
    } else if (record != nullptr) {
        MDA_PTR counted = 0;
        if (mda_CreateEntity(0, record, &counted) != 0) {
            // This replaces an earlier failure code.
            return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, source, __LINE__);
        }
    }
    return code;
}

}  // namespace

KXX_CODE aomp__MapElement(int element, OLM_LIST* map_info, MDA_TF kind, AOMP_READER reader,
                          AOMP_MAKER maker, bool space, const char* source, bool count_failed) {
    return Frame(
        element, map_info, kind, space, source,
        [&](void* record, MDA_PTR* made) {
            const KXX_CODE code = reader(element, record);
            return code != 0 ? code : maker(record, aomp__Placement(map_info), made);
        },
        count_failed);
}

KXX_CODE aomp__MapElement(int element, OLM_LIST* map_info, MDA_TF kind, AOMP_READER reader,
                          AOMP_ORIGIN_MAKER maker, bool space, const char* source) {
    return Frame(element, map_info, kind, space, source, [&](void* record, MDA_PTR* made) {
        const KXX_CODE code = reader(element, record);
        return code != 0 ? code : maker(record, aomp__Placement(map_info), element, made);
    });
}

KXX_CODE aomp__MapElementData(int element, OLM_LIST* map_info, MDA_TF kind,
                              AOMP_ELEMENT_MAKER maker, bool space, const char* source) {
    // The lambda ignores the record, which is entered as allocated; the maker reads the element
    // itself.
    return Frame(element, map_info, kind, space, source,
                 [&](void*, MDA_PTR* made) { return maker(element, map_info, made); });
}

KXX_CODE aomp__PlaneExtrusion(const double* plane, const AOMP_PLANE_STATE* state, double* matrix,
                              double* extrusion) {
    const KXX_CODE code = aomp_PlaneToDXFExtVect(plane, matrix, extrusion);
    if (code != 0) {
        // Whatever code the conversion gave, the caller gets this one, reported with
        // state->element, which must be set beforehand.
        return mpm__SetError(MPM_ISSUENOW, AOMP_PLANE_WITHOUT_NORMAL, MPM_ERROR, state->element);
    }
    return 0;
}

// Copies the front header and changes only its extrusion, so the other defaults stay in force. The
// state remembers a single push and only one is taken off, so call this once per state.
KXX_CODE aomp__PushExtrusion(const double* extrusion, AOMP_PLANE_STATE* state) {
    DXF_HDR record{};
    if (KXX_CODE code = dxfi_GetFromHeaderStack(0, &record); code != 0) return code;
    for (int k = 0; k < 3; ++k) record.extrusion[k] = extrusion[k];
    if (olm_AddObject(0, dxfi__HeaderStack, OLM_FIRST, &record) == nullptr) {
        return mpm__SetError(0, AOMP_MEMORY_ERR, MPM_FATAL);
    }
    state->pushed = true;
    return 0;
}

KXX_CODE aomp__MapPlaneElement(int element, OLM_LIST* map_info, MDA_TF kind, AOMP_READER reader,
                               AOMP_PLANE_MAKER maker, const char* source) {
    void* record = nullptr;
    AOMP_PLANE_STATE state;
    state.element = element;
    // Associated texts are placed by the identity unless the maker changes this matrix.
    std::memcpy(state.texts, gdx__IdentityMatrix, sizeof state.texts);
    KXX_CODE code = mda_MallocEntity2(0, axtx_VELKAModel, kind, &record);
    if (code == 0) code = reader(element, record);
    MDA_PTR made = 0;
    if (code == 0) code = maker(record, &state, &made);
    if (code == 0) code = aomp_MapAttributes(0, axtx_VlkModel, element, made);
    if (code == 0 && map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &made);
    // Runs after the maker, which may have set state.texts, and before the pushed header is
    // removed.
    if (code == 0) code = aomp_ProcessAssocText(element, state.texts, map_info);
    if (record != nullptr) {
        MDA_PTR counted = 0;
        if (mda_CreateEntity(0, record, &counted) != 0) {
            code = mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, source, __LINE__);
        }
    }
    // Also reached after a failure; a header left in front would pass its extrusion to later
    // elements.
    if (state.pushed) olm_RemoveObject(0, dxfi__HeaderStack, OLM_FIRST);
    return code;
}
