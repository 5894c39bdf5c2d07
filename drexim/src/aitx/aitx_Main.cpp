// The import run: the exchange file read, its entities sorted and dispatched into the host model,
// and a scratch host model written into its library.
#include "aimp/aimp.h"
#include "aitx/aitx.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dnfp.h"
#include "dxf/dxfi.h"
#include "host/model/routines.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE aitx_Initialize() {
    aitx_XrefTree = otm_CreateTree(0, 8, aitx_CmpXref, nullptr);
    aitx_EntitiesLost = 0;
    aitx_EntitiesNamed = 0;
    aitx__ForgetLeftOut();
    aitx_PaperEntitiesLeftOut = 0;
    aicr_Initialize();
    aimp_Initialize();
    kxx__Register(aitx);
    return 0;
}

KXX_CODE aitx_Terminate() {
    aimp_Terminate();
    aicr_Terminate();
    if (aitx_XrefTree != nullptr) otm_DeleteTree(0, aitx_XrefTree);
    aitx_XrefTree = nullptr;
    return 0;
}

KXX_CODE aitx_Main() {
    aitx_Initialize();
    KXX_CODE status = 0;
    const char* file = axtx_CfgGeneral != nullptr && axtx_CfgGeneral->exchange_file != nullptr
                           ? axtx_CfgGeneral->exchange_file
                           : "";
    status = mda__Model[axtx_DXFModel].callbacks.parse_file(16, axtx_DXFModel, file, 0);
    if (status == DNFP_INITIALIZE_ERROR) {
        mpm__SetError(MPM_ISSUENOW, status, MPM_ERROR, file);
    }
    if (status != 0) {
        aitx_Terminate();
        return status;
    }
    // The DXF model is made with back pointers on; a model without them has them built now.
    if (!mda__Model[axtx_DXFModel].backptrs) mda_SetBackPtrs(0, axtx_DXFModel);
    mda_TraverseModel(0, axtx_DXFModel, aitx_BuildList);

    EAM_ATTR_INFO attr{};
    dxfi_InitAttrInfo(0, &attr);
    OLM_LIST* stack = eam_AllocateAttrStack(0, &attr);
    aimp__SetAttrStack(axtx_MapInfo, stack);

    status = axtx_Deallocate == 0 ? aitx_InitializeVELKAModel(axtx_VlkModel) : aitx__CreateVELKA();
    int ier = 0;
    const int axis = 1;
    gicaxm(&axtx_VlkModel, &axis, &ier);

    int bplane = -1, view = -1;
    aitx_DispatchList(axtx_PaperEntityList, axtx_MapInfo, &bplane, &view);
    aitx_DispatchList(axtx_ModelEntityList, axtx_MapInfo, &bplane, &view);
    aitx_DispatchList(axtx_ModelLeaderList, axtx_MapInfo, &bplane, &view);
    aitx__LayoutsLeftOut();
    aitx__UnusedBlocksLeftOut();
    aimp_CreateGenFilter();
    // Viewports become host views; the view made for model space goes to the first of them.
    bool first = true;
    for (void* v = olm_CycleList(0, axtx_ViewportList); v != nullptr;
         v = olm_CycleList(0, axtx_ViewportList)) {
        MDA_PTR ptr = *static_cast<MDA_PTR*>(v);
        void* e = nullptr;
        if (mda_LockEntity(0, ptr, &e) != 0) continue;
        const bool paper = static_cast<dxf_view_port*>(e)->id == 1;
        mda_UnlockEntity(0, ptr);
        if (paper) continue;
        const long made = aimp__VelkaEntitiesMade;
        const KXX_CODE code = aimp_DXFViewportToView(ptr, axtx_MapInfo, bplane, first ? view : -1);
        first = false;
        // A viewport that makes no view is named, as every entity the import leaves out.
        const bool viewed = code == 0 || aimp__VelkaEntitiesMade != made;
        if (!viewed) aitx__LeftOut(ptr, false);
        aitx__CountSpaceEntity(ptr, viewed);
    }

    aimp__SetAttrStack(axtx_MapInfo, nullptr);
    if (stack != nullptr) eam_FreeAttrStack(0, stack);
    aitx_SelectVelkaWindow();
    if (axtx_Deallocate == 1 && status == 0) status = aitx_FormatVELKA();
    aitx_Terminate();
    return status;
}
