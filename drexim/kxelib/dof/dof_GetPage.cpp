#include <fcntl.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>

#include "kxelib/dof/dof_int.h"

namespace {
constexpr std::int32_t kDofReadAhead = DOF_HANDLE::kAheadPages;
constexpr std::int32_t kDofAheadBytes = 65536;

// The buffer holding a page of the file, null when none does.
DOF_PAGE* dof__Holder(DOF_HANDLE* handle, std::int32_t page) {
    if (page < 0) return nullptr;
    if (static_cast<std::size_t>(page) < handle->holder.size()) {
        const std::int32_t b = handle->holder[static_cast<std::size_t>(page)];
        if (b >= 0 && handle->pages[static_cast<std::size_t>(b)].page == page)
            return &handle->pages[static_cast<std::size_t>(b)];
        if (handle->indexed) return nullptr;
    } else if (handle->indexed) {
        return nullptr;
    }
    for (DOF_PAGE& b : handle->pages) {
        if (b.page == page) return &b;
    }
    return nullptr;
}

// Notes the buffer that now holds a page. The table is only a short cut: where it cannot grow,
// the buffers are searched from then on.
void dof__Hold(DOF_HANDLE* handle, std::int32_t page, std::int32_t buffer) {
    auto& holder = handle->holder;
    if (static_cast<std::size_t>(page) >= holder.size()) {
        if (!handle->indexed) return;
        try {
            holder.resize(std::max<std::size_t>(static_cast<std::size_t>(page) + 1, 2 * holder.size()), -1);
        } catch (const std::bad_alloc&) {
            handle->indexed = false;
            return;
        }
    }
    holder[static_cast<std::size_t>(page)] = buffer;
}

// The page from the pages read ahead, reading the stretch from it on when it is not among them;
// false when not even the page itself could be read whole that way.
bool dof__ReadAhead(DOF_HANDLE* handle, DOF_PAGE* buffer, std::int32_t page) {
    const auto size = static_cast<std::size_t>(handle->page_size);
    std::int32_t k = page - handle->ahead_first;
    if (page < handle->ahead_first || k >= handle->ahead_count || !(handle->ahead_held & (1u << k))) {
        handle->ahead_count = 0;
        // A stretch of at most 64 KB: larger pages read fewer pages ahead, since a stretch read
        // for a page sought alone is mostly not used.
        const std::int32_t stretch = std::clamp(kDofAheadBytes / handle->page_size, 1, kDofReadAhead);
        const std::int32_t pages = std::min(stretch, handle->page_count - page);
        if (pages <= 1) return false;
        // Room for the stretch is only a saving: without it the page is read alone.
        if (handle->ahead.empty()) {
            try {
                handle->ahead.resize(size * static_cast<std::size_t>(stretch));
            } catch (const std::bad_alloc&) {
                return false;
            }
            for (std::int32_t s = 0; s < stretch; ++s)
                handle->ahead_slots[static_cast<std::size_t>(s)] =
                    handle->ahead.data() + static_cast<std::size_t>(s) * size;
        }
        std::array<iovec, kDofReadAhead> parts;
        for (std::int32_t s = 0; s < pages; ++s)
            parts[static_cast<std::size_t>(s)] = iovec{handle->ahead_slots[static_cast<std::size_t>(s)], size};
        const ssize_t n = ::preadv(handle->fd, parts.data(), pages,
                                   static_cast<off_t>(static_cast<std::int64_t>(page) * handle->page_size));
        if (n < static_cast<ssize_t>(size)) return false;
        handle->ahead_first = page;
        handle->ahead_count = static_cast<std::int32_t>(static_cast<std::size_t>(n) / size);
        handle->ahead_held = handle->ahead_count >= 32 ? ~0u : (1u << handle->ahead_count) - 1;
        k = 0;
    }
    // The buffer's former page is gone: its memory takes the slot's place.
    std::swap(buffer->memory, handle->ahead_slots[static_cast<std::size_t>(k)]);
    handle->ahead_held &= ~(1u << k);
    return true;
}

KXX_CODE dof__ReadPage(DOF_HANDLE* handle, DOF_PAGE* buffer, std::int32_t page) {
    const std::int64_t at = static_cast<std::int64_t>(page) * handle->page_size;
    const auto size = static_cast<std::size_t>(handle->page_size);
    if (dof__ReadAhead(handle, buffer, page)) {
        handle->position = at + handle->page_size;
        ++handle->stats.pages_read;
        return 0;
    }
    std::size_t done = 0;
    while (done < size) {
        // Positioned: no seek call of its own for each page.
        const ssize_t n = ::pread(handle->fd, buffer->memory + done, size - done,
                                  static_cast<off_t>(at + static_cast<std::int64_t>(done)));
        if (n < 0) {
            handle->position = -1;
            return mpm__SetError(0, DOF_READ_ERR, kDofSeverity, handle->name.c_str());
        }
        if (n == 0) break;  // a partial last page of an existing file reads as zeros
        done += static_cast<std::size_t>(n);
    }
    std::memset(buffer->memory + done, 0, size - done);
    handle->position = at + static_cast<std::int64_t>(done);
    ++handle->stats.pages_read;
    return 0;
}

// Space reserved past the process's file-size limit would raise its signal, where a write of
// zeros stops short at the limit without one: space is only reserved below the limit.
bool dof__BelowSizeLimit(std::int64_t end) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    return limit.rlim_cur == RLIM_INFINITY || static_cast<std::uint64_t>(end) <= limit.rlim_cur;
}

// A temporary file is extended by a stretch of zero pages at once, so that the pages after the
// one asked for are already on disk when the heap reaches them. The file system is asked for a
// large stretch of zeroed space first: reserving it in one step costs less than writing zeros
// and then the pages over them. Where it cannot reserve space, a shorter stretch of zeros is
// written. Kept files, whose size others see, grow by the pages asked for only. Gives the number
// of whole pages added, 0 when none could be: the pages are then written one at a time.
std::int32_t dof__WriteZerosAhead(DOF_HANDLE* handle, DOF_PAGE* zeros) {
    constexpr std::int64_t kAhead = 16;                     // pages
    constexpr std::int64_t kReserve = 256;                  // pages
    if (!(handle->options & DOF_TEMPORARY)) return 0;
    const std::int64_t size = handle->page_size;
    const std::int64_t at = static_cast<std::int64_t>(handle->page_count) * size;
    // Page numbers are signed 32-bit.
    const std::int64_t room = std::numeric_limits<std::int32_t>::max() - std::int64_t{handle->page_count};
    if (const std::int64_t reserve = std::min(kReserve, room);
        reserve > 1 && dof__BelowSizeLimit(at + reserve * size) &&
        ::fallocate(handle->fd, 0, at, reserve * size) == 0)
        return static_cast<std::int32_t>(reserve);
    const std::int64_t pages = std::min(kAhead, room);
    if (pages <= 1) return 0;
    std::array<iovec, kAhead> parts;
    parts.fill(iovec{zeros->memory, static_cast<std::size_t>(size)});
    const ssize_t n = ::pwritev(handle->fd, parts.data(), static_cast<int>(pages), at);
    if (n <= 0) return 0;
    handle->position = at + n;
    return static_cast<std::int32_t>(n / size);
}
// Writes the victim's page in one transfer with the dirty pages that follow it in other
// buffers: those are then on disk as they are, and their own write back, when their turn comes,
// transfers nothing. Only a temporary file, which no one else reads, is written ahead so; where
// the transfer does not complete, each page is written back in its turn as before.
void dof__WriteRun(DOF_HANDLE* handle, DOF_PAGE* victim) {
    constexpr std::int32_t kRun = 16;  // pages
    if (!(handle->options & DOF_TEMPORARY) || victim->on_disk || victim->lent) return;
    std::array<DOF_PAGE*, kRun> run{};
    run[0] = victim;
    std::int32_t count = 1;
    while (count < kRun && victim->page + count < handle->page_count) {
        DOF_PAGE* b = dof__Holder(handle, victim->page + count);
        if (b == nullptr || !b->dirty || b->on_disk || b->lent) break;
        run[static_cast<std::size_t>(count++)] = b;
    }
    if (count == 1) return;
    const auto size = static_cast<std::size_t>(handle->page_size);
    std::array<iovec, kRun> parts;
    for (std::int32_t i = 0; i < count; ++i)
        parts[static_cast<std::size_t>(i)] = iovec{run[static_cast<std::size_t>(i)]->memory, size};
    const std::int64_t at = static_cast<std::int64_t>(victim->page) * handle->page_size;
    const ssize_t n = ::pwritev(handle->fd, parts.data(), count, at);
    handle->position = -1;
    if (n != static_cast<ssize_t>(size * static_cast<std::size_t>(count))) {
        // What the file holds of these pages is not known now.
        if (victim->page < handle->ahead_first + handle->ahead_count &&
            handle->ahead_first < victim->page + count)
            handle->ahead_count = 0;
        return;
    }
    handle->position = at + n;
    for (std::int32_t i = 0; i < count; ++i) {
        dof__AheadFollows(handle, run[static_cast<std::size_t>(i)]);
        run[static_cast<std::size_t>(i)]->on_disk = true;
    }
}
}  // namespace

KXX_CODE dof_GetPage(DOF_HANDLE* handle, std::int32_t page, DOF_PAGE** out) {
    const KXX_CODE rc = dof__GetPage(handle, page, out);
    // The caller may change the page's memory from here on.
    if (rc == 0) {
        (*out)->on_disk = false;
        (*out)->lent = true;
    }
    return rc;
}

KXX_CODE dof__GetPage(DOF_HANDLE* handle, std::int32_t page, DOF_PAGE** out) {
    ++handle->stats.page_requests;
    ++handle->clock;
    if (page < handle->page_count) {
        // No two buffers hold one page: the last one given is tried before the others.
        DOF_PAGE* held = &handle->pages[static_cast<std::size_t>(handle->last)];
        if (held->page != page || page < 0) held = dof__Holder(handle, page);
        if (held != nullptr) {
            dof__SetAge(handle, *held, dof__AgeOf(handle, *held) + kDofHitAge);
            held->last_use = handle->clock;
            ++handle->stats.page_hits;
            handle->last = static_cast<std::int32_t>(held - handle->pages.data());
            *out = held;
            return 0;
        }
    }
    // The victim is the least aged buffer that has been idle the longest: the first buffer that
    // never held a page (idle since the clock began, age 0) while there is one.
    DOF_PAGE* victim = nullptr;
    if (handle->fresh < handle->buffer_count) {
        victim = &handle->pages[static_cast<std::size_t>(handle->fresh)];
    } else {
        victim = &handle->pages[0];
        std::int32_t limit = 32767;
        std::int64_t best_idle = 0;
        for (DOF_PAGE& b : handle->pages) {
            const std::int64_t idle = handle->clock - b.last_use;
            if (idle > best_idle) {
                if (const std::int32_t age = dof__AgeOf(handle, b); age <= limit) {
                    victim = &b;
                    limit = age;
                    best_idle = idle;
                }
            }
        }
    }
    if (victim->dirty) {
        dof__WriteRun(handle, victim);
        if (KXX_CODE rc = dof_FlushPage(handle, victim); rc != 0) return rc;
    }
    // From here on the buffer no longer holds its former page, whatever happens.
    victim->page = -1;
    victim->dirty = false;
    victim->on_disk = false;
    victim->lent = false;
    if (page < handle->page_count) {
        if (KXX_CODE rc = dof__ReadPage(handle, victim, page); rc != 0) return rc;
    } else {
        std::memset(victim->memory, 0, static_cast<std::size_t>(handle->page_size));
        while (handle->page_count <= page) {
            if (handle->page_count >= handle->zeroed)
                handle->zeroed = handle->page_count + dof__WriteZerosAhead(handle, victim);
            if (handle->page_count < handle->zeroed) {
                ++handle->stats.pages_written;  // written ahead
            } else {
                victim->page = handle->page_count;
                victim->on_disk = false;
                if (KXX_CODE rc = dof_FlushPage(handle, victim); rc != 0) {
                    victim->page = -1;
                    return rc;
                }
            }
            ++handle->page_count;
        }
    }
    // Read from the file, or zeros as the file now holds them.
    victim->on_disk = true;
    dof__SetAge(handle, *victim, kDofHitAge);
    victim->last_use = handle->clock;
    victim->page = page;
    handle->last = static_cast<std::int32_t>(victim - handle->pages.data());
    if (handle->last == handle->fresh) ++handle->fresh;  // a buffer that failed stays fresh
    dof__Hold(handle, page, handle->last);
    *out = victim;
    return 0;
}
