#pragma once
// Module data of the entity store.
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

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
// The store's tables are the library's own: hidden, so that code in the library reaches them
// directly rather than through the global offset table of a position-independent build.
#define MDA_LIBRARY_DATA __attribute__((visibility("hidden")))
extern MDA_MODEL mda__Model[kMdaModelSlots] MDA_LIBRARY_DATA;
extern MDA_MODEL* mda__CurModel;
extern std::uint32_t mda__DefCacheStat MDA_LIBRARY_DATA;
extern std::int32_t mda__CacheCursor;  // replacement cursor shared by every model's cache
extern OLM_LIST* mda__AppDataList MDA_LIBRARY_DATA;
// Number of registered application-data tables of each model number (entries of the registry):
// deleting an entity skips the registry walk when its model has no table left to clear.
extern std::int32_t mda__AppTables[kMdaModelSlots] MDA_LIBRARY_DATA;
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
// A handle whose model is in use and whose number has been issued (the null handle has model 0).
inline bool mda__IsIssued(MDA_PTR ptr) {
    const int model = mda_PtrModel(ptr);
    if (model < 1 || model > kMdaMaxModels) return false;
    const MDA_MODEL& m = mda__Model[model];
    return m.in_use && mda_PtrNumber(ptr) < static_cast<std::uint32_t>(m.next_number);
}
// The directory entry of a handle naming a live entity (issued, neither deleted nor reserved),
// or null: the one check lock, unlock and delete make, reusing the entry it finds.
inline MDA_DIR_ENTRY* mda__LiveEntry(MDA_PTR ptr) {
    if (!mda__IsIssued(ptr)) return nullptr;
    MDA_DIR_ENTRY* entry = mda__Entry(ptr);
    return (entry->status & (MDA_DELETED | MDA_RESERVED)) ? nullptr : entry;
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

// Small blocks the store frees wait here, most recent last, for the next allocation of the same
// size: creating and deleting entities of a kind, and reading in and writing out the working
// copies of a memory-only model, then reuse them without going through the C library's
// allocator. Room for 32: an export reads in entities of a dozen sizes in turn, and a few
// spares of each are still reused. Released by mda_Terminate. Off under AddressSanitizer, which
// is to see every free.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kMdaSpareBlocks = 0;
#else
inline constexpr int kMdaSpareBlocks = 32;
#endif
// Spares are found by size through a mask of their places per group of sizes: a look-up
// compares only the few spares of its group, not the whole room.
inline constexpr int kMdaSpareGroups = 64;
static_assert(kMdaSpareBlocks <= 32, "a group's mask holds one bit per place");
constexpr unsigned mda__SpareGroup(std::size_t total) {
    return static_cast<unsigned>(total >> 3) & (kMdaSpareGroups - 1);
}
struct MDA_SPARE_BLOCKS {
    MDA_MBLOCK* blocks[kMdaSpareBlocks + 1];
    // Each block's size beside it: a look-up compares these without touching the blocks.
    std::uint32_t sizes[kMdaSpareBlocks + 1];
    int count;
    int oldest;  // the place a block freed into a full room takes, in turn
    std::uint32_t groups[kMdaSpareGroups];  // bit i: place i holds a spare of the group
};
extern MDA_SPARE_BLOCKS mda__Spare MDA_LIBRARY_DATA;
// Up to a page: the entities of the exchange models (arcs, polylines, splines) run to a little
// over 1 KB, and each is read in and released again in turn.
inline constexpr std::size_t kMdaSmallBlock = 4096;
// A spare block of exactly `total` bytes, or a new one from the C library (null when memory
// runs out); its contents are undefined.
// The spare kept in the highest place is taken; the last place's spare moves into its place.
inline MDA_MBLOCK* mda__TakeBlock(std::size_t total) {
    std::uint32_t& group = mda__Spare.groups[mda__SpareGroup(total)];
    for (std::uint32_t mask = group; mask != 0;) {
        const int i = std::bit_width(mask) - 1;
        mask &= ~(1u << i);
        if (mda__Spare.sizes[i] != total) continue;
        MDA_MBLOCK* b = mda__Spare.blocks[i];
        group &= ~(1u << i);
        const int last = --mda__Spare.count;
        if (i != last) {
            std::uint32_t& moved = mda__Spare.groups[mda__SpareGroup(mda__Spare.sizes[last])];
            moved = (moved & ~(1u << last)) | (1u << i);
            mda__Spare.blocks[i] = mda__Spare.blocks[last];
            mda__Spare.sizes[i] = mda__Spare.sizes[last];
        }
        return b;
    }
    return static_cast<MDA_MBLOCK*>(std::malloc(total));
}
// A block the store handed out and has not freed: a spare block's mark is cleared.
inline bool mda__BlockInUse(const MDA_MBLOCK* block) {
    return std::memcmp(block->magic, kMdaMagic, sizeof block->magic) == 0;
}
// Frees one block, keeping it as a spare when it is small and there is room. A spare loses its
// mark, so that freeing it again cannot put it among the spares twice (and hand it out twice).
// With the room full, the new spare takes the place of one kept longer (in turn): the sizes
// the store frees change as a run goes on from one kind of entity to others, and spares of
// sizes no longer asked for would otherwise hold the room for good.
inline void mda__DropBlock(MDA_MBLOCK* block) {
    if (block->size <= kMdaSmallBlock && kMdaSpareBlocks > 0) {
        if (block->magic[0] == '\0') [[unlikely]]
            return;  // a spare already
        block->magic[0] = '\0';
        int at = mda__Spare.count;
        if (at < kMdaSpareBlocks) {
            ++mda__Spare.count;
        } else {
            at = mda__Spare.oldest;
            mda__Spare.oldest = at + 1 == kMdaSpareBlocks ? 0 : at + 1;
            mda__Spare.groups[mda__SpareGroup(mda__Spare.sizes[at])] &= ~(1u << at);
            std::free(mda__Spare.blocks[at]);
        }
        mda__Spare.sizes[at] = block->size;
        mda__Spare.blocks[at] = block;
        mda__Spare.groups[mda__SpareGroup(block->size)] |= 1u << at;
        return;
    }
    std::free(block);
}
// A block of `size` data bytes with its header set and its data zeroed (mda__AllocateMBlock),
// null when memory runs out. The C library's calloc bypasses its per-thread cache, so every
// small block it handed out came from the shared arena and every free of one went back there:
// small blocks are taken as above and cleared; large ones keep calloc, which gets fresh pages
// already zeroed.
// Zeroes bytes through the C library's memset, out of line: a memset of a size the compiler can
// bound (a small block's) is expanded into a string instruction whose start-up alone costs more
// than the library's vector stores of a whole small block.
[[gnu::noinline]] void mda__ZeroBytes(void* data, std::size_t n);
inline MDA_MBLOCK* mda__NewBlock(std::size_t size) {
    const auto total = static_cast<std::size_t>(mda__BlockSize(size));
    const bool small = total <= kMdaSmallBlock;
    auto* b = small ? mda__TakeBlock(total) : static_cast<MDA_MBLOCK*>(std::calloc(1, total));
    if (b == nullptr) return nullptr;
    *b = MDA_MBLOCK{};
    b->size = static_cast<std::uint32_t>(total);
    std::memcpy(b->magic, kMdaMagic, sizeof b->magic);
    if (small) mda__ZeroBytes(mda__Data(b), total - kMBlockHdr);
    return b;
}
// Frees a block and every block chained after it (mda_FreeEntity).
inline void mda__FreeChain(MDA_MBLOCK* block) {
    while (block != nullptr) {
        MDA_MBLOCK* next = block->next;
        mda__DropBlock(block);
        block = next;
    }
}
// The table of one paging write or read, one entry per block of the entity: the common entity
// of a few blocks keeps it in the routine's frame; only a longer chain allocates, and a growth
// that finds no memory answers false with the table unchanged.
template <class T, std::size_t N = 32>
class MdaBlockTable {
  public:
    [[nodiscard]] bool push_back(const T& value) {
        if (size_ < N) {
            fixed_[size_] = value;
        } else {
            try {
                if (size_ == N) more_.assign(fixed_.begin(), fixed_.end());
                more_.push_back(value);
            } catch (const std::bad_alloc&) {
                if (size_ == N) more_.clear();
                return false;
            }
        }
        ++size_;
        return true;
    }
    std::size_t size() const { return size_; }
    T* begin() { return size_ <= N ? fixed_.data() : more_.data(); }
    T* end() { return begin() + size_; }
    T& operator[](std::size_t i) { return begin()[i]; }
    void clear() {
        size_ = 0;
        more_.clear();
    }

  private:
    std::array<T, N> fixed_;
    std::vector<T> more_;
    std::size_t size_ = 0;
};
// Gives the spare blocks back to the C library.
void mda__FreeSpareBlocks();
// The working copy of a memory-only entity whose saved copy is one block: a byte copy, since no
// pointer between blocks has to move. Null when the saved copy is missing or has more blocks,
// or when memory runs out (mda__SwapFromDisk then takes the general way and reports).
inline void* mda__CopyLoneSaved(MDA_DIR_ENTRY* entry) {
    if (entry->Dloc == 0) return nullptr;
    const MDA_MBLOCK* block = mda__Block(reinterpret_cast<void*>(entry->Dloc));
    if (block->next != nullptr) return nullptr;
    MDA_MBLOCK* fresh = mda__TakeBlock(block->size);
    if (fresh == nullptr) return nullptr;
    std::memcpy(fresh, block, block->size);
    entry->Mloc = mda__Data(fresh);
    return entry->Mloc;
}

// Chains a new block after its owner (or makes it independent); `slot` keeps its address.
void mda__ChainBlock(void* owner, MDA_MBLOCK* block, void* slot);
// Frees what a model holds (directory, cache, tolerances, lists, tables, paging file).
void mda__ReleaseModel(int model);
// The small steps of creating and deleting an entity are inline: each runs once per entity,
// and as calls their frames cost about as much as their work.

// A zeroed independent block of a kind's size (the kind by its index).
inline KXX_CODE mda__MallocKind(int /*options*/, const DDF* ddf, int tfi, void** entity) {
    MDA_MBLOCK* block = mda__NewBlock(ddf->ent_sizes[tfi]);
    if (block == nullptr) return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
    block->type = MDA_MBLOCK_PLAIN;
    block->flags = MDA_MBLOCK_INDEPENDENT;
    *entity = mda__Data(block);
    return 0;
}
// A directory block for number n, the first-level array doubled first when it is full.
KXX_CODE mda__CoverNumber(MDA_MODEL& m, std::int32_t n);
// Issues an entity number (mda__AllocatePtr): deleted numbers come back most recently deleted
// first; the directory grows out of line.
inline KXX_CODE mda__NewNumber(int model, MDA_PTR* ptr) {
    MDA_MODEL& m = mda__Model[model];
    if (m.free_list != 0) {
        const auto n = static_cast<std::uint32_t>(m.free_list);
        m.free_list = static_cast<std::int32_t>(mda__Entry(m, n)->Dloc);
        *ptr = mda_MakePtr(model, n);
        return 0;
    }
    const std::int32_t n = m.next_number;
    if (n > m.last_covered) {
        if (KXX_CODE rc = mda__CoverNumber(m, n); rc != 0) return rc;
    }
    m.next_number = n + 1;
    *ptr = mda_MakePtr(model, static_cast<std::uint32_t>(n));
    return 0;
}
// The handle of an entity entering a model: a new number, or with MDA_USE_RESERVED the one
// passed in, which must name a RESERVED number of the model.
inline KXX_CODE mda__IssueHandle(int options, int model, MDA_PTR* ptr) {
    if (!(options & MDA_USE_RESERVED)) return mda__NewNumber(model, ptr);
    const MDA_MODEL& m = mda__Model[model];
    const std::uint32_t n = mda_PtrNumber(*ptr);
    if (mda_PtrModel(*ptr) != model || n == 0 || n >= static_cast<std::uint32_t>(m.next_number) ||
        mda__Entry(m, n)->status != MDA_RESERVED)
        return mpm__SetError(0, MDA_PTR_ALREADY_CREATED, kMdaSeverity, *ptr);
    return 0;
}
// Sets up a directory entry for an entity entering the model.
inline void mda__InitEntry(const MDA_MODEL& model, MDA_DIR_ENTRY* entry, void* entity, MDA_TF tf,
                           std::uint32_t status) {
    entry->Mloc = entity;
    entry->Dloc = mda__MemoryOnly(model) ? 0 : kMdaNotWritten;
    entry->TF = tf;
    entry->status = status;
}
// Unlocking a changed entity of a memory-only model: the entity itself becomes the saved copy
// (the paged counterpart is mda__SwapToDisk).
inline KXX_CODE mda__SwapToMemory(MDA_DIR_ENTRY* entry) {
    if (entry->Dloc != 0) mda__FreeChain(mda__Block(reinterpret_cast<void*>(entry->Dloc)));
    entry->Dloc = reinterpret_cast<std::intptr_t>(entry->Mloc);
    entry->Mloc = nullptr;
    entry->status &= ~(MDA_MODIFIED | MDA_INCACHE);
    return 0;
}
// Gives an entity a cache slot when one can be had, and marks it INCACHE.
bool mda__TakeCacheSlot(int model, MDA_DIR_ENTRY* entry, std::uint32_t number);
// The record of entity `number` in a table, or null while the table has no block for it.
inline unsigned char* mda__RecordIfPresent(const MDA_APP_DATA* table, std::uint32_t number) {
    const std::uint32_t block = number >> kMdaDirBlockShift;
    if (block >= table->slots || table->blocks[block] == nullptr) return nullptr;
    return table->blocks[block] +
           static_cast<std::size_t>(number & (kMdaDirBlock - 1)) * table->record_size;
}
// The record of an entity in an application-data table, its block allocated on first use.
// Inline: every create and delete reaches its kind's list through it.
inline KXX_CODE mda__AppRecord(MDA_APP_DATA* table, MDA_PTR ptr, const void* buffer,
                               unsigned char** record) {
    if (table == nullptr || buffer == nullptr)
        return mpm__SetError(0, MDA_NULL_MEMPTR, kMdaSeverity);
    if (mda_PtrModel(ptr) != table->model || ptr == MDA_NULL_PTR)
        return mpm__SetError(0, MDA_INVALID_PTR, kMdaSeverity);
    const std::uint32_t number = mda_PtrNumber(ptr);
    *record = mda__RecordIfPresent(table, number);
    if (*record == nullptr) {
        if (KXX_CODE rc = mda__ExpandAppData(table, number >> kMdaDirBlockShift); rc != 0)
            return rc;
        *record = mda__RecordIfPresent(table, number);
    }
    return 0;
}
// An entity's link record in its kind's list, in place, through the checked record fetch: the
// block allocated on first use, a handle of another model refused. Null with the code in *rc on
// failure.
MDA_ENTLINK* mda__LinkRecord(MDA_ENTITY_LIST* list, MDA_PTR ptr, KXX_CODE* rc);
// The same, reached directly: every member's record block exists, so only an entity's first
// record in a new block, or a bad handle, goes the checked way. A list always has its link table,
// of a model numbered from 1: a handle of that model is never null.
inline MDA_ENTLINK* mda__Link(MDA_ENTITY_LIST* list, MDA_PTR ptr, KXX_CODE* rc) {
    const MDA_APP_DATA* t = list->links;
    const std::uint32_t number = mda_PtrNumber(ptr);
    const std::uint32_t block = number >> kMdaDirBlockShift;
    if (mda_PtrModel(ptr) != t->model || block >= t->slots || t->blocks[block] == nullptr)
        [[unlikely]]
        return mda__LinkRecord(list, ptr, rc);
    return reinterpret_cast<MDA_ENTLINK*>(t->blocks[block]) + (number & (kMdaDirBlock - 1));
}
// Reports an entity already linked into a list (DUPLICATE_ENTLIST_ENTRY).
KXX_CODE mda__DuplicateLink(MDA_PTR ptr);
// A kind whose list has members: the one the unlink can find an entity in.
inline bool mda__ListHasMembers(const MDA_ENTITY_LIST* list, int tfi) {
    return tfi >= 0 && tfi < list->kinds && list->counts[tfi] != 0;
}
// Appends an entity to its kind's list (mda_AddToEntityList for a valid kind). Always inline:
// creation runs it once per entity, and as a call its frame cost as much as its work.
[[gnu::always_inline]] inline KXX_CODE mda__LinkIn(MDA_ENTITY_LIST* list, int tfi, MDA_PTR ptr) {
    KXX_CODE rc = 0;
    MDA_ENTLINK* link = mda__Link(list, ptr, &rc);
    if (link == nullptr) return rc;
    if (link->next != MDA_NULL_PTR || link->prev != MDA_NULL_PTR) return mda__DuplicateLink(ptr);
    const MDA_PTR tail = list->tails[tfi];
    *link = MDA_ENTLINK{MDA_NULL_PTR, tail};
    if (++list->counts[tfi] == 1) {
        list->heads[tfi] = ptr;
        list->cursors[tfi] = ptr;
    } else {
        // The before-tail spares reading the old tail's record.
        MDA_ENTLINK* old_tail = mda__Link(list, tail, &rc);
        if (old_tail == nullptr) return rc;
        *old_tail = MDA_ENTLINK{ptr, list->before_tails[tfi]};
    }
    list->before_tails[tfi] = tail;
    list->tails[tfi] = ptr;
    return 0;
}
// Unlinks an entity from its kind's list (mda_RemoveFromEntityList for a kind with members).
// Afterwards the entity's record is clear, whether it was a member or not. Always inline, for
// deletion as the append is for creation.
[[gnu::always_inline]] inline KXX_CODE mda__LinkOut(MDA_ENTITY_LIST* list, int tfi, MDA_PTR ptr) {
    KXX_CODE rc = 0;
    MDA_ENTLINK* link = mda__Link(list, ptr, &rc);
    if (link == nullptr) return rc;
    const MDA_ENTLINK self = *link;
    if (self.next == MDA_NULL_PTR && self.prev == MDA_NULL_PTR &&
        (list->counts[tfi] >= 2 || list->heads[tfi] != ptr))
        return 0;  // not a member
    if (list->cursors[tfi] == ptr) list->cursors[tfi] = self.next;
    MDA_ENTLINK* prev = nullptr;
    if (self.prev != MDA_NULL_PTR) {
        if ((prev = mda__Link(list, self.prev, &rc)) == nullptr) return rc;
        prev->next = self.next;
    } else {
        list->heads[tfi] = self.next;
    }
    if (self.next != MDA_NULL_PTR) {
        MDA_ENTLINK* next = mda__Link(list, self.next, &rc);
        if (next == nullptr) return rc;
        next->prev = self.prev;
        if (list->before_tails[tfi] == ptr) list->before_tails[tfi] = self.prev;
    } else {
        list->tails[tfi] = self.prev;
        list->before_tails[tfi] = prev != nullptr ? prev->prev : MDA_NULL_PTR;
    }
    *link = MDA_ENTLINK{};  // table blocks never move: the record is where it was
    --list->counts[tfi];
    return 0;
}
// Clears an entity's records in its model's application-data tables (mda__ZeroAppData), except
// in `clear`, a table whose record is known to be clear already. Inline for the delete path,
// whose last step it is.
inline KXX_CODE mda__ClearAppRecords(int options, MDA_PTR ptr,
                                     const MDA_APP_DATA* clear = nullptr) {
    const int model = mda_PtrModel(ptr);
    if (model > kMdaMaxModels || mda__AppTables[model] == (clear != nullptr ? 1 : 0))
        return 0;  // no table, or none but the one already clear
    if (ptr == MDA_NULL_PTR || mda__AppDataList == nullptr) return 0;
    const MDA_APP_DATA* backptrs = mda__Model[model].backptr_table;
    const std::uint32_t number = mda_PtrNumber(ptr);
    for (OLM_NODE* node = mda__AppDataList->first; node != nullptr; node = node->next) {
        const auto* entry = static_cast<const MDA_APPDATA_ENTRY*>(olm_Object(node));
        if (entry->model != model) continue;
        MDA_APP_DATA* t = entry->table;
        if (t == clear || ((options & (4 | 8)) && t == backptrs)) continue;
        if (unsigned char* record = mda__RecordIfPresent(t, number); record != nullptr)
            std::memset(record, 0, t->record_size);
    }
    return 0;
}
// Moves an array block's index tables along with the block. False when its array header or an
// index pointer does not describe an array within the block; the block is then to be discarded.
[[nodiscard]] bool mda__RelocateArray(MDA_MBLOCK* block);

// Paged images. A block is written as its header, a bit per 8-byte word of its data (set for a
// word that is not zero), those words, and the data's last size % 8 bytes as they are.
// Returns the image's end; it may write a word past it.
unsigned char* mda__PackBlock(const MDA_MBLOCK* block, unsigned char* out);
// The length of the image of the block whose header starts `image`, or 0 when its header's size
// is impossible or the image runs past `available` bytes.
std::size_t mda__PackedLength(const unsigned char* image, std::size_t available);
// Fills `block` (of the size its image's header states) from an image mda__PackedLength passed.
void mda__UnpackBlock(const unsigned char* image, MDA_MBLOCK* block);
// The buffer images are made and read in; null when it cannot have `bytes`.
unsigned char* mda__ImageBuffer(std::size_t bytes);
// Gives back a buffer grown large by one entity.
void mda__TrimImageBuffer();
// Calls every function of a model's list for an event. Inline: the list is nearly always
// empty, and a call per lock, unlock and delete cost more than the test.
inline void mda__CallEntityCallbacks(const MDA_MODEL& model, int event, MDA_PTR ptr) {
    for (const MDA_CALLBACK_NODE* node = model.entity_callbacks[event]; node != nullptr;
         node = node->next) {
        node->function(event, &ptr);
    }
}
// Releases the cache slot an entity's status word names (if it holds one) and clears INCACHE
// in the word, which the caller stores.
inline void mda__ReleaseSlotOf(MDA_MODEL& model, std::uint32_t& status) {
    if (!(status & MDA_INCACHE)) return;
    const std::uint32_t slot = status & MDA_SLOT_MASK;
    if (model.cache != nullptr && static_cast<std::int32_t>(slot) < model.cache_size)
        model.cache[slot] = MDA_CACHE_SLOT{&mda__DefCacheStat, 0};
    status &= ~MDA_INCACHE;
}
// Releases an entity's cache slot (if it holds one) and clears INCACHE.
inline void mda__ReleaseCacheSlot(MDA_MODEL& model, MDA_DIR_ENTRY* entry) {
    if (!(entry->status & MDA_INCACHE)) return;
    std::uint32_t status = entry->status;
    mda__ReleaseSlotOf(model, status);
    entry->status = status;
}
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
