#pragma once
// The export driver (module AOTX, id 203): walks the host model, chooses and dispatches its
// elements to their export mapping routines and writes the DXF model to the exchange file.
#include <array>
#include <cstdint>

#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/olm/olm.h"
#include "kxelib/otm/otm.h"

inline constexpr int AOTX_ID = 203;
enum : KXX_CODE {
    AOTX_MEMORY_ERR = 0xcb0001,
    AOTX_UNSUPPORTED_VELKA_ENTITY = 0xcb0002,
    AOTX_INVALID_VELKA_ENT2 = 0xcb0003,
    AOTX_INVALID_ANNOTATION_TYPE = 0xcb0004,
    AOTX_VLKGEO_GENERIC_ERROR = 0xcb0005,
    AOTX_INVALID_TEXT_DIMENSION_TYPE = 0xcb0006,
    AOTX_UNSUPPORTED_ANNOTATION_ENTITY = 0xcb0007,
    AOTX_NOTHING_TO_EXPORT = 0xcb0008,
    AOTX_ELEMENT_LEFT_OUT = 0xcb0009,
    AOTX_LEFT_OUT_SUMMARY = 0xcb000a,
};
extern const KXX_MODULE aotx;

// An entry of the entity list (112 bytes).
struct AOTX_ENTRY {
    std::int32_t element;
    std::int32_t bplane;  // 0 when none
    double matrix[12];
    std::int32_t view;
    std::int32_t set;
};
static_assert(sizeof(AOTX_ENTRY) == 112);

// Objects of the layer map: a (background plane, view) pair and its DXF layer number.
struct AOTX_LAYER_MAP {
    std::int32_t bplane, view, layer;
};

extern OTM_TREE* aotx_XrefTree;   // {element, DXF entity}
extern OTM_TREE* aotx_LayerMap;   // AOTX_LAYER_MAP
extern OTM_TREE* aotx_LayerTable; // DXF layer names, 33 bytes
extern int aotx_ViewportID;
// Elements of the run whose mapping failed, each named in the log (ELEMENT_LEFT_OUT): the file
// written without them is a partial export.
extern long aotx_ElementsLost;
extern int aotx_Current_Dimension_System;

KXX_CODE aotx_Main();
KXX_CODE aotx_Initialize();
KXX_CODE aotx_Terminate();
KXX_CODE aotx_TraverseVELKA();
KXX_CODE aotx__ReadDraft(int model, OLM_LIST* list);
KXX_CODE aotx__ReadGeometricSets(int model, OLM_LIST* list);
KXX_CODE aotx__ReadSymbols(int model, OLM_LIST* list);
// How many of the details and symbols the last walk took on their own, to be written as
// blocks, no ditto or occurrence of the model places.
int aotx__UnplacedBlocksTaken(int model);
KXX_CODE aotx__AddElement(int element, int bplane, int view, int set, const double* matrix,
                          OLM_LIST* list);
int aotx_ProcessElement(int model, int element);
KXX_CODE aotx_DispatchList(OLM_LIST* list, OLM_LIST* map_info);
KXX_CODE aotx_DispatchEntity(int element, OLM_LIST* map_info);
KXX_CODE aotx__DispatchTextDim(int type, int form, int element, OLM_LIST* map_info);
KXX_CODE aotx__UnsupportedEntityMessage(int type, int form, int element);
// Names an element whose mapping failed with `status` in the log, the reason with it, and counts
// it among the run's losses.
void aotx__ElementLeftOut(int element, KXX_CODE status);
// The elements left out, counted by kind: past the message limit the log names no more of them.
void aotx__ResetLeftOut();
void aotx__IssueLeftOutSummary();
KXX_CODE aotx_SetDXFEntityHeader(int bplane, int view, int element);
KXX_CODE aotx_ProcessDrawViews(OLM_LIST* map_info);
int aotx__ProcessView(int view, int bplane);
int aotx__IsViewInfinite(int model, int view);
void aotx__GetViewMatrix(double angle, double scale, const double* origin, int mirror,
                         double* matrix);
int aotx__GetLayerNum(int bplane, int view);
KXX_CODE aotx__LoadStartFile(int model, const char* file);
KXX_CODE aotx_CreateTables();
KXX_CODE aotx_SetDXFHeaderInfo();
int aotx_GetAnnotationType(int element);
int aotx_IsSpaceElement(int model, int element);
int aotx_IsDrawElement(int model, int element);
int aotx_IsVisibleThroughFilters(int model, int view, int element);
int aotx_IsVisibleThroughDittoFilter(int model, int view, int ditto, int element);
// The layer filter rule: whether layer `layer` is visible under a filter of `kind` and `mask`
// (256 bytes) with `current` the current layer.
int aotx__LayerVisible(int kind, const unsigned char* mask, int current, int layer);
// The DXF layer names table of a run, with the names it was seen to hold kept beside it (in the
// tree's user data); deleted with them.
struct AOTX_LAYER_NAMES_SEEN {
    std::array<std::array<char, 33>, 64> names{};
};
OTM_TREE* aotx__NewLayerTable(OTM_COMPARE compare);
void aotx__DeleteLayerTable(OTM_TREE* tree);
// Adds a DXF layer name to the export's layer name table.
void aotx__AddLayerName(const char* name);

int aotx__IsModelOptionSet();
int aotx__IsPaperOptionSet();
int aotx__IsNomapOptionSet();
int aotx__IsViewOptionSet();
int aotx__IsExplodeOptionSet();
int aotx__IsProcessUnusedDetailOptionSet();
int aotx__IsProcessUnusedSymbolOptionSet();
int aotx__IsConceptOptionSet();

OTM_TREE* aotx__GetXrefTree();
OTM_TREE* aotx__GetLayerMap();
OTM_TREE* aotx__GetLayerTable();
