// The mapping frame of the geometric mapping routines.
#include "aomp/aomp_frame.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mpm/mpm.h"

const double* aomp__Placement(OLM_LIST* map_info) {
    return map_info != nullptr && map_info->user != nullptr
               ? static_cast<const double*>(map_info->user)
               : gdx__IdentityMatrix;
}

KXX_CODE aomp__MapElement(int element, OLM_LIST* map_info, MDA_TF kind, AOMP_READER reader,
                          AOMP_MAKER maker, bool space, const char* source) {
    if (space) aomp_ProcessAssocText(element, gdx__IdentityMatrix, map_info);
    void* record = nullptr;
    KXX_CODE code = mda_MallocEntity2(0, axtx_VELKAModel, kind, &record);
    if (code == 0) code = reader(element, record);
    MDA_PTR made = 0;
    if (code == 0) code = maker(record, aomp__Placement(map_info), &made);
    if (code == 0) code = aomp_MapAttributes(0, axtx_VlkModel, element, made);
    if (code == 0 && map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &made);
    if (record != nullptr) {
        MDA_PTR counted = 0;
        if (mda_CreateEntity(0, record, &counted) != 0) {
            return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, source, __LINE__);
        }
    }
    return code;
}

// Associated texts of space elements come with the export of annotations.
KXX_CODE aomp_ProcessAssocText(int, const double*, OLM_LIST*) { return 0; }
