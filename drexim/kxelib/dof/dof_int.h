#pragma once
// Module data of the paging file.
#include <array>
#include <cstring>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kxelib/dof/dof.h"
#include "kxelib/mpm/mpm.h"

// Free-list size classes; the last entry stands for the general list.
inline constexpr std::int32_t dof__flist_sizes[] = {0, 1};
inline constexpr int kDofListCount = static_cast<int>(std::size(dof__flist_sizes));
inline constexpr std::int32_t kDofSlotGrowth = 32;
// A free block is split only when more than this many bytes would be left over.
inline constexpr std::int32_t kDofSplitSlack = 144;
inline constexpr KXX_CODE kDofSeverity = MPM_ERROR;

struct DOF_BLOCKHDR {
    std::int32_t requested;
    std::int32_t capacity;
    std::int32_t list;
    std::int32_t zero;
};
static_assert(sizeof(DOF_BLOCKHDR) == kDofBlockHdr);

// Offsets and the capacities of free blocks are 64-bit: a heap may pass 2 GB, and freed
// neighbours merge into one block larger than any single block's header can state.
struct DOF_SLOT {
    std::int64_t offset;    // of the free block's header
    std::int64_t capacity;  // data bytes
    std::int32_t next;      // slot number, -1 ends
};

// The general list's free blocks looked up by offset, and the largest free capacity of each
// stretch of the heap in a max-tree: a free finds its neighbours, and a first-fit allocation its
// block, without walking every free block before them.
struct DOF_FREEINDEX {
    static constexpr int kStretchShift = 14;         // 16 KB of heap per stretch
    std::map<std::int64_t, std::int32_t> by_offset;  // header offset -> slot
    std::vector<std::int64_t> largest;               // tree of maxima; leaves from size()/2 on
    // A node taken ahead, so that a block re-entered or entered after its room was reserved
    // needs no memory.
    std::map<std::int64_t, std::int32_t>::node_type spare;
};

struct DOF_FREELIST {
    std::int32_t size_class = 0;
    std::int32_t free_head = -1;    // chain of free blocks
    std::int32_t unused_head = -1;  // chain of unused slots
    std::vector<DOF_SLOT> slots;
    std::int64_t allocations = 0;
    std::int64_t frees = 0;
    float requested = 0.0f;
    std::int32_t free_blocks = 0;
    DOF_FREEINDEX index;  // kept for the chain of the general list only
};

// 64-bit, so that the requests of a long run never wrap.
struct DOF_COUNTERS {
    std::int64_t read_requests = 0;
    std::int64_t write_requests = 0;
    std::int64_t pages_written = 0;
    std::int64_t pages_read = 0;
    std::int64_t page_requests = 0;
    std::int64_t page_hits = 0;
};

struct DOF_HANDLE {
    int fd = -1;
    int options = 0;
    // Page requests so far: 64 bits, so that idle times and aging periods never wrap.
    std::int64_t clock = 0;
    std::int64_t position = -1;  // where the last page transfer ended; -1 unknown
    std::int32_t page_count = 0;
    std::int64_t end = 0;
    std::int32_t last_list = 0;
    std::int32_t buffer_count = 0;
    std::int32_t page_size = 0;
    std::vector<DOF_FREELIST> lists;  // size classes, then the general list
    std::vector<DOF_PAGE> pages;
    // All page memories, in one allocation that the system lends page by page as the buffers are
    // first used: a file asked to keep many buffers costs only those it fills.
    struct FreeMemory {
        void operator()(unsigned char* p) const { std::free(p); }
    };
    std::unique_ptr<unsigned char[], FreeMemory> memory;
    // Buffers from this one on have never held a page.
    std::int32_t fresh = 0;
    std::string name;
    DOF_COUNTERS stats;
    // Pages of a temporary file up to this one are on disk as zeros, written ahead of the pages
    // that exist in the file.
    std::int32_t zeroed = 0;
    // The buffer given by the last page request: requests come in runs for one page.
    std::int32_t last = 0;
    // The buffer that last took each page, by page number (-1 none): a hint, true when that
    // buffer still holds the page. With `indexed` false (the table could not grow) pages past
    // its end are looked for among the buffers.
    std::vector<std::int32_t> holder;
    bool indexed = true;
    // Pages read from the file in one call after a page read, in file order: the walks of a
    // model read its pages in runs. Pages `ahead_first` on, `ahead_count` of them; a page
    // written to the file leaves them. A page given to a buffer changes places with the
    // buffer's memory instead of being copied: its slot then holds nothing until the next
    // read (its bit in `ahead_held` is clear).
    static constexpr std::int32_t kAheadPages = 16;
    std::vector<unsigned char> ahead;  // room for the slots' memories at first
    std::array<unsigned char*, kAheadPages> ahead_slots{};
    std::uint32_t ahead_held = 0;
    std::int32_t ahead_first = 0;
    std::int32_t ahead_count = 0;
};

inline constexpr std::int32_t kDofHitAge = 128;
inline constexpr std::int32_t kDofAgingPeriod = 16;

// A buffer's age now: halved once for every aging period begun since it was last brought up to
// date, as if every buffer were halved each period.
inline std::int32_t dof__AgeOf(const DOF_HANDLE* handle, const DOF_PAGE& b) {
    const std::int64_t halvings = handle->clock / kDofAgingPeriod - b.aged;
    return halvings >= 31 ? 0 : b.age >> halvings;
}
inline void dof__SetAge(const DOF_HANDLE* handle, DOF_PAGE& b, std::int32_t age) {
    b.age = age;
    b.aged = handle->clock / kDofAgingPeriod;
}

// A page request for the page of the buffer given last, counted and aged as dof_GetPage counts
// and ages a hit; null when the page is not that buffer's, for dof_GetPage to look for.
inline DOF_PAGE* dof__LastHit(DOF_HANDLE* handle, std::int32_t page) {
    DOF_PAGE* held = &handle->pages[static_cast<std::size_t>(handle->last)];
    if (held->page != page || page < 0 || page >= handle->page_count) return nullptr;
    ++handle->stats.page_requests;
    ++handle->clock;
    dof__SetAge(handle, *held, dof__AgeOf(handle, *held) + kDofHitAge);
    held->last_use = handle->clock;
    ++handle->stats.page_hits;
    return held;
}

// A page just written to the file: the copy of it among the pages read ahead, if any, becomes
// what was written, so that the stretch stays as the file holds it.
inline void dof__AheadFollows(DOF_HANDLE* handle, const DOF_PAGE* buffer) {
    if (buffer->page < handle->ahead_first ||
        buffer->page >= handle->ahead_first + handle->ahead_count)
        return;
    const auto k = static_cast<std::size_t>(buffer->page - handle->ahead_first);
    if (!(handle->ahead_held & (1u << k))) return;
    std::memcpy(handle->ahead_slots[k], buffer->memory, static_cast<std::size_t>(handle->page_size));
}

// dof_GetPage for the paging file's own transfers, which say themselves whether they change the
// page: the buffer given keeps knowing whether its memory is on disk.
KXX_CODE dof__GetPage(DOF_HANDLE* handle, std::int32_t page, DOF_PAGE** out);

KXX_CODE dof__AllocateSlot(DOF_HANDLE* handle, DOF_FREELIST* list, std::int32_t slot,
                           DOF_BLOCKHDR* header);
// The index follows a slot of the general list's chain: entered once it is in the chain with its
// offset and capacity, left before either changes or the slot leaves the chain.
void dof__IndexEnter(DOF_FREELIST& list, std::int32_t slot);
void dof__IndexLeave(DOF_FREELIST& list, std::int32_t slot);
// Room for a block at `offset` is reserved first (posting the memory error), a node too for a
// block new to the chain: entering it then takes no memory, nor does re-entering one just left.
KXX_CODE dof__IndexReserve(DOF_FREELIST& list, std::int64_t offset, bool new_block);
// The free block of the general list that first fit takes for `size` bytes: the first one in
// offset order whose capacity is at least the size; -1 when none is that large.
std::int32_t dof__IndexFirstFit(const DOF_FREELIST& list, std::int32_t size);

// Chains `count` new unused slots onto a list.
KXX_CODE dof__GrowSlots(DOF_HANDLE* handle, DOF_FREELIST* list);
