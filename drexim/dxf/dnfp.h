#pragma once
// The drawing reader (module DNFP, id 105): a DXF file read through the drawing kit into the
// current neutral DXF model, one neutral entity per drawing item.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dxf/dxfi.h"
#include "kit/ad.h"

inline constexpr int DNFP_ID = 105;
enum : KXX_CODE {
    DNFP_NULL_MEMPTR = 0x690001,
    DNFP_MALLOC_ERR = 0x690002,
    DNFP_REALLOC_ERR = 0x690003,
    DNFP_INVALID_ARG = 0x690004,
    DNFP_INVALID_OPTIONS = 0x690005,
    DNFP_TREE_ERR = 0x690006,
    DNFP_INITIALIZE_ERROR = 0x690007,
    DNFP_READ_ERROR = 0x690008,
    DNFP_INVALID_ENTITY = 0x690009,
    DNFP_ATTRIBUTE_FOUND = 0x69000a,
    DNFP_NAME_NOT_FOUND = 0x69000b,
    DNFP_DUPLICATE_HANDLE = 0x69000c,
    DNFP_INVALID_XDATA_APPID = 0x69000d,
    DNFP_INVALID_POLYLINE = 0x69000e,
    DNFP_INCOMPLETE_DATA = 0x69000f,
};
extern const KXX_MODULE dnfp;

KXX_CODE dnfp_Initialize();
KXX_CODE dnfp_Terminate();
// Reads the file into the current DXF model. `probe` is the file-type probe's description record
// (not used); `func`, when set, is called for every entity made.
KXX_CODE dnfp_ParseFile(int options, const char* file, void* probe, DXFI_ENTITY_FUNC func);

// ---- State of one read ---------------------------------------------------------------------

struct DNFP_STATE {
    AdDrawing dwg;
    AdObjHdr* objhdr;
    AdObj* obj;
    AdHeader* header;  // the loaded drawing's own header record
    AdEntHdr* enthdr;
    AdEnt* ent;
    AdTableRec* table;
    AdXdata* xdata;
    AdEntityList list;  // the kit entity list being walked
    // The last line type and layer found by handle: most entities share a few of them.
    AdHandle last_ltype, last_layer;
    bool have_ltype, have_layer;
    char ltype_name[256], layer_name[256];
    // The names of the first line types and layers found, by handle: a drawing's tables do not
    // change while its entities are read.
    std::vector<std::pair<AdHandle, std::string>> ltypes_found, layers_found;
    // Entity handles of the layer and line-type handles met, by the handle's low bits: a handle
    // keeps its entity handle for the whole read, and entities name a few layers in turn.
    struct RefSlot {
        AdHandle handle;
        MDA_PTR ptr;
        bool used;
    };
    std::array<RefSlot, 64> refs;
};
extern DNFP_STATE dnfp_g;

// A node of the handle and text-style registries: a handle's text and its entity handle or
// style number.
inline constexpr int kDnfpHandleText = 20;
struct DNFP_HANDLE_NODE {
    char text[kDnfpHandleText];
    std::int32_t value;
};
static_assert(sizeof(DNFP_HANDLE_NODE) == 24);
// One record of the block list per block made.
struct DNFP_BLOCK_RECORD {
    MDA_PTR db_ptr;
    char name[256];
    char handle[kDnfpHandleText];
};
static_assert(sizeof(DNFP_BLOCK_RECORD) == 280);

extern OTM_TREE* dnfp__EntPtrTree;
extern OTM_TREE* dnfp__HandStyleTree;
extern OLM_LIST* dnfp__BlockList;
extern int dnfp__CurStyle;
extern int dnfp__OnlyAcadXdata;
extern int dnfp__MultiPspaces;
extern DXFI_ENTITY_FUNC dnfp__DNFPFunc;
extern int dnfp__BlockFlag;
// Set when an entity fetched ahead (the one after an INSERT's attributes) waits in the kit
// records for the walker.
extern int dnfp__ReadAhead;
// Entities of kinds this reader does not turn into neutral entities, by kit kind (the last slot
// counts every class kind); each kind met is reported once per read.
inline constexpr int kDnfpSkipSlots = 37;
extern long dnfp__Skipped[kDnfpSkipSlots];

// Room for n items of T in the entity's memory, set into slot (none, and null, for n <= 0).
template <class T>
KXX_CODE dnfp__Array(void* entity, MDA_COUNT n, T*& slot) {
    slot = nullptr;
    if (n <= 0) return 0;
    return mda_Malloc(0, entity, sizeof(T) * std::size_t(n), &slot);
}

// ---- Kit calls -------------------------------------------------------------------------------

// The check after a kit call: a pending kit error is issued with its text, then cleared.
void dnfp__CheckKit();
// Init-data hooks and the audit message hook handed to the kit.
void dnfp__InstallInitHooks();
int dnfp__AuditHook(const char* text);
// Compare routine of both registries: byte-wise on the handle text.
int dnfp__CompHandles(const void* key, const void* node);

// ---- Sections ------------------------------------------------------------------------------

KXX_CODE dnfp__DispatchSection();
KXX_CODE dnfp__DispatchTable();
KXX_CODE dnfp__ParseHeader();
KXX_CODE dnfp__ParseLayerTable();
KXX_CODE dnfp__ParseLineTypeTable();
KXX_CODE dnfp__ParseTextStyleTable();
KXX_CODE dnfp__ParseApplicationTable();
KXX_CODE dnfp__ParseUCSTable();
KXX_CODE dnfp__ParseViewPortTable();
KXX_CODE dnfp__ParseViewTable();
KXX_CODE dnfp__CreateDimStyleFromHeader();
KXX_CODE dnfp__ParseDimensionStyleTable();
// The style that dimensions, leaders and tolerances take when the drawing has not theirs.
struct DNFP_UNNAMED_DIMSTYLE {
    AdHandle handle;
    char name[33];
};
extern DNFP_UNNAMED_DIMSTYLE dnfp__UnnamedDimStyle;
// The dimension variables of a style entry and their groups in the kit's DIMSTYLE record.
struct DNFP_DIM_REAL {
    double dxf_dimension_style_table_data::*field;
    int code;
};
struct DNFP_DIM_INT {
    std::int32_t dxf_dimension_style_table_data::*field;
    int code;
};
extern const DNFP_DIM_REAL dnfp__DimReals[];
extern const DNFP_DIM_INT dnfp__DimInts[];
extern const int dnfp__DimRealCount, dnfp__DimIntCount;
KXX_CODE dnfp__DispatchEntity(int options);
KXX_CODE dnfp__ReadEnts(AdEntityList list);
KXX_CODE dnfp__DispatchBlock();
KXX_CODE dnfp__ParseBlock();
KXX_CODE dnfp__DefineBlock(MDA_PTR block, const char* name, const AdHandle* handle);
KXX_CODE dnfp__CreateBlockRecordTable();
KXX_CODE dnfp__ResolveInsertBlockName(int options);

// ---- Handles and entity creation -----------------------------------------------------------

KXX_CODE dnfp__GetPtrFromHandle(const char* text, MDA_PTR* ptr);
// The entity handle of a handle text known not to be 0, reserved when there is none yet.
KXX_CODE dnfp__PtrOfHandle(const char* text, MDA_PTR* ptr);
KXX_CODE dnfp__GetPtrFromObjHandle(const AdHandle* handle, MDA_PTR* ptr);
MDA_PTR dnfp__ObjHandleBeenCreated(const AdHandle* handle);
KXX_CODE dnfp__GetStyleFromHandle(const AdHandle* handle, std::int32_t* style);
KXX_CODE dnfp__CreateEntity(int options, const AdHandle* handle, const AdHandle* owner,
                            void* entity, MDA_PTR* ptr);

// ---- Entities ------------------------------------------------------------------------------

KXX_CODE dnfp__GetEntityData(MDA_PTR* ptr);
KXX_CODE dnfp__MapSubent(DXF_HDR* hdr);
KXX_CODE dnfp__MapExtEntData(DXF_XED* xed, void* entity, std::int32_t table_entry);
KXX_CODE dnfp__ReadExtEntData(AdBlob stream, DXF_XED* xed, void* owner, std::int32_t table_entry);
// The frame of a per-kind parser: allocates the kind's form 0, fills the common data, lets
// `fill` copy the kind's own fields, takes form `ext_tf` when the entity has a thickness (0 for
// kinds without one), enters it under its handle, calls the callback and unlocks it. With
// `defaults` the entity takes its dictionary defaults before it is filled.
using DNFP_FILL = KXX_CODE (*)(void* entity);
KXX_CODE dnfp__ParseEntity(MDA_TF tf, MDA_TF ext_tf, DNFP_FILL fill, MDA_PTR* ptr,
                           bool defaults = false);
// The fields that several kinds hold in the same place of their records.
KXX_CODE dnfp__FillTwoPoints(void* entity);
KXX_CODE dnfp__FillCorners(void* entity);
// The next entity of the list being walked into the kit records: the one read ahead, when
// there is one, else a new one; false after the last.
bool dnfp__NextEntity(AdEntityList list);
KXX_CODE dnfp__ParseLine(MDA_PTR* ptr);
KXX_CODE dnfp__ParsePoint(MDA_PTR* ptr);
KXX_CODE dnfp__ParseCircle(MDA_PTR* ptr);
KXX_CODE dnfp__ParseArc(MDA_PTR* ptr);
KXX_CODE dnfp__ParseEllipse(MDA_PTR* ptr);
KXX_CODE dnfp__ParseRay(MDA_PTR* ptr);
KXX_CODE dnfp__ParseXline(MDA_PTR* ptr);
KXX_CODE dnfp__ParseTrace(MDA_PTR* ptr);
KXX_CODE dnfp__ParseSolid(MDA_PTR* ptr);
KXX_CODE dnfp__Parse3DLine(MDA_PTR* ptr);
KXX_CODE dnfp__Parse3DFace(MDA_PTR* ptr);
KXX_CODE dnfp__ParseInsert(MDA_PTR* ptr);
KXX_CODE dnfp__ParseText(MDA_PTR* ptr);
KXX_CODE dnfp__ParseMtext(MDA_PTR* ptr);
KXX_CODE dnfp__ParseArctext(MDA_PTR* ptr);
KXX_CODE dnfp__ParseRtext(MDA_PTR* ptr);
KXX_CODE dnfp__ParseAttributeDefinition(MDA_PTR* ptr);
KXX_CODE dnfp__ParseAttributeInstance(MDA_PTR* ptr);
KXX_CODE dnfp__ParsePolylineForms(MDA_PTR* ptr);
KXX_CODE dnfp__ParseVertex(MDA_PTR* ptr);
KXX_CODE dnfp__ParseLWPolyline(MDA_PTR* ptr);
KXX_CODE dnfp__ParseDimension(MDA_PTR* ptr);
// The name of the text style of a handle into a 256-byte field.
void dnfp__StyleName(const AdHandle& handle, char* name);
// A text owned by the entity, in a buffer of at least `size` bytes.
KXX_CODE dnfp__CopyText(void* entity, std::string_view text, std::size_t size, char** out);
// Counts an entity of a kind without parser.
void dnfp__SkipEntity(int kind);

// ---- Shared with the writer ----------------------------------------------------------------

// Angles the neutral model holds in degrees and the kit in radians.
double dnfp__ToDegrees(double radians);
// Copies a point of the kit into three doubles and back.
void dnfp__CopyPoint(const AdPoint& from, double* to);
AdPoint dnfp__Point(const double* from);

// The header variables copied straight, with their fields in the header entity.
struct DNFP_HEADER_FIELD {
    enum Kind : std::uint8_t { Int, Real, Pt2, Pt3, Date, Text };
    const char* variable;
    std::size_t offset;
    Kind kind;
    std::size_t size;  // of a text field
};
extern const DNFP_HEADER_FIELD dnfp__HeaderFields[];
extern const int dnfp__HeaderFieldCount;
// The current entries of the header found by handle: name field, pointer field, variable, table
// searched (a kit table, or -2 for a multiline style object).
struct DNFP_HEADER_REF {
    const char* variable;
    std::size_t name;  // offset of the name field; 0 for a pointer-only variable
    std::size_t ptr;
    int table;
};
extern const DNFP_HEADER_REF dnfp__HeaderRefs[];
extern const int dnfp__HeaderRefCount;

// The walk of one symbol table: container and entries, each entry's own fields from `fill`.
struct DNFP_TABLE_WALK {
    int table;  // kit table
    MDA_TF container_tf, entry_tf;
    const char* name;
    void (*start)(AdDrawing);
    long (*count)(AdDrawing);
    int (*get)(AdDrawing, AdTableRec*);
    KXX_CODE (*fill)(void* entry);
};
KXX_CODE dnfp__ParseTable(const DNFP_TABLE_WALK& walk);

// ---- Further entity kinds, objects and classes ----------------------------------------------

// A stream of an item that the kit cannot hand out: INCOMPLETE_DATA (a warning) naming `what`
// and the item's handle.
void dnfp__WarnIncomplete(const char* what, const AdHandle& handle);
KXX_CODE dnfp__ParseSpline(MDA_PTR* ptr);
KXX_CODE dnfp__ParseHatch(MDA_PTR* ptr);
KXX_CODE dnfp__ParseLeader(MDA_PTR* ptr);
KXX_CODE dnfp__ParseTolerance(MDA_PTR* ptr);
KXX_CODE dnfp__ParseShape(MDA_PTR* ptr);
KXX_CODE dnfp__ParseViewPort(MDA_PTR* ptr);
KXX_CODE dnfp__ParseMline(MDA_PTR* ptr);
KXX_CODE dnfp__Parse3DSolid(MDA_PTR* ptr);
KXX_CODE dnfp__ParseBody(MDA_PTR* ptr);
KXX_CODE dnfp__ParseRegion(MDA_PTR* ptr);
KXX_CODE dnfp__ParseProxy(MDA_PTR* ptr);
// The DXF name of a proxy entity the last file read holds, "" for another entity.
const char* dnfp__ProxyName(MDA_PTR ptr);
void dnfp__ForgetProxyNames();
// What the kit set aside for an entity it flagged (kEntRealUnread, kEntOwnerMoved), by the
// entity's handle text: noted from the kit records while its header is mapped, and kept until
// the next read. A part (a vertex) whose real was not read passes that to its whole.
struct DNFP_ENTITY_NOTE {
    int unread_code;  // the group of the first real not read, or 0
    char unread_text[48];
    char owner_handle[kDnfpHandleText];  // the owner the file gave, or empty
    char owner_name[256];                // its block's name, empty when it is no block
};
void dnfp__NoteEntity(const char* handle);
void dnfp__NoteUnreadPart(const char* part, const char* whole);
const DNFP_ENTITY_NOTE* dnfp__EntityNote(const char* handle);
void dnfp__ForgetEntityNotes();
// The name of the first layout of paper space, which the model holds no block of; empty when the
// file names none. Kept until the next read.
extern std::string dnfp__PaperLayoutName;
// The modeler data of a 3DSOLID, BODY or REGION, whose kind names the warning.
KXX_CODE dnfp__FillModeler(void* entity, const char* kind);

// The object walk and its readers, each of the object in the kit object records.
KXX_CODE dnfp__DispatchObject(int options);
KXX_CODE dnfp__DispatchClasses(int options);
// The frame of an object reader: allocation, extended data from release 13 on, `fill`, entry
// under the object's handle, callback, unlock.
KXX_CODE dnfp__ParseObject(MDA_TF tf, DNFP_FILL fill);
KXX_CODE dnfp__ParseMainDictionaryObject();
KXX_CODE dnfp__ParseDictionaryObject();
KXX_CODE dnfp__ParseDictionarywdfltObj();
KXX_CODE dnfp__ParseGroupObject();
KXX_CODE dnfp__ParseLayoutObject();
KXX_CODE dnfp__ParseMlineStyleObject();
KXX_CODE dnfp__ParseUnsupportedObject();
// `count` handles of a stream into an array owned by `owner`; a stream that cannot be read
// gives INCOMPLETE_DATA with `label` and an empty array.
KXX_CODE dnfp__ReadHandleStream(AdBlob blob, long count, const char* label, void* owner,
                                MDA_COUNT* n, MDA_PTR** array);
// The entries of the dictionary in the kit object record; with `strict`, an entry whose handle
// cannot be resolved ends the reading.
KXX_CODE dnfp__ReadDictionaryItems(const char* label, bool strict, void* owner, MDA_COUNT* n,
                                   dxf_dictionary_object_soft_ptr** items);
// The dimension style of a leader or tolerance: its handle, or the UNNAMED style's when the
// drawing has no entry of that handle; the entry's name into `name`.
AdHandle dnfp__LeaderStyle(const AdHandle& handle, char* name, std::size_t size);

// The fields an attribute definition and an attribute share with a text, from the kit record.
template <class A>
KXX_CODE dnfp__FillAttributeFields(A* e) {
    const AdProps& p = dnfp_g.ent->props;
    dnfp__CopyPoint(p.point(10), e->txtstr);
    e->height = p.real(40);
    e->aflag = static_cast<std::int8_t>(p.integer(70));
    e->flen = static_cast<std::int16_t>(p.integer(73));
    e->rang = dnfp__ToDegrees(p.real(50));
    e->xscale = p.real(41, 1.0);
    e->oang = dnfp__ToDegrees(p.real(51));
    e->tflag = static_cast<std::int8_t>(p.integer(71));
    e->hjust = static_cast<std::int8_t>(p.integer(72));
    e->vjust = static_cast<std::int8_t>(p.integer(74));
    const AdPoint aln = p.point(11);
    e->xyzaln[0] = aln.x;
    e->xyzaln[1] = aln.y;
    const AdHandle style = p.handle(7);
    if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&style, &e->shapefileobjhandle); rc != 0) return rc;
    dnfp__StyleName(style, e->tstyle);
    return 0;
}
