#include <algorithm>
#include <iterator>

#include "kxelib/ddf/ddf_dbg.h"
#include "kxelib/mda/mda_dbg.h"
#include "kxelib/mda/mda_int.h"

namespace {
// The debugging entry points are called by hand from a debugger, never by the library: one
// call each, with nothing to work on, keeps them in the linked library.
void mda__TouchDebugEntries() {
    mda_DbgDumpDirEntry(0, MDA_NULL_PTR);
    mda_DbgDumpCache(0, 0);
    mda_DbgDumpLocks(0, 0);
    mda_DbgDumpEntity(0, MDA_NULL_PTR);
    mda_DbgDumpModel(0, 0);
    mda_DbgDumpMBlocks(0, nullptr);
    mda_DbgDumpTols(0, 0);
    mda_DbgTraverseEntity(0, MDA_NULL_PTR);
    mda_DbgSaveModel(0, nullptr, 0);
    mda_DbgSaveEntity(0, nullptr, MDA_NULL_PTR);
    mda_DbgSaveEntities(0, nullptr, nullptr);
    ddf_DbgDumpField(0, nullptr);
    ddf_DbgDumpEntityFields(0, DDF_NO_TF);
    mda_DbgEditEntity(0, MDA_NULL_PTR);
    mda_DbgCheckAllModels(MDA_DBG_NOTHING);
    mda_RestoreModel(MDA_SM_NOTHING, nullptr, 0, nullptr);
}
}  // namespace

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
    std::fill(std::begin(mda__AppTables), std::end(mda__AppTables), 0);
    mda__TouchDebugEntries();
    return 0;
}
