#include "kxelib/mda/mda_int.h"

KXX_CODE mda_Initialize() {
    kxx__Register(mda);
    mda__CurModelNum = 0;
    mda__CurModel = nullptr;
    mda__DefCacheStat = 0;
    for (int m = 1; m <= kMdaMaxModels; ++m) mda__Model[m].in_use = 0;
    mda__DbgFile = stdout;
    if (mda__SMTree != nullptr) otm_DeleteTree(0, mda__SMTree);
    mda__SMTree = nullptr;
    if (mda__AppDataList != nullptr) olm_DeleteList(0, mda__AppDataList);
    mda__AppDataList = olm_CreateList(0, sizeof(MDA_APPDATA_ENTRY), 10, nullptr);
    return 0;
}
