#pragma once
// Module data of the paging file.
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

struct DOF_SLOT {
    std::int32_t offset;    // of the free block's header
    std::int32_t capacity;  // data bytes
    std::int32_t next;      // slot number, -1 ends
};

struct DOF_FREELIST {
    std::int32_t size_class = 0;
    std::int32_t free_head = -1;    // chain of free blocks
    std::int32_t unused_head = -1;  // chain of unused slots
    std::vector<DOF_SLOT> slots;
    std::int32_t allocations = 0;
    std::int32_t frees = 0;
    float requested = 0.0f;
    std::int32_t free_blocks = 0;
};

struct DOF_COUNTERS {
    std::int32_t read_requests = 0;
    std::int32_t write_requests = 0;
    std::int32_t pages_written = 0;
    std::int32_t pages_read = 0;
    std::int32_t page_requests = 0;
    std::int32_t page_hits = 0;
};

struct DOF_HANDLE {
    int fd = -1;
    int options = 0;
    std::int32_t clock = 0;
    std::int64_t position = -1;  // where the last page transfer ended; -1 unknown
    std::int32_t page_count = 0;
    std::int32_t end = 0;
    std::int32_t last_list = 0;
    std::int32_t buffer_count = 0;
    std::int32_t page_size = 0;
    std::vector<DOF_FREELIST> lists;  // size classes, then the general list
    std::vector<DOF_PAGE> pages;
    std::vector<unsigned char> memory;  // all page memories
    std::string name;
    DOF_COUNTERS stats;
};

KXX_CODE dof__AllocateSlot(DOF_HANDLE* handle, DOF_FREELIST* list, std::int32_t slot,
                           DOF_BLOCKHDR* header);
// Chains `count` new unused slots onto a list.
KXX_CODE dof__GrowSlots(DOF_HANDLE* handle, DOF_FREELIST* list);
