#pragma once
// The drawing writer (module DNFF, id 106): the current neutral DXF model written through the
// drawing kit as a DXF file of the release and kind the model asks for.
#include <cstdint>
#include <vector>
#include <string_view>

#include "dxf/dnfp.h"
#include "dxf/dxfi.h"
#include "kit/ad.h"

inline constexpr int DNFF_ID = 106;
enum : KXX_CODE {
    DNFF_NULL_MEMPTR = 0x6a0001,
    DNFF_MALLOC_ERR = 0x6a0002,
    DNFF_REALLOC_ERR = 0x6a0003,
    DNFF_INVALID_ARG = 0x6a0004,
    DNFF_INVALID_OPTIONS = 0x6a0005,
    DNFF_TREE_ERR = 0x6a0006,
    DNFF_OPEN_ERROR = 0x6a0007,
    DNFF_NO_ENTITY_FOUND = 0x6a0008,
    DNFF_NO_TABLES_FOUND = 0x6a0009,
    DNFF_NAME_NOT_FOUND = 0x6a000a,
    DNFF_NAME_TRAVERSAL_ERROR = 0x6a000b,
    DNFF_LIST_ERROR = 0x6a000c,
    DNFF_ADD_ERROR = 0x6a000d,
    DNFF_REMOVE_ERROR = 0x6a000e,
    DNFF_TOO_MANY_HEADERS = 0x6a000f,
    DNFF_INVALID_ENTRY = 0x6a0010,
    DNFF_VERSION_13_ENTITY_FOUND = 0x6a0011,
    DNFF_ENT_WRITE_ERR = 0x6a0012,
    DNFF_FILE_ERR = 0x6a0013,
    DNFF_BAD_HATCH = 0x6a0014,
    DNFF_HEADER_RESOLUTION = 0x6a0015,
};
extern const KXX_MODULE dnff;

KXX_CODE dnff_Initialize();
KXX_CODE dnff_Terminate();
// Writes the current DXF model to the file; `func`, when set, is called for every entity written.
KXX_CODE dnff_FormatFile(int options, const char* file, DXFI_ENTITY_FUNC func);

// ---- State of one write --------------------------------------------------------------------

struct DNFF_STATE {
    AdDrawing dwg;
    AdObjHdr* objhdr;
    AdObj* obj;
    AdHeader* header;  // the new drawing's header variables, written back at the end
    AdEntHdr* enthdr;
    AdEntHdr* seekhdr;  // scratch records of the look-ups
    AdEnt* ent;
    AdEnt* seekent;
    AdTableRec* table;
    AdXdata* xdata;
    AdEntityList list;     // model space, or the block being written
    AdEntityList pslist;   // paper space
    MDA_APP_DATA* written;  // one word per entity: 1 once added to the drawing
    int model;
    int version;            // the model's file version
    MDA_PTR header_ptr;     // the model's header entity, 0 when it has none
    AdHandle bylayer, byblock;  // the drawing's line types of these names
    short lwpline_kind;         // the drawing's kind number of LWPOLYLINE, 0 until it is had
};
extern DNFF_STATE dnff_g;

// A node of the entity-handle tree: an entity handle and the text of its kit handle.
struct DNFF_PTR_NODE {
    MDA_PTR ptr;
    char text[kDnfpHandleText];
};
static_assert(sizeof(DNFF_PTR_NODE) == 24);

enum : int { DNFF_TABLES, DNFF_BLOCKS, DNFF_DRAWABLE, DNFF_OBJECTS, DNFF_INSERTS, DNFF_LISTS };
// The entities of other models than the one written; those of that model are kept beside it
// by number (dnff__GetObjhandleFromPtr).
extern OTM_TREE* dnff__EntHandleTree;
extern AdHandle dnff__ZeroHandle;
extern MDA_ENTITY_LIST* dnff__EntityList;
extern DXFI_ENTITY_FUNC dnff__Link;
extern int dnff__VportFlags;
extern int dnff__MultiPspaces;
extern int dnff__processing_blocks;
extern int dnff__default_viewport_created;
extern int dnff__HeaderCount;

int dnff__CompPtrs(const void* key, const void* node);
KXX_CODE dnff__CreateLists(MDA_PTR ptr);
KXX_CODE dnff__DispatchEntries();
KXX_CODE dnff__FormatEntityData(MDA_PTR ptr);
KXX_CODE dnff__RemoveEntry(int list, MDA_PTR ptr);

// Common entity data.
// `fresh`, when given, tells whether the handle was made by this call (no item holds it yet).
KXX_CODE dnff__GetObjhandleFromPtr(MDA_PTR ptr, AdHandle* handle, bool* fresh = nullptr);
// Forgets the handles kept beside the entity-handle tree (the tree goes with its write).
void dnff__ForgetHandles();
// Enters an entity's kit handle, in place of any it had.
void dnff__EnterHandle(MDA_PTR ptr, const AdHandle& h);
// The handle held for an entity, without making one: false when none is held.
bool dnff__FindHandle(MDA_PTR ptr, AdHandle* handle);
KXX_CODE dnff__FormatSubent(const DXF_HDR* hdr);
KXX_CODE dnff__FormatExtrusions(const DXF_HDR* hdr);
KXX_CODE dnff__FormatExtEntData(const DXF_XED* xed, AdBlob* stream);
KXX_CODE dnff_FormatEntity(MDA_PTR ptr);
// The frame of a per-kind writer: kind `kind` set and (with `reset`) the records reset, entity
// locked, skipped when it belongs to a block outside the block pass, common data and `fill`,
// completion, then `after` (the items that follow it), unlock.
using DNFF_FILL = KXX_CODE (*)(const void* entity);
KXX_CODE dnff__FormatEntityFrame(MDA_PTR ptr, int kind, DNFF_FILL fill, DNFF_FILL after = nullptr,
                                 bool reset = true);
// An entity that belongs to a block definition.
bool dnff__InBlock(const DXF_HDR& hdr);
// Degrees of the neutral model to the kit's radians, from 0 up.
double dnff__ToRadians(double degrees);
double dnff__Positive(double radians);
// The first entity of a kind in the current model whose text field equals `name` exactly.
KXX_CODE dnff__FindExact(int tfi, std::size_t offset, const char* name, MDA_PTR* found);
// Look-ups by name answered from an index of each kind's names while a write reads the model
// (on), or by walking the kind's entities (off); either way the index is forgotten.
void dnff__IndexNames(bool on);

// Stock objects, classes, blocks, header, tables.
KXX_CODE dnff__RegisterStockObjects();
KXX_CODE dnff__DispatchClasses(int options);
KXX_CODE dnff__DispatchBlocks();
KXX_CODE dnff__FindKitMlineStyle(const char* name, AdHandle* handle);
KXX_CODE dnff__FindModelMlineStyle(const char* name, MDA_PTR* found);
KXX_CODE dnff__FormatHeader(MDA_PTR header);
KXX_CODE dnff__FormatLineTypeTable(MDA_PTR table);
KXX_CODE dnff__FormatLayerTable(MDA_PTR table);
KXX_CODE dnff__FormatTextStyleTable(MDA_PTR table);
KXX_CODE dnff__FormatApplicationTable(MDA_PTR table);
KXX_CODE dnff__FormatUCSTable(MDA_PTR table);
KXX_CODE dnff__FormatDimensionStyleTable(MDA_PTR table);
KXX_CODE dnff__FormatViewPortTable(MDA_PTR table);
KXX_CODE dnff__FormatViewTable(MDA_PTR table);

// Entities.
KXX_CODE dnff__WriteTwoPoints(const void* entity);
KXX_CODE dnff__WriteCorners(const void* entity);
// An entry stored in the drawing: it replaces the drawing's entry of its handle, or is added.
void dnff__StoreEntry(AdTableRec* rec, int (*seek)(AdDrawing, const AdHandle*, AdTableRec*),
                      int (*replace)(AdDrawing, const AdTableRec*), int (*add)(AdDrawing, AdTableRec*));
// The drawing's first entry of a table whose lower-cased name is `lower`, by a walk.
AdHandle dnff__FindDrawingEntry(void (*start)(AdDrawing), long (*count)(AdDrawing),
                                int (*get)(AdDrawing, AdTableRec*), const char* lower);
KXX_CODE dnff__FormatLine(MDA_PTR ptr);
KXX_CODE dnff__FormatPoint(MDA_PTR ptr);
KXX_CODE dnff__FormatCircle(MDA_PTR ptr);
KXX_CODE dnff__FormatArc(MDA_PTR ptr);
KXX_CODE dnff__FormatEllipse(MDA_PTR ptr);
KXX_CODE dnff__FormatRay(MDA_PTR ptr);
KXX_CODE dnff__FormatXline(MDA_PTR ptr);
KXX_CODE dnff__FormatTrace(MDA_PTR ptr);
KXX_CODE dnff__FormatSolid(MDA_PTR ptr);
KXX_CODE dnff__Format3DLine(MDA_PTR ptr);
KXX_CODE dnff__Format3DFace(MDA_PTR ptr);
KXX_CODE dnff__FormatInsert(MDA_PTR ptr);
KXX_CODE dnff__FormatText(MDA_PTR ptr);
KXX_CODE dnff__FormatMtext(MDA_PTR ptr);
KXX_CODE dnff__FormatArctext(MDA_PTR ptr);
KXX_CODE dnff__FormatRtext(MDA_PTR ptr);
KXX_CODE dnff__FormatAttributeDefinition(MDA_PTR ptr);
KXX_CODE dnff__FormatAttributeInstance(MDA_PTR ptr);
KXX_CODE dnff__FormatPolylineForms(MDA_PTR ptr);
KXX_CODE dnff__FormatVertex(MDA_PTR ptr);
KXX_CODE dnff__FormatLWPolyline(MDA_PTR ptr);
KXX_CODE dnff__FormatDimension(MDA_PTR ptr);
// The kit handle of the style of a text (`text`: fallback on the current style, the style found
// kept in the entity) or of an attribute (fallback none).
KXX_CODE dnff__TextStyleHandle(MDA_PTR* style, const char* name, bool text, AdHandle* out);
// The style of an arc-aligned or remote text, "standard" when it has none.
KXX_CODE dnff__ArcRtextStyle(MDA_PTR* style, AdHandle* out);
// A text cut to `limit` characters; empty for none.
std::string_view dnff__TextString(const char* text, std::size_t limit);
// Whether an entity handle names a live entity of the type.
bool dnff__IsKind(MDA_PTR ptr, int type);
// A sequence end after an insert's attributes or a polyline's vertices.
KXX_CODE dnff__FormatSeqend();

// The entry step of a table writer: each entry of the table reset by `reset`, given its kit
// handle and extended data, filled by `fill` and stored by `store`; the table then leaves the
// table list (`keep_empty`: also a table without entries).
struct DNFF_TABLE_WRITE {
    void (*reset)(AdTableRec*);
    KXX_CODE (*fill)(const void* entry, AdTableRec* rec);
    void (*store)(const void* entry, AdTableRec* rec);
    bool remove_empty;
};
KXX_CODE dnff__FormatTable(MDA_PTR table, const DNFF_TABLE_WRITE& how);
// The current entry a header variable names, when set.
AdHandle dnff__CurrentEntry(const char* variable);
void dnff__SetCurrentEntry(const char* variable, const AdHandle& h);

// ---- Further entity kinds and objects -------------------------------------------------------

KXX_CODE dnff__FormatSpline(MDA_PTR ptr);
KXX_CODE dnff__FormatHatch(MDA_PTR ptr);
KXX_CODE dnff__FormatLeader(MDA_PTR ptr);
KXX_CODE dnff__FormatTolerance(MDA_PTR ptr);
KXX_CODE dnff__FormatShape(MDA_PTR ptr);
KXX_CODE dnff__FormatMline(MDA_PTR ptr);
KXX_CODE dnff__Format3DSolid(MDA_PTR ptr);
KXX_CODE dnff__FormatBody(MDA_PTR ptr);
KXX_CODE dnff__FormatRegion(MDA_PTR ptr);
// The modeler data of a 3DSOLID, BODY or REGION.
KXX_CODE dnff__FormatModeler(const void* entity);
KXX_CODE dnff__FormatViewPort(MDA_PTR ptr);
// The paper-space viewport of a drawing shown in paper space, made in the model and written.
KXX_CODE dnff__FormatPSpaceViewPort();
KXX_CODE dnff__DispatchGroupObjects();
KXX_CODE dnff__DispatchMlineStyleObjects();

// One of the new drawing's own dictionaries, taking new items: found by its shadow handle,
// its item stream appended to (or made), stored back by Store(). A drawing without it takes
// none.
struct DNFF_DICTIONARY {
    explicit DNFF_DICTIONARY(AdShadow which);
    void Add(const char* name, const AdHandle& item);
    void Store();
    // A new stream holding the dictionary's handle: the one reactor of an item of it.
    AdBlob Reactor() const;
    AdHandle handle;
    AdObjHdr hdr;
    AdObj obj;
    AdBlobCursor out = nullptr;
    bool found = false;
    bool appending = false;
};
// Writes the paper-space default viewport when the drawing needs it and has none yet.
KXX_CODE dnff__DefaultViewPort();
// The model's entities of a kind (by its index), in list order.
std::vector<MDA_PTR> dnff__EntitiesOfKind(int tfi);
