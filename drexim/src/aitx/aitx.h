#pragma once
// The import driver (module AITX, id 202): reads the exchange file into the DXF model, sorts its
// entities into the working lists, prepares the host model, dispatches every entity to its import
// mapping routine and writes a scratch host model into its library.
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/olm/olm.h"
#include "kxelib/otm/otm.h"

inline constexpr int AITX_ID = 202;
enum : KXX_CODE {
    AITX_MEMORY_ERR = 0xca0001,
    AITX_UNSUPPORTED_DXF_ENTITY = 0xca0002,
    AITX_VELKA_CREATE_ERR = 0xca0003,
    AITX_VELKA_WRITE_ERR = 0xca0004,
    AITX_VELKA_DDNAME_ERR = 0xca0005,
    AITX_VELKA_GET_CUR_DRAFT = 0xca0006,
    AITX_VELKA_CREATE_DRAFT = 0xca0007,
    AITX_VELKA_SET_CUR_DRAFT = 0xca0008,
    AITX_VLKGEO_GENERIC_ERROR = 0xca0009,
    AITX_VELKA_MODEL_CREATION = 0xca000a,
    AITX_DXF_HATCH_UNSUPPORTED_IN_SPACE = 0xca000b,
    AITX_VELKA_GET_DIM_STD = 0xca000c,
    AITX_VELKA_GET_UNITS = 0xca000d,
    AITX_DIMENSION_UNSUPPORTED_IN_SPACE = 0xca000e,
    AITX_ENTITY_LEFT_OUT = 0xca000f,
    AITX_UNUSED_BLOCK_LEFT_OUT = 0xca0010,
    AITX_REAL_NOT_READ = 0xca0011,
    AITX_OWNER_NOT_ITS_SPACE = 0xca0012,
    AITX_LAYOUT_LEFT_OUT = 0xca0013,
    AITX_SPACES_SUMMARY = 0xca0014,
    AITX_SPACES_COUNT = 0xca0015,
    AITX_SPACES_TOTAL = 0xca0016,
    AITX_LEFT_OUT_SUMMARY = 0xca0017,
    AITX_NESTING_CUT = 0xca0018,
};
extern const KXX_MODULE aitx;

// Objects of the xref tree: {DXF entity, host element}, by the entity.
extern OTM_TREE* aitx_XrefTree;
OTM_TREE* aitx__GetXrefTree();
int aitx_CmpXref(const void* a, const void* b);

// A record of the layer list.
struct AITX_LAYER {
    MDA_PTR layer;        // the layer record
    std::int32_t mapped;  // 1 when the name is in the layer table
    std::int32_t hidden;  // 1 when the layer is off or frozen
    std::int32_t host;    // the host layer of the name
};
static_assert(sizeof(AITX_LAYER) == 16);

KXX_CODE aitx_Main();
KXX_CODE aitx_Initialize();
KXX_CODE aitx_Terminate();
int aitx_BuildList(MDA_PTR ptr);
KXX_CODE aitx_DispatchList(OLM_LIST* list, OLM_LIST* map_info, int* bplane, int* view);
KXX_CODE aitx_DispatchEntity(MDA_PTR ptr, OLM_LIST* map_info);
// POLYLINE and LWPOLYLINE by the polyline mapping and the target.
KXX_CODE aitx__DispatchPolyline(MDA_PTR ptr, OLM_LIST* map_info);
KXX_CODE aitx__DispatchLWPolyline(MDA_PTR ptr, OLM_LIST* map_info);
// An entity that makes no host element is named in the log by kind and handle; the count of those
// left out with a fatal message or a refusal of the host (the model full, outside its dimension)
// is the run's loss; the count of all of them is the one the caller is given.
void aitx__LeftOut(MDA_PTR ptr, bool fatal);
extern long aitx_EntitiesLost, aitx_EntitiesNamed;
// An entity whose geometry holds a real the kit could not read, noted by the sorting walk, is
// left out as a loss, named with the group, when it comes to be dispatched: true when it was.
void aitx__NoteUnread(MDA_PTR ptr);
bool aitx__LeftOutUnread(MDA_PTR ptr);
// An entity of a space (model space or a layout of paper space) imported or left out, for the
// run report's count by kind.
void aitx__CountSpaceEntity(MDA_PTR ptr, bool made);
void aitx__ForgetLeftOut();
// The run report's counts by kind: of the spaces' entities imported and left out, and of all
// the entities left out, which the message limit does not stop.
void aitx_OutputLeftOutSummary();
// The entities of the paper-space layouts the import does not take, named and counted by
// layout once the lists are dispatched.
void aitx__LayoutsLeftOut();
extern long aitx_PaperEntitiesLeftOut;  // of the first layout, by the sorting walk
// aitx_DispatchEntity for an entity of a list or of a block: one it makes nothing of with an
// error goes to aitx__LeftOut.
KXX_CODE aitx__DispatchOrLeftOut(MDA_PTR ptr, OLM_LIST* map_info);
// Blocks that no insert made a detail of, named once the entities are dispatched.
void aitx__UnusedBlocksLeftOut();
KXX_CODE aitx__CreateVELKA();
KXX_CODE aitx_InitializeVELKAModel(int model);
KXX_CODE aitx_FormatVELKA();
KXX_CODE aitx_SelectVelkaWindow();

int aitx__IsSpaceOptionSet();
int aitx_IsViewOptionSet();
int aitx__IsCompositeOptionSet();
int aitx_IsConceptOptionSet();
int aitx__IsOutOfScaleOptionSet();
int aitx__IsFreeTextOptionSet();
int aitx__IsTextScaleLinkOptionSet();
