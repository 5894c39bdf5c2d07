/*
 * Prints the page buffer counters of an open file and, if it keeps free lists, one row per list
 * with a line of totals. Each row is worked out by a helper from the list's running counters, and
 * the totals are gathered in the same pass. The public entry runs all of this under a guard
 * against running out of memory.
 */
#include <cstdio>
#include <string>

#include "kxelib/dof/dof_int.h"

namespace {
constexpr std::int32_t kDofSlotBytes = 12;  // offset, capacity, next

struct DOF_LISTROW {
    long allocations;
    long frees;
    double average;
    double wasted;
    int slots;
    int free_blocks;
    int unused;
    double used;
    int memory;
};

// Waste is the unused share of a size class: requests averaging 192 bytes in a class of 256 waste
// 25 percent. The overflow list has no fixed size, so its waste is 0. Every division is guarded,
// so a list that was never used gives zeros.
DOF_LISTROW dof__ListRow(const DOF_FREELIST& list, bool size_class) {
    DOF_LISTROW row{};
    row.allocations = list.allocations;
    row.frees = list.frees;
    row.average =
        list.allocations > 0 ? list.requested / static_cast<double>(list.allocations) : 0.0;
    row.wasted = size_class && list.allocations > 0 && list.size_class > 0
                     ? 100.0 - row.average / list.size_class * 100.0
                     : 0.0;
    row.slots = static_cast<int>(list.slots.size());
    row.free_blocks = list.free_blocks;
    row.unused = row.slots - row.free_blocks;
    // The share of slots that hold a free block: 3 free blocks in 12 slots give 25 percent.
    row.used = row.slots > 0 ? static_cast<double>(row.free_blocks) / row.slots * 100.0 : 0.0;
    row.memory = row.slots * kDofSlotBytes;
    return row;
}
KXX_CODE DbgDumpStatsBody(DOF_HANDLE* handle) {
    const std::string eq64(64, '='), dash64(64, '-'), dash79(79, '-');
    const DOF_COUNTERS& st = handle->stats;
    std::printf("\n\nStatistics for file %s:\n", handle->name.c_str());
    std::printf("%s\n", eq64.c_str());
    std::printf("Page Buffer Stats:\n");
    std::printf("  buffer  buffer    read   write   total    phsy    phsy   total\n");
    std::printf("   count    size   rqsts   rqsts   rqsts   reads  writes     r/w\n");
    std::printf("%s\n", dash64.c_str());
    std::printf("%8d%8ld%8ld%8ld%8ld%8ld%8ld%8ld\n", handle->buffer_count, long{handle->page_size},
                long{st.read_requests}, long{st.write_requests},
                long{st.read_requests} + st.write_requests, long{st.pages_read},
                long{st.pages_written}, long{st.pages_read} + st.pages_written);
    std::printf("%s\n", eq64.c_str());
    std::printf("    page    page     hit    file\n");
    std::printf("   rqsts    hits   ratio    size\n");
    std::printf("%s\n", dash64.c_str());
    const double ratio =
        st.page_requests > 0 ? static_cast<double>(st.page_hits) / st.page_requests * 100.0 : 0.0;
    // The page count is widened before the multiplication: 600000 pages of 4096 bytes are more
    // than 32 signed bits hold.
    std::printf("%8ld%8ld  %6.2f%8ld\n", long{st.page_requests}, long{st.page_hits}, ratio,
                long{handle->page_count} * handle->page_size);
    // Without free lists there is nothing more to print, and the division by the number of lists
    // further down relies on this return.
    if (handle->lists.empty()) return 0;

    std::printf("%s\n", eq64.c_str());
    std::printf("Free List Stats:\n");
    std::printf(
        "   entry   alloc    free     avg  %%space   total    free    free  %%slots  total\n");
    std::printf(
        "    size   rqsts   rqsts    size  wasted   slots  blocks   slots    used    mem\n");
    std::printf("%s\n", dash79.c_str());
    DOF_LISTROW total{};
    double requested = 0.0;
    double wasted_sum = 0.0;
    int wasted_lists = 0;
    double used_sum = 0.0;
    const int lists = static_cast<int>(handle->lists.size());
    for (int l = 0; l < lists; ++l) {
        const DOF_FREELIST& list = handle->lists[l];
        // The list at last_list takes the blocks too large for the size classes, so it gets its
        // own row label in place of a size.
        const bool size_class = l != handle->last_list;
        const DOF_LISTROW row = dof__ListRow(list, size_class);
        if (size_class) {
            std::printf("%8d%8ld%8ld  %6.1f  %6.2f%8d%8d%8d  %6.2f%7d\n", list.size_class,
                        row.allocations, row.frees, row.average, row.wasted, row.slots,
                        row.free_blocks, row.unused, row.used, row.memory);
        } else {
            std::printf("Overflow%8ld%8ld  %6.1f  %6.2f%8d%8d%8d  %6.2f%7d\n", row.allocations,
                        row.frees, row.average, row.wasted, row.slots, row.free_blocks, row.unused,
                        row.used, row.memory);
        }
        total.allocations += row.allocations;
        total.frees += row.frees;
        // Sums the bytes instead of the row averages, so that busy lists weigh more: one request
        // of 1000 and nine of 100 average 190, not 550.
        requested += list.requested;
        // Lists without allocations have no waste to report and are left out of this mean.
        if (list.allocations > 0) {
            wasted_sum += row.wasted;
            ++wasted_lists;
        }
        total.slots += row.slots;
        total.free_blocks += row.free_blocks;
        total.unused += row.unused;
        used_sum += row.used;
        total.memory += row.memory;
    }
    std::printf("%s\n", dash79.c_str());
    // The waste and slot percentages are plain means over lists, whatever their traffic. The slot
    // mean divides by all lists, including those without slots.
    std::printf("Totals: %8ld%8ld  %6.1f  %6.2f%8d%8d%8d  %6.2f%7d\n", total.allocations,
                total.frees, total.allocations > 0 ? requested / total.allocations : 0.0,
                wasted_lists > 0 ? wasted_sum / wasted_lists : 0.0, total.slots, total.free_blocks,
                total.unused, used_sum / lists, total.memory);
    return 0;
}
}  // namespace

KXX_CODE dof_DbgDumpStats(DOF_HANDLE* handle) {
    // The body builds strings, which can throw when memory runs out. The guard is given
    // DOF_MALLOC_ERR as the code for that case.
    return mpm__NoMemoryGuard(
        DOF_MALLOC_ERR, [&] { return DbgDumpStatsBody(handle); }, kDofSeverity);
}
