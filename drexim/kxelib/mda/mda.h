#pragma once
// The entity store (module MDA, id 9): models of entities typed by schema dictionaries, entity
// handles and the directory, locking, the entity cache and paging, memory blocks, the field walk,
// application data and per-kind entity lists.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kxelib/ddf/ddf.h"
#include "kxelib/kxx/kxx.h"

// ---- Handles -------------------------------------------------------------------------------

inline constexpr MDA_PTR MDA_NULL_PTR = 0;
inline constexpr int kMdaMaxModels = 64;
inline constexpr int kMdaModelShift = 25;
inline constexpr std::uint32_t kMdaNumberMask = (1u << kMdaModelShift) - 1;

inline constexpr MDA_PTR mda_MakePtr(int model, std::uint32_t number) {
    return (static_cast<MDA_PTR>(model) << kMdaModelShift) | (number & kMdaNumberMask);
}
inline constexpr int mda_PtrModel(MDA_PTR ptr) {
    return static_cast<int>(ptr >> kMdaModelShift);
}
inline constexpr std::uint32_t mda_PtrNumber(MDA_PTR ptr) {
    return ptr & kMdaNumberMask;
}

// ---- Directory -----------------------------------------------------------------------------

// Status word of a directory entry.
enum : std::uint32_t {
    MDA_SLOT_MASK = 0xFF,  // cache slot index, valid with INCACHE
    MDA_INCACHE = 0x100,
    MDA_RWLOCK = 0x200,
    MDA_MODIFIED = 0x400,
    MDA_DELETED = 0x800,
    MDA_RESERVED = 0x1000,
    MDA_INVALID = 0x2000,
    MDA_NEW = 0x4000,
    MDA_LOCK_MASK = 0xFF0000,  // lock count 0 to 255
};
inline constexpr int kMdaLockShift = 16;
inline constexpr std::uint32_t kMdaMaxLocks = 255;
inline constexpr std::intptr_t kMdaNotWritten = -1;  // Dloc of a paged entity never written

inline constexpr std::uint32_t mda_LockCount(std::uint32_t status) {
    return (status & MDA_LOCK_MASK) >> kMdaLockShift;
}

struct MDA_DIR_ENTRY {
    void* Mloc;          // the entity in memory (its header)
    std::intptr_t Dloc;  // paging offset, saved copy, or next free number of a DELETED entry
    MDA_TF TF;
    std::uint32_t status;
};

struct MDA_ENTITY_HEADER {
    MDA_TF TF;
    std::uint32_t TFI;
    MDA_PTR db_ptr;
    MDA_PTR orig_db_ptr;
};
static_assert(sizeof(MDA_ENTITY_HEADER) == 16);

inline constexpr int kMdaDirBlock = 2048;  // entries per directory block
inline constexpr int kMdaDirBlockShift = 11;
inline constexpr int kMdaFirstLevelStart = 1024;
inline constexpr int kMdaFirstLevelMax = 16384;
inline constexpr int kMdaCacheSize = 32;

// ---- Memory blocks -------------------------------------------------------------------------

struct MDA_MBLOCK {
    std::uint32_t size;   // whole block, header included
    std::uint32_t spare;  // paged image only: number of the block holding `link`
    void** link;          // the slot that holds the next block's data address
    MDA_MBLOCK* next;     // next block of the chain
    char magic[4];        // "MBLK"
    std::uint8_t type;    // 1 plain, 2 array
    std::uint8_t flags;   // 1 independent (heads its own chain)
    std::uint16_t pad;
};
inline constexpr std::size_t kMBlockHdr = sizeof(MDA_MBLOCK);
static_assert(kMBlockHdr == 32);

struct MDA_ARRAY_HDR {
    void* self;  // the array header's address when last laid out
    std::uint32_t ndims;
    std::uint32_t dims[4];
    std::uint32_t esize;
    std::uint32_t nptr;     // index-table pointers
    std::uint32_t dataoff;  // first element, from the array header
};
inline constexpr std::size_t kArrayHdr = sizeof(MDA_ARRAY_HDR);
static_assert(kArrayHdr == 40);

// Whole size of a block holding `data` bytes: the header added, rounded up to 4.
constexpr std::uint64_t mda__BlockSize(std::uint64_t data, std::size_t header = kMBlockHdr) {
    return (header + data + 3) & ~std::uint64_t{3};
}

// Layout of an array block of 2 to 4 dimensions: index-table pointers, the elements' offset from
// the array header (rounded up to 8) and the data bytes after the block header. The widths are
// parameters so that the figures of the original 32-bit build can be checked as well.
struct MDA_ARRAY_LAYOUT {
    std::uint64_t pointers;
    std::uint64_t dataoff;
    std::uint64_t bytes;
};
constexpr MDA_ARRAY_LAYOUT mda__ArrayLayout(int ndims, const std::uint32_t* dims, std::size_t esize,
                                            std::size_t ptr = sizeof(void*),
                                            std::size_t array_hdr = kArrayHdr) {
    std::uint64_t pointers = 0;
    std::uint64_t rows = 1;
    for (int i = 0; i + 1 < ndims; ++i) {
        rows *= dims[i];
        pointers += rows;
    }
    const std::uint64_t dataoff = (array_hdr + ptr * pointers + 7) & ~std::uint64_t{7};
    const std::uint64_t elements = ndims > 0 ? rows * dims[ndims - 1] : 0;
    return {pointers, dataoff, dataoff + elements * esize};
}

enum : std::uint8_t { MDA_MBLOCK_PLAIN = 1, MDA_MBLOCK_ARRAY = 2 };
enum : std::uint8_t { MDA_MBLOCK_INDEPENDENT = 1 };
inline constexpr char kMdaMagic[4] = {'M', 'B', 'L', 'K'};
inline constexpr int kMdaMaxDims = 4;

// ---- Models --------------------------------------------------------------------------------

struct MDA_ENTITY_LIST;

using MDA_FILE_CALLBACK = KXX_CODE (*)(int options, int model, const char* file, int reserved);
using MDA_MODEL_CALLBACK = KXX_CODE (*)(int options, int model);
using MDA_CURRENT_CALLBACK = KXX_CODE (*)(int model);
using MDA_ENTITY_CALLBACK = KXX_CODE (*)(int event, MDA_PTR* ptr);

// The eight callback slots of a model kind, in this order.
struct MDA_CALLBACKS {
    MDA_FILE_CALLBACK parse_file;
    MDA_FILE_CALLBACK format_file;
    MDA_MODEL_CALLBACK after_allocation;
    MDA_MODEL_CALLBACK restore_begin;
    MDA_MODEL_CALLBACK restore_end;
    MDA_MODEL_CALLBACK before_freeing;
    MDA_CURRENT_CALLBACK on_current;
    void (*unused)();
};

inline constexpr int kMdaNameLen = 40;

struct MDA_MODEL_INFO {
    char name[kMdaNameLen];
    const DDF* ddf;
    char ddf_name[kMdaNameLen];
    std::uint8_t backptrs;
    std::uint8_t stats;
    std::int32_t page_buffers;
    std::int32_t page_size;
    std::int32_t ddf_version;  // version x 100 + release
    void* user_data;
    MDA_CALLBACKS callbacks;
    std::int32_t entity_count;
    MDA_ENTITY_LIST* entity_lists;
};

// Options of mda_AllocateModel.
enum : int { MDA_RESTORE_CURRENT = 1, MDA_MEMORY_ONLY = 2 };

// Entity events.
enum : int { MDA_EVENT_MODIFIED = 1, MDA_EVENT_DELETED = 2, MDA_EVENT_CREATED = 3 };

// ---- Application data and entity lists -----------------------------------------------------

struct MDA_APP_DATA {
    std::uint32_t high_block;
    std::uint32_t slots;
    std::uint32_t block_bytes;
    std::uint32_t per_block;
    std::uint32_t record_size;
    std::uint32_t options;
    std::int32_t model;
    unsigned char** blocks;
};
enum : std::uint32_t { MDA_APPDATA_ZERO = 0x10000, MDA_APPDATA_ZEROPTRS = 0x20000 };

// Back-pointer record of a child: no parents, one parent, or a list of parents.
struct OLM_LIST;
enum : std::int8_t { MDA_BACKPTR_NONE = 0, MDA_BACKPTR_ONE = 1, MDA_BACKPTR_LIST = 2 };
struct MDA_BACKPTR {
    std::int8_t kind;
    union {
        MDA_PTR parent;
        OLM_LIST* list;  // of MDA_PTR objects
    };
};

struct MDA_ENTITY_LIST {
    MDA_APP_DATA* links;  // {next, previous} per entity
    MDA_PTR* heads;
    MDA_PTR* cursors;
    MDA_PTR* before_tails;
    MDA_PTR* tails;
    std::int32_t* counts;
    std::int32_t kinds;
    std::int32_t options;
};

// ---- Field walk ----------------------------------------------------------------------------

// Walk codes besides the field types 1 to 9.
enum : int {
    MDA_WALK_COUNT = 10,
    MDA_WALK_BEGIN_STRUCT = 11,
    MDA_WALK_END_STRUCT = 12,
    MDA_WALK_BEGIN_UNION = 14,
    MDA_WALK_END_UNION = 15,
    MDA_WALK_SUBENT = 16,
    MDA_WALK_END = 19,
};
inline constexpr int kMdaCounters = 128;
inline constexpr int kMdaStructDepth = 10;

using MDA_WALK_CALLBACK = KXX_CODE (*)(void* entity, MDA_COUNT count, int code, void* address,
                                       const DDF_FIELD* field);
using MDA_PTR_CALLBACK = int (*)(MDA_PTR ptr);

// ---- Message codes -------------------------------------------------------------------------

enum : KXX_CODE {
    MDA_INVALID_MODEL = 0x90001,
    MDA_INVALID_PTR = 0x90002,
    MDA_NULL_MEMPTR = 0x90003,
    MDA_MALLOC_ERR = 0x90004,
    MDA_REALLOC_ERR = 0x90005,
    MDA_INVALID_ARG = 0x90006,
    MDA_INVALID_OPTIONS = 0x90007,
    MDA_CACHE_FULL = 0x90008,
    MDA_NO_MORE_MODEL = 0x90009,
    MDA_NO_DDF = 0x9000a,
    MDA_NOT_RWLOCKED = 0x9000b,
    MDA_TOO_MANY_LOCKS = 0x9000c,
    MDA_PAR_LIST_ERR = 0x9000d,
    MDA_NO_BACKPTRS = 0x9000e,
    MDA_PAR_NOT_FOUND = 0x9000f,
    MDA_HAS_PARENTS = 0x90010,
    MDA_ZERO_DIM = 0x90011,
    MDA_ARRAY_MISMATCH = 0x90012,
    MDA_CHILD_NOT_FOUND = 0x90013,
    MDA_DBG_BADMEMREF = 0x90014,
    MDA_DBG_BIGDBLOCK = 0x90015,
    MDA_DBG_BADBLOCKNUM = 0x90016,
    MDA_DBG_BADPTRNUM = 0x90017,
    MDA_CALLBACK_NOT_FOUND = 0x90018,
    MDA_TREE_ERR = 0x90019,
    MDA_OPEN_ERR = 0x9001a,
    MDA_INCORRECT_DBNAME = 0x9001b,
    MDA_INCORRECT_DBVERSION = 0x9001c,
    MDA_NEWER_DBRELEASE = 0x9001d,
    MDA_OLDER_DBRELEASE = 0x9001e,
    MDA_UNKNOWN_NAME = 0x9001f,
    MDA_FILE_READ_ERR = 0x90020,
    MDA_FILE_EXISTS = 0x90021,
    MDA_INTERNAL_ERR = 0x90022,
    MDA_MODEL_NOT_EMPTY = 0x90023,
    MDA_CROSS_MODEL_PTR = 0x90024,
    MDA_NOT_IND_MBLOCK = 0x90025,
    MDA_BAD_MBLOCK = 0x90026,
    MDA_BAD_BACKPTRS = 0x90027,
    MDA_NO_MORE_PTR = 0x90028,
    MDA_DUPLICATE_ENTLIST_ENTRY = 0x90029,
    MDA_PTR_ALREADY_CREATED = 0x9002a,
    MDA_MODELS_DIFFER = 0x9002b,
    MDA_ENTITY_NOT_DELETED = 0x9002c,
};

extern const KXX_MODULE mda;
extern const char* const mda___Text[];
extern const KXX_MESSAGE mda___Message[];

// ---- Routines ------------------------------------------------------------------------------

// Models, the model table and named tolerances.
KXX_CODE mda_GetModelDefaults(int options, MDA_MODEL_INFO* info);
KXX_CODE mda_AllocateModel(int options, MDA_MODEL_INFO* info, int* model);
KXX_CODE mda_FreeModel(int options, int model);
KXX_CODE mda_SetCurModel(int model);
KXX_CODE mda_GetModelInfo(int model, MDA_MODEL_INFO* info);
void mda_SetTol2(int model, const char* name, double value);
double mda_GetTol2(int model, const char* name);
KXX_CODE mda_Initialize();
KXX_CODE mda_Terminate();

// Entity handles, the directory and the entity life cycle.
KXX_CODE mda_MallocEntity2(int options, int model, MDA_TF tf, void** entity);
KXX_CODE mda__MallocEntity(int options, const DDF* ddf, MDA_TF tf, void** entity);
KXX_CODE mda_CreateEntity(int options, void* entity, MDA_PTR* ptr);
KXX_CODE mda_AllocateEntity2(int options, int model, MDA_TF tf, void** entity, MDA_PTR* ptr);
KXX_CODE mda_ReserveEntity2(int options, int model, MDA_PTR* ptr);
KXX_CODE mda_DefaultEntity(int options, void* entity);
KXX_CODE mda__DefaultEntity(void* entity, MDA_COUNT count, int code, void* address,
                            const DDF_FIELD* field);
int mda_IsValidDbptr(MDA_PTR ptr);
int mda_IsDeleted(MDA_PTR ptr);
KXX_CODE mda_ReadTypeForm(MDA_PTR ptr, int* type, int* form);
KXX_CODE mda_SetTF(void* entity, MDA_TF tf);
int mda_CompPTRs(const void* a, const void* b);
KXX_CODE mda__FreePtr(int options, MDA_PTR ptr);
KXX_CODE mda_FreeEntity(int options, void* entity);
KXX_CODE mda__AllocatePtr(int model, MDA_PTR* ptr);

// Options of creation and deletion.
enum : int {
    MDA_CREATE_LOCKED = 1,       // mda_CreateEntity: leave it write-locked
    MDA_CREATE_BACKPTRS = 2,     // mda_CreateEntity: record its references
    MDA_ALLOC_WRITE = 1,         // mda_AllocateEntity2: write out at once, unlocked
    MDA_ALLOC_NOCACHE = 2,       // mda_AllocateEntity2: take no cache slot
    MDA_DEFAULTS = 4,            // fill the fields with their defaults
    MDA_USE_RESERVED = 0x80000,  // take the reserved handle passed in / leave the number reserved
};

// Locking, the entity cache and paging.
enum : int { MDA_LOCK_WRITE = 2 };
enum : int {
    MDA_UNLOCK_MODIFIED = 1,
    MDA_UNLOCK_DISCARD = 2,
    MDA_UNLOCK_DELETE = 4,
    MDA_UNLOCK_COMPLETE = 8,
};
KXX_CODE mda_LockEntity(int options, MDA_PTR ptr, void** entity);
KXX_CODE mda_UnlockEntity(int options, MDA_PTR ptr);
KXX_CODE mda_MarkEntityModified(int options, MDA_PTR ptr);
KXX_CODE mda__GetCacheEntry(int model, std::uint32_t number);
KXX_CODE mda__FlushCache(int model);
KXX_CODE mda__SwapToDisk(int options, MDA_PTR ptr);
void* mda__SwapFromDisk(int options, MDA_PTR ptr);

// Memory blocks and arrays.
KXX_CODE mda__AllocateMBlock(int options, std::size_t size, MDA_MBLOCK** block);
// Set by tests: a block request it answers true to fails as when memory runs out.
extern bool (*mda__RefuseBlock)();
KXX_CODE mda_Malloc(int options, void* owner, std::size_t size, void* slot);
KXX_CODE mda_MallocArray(int options, void* owner, std::size_t esize, void* slot, int ndims, ...);
KXX_CODE mda__MallocArray(int options, void* owner, std::size_t esize, int ndims,
                          const std::uint32_t* dims, void* slot);
KXX_CODE mda_Realloc(int options, void* owner, void* old, std::size_t size, void* slot);
KXX_CODE mda_ReallocArray(int options, void* owner, void* old, std::size_t esize, void* slot,
                          int ndims, ...);
KXX_CODE mda__ReallocArray(int options, void* owner, void* old, std::size_t esize, int ndims,
                           const std::uint32_t* dims, void* slot);
KXX_CODE mda_Free(int options, void* owner, void* data);
KXX_CODE mda_Strdup(int options, void* owner, const char* text, void* slot);
KXX_CODE mda_AddMemory(int options, void* owner, void* data, void* slot);
KXX_CODE mda_GetArraySize(int options, const void* data, std::size_t* size);
KXX_CODE mda__RelocatePtrs(MDA_MBLOCK* owner, void* old_data, MDA_MBLOCK* old_block, void* new_data,
                           MDA_MBLOCK* new_block);
KXX_CODE mda__FillPtr(int count, std::uint32_t value, void* address);
enum : int { MDA_FREE_UNLINK = 1, MDA_FREE_ARRAY = 2 };
enum : int { MDA_GETSIZE_PLAIN = 1, MDA_REALLOC_NOKEEP = 1, MDA_ADD_ARRAY = 1 };

// Field and model walks.
enum : int { MDA_WALK_ALLOCATE = 1, MDA_WALK_FREE = 2, MDA_WALK_REALLOC = 4 };
KXX_CODE mda_TraverseEntity(int options, void* entity, MDA_WALK_CALLBACK callback);
KXX_CODE mda__TraverseEntity(int options, void* entity, void* address, const DDF_FIELD* field,
                             MDA_WALK_CALLBACK callback);
KXX_CODE mda_TraverseModel(int options, int model, MDA_PTR_CALLBACK callback);
KXX_CODE mda_GetFieldDims(const DDF_FIELD* field, const void* stored, std::uint32_t* dims,
                          int* ndims);
extern void* mda__TraverseAddr;
// Appends the address of every element of every ptr field of a locked entity, in walk order
// (sub-entities passed over when asked): walks over references keep their place in an entity
// by these, on a stack of their own rather than the call stack. 0, or MALLOC_ERR (posted) when the
// list could not grow; the walk stops there.
KXX_CODE mda__PtrSlots(void* entity, bool skip_subentities, std::vector<MDA_PTR*>& out);

// Application data, entity lists and entity origins.
KXX_CODE mda_AllocateAppData2(int options, std::uint32_t record_size, int model,
                              MDA_APP_DATA** table);
KXX_CODE mda_ReadAppData(MDA_APP_DATA* table, MDA_PTR ptr, void* destination);
KXX_CODE mda_WriteAppData(MDA_APP_DATA* table, MDA_PTR ptr, const void* source);
KXX_CODE mda_FreeAppData(MDA_APP_DATA* table);
KXX_CODE mda__ExpandAppData(MDA_APP_DATA* table, std::uint32_t block);
KXX_CODE mda__ZeroAppData(int options, MDA_PTR ptr);
KXX_CODE mda_AllocateEntityList2(int options, int kinds, int model, MDA_ENTITY_LIST** list);
KXX_CODE mda_AddToEntityList(MDA_ENTITY_LIST* list, int tfi, MDA_PTR ptr);
KXX_CODE mda_RemoveFromEntityList(MDA_ENTITY_LIST* list, int tfi, MDA_PTR ptr);
KXX_CODE mda_CycleEntityList(MDA_ENTITY_LIST* list, int tfi, MDA_PTR* ptr);
KXX_CODE mda_FreeEntityList(MDA_ENTITY_LIST* list);
KXX_CODE mda_SetOrigDbptr(int options, void* entity, MDA_PTR orig);
KXX_CODE mda_ReadOrigDbptr(int options, MDA_PTR ptr, MDA_PTR* orig);
KXX_CODE mda_WriteOrigDbptr(int options, MDA_PTR ptr, MDA_PTR orig);

// References and back pointers.
KXX_CODE mda_AddPtr(MDA_PTR parent, MDA_PTR child, MDA_PTR* field);
KXX_CODE mda_DeletePtr(MDA_PTR parent, MDA_PTR child);
KXX_CODE mda_GetParentCount(int options, MDA_PTR ptr, std::int32_t* count);
KXX_CODE mda__SetBackPtrs(int options, MDA_PTR ptr);
KXX_CODE mda_DeleteBackPtrs(int options, MDA_PTR ptr);
KXX_CODE mda__FreeBackPtrs(int options, int model);
KXX_CODE mda_ModifyPtr(MDA_PTR parent, MDA_PTR child, MDA_PTR* field);
KXX_CODE mda_GetParents(int options, MDA_PTR ptr, std::int32_t* count, MDA_PTR** parents);
KXX_CODE mda_GetParentsByTF(int options, MDA_PTR ptr, MDA_TF tf, std::int32_t* count,
                            MDA_PTR** parents);
KXX_CODE mda_ModifyParents(int options, std::int32_t count, const MDA_PTR* parents,
                           MDA_PTR old_child, MDA_PTR new_child);
enum : int { MDA_ALL_MODELS = 0x100000 };
KXX_CODE mda_SetBackPtrs(int options, int model);

// Copying, replacing and deep deletion.
// A byte-for-byte copy of an entity and its blocks, with its internal pointers relocated.
KXX_CODE mda_DuplicateEntity2(int options, int model, void* source, void** copy);
// Filter of a deep copy: nonzero copies the child; 0 stores *replacement (preset to 0) instead.
using MDA_COPY_FILTER = int (*)(MDA_PTR child, MDA_PTR* replacement);
enum : int { MDA_COPY_CONTINUE = 1, MDA_COPY_ENTER = 2 };
KXX_CODE mda_CopyEntity2(int options, int model, MDA_COPY_FILTER filter, void* source, void** copy);
KXX_CODE mda_ReplaceDbptr(int options, MDA_PTR moved, MDA_PTR target);
enum : int { MDA_DELETE_SHARED = 2 };
KXX_CODE mda_DeepDeleteEntity(int options, MDA_PTR ptr);
enum : int { MDA_OLIST_BACKPTRS = 2 };
KXX_CODE mda_CopyFromOList(int options, void* entity, OLM_LIST* list, std::int32_t* count,
                           void* slot);

// Saved model file.
enum : int { MDA_SM_NOTHING = 0x40000, MDA_SM_OVERWRITE = 0x200000 };
KXX_CODE mda_SaveModel(int options, const char* file, int count, const int* models);
KXX_CODE mda_SaveEntities(int options, const char* file, std::int32_t count, const MDA_PTR* ptrs);
KXX_CODE mda_RestoreModel(int options, const char* file, int count, const int* models);
KXX_CODE mda__FormatField(void* entity, MDA_COUNT count, int code, void* address,
                          const DDF_FIELD* field);
KXX_CODE mda__ParseField(void* entity, MDA_COUNT count, int code, void* address,
                         const DDF_FIELD* field);

// Current model.
extern int mda__CurModelNum;
