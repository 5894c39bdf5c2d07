// End of a translator run: everything the run made is released, whatever state it reached.
#include <cstdlib>

#include "axtx/axtx_map.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxfi.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

// Models, lists and trees are tested before release and reset afterwards, so a run that stopped
// early can be ended too. A failure does not cut the work short: later steps still run, and the
// first nonzero code from freeing a model is returned.
KXX_CODE axtx_Terminate() {
    KXX_CODE first = 0;
    if (axtx_Deallocate == 1) {
        int ier = 0;
        gimdel(&axtx_VlkModel, &ier);
    }
    if (axtx_GDXModel >= 0) {
        // The model being freed is made current for the call, then the earlier one is put back. If
        // that was the freed model itself, 0 takes its place: freeing 5 leaves a current 3 at 3
        // but turns a current 5 into 0.
        const int previous = mda__CurModelNum;
        mda__CurModelNum = axtx_GDXModel;
        if (KXX_CODE code = mda_FreeModel(0, axtx_GDXModel); code != 0 && first == 0) first = code;
        mda__CurModelNum = previous == axtx_GDXModel ? 0 : previous;
        axtx_GDXModel = -1;
    }
    for (OLM_LIST** list : {&axtx_DetailStack, &axtx_DittoStack, &axtx_EntityList,
                            &axtx_ModelEntityList, &axtx_ModelLeaderList, &axtx_PaperEntityList,
                            &axtx_ViewportList, &axtx_LayerList, &axtx_MapInfo}) {
        if (*list == nullptr) continue;
        // Has to come before the list is deleted, since the list holds the pointer.
        std::free((*list)->user);  // a list's name, or the mapping buffer
        olm_DeleteList(0, *list);
        *list = nullptr;
    }
    // Kept out of the loop above because its user pointer is not freed here.
    if (axtx_BlockList != nullptr) {
        olm_DeleteList(0, axtx_BlockList);
        axtx_BlockList = nullptr;
    }
    if (axtx_BlockTree != nullptr) {
        otm_DeleteTree(0, axtx_BlockTree);
        axtx_BlockTree = nullptr;
    }
    for (int* model : {&axtx_DXFModel, &axtx_VELKAModel}) {
        if (*model >= 0) {
            if (KXX_CODE code = mda_FreeModel(0, *model); code != 0 && first == 0) first = code;
            *model = -1;
        }
    }
    for (OTM_TREE** tree : {&axtx_ColorTable, &axtx_LineTypeTable, &axtx_LineWidthTable,
                            &axtx_CharacterFontTable, &axtx_LayerTable, &axtx_PatternTable,
                            &axtx_ColorWidthTable}) {
        axtx__DeleteAttributeTable(tree);
    }
    mpm_CloseLog();
    // Messages went to the log only while it was open; the next run's go to the console again.
    mpm__Option &= ~MPM_NOCONSOLE;
    dxfi_Terminate();
    kxx_Terminate();
    // The sections are records of this model, so their pointers are dropped together with its
    // number.
    axtx_CfgModel = -1;
    axtx_CfgInitialize = nullptr;
    axtx_CfgGeneral = nullptr;
    axtx_CfgInput = nullptr;
    axtx_CfgOutput = nullptr;
    return first;
}
