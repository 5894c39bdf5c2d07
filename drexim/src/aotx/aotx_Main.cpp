// The export run: start, start file, walk, dispatch, header, layer table and the file written.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "aomp/aomp.h"
#include "aopr/aopr.h"
#include "aotx/aotx.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dnff.h"
#include "dxf/dxcr.h"
#include "dxf/dxfi.h"
#include "host/model/routines.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/olm/olm.h"

namespace {

// Whether the DXF model holds an entity of the ENTITIES section (one outside every block),
// as the writer sorts them; found by FindDrawn.
bool g_drawn = false;
// Traversal callback: 0 lets the walk go on, KXX_STATUS_STOP ends it at the first entity found
// outside every block. An entity that cannot be read or locked is passed over. The type is tested
// before the lock, so most kinds that do not matter are never locked.
KXX_CODE FindDrawn(MDA_PTR ptr) {
    int type = 0, form = 0;
    if (mda_ReadTypeForm(ptr, &type, &form) != 0) return 0;
    if (!((type >= 300 && type <= 399) || type == 700 || type == 10002)) return 0;
    void* e = nullptr;
    if (mda_LockEntity(0, ptr, &e) != 0) return 0;
    g_drawn = !dnff__InBlock(dxfi__Entity(e)->dxfhdr);
    mda_UnlockEntity(0, ptr);
    return g_drawn ? KXX_STATUS_STOP : 0;
}

bool WritesAnEntity(int model) {
    // The callback has no argument of its own to report through, so the answer travels in g_drawn
    // and must be cleared before each walk.
    g_drawn = false;
    mda_TraverseModel(0, model, FindDrawn);
    return g_drawn;
}

// Orders objects by their first 32-bit word alone, so {5, 100} and {5, 200} are the same key.
// Comparing instead of subtracting avoids overflow for values far apart.
int CompareLeadingWord(const void* a, const void* b) {
    const auto x = *static_cast<const std::int32_t*>(a);
    const auto y = *static_cast<const std::int32_t*>(b);
    return x == y ? 0 : (x > y ? 1 : -1);
}
// By background plane, then view; a probe of view -1 and layer -1 matches any view of its plane.
int CompareLayerMap(const void* a, const void* b) {
    const auto* x = static_cast<const AOTX_LAYER_MAP*>(a);
    const auto* y = static_cast<const AOTX_LAYER_MAP*>(b);
    if (x->bplane != y->bplane) return x->bplane > y->bplane ? 1 : -1;
    // Both fields must be -1 for the wildcard. The plane is compared first, so all the entries
    // such a probe matches lie next to each other in the order.
    if ((x->view == -1 && x->layer == -1) || (y->view == -1 && y->layer == -1)) return 0;
    if (x->view != y->view) return x->view > y->view ? 1 : -1;
    // The layer number is not part of the key, which lets aotx__GetLayerNum look up a pair whose
    // number it does not know yet.
    return 0;
}
// Names differing only in case count as different, and each must end with a zero byte within its
// 33 bytes.
int CompareNames(const void* a, const void* b) {
    return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

// The kinds a start file keeps; everything else goes.
constexpr MDA_TF kKept[] = {
    DXF_HEADER_TF, DXF_LINE_TYPE_TABLE_TF, DXF_LINE_TYPE_TABLE_DATA_TF, DXF_TEXT_STYLE_TABLE_TF,
    DXF_TEXT_STYLE_TABLE_DATA_TF, DXF_VIEW_PORT_TABLE_TF, DXF_VIEW_PORT_TABLE_DATA_TF,
    DXF_APPLICATION_TABLE_TF, DXF_APPLICATION_TABLE_DATA_TF, DXF_DIMENSION_STYLE_TABLE_TF,
    DXF_DIMENSION_STYLE_TABLE_DATA_TF, DXF_BLOCK_RECORD_TABLE_TF, DXF_BLOCK_RECORD_TABLE_DATA_TF,
    DXF_BLOCK_TF, DXF_VIEW_PORT_TF, DXF_MAIN_DICTIONARY_OBJECT_TF, DXF_DICTIONARY_OBJECT_TF,
    DXF_MLINESTYLE_OBJECT_TF};

// State shared by the three passes over the start model. It sits outside StartEntity because the
// traversal hands the callback nothing but the entity pointer.
struct StartWalk {
    std::vector<MDA_PTR> doomed;
    std::int32_t standard_index = 0;
    MDA_PTR standard = 0;
    int pass = 1;
} g_start;

// Pass 1 gathers layer names, the STANDARD text style and the entities to delete; pass 2 ties the
// UNNAMED dimension style to that text style; pass 3 sets the font of the TOLERANCE style. It
// returns 0 throughout so that each pass sees the whole model.
int StartEntity(MDA_PTR ptr) {
    void* e = nullptr;
    if (mda_LockEntity(0, ptr, &e) != 0) return 0;
    const MDA_TF tf = dxfi__Header(e)->TF;
    bool changed = false;
    if (g_start.pass == 1) {
        if (tf == DXF_LAYER_TABLE_DATA_TF) {
            // Layer records are not among the kept kinds, so the name is saved here before the
            // record is deleted; aotx_CreateTables makes a new record from it.
            aotx__AddLayerName(static_cast<dxf_layer_table_data*>(e)->entry_name);
        }
        if (tf == DXF_TEXT_STYLE_TABLE_DATA_TF) {
            const auto* s = static_cast<dxf_text_style_table_data*>(e);
            if (std::strcmp(s->entry_name, "STANDARD") == 0) {
                g_start.standard_index = s->style_index;
                g_start.standard = ptr;
            }
        }
        if (std::find(std::begin(kKept), std::end(kKept), tf) == std::end(kKept)) {
            // Only noted for now: the entity is still locked and the model is being walked.
            // aotx__LoadStartFile deletes it after the pass.
            g_start.doomed.push_back(ptr);
        }
    } else if (g_start.pass == 2 && tf == DXF_DIMENSION_STYLE_TABLE_DATA_TF) {
        auto* d = static_cast<dxf_dimension_style_table_data*>(e);
        if (std::strcmp(d->entry_name, "UNNAMED") == 0) {
            d->style_ref = g_start.standard_index;
            d->shapefileobjhandle = g_start.standard;
            changed = true;
        }
    } else if (g_start.pass == 3 && tf == DXF_TEXT_STYLE_TABLE_DATA_TF) {
        auto* s = static_cast<dxf_text_style_table_data*>(e);
        if (std::strcmp(s->entry_name, "TOLERANCE") == 0) {
            dxfi__CopyName(s->prim_font, sizeof s->prim_font,
                           axtx__GetFileVersion() < 13 ? "iges1003.shx" : "gdt.shx");
            changed = true;
        }
    }
    // Unlocking as modified is kept for entities really changed; the others are released as they
    // were.
    mda_UnlockEntity(changed ? MDA_UNLOCK_MODIFIED : 0, ptr);
    return 0;
}

}  // namespace

KXX_CODE aotx__LoadStartFile(int model, const char* file) {
    if (KXX_CODE code = dxfi_ParseFile(0, model, file, nullptr); code != 0) return code;
    g_start = StartWalk{};
    // The loop counter is the very field StartEntity reads to know which pass it is in.
    for (g_start.pass = 1; g_start.pass <= 3; ++g_start.pass) {
        mda_TraverseModel(0, model, StartEntity);
        if (g_start.pass == 1) {
            // Owners go before what they own: each round deletes what nothing refers to.
            for (bool progress = true; progress && !g_start.doomed.empty();) {
                progress = false;
                std::vector<MDA_PTR> left;
                for (MDA_PTR ptr : g_start.doomed) {
                    std::int32_t parents = 0;
                    void* e = nullptr;
                    if (mda_GetParentCount(0, ptr, &parents) == 0 && parents > 0) {
                        left.push_back(ptr);
                    } else if (mda_LockEntity(0, ptr, &e) == 0) {
                        mda_UnlockEntity(MDA_UNLOCK_DELETE, ptr);
                        progress = true;
                    }
                }
                g_start.doomed.swap(left);
            }
        }
    }
    // Releases the list of pointers, which must not outlive this load.
    g_start = StartWalk{};
    return 0;
}

// Creates the trees before anything else because loading the start file already adds names to
// aotx_LayerTable. The code returned is that of the start file, or 0 when none is configured.
KXX_CODE aotx_Initialize() {
    aotx_XrefTree = otm_CreateTree(0, 8, CompareLeadingWord, nullptr);
    aotx_LayerMap = otm_CreateTree(0, sizeof(AOTX_LAYER_MAP), CompareLayerMap, nullptr);
    aotx_LayerTable = aotx__NewLayerTable(CompareNames);
    aopr_Initialize();
    aomp_Initialize();
    dxcr_Initialize(0);
    kxx__Register(aotx);
    aotx_ViewportID = 2;
    aotx_Current_Dimension_System = 0;
    KXX_CODE code = 0;
    if (axtx_CfgOutput != nullptr && axtx_CfgOutput->dxf_start_model != nullptr) {
        code = aotx__LoadStartFile(axtx_DXFModel, axtx_CfgOutput->dxf_start_model);
    }
    if (DXFI_MODEL_INFO* info = dxfi__ModelInfo(axtx_DXFModel)) {
        const char* type = axtx_CfgGeneral != nullptr ? axtx_CfgGeneral->type : nullptr;
        // File type 4 is chosen for exactly "dwg"; any other type, or none, gives 2.
        info->file_type = type != nullptr && std::strcmp(type, "dwg") == 0 ? 4 : 2;
    }
    return code;
}

// Shuts the modules down in the reverse order of their start. aotx_Main calls it after a failed
// start too, so null trees are passed over and the pointers are cleared.
KXX_CODE aotx_Terminate() {
    dxcr_Terminate(0);
    aomp_Terminate();
    aopr_Terminate();
    for (OTM_TREE** tree : {&aotx_XrefTree, &aotx_LayerMap}) {
        if (*tree != nullptr) otm_DeleteTree(0, *tree);
        *tree = nullptr;
    }
    // The layer table has its own delete routine because of the names kept beside it in the tree's
    // user data.
    aotx__DeleteLayerTable(aotx_LayerTable);
    aotx_LayerTable = nullptr;
    return 0;
}

KXX_CODE aotx_SetDXFHeaderInfo() {
    MDA_PTR ptr = 0;
    // A model without a header is no error in itself: the code is then whatever the lookup gave,
    // possibly 0.
    if (KXX_CODE code = axtx_GetHeaderPtr(&ptr); code != 0 || ptr == 0) return code;
    void* e = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, ptr, &e); code != 0) return code;
    auto* h = static_cast<dxf_header*>(e);
    dxfi__CopyName(h->celtype, sizeof h->celtype, "BYLAYER");
    h->coords = 1;
    int view = 0, ier = 0;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    if (girvif(&axtx_VlkModel, &view, &xmin, &xmax, &ymin, &ymax, &ier) != 0 || ier != 0) {
        // A failed window query is logged but does not stop the export; the header keeps the
        // extents it had, and the entity is still unlocked below.
        mpm__SetError(MPM_ISSUENOW, AOTX_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "girvif",
                      "aotx_SetDXFHeaderInfo");
    } else {
        h->extmin[0] = xmin, h->extmin[1] = ymin, h->extmin[2] = 0.0;
        h->extmax[0] = xmax, h->extmax[1] = ymax, h->extmax[2] = 0.0;
    }
    // In DXF a TILEMODE of 0 makes paper space active and 1 makes model space active.
    h->tilemode = aotx__IsPaperOptionSet() ? 0 : 1;
    h->ltscale = 15.0;
    // The value already in the header stands up to 16 viewports; an ID of 17 raises it to 17.
    if (aotx_ViewportID > 16) h->maxactvp = aotx_ViewportID;
    return mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
}

// Makes a layer record for each collected name, then the table that points to them. The records
// come first because the table stores their pointers. Names added to aotx_LayerTable after this
// call get no record.
KXX_CODE aotx_CreateTables() {
    int count = 0;
    auto* names = static_cast<char*>(otm_GetArray(0, aotx_LayerTable, &count));
    std::vector<MDA_PTR> records;
    KXX_CODE code = 0;
    // Every layer draws with the continuous line type of the start file.
    MDA_PTR continuous = 0;
    // The line type lookup takes no model argument, so the DXF model is made current for it and
    // the previous one put back. A negative number means there was none to restore.
    const int previous = mda__CurModelNum;
    mda_SetCurModel(axtx_DXFModel);
    dxfi_FindLineTypeByName("CONTINUOUS", &continuous);
    if (previous >= 0) mda_SetCurModel(previous);
    for (int k = 0; k < count && code == 0; ++k) {
        dxf_layer_table_data* d = nullptr;
        code = mda_MallocEntity2(0, axtx_DXFModel, DXF_LAYER_TABLE_DATA_TF,
                                 reinterpret_cast<void**>(&d));
        if (code != 0) break;
        // Names lie end to end in 33-byte slots, so the third one, k = 2, starts at byte 66.
        dxfi__CopyName(d->entry_name, sizeof d->entry_name, names + 33 * k);
        d->flag = 0;
        d->color_num = 7;
        dxfi__CopyName(d->line_type, sizeof d->line_type, "CONTINUOUS");
        d->linetypeobjhandle = continuous;
        MDA_PTR ptr = 0;
        code = mda_CreateEntity(MDA_CREATE_BACKPTRS, d, &ptr);
        if (code == 0) records.push_back(ptr);
    }
    std::free(names);
    if (code != 0) return code;
    dxf_layer_table* t = nullptr;
    if ((code = mda_MallocEntity2(0, axtx_DXFModel, DXF_LAYER_TABLE_TF,
                                  reinterpret_cast<void**>(&t))) != 0) {
        return code;
    }
    dxfi__CopyName(t->name, sizeof t->name, "LAYER");
    t->num_entries = static_cast<MDA_COUNT>(records.size());
    // With no names the table is still created, with a count of 0 and no data block.
    if (!records.empty()) {
        code = mda_Malloc(0, t, records.size() * sizeof(MDA_PTR), &t->table_data);
        if (code == 0) std::memcpy(t->table_data, records.data(), records.size() * sizeof(MDA_PTR));
    }
    MDA_PTR table = 0;
    if (code == 0) return mda_CreateEntity(MDA_CREATE_BACKPTRS, t, &table);
    // The table has not become an entity of the model on this path, so its memory must be given
    // back here.
    mda_FreeEntity(0, t);
    return code;
}

// Each stage runs only while the status is 0, but the summary and aotx_Terminate are reached on
// every path. The losses are reset first so that they describe this run alone.
KXX_CODE aotx_Main() {
    aotx_ElementsLost = 0;
    aotx__ResetLeftOut();
    KXX_CODE status = aotx_Initialize();
    if (status == 0) status = aotx_TraverseVELKA();
    // The walk takes the elements of drafts' views and of geometric sets only: an empty drawing
    // written as a success would say that what the model holds, or that it holds nothing, was
    // exported.
    if (status == 0 && (axtx_EntityList == nullptr || axtx_EntityList->count == 0)) {
        status = mpm__SetError(MPM_ISSUENOW, AOTX_NOTHING_TO_EXPORT, MPM_ERROR);
    }
    if (status == 0) {
        // The status is not taken over: an element that fails is reported and counted, and the
        // export carries on with the rest.
        aotx_DispatchList(axtx_EntityList, axtx_MapInfo);
        // The entries are spent once dispatched: their memory (112 bytes an element) goes before
        // the drawing is made, the run keeping an empty list of the same kind.
        if (OLM_LIST* spent = axtx_EntityList; spent != nullptr && spent->user == nullptr) {
            // The new list is made before the old one is deleted, so if that fails axtx_EntityList
            // still points to a valid list. Lists with user data are left alone, since the
            // replacement would not carry it.
            if (OLM_LIST* fresh = olm_CreateList(0, spent->object_size, spent->per_block, nullptr)) {
                olm_DeleteList(0, spent);
                axtx_EntityList = fresh;
            }
        }
        status = aotx_ProcessDrawViews(axtx_MapInfo);
        if (DXFI_MODEL_INFO* info = dxfi__ModelInfo(axtx_DXFModel)) {
            info->version = axtx__GetFileVersion();
        }
        // Blocks alone are no drawing, unless they are details or symbols nothing places, which
        // the declarations ask to be written as blocks: then the blocks are what is exported.
        if (status == 0 && !WritesAnEntity(axtx_DXFModel) && aotx__UnplacedBlocksTaken(axtx_VlkModel) == 0) {
            status = mpm__SetError(MPM_ISSUENOW, AOTX_NOTHING_TO_EXPORT, MPM_ERROR);
        }
        // Header and tables come after the dispatch and the viewports, because they read
        // aotx_ViewportID and the layer names as the run has left them.
        if (status == 0) status = aotx_SetDXFHeaderInfo();
        if (status == 0) status = aotx_CreateTables();
        if (status == 0) {
            const char* file = axtx_CfgGeneral != nullptr ? axtx_CfgGeneral->exchange_file : nullptr;
            status = mda__Model[axtx_DXFModel].callbacks.format_file(
                DXFI_FORMAT_OVERWRITE, axtx_DXFModel, file != nullptr ? file : "", 0);
        }
    }
    // Must come after the dispatch, which fills the counts it prints.
    aotx__IssueLeftOutSummary();
    aotx_Terminate();
    return status;
}
