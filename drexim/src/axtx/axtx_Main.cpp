// The translator entry AXTXMAIN: one whole translation per call, with its run report.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "aitx/aitx.h"
#include "aotx/aotx.h"
#include "axtx/axtx_map.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dnfp.h"
#include "dxf/dxfi.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"

// Process globals: axtxmain resets none of them itself, so a value left by one call is still there
// when the next one starts unless other code changes it.
int axtx_View = 0, axtx_Set = 0, axtx_ProcessingHatch = 0, axtx_InsertProcFlag = 0,
    axtx_InsertSpaceFlag = 0, axtx_DimensionProcFlag = 0, axtx_DimensionSpaceFlag = 0;
double axtx_VELKAModelUnits = 1.0, axtx_VELKAThickness = 0.0;

// These accessors hand out the globals themselves. A list or tree pointer taken here is shared
// with the rest of the translator, not a copy.
int axtx__GetVlkModel() { return axtx_VlkModel; }
int axtx__GetDXFModel() { return axtx_DXFModel; }
int axtx__GetVELKAModel() { return axtx_VELKAModel; }
int axtx__GetGDXModel() { return axtx_GDXModel; }
VLKCFG_INITIALIZE* axtx__GetCfgInitialize() { return axtx_CfgInitialize; }
VLKCFG_GENERAL* axtx__GetCfgGeneral() { return axtx_CfgGeneral; }
VLKCFG_IMPORT* axtx__GetCfgInput() { return axtx_CfgInput; }
VLKCFG_EXPORT* axtx__GetCfgOutput() { return axtx_CfgOutput; }
OLM_LIST* axtx__GetEntityList() { return axtx_EntityList; }
OLM_LIST* axtx__GetModelEntityList() { return axtx_ModelEntityList; }
OLM_LIST* axtx__GetModelLeaderList() { return axtx_ModelLeaderList; }
OLM_LIST* axtx__GetPaperEntityList() { return axtx_PaperEntityList; }
OLM_LIST* axtx__GetViewportList() { return axtx_ViewportList; }
OLM_LIST* axtx__GetLayerList() { return axtx_LayerList; }
OLM_LIST* axtx__GetMapInfo() { return axtx_MapInfo; }
OLM_LIST* axtx__GetDetailStack() { return axtx_DetailStack; }
OLM_LIST* axtx__GetDittoStack() { return axtx_DittoStack; }
OLM_LIST* axtx__GetBlockList() { return axtx_BlockList; }
OTM_TREE* axtx__GetBlockTree() { return axtx_BlockTree; }
OTM_TREE* axtx__GetCharacterFontTable() { return axtx_CharacterFontTable; }
OTM_TREE* axtx__GetPatternTable() { return axtx_PatternTable; }
double axtx__GetVlkInfinity() { return axtx_TOLIN; }
double axtx__GetModelDim() { return axtx_MDLDIM; }
double axtx__GetVELKAModelUnits() { return axtx_VELKAModelUnits; }
// Writes through the pointer without a test, so the caller must pass a valid address.
void axtx__GetVELKAThickness(double* thickness) { *thickness = axtx_VELKAThickness; }
KXX_CODE axtx__SetVELKAModelUnits(double units) {
    axtx_VELKAModelUnits = units;
    return 0;
}
KXX_CODE axtx__SetVELKAThickness(double thickness) {
    axtx_VELKAThickness = thickness;
    return 0;
}

// Expects to run after the driver, when the counters are complete. The banner goes out even when
// nothing was counted: without a tree, count stays 0 and the loop is skipped.
KXX_CODE axtx_OutputErrorSummary() {
    mpm_IssueMessage(0, AXTX_ERROR_SUMMARY_BANNER);
    int count = 0;
    // A copy: issuing the lines below must not disturb the walk.
    auto* counters = mpm__ErrorTree != nullptr
                         ? static_cast<MPM_ERROR_COUNT*>(otm_GetArray(0, mpm__ErrorTree, &count))
                         : nullptr;
    for (int k = 0; k < count; ++k) {
        if (counters[k].total <= 0 && counters[k].count <= 0) continue;
        // The total wins over the plain count. Total 5 with count 2 reports 5, total 0 with count
        // 2 reports 2, and an entry with neither above zero was skipped above.
        const int issued = counters[k].total > 0 ? counters[k].total : counters[k].count;
        mpm_IssueMessage(0, AXTX_ERROR_SUMMARY, mpm_GetMsgName(counters[k].code), issued);
        mpm_IssueMessage(MPM_RAWTEXT, counters[k].code);
    }
    // The array belongs to this function; freeing null is harmless when there was no tree.
    std::free(counters);
    return 0;
}

// Success does not mean a header was found: without a DXF model or a header entity the code is 0
// and *ptr is 0, so callers must test the pointer too.
KXX_CODE axtx_GetHeaderPtr(MDA_PTR* ptr) {
    *ptr = 0;
    if (axtx_DXFModel < 0) return 0;
    static int header_tfi = -2;  // found once per process
    const int previous = mda__CurModelNum;
    mda_SetCurModel(axtx_DXFModel);
    // Only -2 starts the search; another negative result is kept and not looked up again. The
    // index is reused for later models, so their type forms must keep the same order.
    if (header_tfi == -2) {
        header_tfi = ddf_FindTF(mda__CurModel->ddf->typeforms, mda__CurModel->ddf->tf_count,
                                DXF_HEADER_TF);
    }
    MDA_ENTITY_LIST* lists = mda__CurModel->entity_lists;
    if (header_tfi >= 0 && lists != nullptr && lists->counts[header_tfi] > 0) {
        // Rewinds the list's own cursor so the cycle starts at the head; a walk of this list
        // already under way loses its place.
        lists->cursors[header_tfi] = lists->heads[header_tfi];
        // Each entity found overwrites *ptr, so the last one wins: of three headers, the third is
        // returned.
        MDA_PTR found = 0;
        while (mda_CycleEntityList(lists, header_tfi, &found) == 0 && found != 0) *ptr = found;
    }
    // A negative number means no model was current before, and the DXF model then stays current.
    // If switching back fails, the error is returned although *ptr may already be set.
    if (previous >= 0 && mda_SetCurModel(previous) != 0) {
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "src/axtx/axtx_GetHeaderPtr", __LINE__);
    }
    return 0;
}

namespace {

void Progress(const char* text) {
    std::fputs(text, stdout);
    // The text may lack a closing newline, so without the flush it could stay buffered during the
    // long step it announces.
    std::fflush(stdout);
}

// Issues a summary or record listing with another model current.
template <class... Args>
void IssueIn(int model, KXX_CODE code, Args... args) {
    const int previous = mda__CurModelNum;
    // A negative model leaves the current one in place.
    if (model >= 0) mda_SetCurModel(model);
    mpm_IssueMessage(0, code, args...);
    if (previous >= 0) mda_SetCurModel(previous);
}

}  // namespace

// Arguments come by address with the text length by value at the end, as Fortran compilers
// commonly pass a character argument. Only count may be null.
extern "C" int axtxmain(const int* count, const char* text, const int* model, int* status,
                        std::size_t text_len) {
    const int n = count != nullptr && *count > 0 ? *count : 0;
    const std::vector<std::string> words = axtx__ArgumentVector(n, text, text_len);
    std::vector<const char*> argv;
    // The pointers refer to the strings in words, which must stay unchanged while argv is in use.
    for (const auto& w : words) argv.push_back(w.c_str());
    if (*model < 0) {
        axtx_VlkModel = 1;
        axtx_Deallocate = 1;
    } else {
        axtx_VlkModel = *model;
        axtx_Deallocate = 0;
    }
    // Cleared before initialization so that a cause recorded by an earlier call is not carried
    // into this one.
    mpm__FirstCause.clear();
    Progress("\nInitializing...");
    KXX_CODE result = axtx_Initialize(static_cast<int>(argv.size()), argv.data());
    if (result != 0) {
        // Cleanup also follows a failed start, but its code is dropped so that the initialization
        // error is what the caller gets.
        axtx_Terminate();
    } else {
        KXX_CODE driver = 0;
        // Without a general configuration nothing is translated, driver stays 0 and the result is
        // that of the termination.
        if (axtx_CfgGeneral != nullptr) {
            IssueIn(axtx_CfgModel, AXTX_TITLE, __DATE__, AXTX_TF_INITIALIZE, AXTX_TF_GENERAL);
            const bool import = axtx__CheckDirection("import");
            IssueIn(axtx_CfgModel, import ? AXTX_IMPORT : AXTX_EXPORT,
                    import ? AXTX_TF_IMPORT : AXTX_TF_EXPORT);
            mpm_IssueMessage(0, AXTX_INFO);
            Progress("\nProcessing...");
            if (!import) {
                driver = aotx_Main();
                axtx_OutputErrorSummary();
                mpm_IssueMessage(0, AXTX_SUMMARY);
                // The side read is listed before the side written, so the import branch has these
                // two in reverse order.
                IssueIn(axtx_VELKAModel, AXTX_VELKA_ENTITIES);
                IssueIn(axtx_DXFModel, AXTX_DXF_ENTITIES);
            } else {
                driver = aitx_Main();
                axtx_OutputErrorSummary();
                mpm_IssueMessage(0, AXTX_SUMMARY);
                // A file the reader could not start on has no entities to sum up.
                if (driver != DNFP_INITIALIZE_ERROR) {
                    IssueIn(axtx_DXFModel, AXTX_DXF_ENTITIES);
                    IssueIn(axtx_VELKAModel, AXTX_VELKA_ENTITIES);
                    aitx_OutputLeftOutSummary();
                }
            }
            mpm_IssueMessage(0, AXTX_ELAPSED_TIME);
        }
        Progress("\nTerminating...\n");
        const KXX_CODE ended = axtx_Terminate();
        // A driver error outranks a termination error: 5 and 3 give 5, while 0 and 3 give 3.
        result = driver != 0 ? driver : ended;
    }
    *status = result;
    return result;
}
