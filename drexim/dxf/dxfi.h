#pragma once
// The neutral DXF model (module DXFI, id 100): its dictionary dxfi_ddf, the model user record,
// the model kind's callbacks, the header defaults, look-ups by name and the layer tree, the
// default entity header and its stack, and the import attribute callback. DMAP (id 108) is only
// a registered message family.
#include <cstdint>

#include "dxf/dxfi_entities.h"
#include "kxelib/ddf/ddf.h"
#include "kxelib/eam/eam.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/olm/olm.h"
#include "kxelib/otm/otm.h"

// ---- Dictionary ----------------------------------------------------------------------------

extern const DDF dxfi_ddf;
// Set by dxfi_Initialize.
extern const DDF* dxfi__DDF;

// ---- Model user record ---------------------------------------------------------------------

// One per DXF model; the model's user data.
struct DXFI_MODEL_INFO {
    MDA_PTR hdr_ptr;       // the model's dxf_header entity, 0 while there is none
    dxf_header* hdr_addr;  // its memory; it stays locked while the model lives
    std::int32_t version;  // 9, 10, 11, 12, 13, 14 or 2000
    std::int32_t file_type;  // 2 DXF text, 3 binary DXF, 4 DWG (the file-type probe's kinds)
};
inline constexpr std::int32_t kDxfiInitialVersion = 14;
// The user record of the DXF model made current last; 0 after start.
extern DXFI_MODEL_INFO* dxfi__CurModelInfo;

// A routine called for every entity the reader creates or the writer formats.
using DXFI_ENTITY_FUNC = void (*)(MDA_PTR ptr, void* entity);

// ---- Messages ------------------------------------------------------------------------------

inline constexpr int DXFI_ID = 100;
inline constexpr int DMAP_ID = 108;
enum : KXX_CODE {
    DXFI_MALLOC_ERROR = 0x640001,
    DXFI_NULL_MEMPTR = 0x640002,
    DXFI_FILE_EXISTS = 0x640003,
    DXFI_MODEL_EMPTY = 0x640004,
    DXFI_MODEL_NOT_EMPTY = 0x640005,
    DXFI_NO_FORMAT_DWG_R13 = 0x640006,
    DXFI_INVALID_PARSE_MODEL = 0x640007,
    DXFI_INVALID_FORMAT_MODEL = 0x640008,
    DXFI_DWG_PARSE_UNSUPPORTED = 0x640009,
    DXFI_DWG_FORMAT_UNSUPPORTED = 0x64000a,
    DXFI_TRELLIFORM_ERR = 0x64000b,
};
enum : KXX_CODE {
    DMAP_NULL_MEMPTR = 0x6c0001,
    DMAP_MALLOC_ERR = 0x6c0002,
    DMAP_REALLOC_ERR = 0x6c0003,
    DMAP_INVALID_ARG = 0x6c0004,
    DMAP_INVALID_OPTIONS = 0x6c0005,
    DMAP_INVALID_PARAMETER = 0x6c0006,
    DMAP_INTERNAL_ERR = 0x6c0007,
};
extern const KXX_MODULE dxfi;
extern const KXX_MODULE dmap;

// ---- Start, stop and the model kind --------------------------------------------------------

KXX_CODE dxfi_Initialize();
KXX_CODE dxfi_Terminate();
KXX_CODE dmap_Initialize();
KXX_CODE dmap_Terminate();
KXX_CODE dxfi_InitModelInfo(int options, MDA_MODEL_INFO* info);

// Options of the parse and format entries.
enum : int {
    DXFI_PARSE_NOT_EMPTY = 8,    // read into a model that holds more than its header
    DXFI_FORMAT_OVERWRITE = 4,   // replace an existing file
    DXFI_CONVERT_POLYLINES = 0x80,
    DXFI_AUDIT = 0x100,
    DXFI_ONLY_ACAD_XDATA = 0x200,
    DXFI_MULTI_PSPACES = 0x1000,
};
KXX_CODE dxfi_ParseFile(int options, int model, const char* file, DXFI_ENTITY_FUNC func);
KXX_CODE dxfi_FormatFile(int options, int model, const char* file, DXFI_ENTITY_FUNC func);
// The model kind's slots.
KXX_CODE dxfi__ParseSlot(int options, int model, const char* file, int reserved);
KXX_CODE dxfi__FormatSlot(int options, int model, const char* file, int reserved);
KXX_CODE dxfi__AllocateModel(int options, int model);
KXX_CODE dxfi__ReleaseHeader(int options, int model);
KXX_CODE dxfi__RestoreEnd(int options, int model);
KXX_CODE dxfi__FreeModel(int options, int model);
KXX_CODE dxfi__SetCurModel(int model);
// The user record of a model in use, or null.
DXFI_MODEL_INFO* dxfi__ModelInfo(int model);
// Whether the number names a model in use that is typed by dxfi_ddf.
bool dxfi__IsDxfModel(int model);

// ---- Header defaults -----------------------------------------------------------------------

KXX_CODE dxfi_InitHeader(int options, dxf_header* header);

// ---- Look-ups and the layer tree -----------------------------------------------------------

KXX_CODE dxfi_FindAppIDByName(const char* name, MDA_PTR* found);
KXX_CODE dxfi_FindBlockByName(const char* name, MDA_PTR* found);
KXX_CODE dxfi_FindDimStyleByName(const char* name, MDA_PTR* found);
KXX_CODE dxfi_FindLayerByName(const char* name, MDA_PTR* found);
KXX_CODE dxfi_FindLineTypeByName(const char* name, MDA_PTR* found);
KXX_CODE dxfi_FindTextStyleByName(const char* name, MDA_PTR* found);
KXX_CODE dxfi_FindUCSByName(const char* name, MDA_PTR* found);
KXX_CODE dxfi_FindViewPortByName(const char* name, MDA_PTR* found);
// The family's walk: the first entity of kind `tf` in the current model whose name field (at
// byte `offset` of the entity) equals `name` ignoring case.
KXX_CODE dxfi__FindByName(MDA_TF tf, std::size_t offset, const char* name, MDA_PTR* found);

// Copies of the layer entries of the last parsed model, by exact name; 0 before the first parse.
extern OTM_TREE* dxfi__LayerTree;
// Counts the layer trees made, so that what was found in one is not taken for another.
extern unsigned dxfi__LayerTreesMade;
KXX_CODE dxfi_CreateLayerTable(int options, int model);
KXX_CODE dxfi_GetLayerInfo(int options, const char* layer, int* flag, int* color, char* line_type);

// ---- Entity header defaults and attributes -------------------------------------------------

// The default entity header, and the stack of entity-header records the export pushes per
// element (OLM_FIRST is the top; the default header is at the bottom).
extern DXF_HDR dxfi__DefaultHeader;
extern OLM_LIST* dxfi__HeaderStack;
KXX_CODE dxfi_GetFromHeaderStack(int options, DXF_HDR* header);
KXX_CODE dxfi_GetDefaultHeader(int options, DXF_HDR* header);
enum : int { DXFI_CLEAR_HANDLES = 2 };
KXX_CODE dxfi_SetEntityHeader(int options, void* entity);
// Copies the carried members (line type .. block flag) of one header record into another.
void dxfi__CopyHeaderDefaults(const DXF_HDR* from, DXF_HDR* to);
void dxfi__SetDefaultHeader();

// The import attribute record.
struct DXFI_ATTR {
    std::int32_t set_flags;  // fixed by an enclosing block or insert: 1 colour, 2 line type,
                             // 4 layer, 8 thickness, 16 line-type scale
    std::int32_t color;
    char line_type[33];
    char layer[39];
    double thickness;
    double ltype_scale;
    std::int32_t visibility;
    double matrix[12];  // placement, 3 rows of 4
    MDA_PTR db_ptr;
};
inline constexpr std::int32_t kDxfiAllSet = 31;
extern DXFI_ATTR dxfi__DefaultAttr;
void dxfi__SetDefaultAttr();
KXX_CODE dxfi_InitAttrInfo(int options, EAM_ATTR_INFO* info);
void* dxfi__SetAttr(int options, OLM_LIST* stack, void* entity);
KXX_CODE dxfi_ApplyXdataToDimStyle(int options, dxf_dimension_style_table_data* style,
                                   const DXF_XED* xed);

// ---- Entity memory -------------------------------------------------------------------------

// The 16-byte store header at the start of every entity.
inline MDA_ENTITY_HEADER* dxfi__Header(void* entity) {
    return static_cast<MDA_ENTITY_HEADER*>(entity);
}
// Copies a text into a fixed field of `size` bytes, cut to size - 1 characters.
void dxfi__CopyName(char* field, std::size_t size, const char* text);

// Selectors of an extended-data value (DXF_GC_DATA::selector).
enum : std::uint16_t {
    DXFI_XD_INT = 0,
    DXFI_XD_LONG = 1,
    DXFI_XD_DOUBLE = 2,
    DXFI_XD_TEXT = 3,
    DXFI_XD_PTR = 4,
    DXFI_XD_POINT = 5,
};
// Every kind with the full prefix (drawing entities, blocks, attributes, vertices, viewports)
// starts as the generic entity does.
inline dxf_any* dxfi__Entity(void* entity) {
    return static_cast<dxf_any*>(entity);
}
