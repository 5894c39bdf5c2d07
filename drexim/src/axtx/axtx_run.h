#pragma once
// The run state of a translation and its start and end.
#include "axtx/axtx.h"
#include "kxelib/olm/olm.h"
#include "kxelib/otm/otm.h"

extern int axtx_DXFModel;
extern int axtx_VELKAModel;
extern int axtx_GDXModel;
extern char axtx_ConfigFile[256];
extern double axtx_TOLCV, axtx_TOLPT, axtx_TOLIN, axtx_SAG, axtx_DIST, axtx_MDLDIM,
    axtx_MinArcRad, axtx_MinArcLen;
extern OLM_LIST* axtx_EntityList;
extern OLM_LIST* axtx_ModelEntityList;
extern OLM_LIST* axtx_ModelLeaderList;
extern OLM_LIST* axtx_PaperEntityList;
extern OLM_LIST* axtx_ViewportList;
extern OLM_LIST* axtx_LayerList;
extern OLM_LIST* axtx_MapInfo;
// The block list is made by the mapping routines that need one.
extern OLM_LIST* axtx_BlockList;
extern OTM_TREE* axtx_BlockTree;

// Flags the mapping routines share: the view and set of the element being exported, and the
// insert and dimension states of an import.
extern int axtx_View, axtx_Set, axtx_ProcessingHatch, axtx_InsertProcFlag, axtx_InsertSpaceFlag,
    axtx_DimensionProcFlag, axtx_DimensionSpaceFlag;
extern double axtx_VELKAModelUnits, axtx_VELKAThickness;

// Accessors of the run state.
int axtx__GetVlkModel();
int axtx__GetDXFModel();
int axtx__GetVELKAModel();
int axtx__GetGDXModel();
// The configuration records of the run (null when absent).
VLKCFG_INITIALIZE* axtx__GetCfgInitialize();
VLKCFG_GENERAL* axtx__GetCfgGeneral();
VLKCFG_IMPORT* axtx__GetCfgInput();
VLKCFG_EXPORT* axtx__GetCfgOutput();
OLM_LIST* axtx__GetEntityList();
OLM_LIST* axtx__GetModelEntityList();
OLM_LIST* axtx__GetModelLeaderList();
OLM_LIST* axtx__GetPaperEntityList();
OLM_LIST* axtx__GetViewportList();
OLM_LIST* axtx__GetLayerList();
OLM_LIST* axtx__GetMapInfo();
OLM_LIST* axtx__GetDetailStack();
OLM_LIST* axtx__GetDittoStack();
OLM_LIST* axtx__GetBlockList();
OTM_TREE* axtx__GetBlockTree();
OTM_TREE* axtx__GetCharacterFontTable();
OTM_TREE* axtx__GetPatternTable();
double axtx__GetVlkInfinity();
double axtx__GetModelDim();
// The host unit factor and line thickness of an import.
double axtx__GetVELKAModelUnits();
void axtx__GetVELKAThickness(double* thickness);
KXX_CODE axtx__SetVELKAModelUnits(double units);
KXX_CODE axtx__SetVELKAThickness(double thickness);

// 1 when a DXF entity is handled as a space (3D) entity: in model space on export; on an import
// in "space" mode, by its own space or that of the insert or dimension being mapped.
int axtx__Is3D(MDA_PTR ptr);
// The space (0 model, 1 paper) of the entity a working list hands to the dispatch, as the
// sorting walk found it: taken by the first axtx__Is3D of that entity instead of locking it again.
struct AXTX_LISTED_SPACE {
    MDA_PTR ptr = 0;
    int space = -1;
};
extern AXTX_LISTED_SPACE axtx_ListedSpace;

// Resets the run state: no records, tables, lists or trees, the model numbers -1.
void axtx__InitGlobalVars();
// Starts a run from its argument vector; 0, a trapped class's status (1 file I/O, 2 memory,
// 3 file, 4 setup) or the code of a failing step.
KXX_CODE axtx_Initialize(int argc, const char* const* argv);
// Releases everything the run made; 0 or the code of its first failure.
KXX_CODE axtx_Terminate();
// The error summary: each message issued in the run with its count and text.
KXX_CODE axtx_OutputErrorSummary();
// The header entity of the DXF model (0 when there is none).
KXX_CODE axtx_GetHeaderPtr(MDA_PTR* ptr);

// The translator entry: `count` words of `text` (runs of blanks separate them), the host model
// (negative: a scratch model), the run's status (also the result).
extern "C" int axtxmain(const int* count, const char* text, const int* model, int* status,
                        std::size_t text_len);
