#pragma once
// Module data of the entity store.
#include <cstdio>
#include <cstring>

#include "kxelib/dof/dof.h"
#include "kxelib/mda/mda.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/olm/olm.h"
#include "kxelib/otm/otm.h"

inline constexpr KXX_CODE kMdaSeverity = MPM_ERROR;

struct MDA_CACHE_SLOT {
    std::uint32_t* status;  // the cached entity's status word, or mda__DefCacheStat
    std::uint32_t number;   // 0 = free
};

struct MDA_CALLBACK_NODE {
    MDA_ENTITY_CALLBACK function;
    MDA_CALLBACK_NODE* next;
};

struct MDA_MODEL {
    std::int32_t in_use;
    char name[kMdaNameLen];
    std::uint8_t backptrs;
    std::uint8_t stats;
    std::int32_t page_buffers;
    std::int32_t page_size;
    MDA_APP_DATA* backptr_table;
    const DDF* ddf;
    void* user_data;
    MDA_DIR_ENTRY** directory;
    std::int32_t last_covered;
    std::int32_t next_number;
    std::int32_t first_level_size;
    MDA_CACHE_SLOT* cache;
    std::int32_t cache_size;
    std::int32_t free_list;
    DOF_HANDLE* paging;
    MDA_ENTITY_LIST* entity_lists;
    std::int32_t entity_count;
    int options;
    double default_tol;
    OTM_TREE* tolerances;
    MDA_CALLBACKS callbacks;
    MDA_CALLBACK_NODE* entity_callbacks[4];
};

inline constexpr int kMdaModelSlots = kMdaMaxModels + 1;
extern MDA_MODEL mda__Model[kMdaModelSlots];
extern MDA_MODEL* mda__CurModel;
extern std::uint32_t mda__DefCacheStat;
extern std::int32_t mda__CacheCursor;  // replacement cursor shared by every model's cache
extern OLM_LIST* mda__AppDataList;
extern std::FILE* mda__DbgFile;

inline constexpr double kMdaDefaultTol = 2.220446049250313e-16;  // 2^-52
inline constexpr int kMdaTolNameLen = 32;
struct MDA_TOLERANCE {
    char name[kMdaTolNameLen];
    double value;
};
inline MDA_TOLERANCE mda__TolKey(const char* name) {
    MDA_TOLERANCE key{};
    std::strncpy(key.name, name, kMdaTolNameLen - 1);
    return key;
}

// Registry entry of an application-data table.
struct MDA_APPDATA_ENTRY {
    MDA_APP_DATA* table;
    std::int32_t model;
};

// Link record of an entity in its kind's list.
struct MDA_ENTLINK {
    MDA_PTR next;
    MDA_PTR prev;
};

// A handle's directory entry: two shifts and two indexed loads, no search.
inline MDA_DIR_ENTRY* mda__Entry(const MDA_MODEL& model, std::uint32_t number) {
    return &model.directory[number >> kMdaDirBlockShift][number & (kMdaDirBlock - 1)];
}
inline MDA_DIR_ENTRY* mda__Entry(MDA_PTR ptr) {
    return mda__Entry(mda__Model[mda_PtrModel(ptr)], mda_PtrNumber(ptr));
}
// A handle whose model is in use and whose number has been issued.
inline bool mda__IsIssued(MDA_PTR ptr) {
    const int model = mda_PtrModel(ptr);
    if (ptr == MDA_NULL_PTR || model < 1 || model > kMdaMaxModels) return false;
    const MDA_MODEL& m = mda__Model[model];
    return m.in_use && mda_PtrNumber(ptr) < static_cast<std::uint32_t>(m.next_number);
}
inline bool mda__MemoryOnly(const MDA_MODEL& model) {
    return model.paging == nullptr;
}

// Block of an entity or of a chained block, from its data address.
inline MDA_MBLOCK* mda__Block(void* data) {
    return reinterpret_cast<MDA_MBLOCK*>(static_cast<unsigned char*>(data) - kMBlockHdr);
}
inline unsigned char* mda__Data(MDA_MBLOCK* block) {
    return reinterpret_cast<unsigned char*>(block) + kMBlockHdr;
}
inline MDA_ARRAY_HDR* mda__ArrayHdr(MDA_MBLOCK* block) {
    return reinterpret_cast<MDA_ARRAY_HDR*>(mda__Data(block));
}
// Address handed to callers: past the array header for array blocks.
inline void* mda__CallerAddress(MDA_MBLOCK* block) {
    return mda__Data(block) + (block->type == MDA_MBLOCK_ARRAY ? kArrayHdr : 0);
}
// Block of a caller address (data of a plain block, first index pointer of an array).
inline MDA_MBLOCK* mda__BlockOf(const void* data, bool array) {
    auto* bytes = static_cast<unsigned char*>(const_cast<void*>(data));
    return reinterpret_cast<MDA_MBLOCK*>(bytes - kMBlockHdr - (array ? kArrayHdr : 0));
}

// Chains a new block after its owner (or makes it independent); `slot` keeps its address.
void mda__ChainBlock(void* owner, MDA_MBLOCK* block, void* slot);
// Frees what a model holds (directory, cache, tolerances, lists, tables, paging file).
void mda__ReleaseModel(int model);
// A zeroed independent block of a kind's size (the kind by its index).
KXX_CODE mda__MallocKind(int options, const DDF* ddf, int tfi, void** entity);
// The handle of an entity entering a model: a new number, or with MDA_USE_RESERVED the one
// passed in, which must name a RESERVED number of the model.
KXX_CODE mda__IssueHandle(int options, int model, MDA_PTR* ptr);
// Sets up a directory entry for an entity entering the model.
void mda__InitEntry(const MDA_MODEL& model, MDA_DIR_ENTRY* entry, void* entity, MDA_TF tf,
                    std::uint32_t status);
// Gives an entity a cache slot when one can be had, and marks it INCACHE.
bool mda__TakeCacheSlot(int model, MDA_DIR_ENTRY* entry, std::uint32_t number);
// The record of an entity in an application-data table, its block allocated on first use.
KXX_CODE mda__AppRecord(MDA_APP_DATA* table, MDA_PTR ptr, const void* buffer,
                        unsigned char** record);
// An entity's link record in its kind's list, in place.
inline KXX_CODE mda__LinkRecord(MDA_ENTITY_LIST* list, MDA_PTR ptr, MDA_ENTLINK** link) {
    unsigned char* record = nullptr;
    const KXX_CODE rc = mda__AppRecord(list->links, ptr, list, &record);
    *link = reinterpret_cast<MDA_ENTLINK*>(record);
    return rc;
}
// Moves an array block's index tables along with the block.
void mda__RelocateArray(MDA_MBLOCK* block);
// Calls every function of a model's list for an event.
void mda__CallEntityCallbacks(const MDA_MODEL& model, int event, MDA_PTR ptr);
// Releases an entity's cache slot (if it holds one) and clears INCACHE.
void mda__ReleaseCacheSlot(MDA_MODEL& model, MDA_DIR_ENTRY* entry);
// Element count of a field from the counters of the walk in progress; `stored` is the field's
// block (read for UNSIZED fields).
MDA_COUNT mda__FieldCount(const DDF_FIELD* field, const void* stored);
// Value of one dimension expression.
MDA_COUNT mda__DimValue(const DDF_DIM& dim);
// Number of array dimensions of a field (an fstring's length is not one).
int mda__ArrayDims(const DDF_FIELD* field);
// The recorded parents of an entity (only those whose directory entry carries `tf` when
// `by_tf`), in a malloc'ed array; count 0 and null when there are none.
KXX_CODE mda__ParentArray(MDA_PTR ptr, MDA_TF tf, bool by_tf, std::int32_t* count,
                          MDA_PTR** parents);
// First element of a field's stored block: the data of a plain block (PTRFIXED), the element
// area of an array block otherwise.
inline unsigned char* mda__FirstElement(const DDF_FIELD* field, void* stored) {
    if (stored == nullptr) return nullptr;
    if (field->flags & DDF_PTRFIXED) return static_cast<unsigned char*>(stored);
    MDA_MBLOCK* block = mda__BlockOf(stored, true);
    return reinterpret_cast<unsigned char*>(mda__ArrayHdr(block)) + mda__ArrayHdr(block)->dataoff;
}
// Data bytes of a field's block (plain for PTRFIXED, array element area otherwise).
std::size_t mda__StoredBytes(const DDF_FIELD* field, const void* stored);

// ---- Saved model file: state of the save or restore in progress (one at a time) -------------

// An open structure or union of the record being written or read.
struct MDA_SMLEVEL {
    const DDF_FIELD* rec;  // null for the base entry
    MDA_COUNT remaining;   // elements still to come
};
inline constexpr int kMdaSMStack = 11;  // the base entry and 10 nested structures
inline constexpr std::size_t kMdaSMValueBuf = 160;
inline constexpr std::size_t kMdaSMLineBuf = 32768;

extern std::FILE* mda__SMFile;
extern char* mda__SMBuf;     // value buffer (save) or line buffer (restore)
extern char* mda__SMBufPtr;  // reading position in the line buffer
extern int mda__SMCurCol;
extern int mda__SMNumFields;
extern int mda__SMModels[1];
extern int mda__SMNumModels;
extern OTM_TREE* mda__SMTree;  // entities to write; null: the whole model
extern const char* mda__SMName;
extern KXX_CODE mda__SMError;
extern MDA_SMLEVEL mda__SMStack[kMdaSMStack];
extern int mda__SMStackPtr;

// Opens a structure level; a nesting deeper than the stack holds is an internal error.
inline bool mda__SMPush(const DDF_FIELD* rec, MDA_COUNT remaining, const char* routine) {
    if (mda__SMStackPtr + 1 >= kMdaSMStack) {
        mda__SMError = mpm__SetError(0, MDA_INTERNAL_ERR, MPM_FATAL, routine);
        return false;
    }
    mda__SMStack[++mda__SMStackPtr] = MDA_SMLEVEL{rec, remaining};
    return true;
}
// One element of the open structure has ended; the level closes after its last element.
inline void mda__SMEndElement() {
    if (mda__SMStackPtr == 0) return;
    if (--mda__SMStack[mda__SMStackPtr].remaining < 1) --mda__SMStackPtr;
}
inline bool mda__SMOnTop(const DDF_FIELD* rec) {
    return mda__SMStack[mda__SMStackPtr].rec == rec;
}
inline bool mda__PointerHeld(const DDF_FIELD* field) {
    return (field->flags & (DDF_PTRFIXED | DDF_VARIABLE)) != 0;
}
