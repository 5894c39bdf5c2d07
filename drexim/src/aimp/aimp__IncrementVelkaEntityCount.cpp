// Counts of the host elements an import makes: one entity of the element's kind in the
// host-entity model per element, which the run report sums by kind.
#include "aimp/aimp.h"
#include "axtx/axtx_run.h"
#include "kxelib/mpm/mpm.h"

long aimp__VelkaEntitiesMade = 0;

KXX_CODE aimp__IncrementVelkaEntityCount(int /*options*/, MDA_TF kind) {
    if (aimp_TemporaryEntity != 0) return 0;
    ++aimp__VelkaEntitiesMade;
    void* entity = nullptr;
    MDA_PTR ptr = 0;
    KXX_CODE code = mda_AllocateEntity2(0, axtx_VELKAModel, kind, &entity, &ptr);
    if (code != 0) return code;
    code = mda_DefaultEntity(0, entity);
    if (mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr) != 0) {
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR,
                             "src/aimp/aimp__IncrementVelkaEntityCount", __LINE__);
    }
    return code;
}

int aimp__RemoveText(MDA_PTR ptr) {
    if (TEMP_GLOBAL_TF == -1) return 0;
    int type = 0, form = 0;
    if (mda_ReadTypeForm(ptr, &type, &form) != 0) return 0;
    if (ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form)) !=
        static_cast<MDA_TF>(TEMP_GLOBAL_TF)) {
        return 0;
    }
    void* entity = nullptr;
    if (mda_LockEntity(0, ptr, &entity) == 0) mda_UnlockEntity(MDA_UNLOCK_DELETE, ptr);
    return KXX_STATUS_STOP;
}

KXX_CODE aimp__DecrimentVelkaEntityCount(int /*options*/, MDA_TF kind) {
    TEMP_GLOBAL_TF = static_cast<int>(kind);
    mda_TraverseModel(0, axtx_VELKAModel, aimp__RemoveText);
    TEMP_GLOBAL_TF = -1;
    return 0;
}
