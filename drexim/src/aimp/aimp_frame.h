#pragma once
// The frame of an import mapping routine: the DXF entity locked around the making of its host
// element, and the element given the entity's attributes, counted and listed.
#include "aimp/aimp.h"
#include "aitx/aitx.h"
#include "axtx/axtx_run.h"
#include "dxf/dxfi.h"
#include "kxelib/mpm/mpm.h"

// What one mapping made: the host element and the kind it is counted as. `handled` when the
// entity went to a routine that gave, counted and listed its elements itself; `project` when,
// once unlocked, the entity is to be replaced by its projection onto the XY plane and mapped
// again by its new kind.
struct AIMP_MADE {
    int element = 0;
    MDA_TF kind = 0;
    bool handled = false;
    bool project = false;
};

// `source` names the routine for the cleanup report (such as src/aimp/aimp_DXFLineToLine).
template <class Make>
KXX_CODE aimp__Map(MDA_PTR entity, OLM_LIST* map_info, const char* source, Make make) {
    void* address = nullptr;
    KXX_CODE code = mda_LockEntity(0, entity, &address);
    if (code != 0) return code;
    AIMP_MADE made;
    code = make(address, &made);
    if (code == 0 && !made.handled) {
        // The entity is held locked here: its attributes are read where it lies.
        aimp__MapLockedAttributes(address, axtx__GetVlkModel(), made.element,
                                  aimp__AttrStack(map_info));
        code = aimp__IncrementVelkaEntityCount(0, made.kind);
        if (code == 0 && map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &made.element);
    }
    if (mda_UnlockEntity(0, entity) != 0) {
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, source, __LINE__);
    }
    if (code == 0 && made.project) {
        code = aimp__ProjectDXFToXYPlane(entity);
        if (code == 0) code = aitx_DispatchEntity(entity, map_info);
    }
    return code;
}

inline double aimp__Lineweight(void* address) { return dxfi__Entity(address)->dxfhdr.lineweight; }

// The host element made by `make` (a host call that answers with ier) given its thickness class;
// a refusal is posted under the names of the host routine and of the creation routine.
template <class Make>
KXX_CODE aicr__Create(const char* routine, const char* function, double lineweight, int* element,
                      Make make) {
    int ier = 0;
    if (make(&ier) != 0 || ier != 0) {
        return mpm__SetError(MPM_ISSUENOW, AICR_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine,
                             function);
    }
    return aicr_SetElementThicknessFromLineweight(*element, lineweight);
}
