#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "kxelib/dof/dof_int.h"

namespace {
constexpr std::int32_t kDofHitAge = 128;
constexpr std::int32_t kDofAgingPeriod = 16;

KXX_CODE dof__ReadPage(DOF_HANDLE* handle, DOF_PAGE* buffer, std::int32_t page) {
    const std::int64_t at = static_cast<std::int64_t>(page) * handle->page_size;
    const auto size = static_cast<std::size_t>(handle->page_size);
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

// The zero pages that extend a temporary file are not written one by one: the file is given
// room on disk for a stretch of pages ahead in one call, which reads as zeros and fails on a full
// disk as the page writes would. Kept files, whose size others see, grow a page at a time.
// False when no room could be given: the pages are then written.
bool dof__Reserve(DOF_HANDLE* handle, std::int32_t page) {
    constexpr std::int64_t kMinAhead = 16, kMaxAhead = 1024;  // pages
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;    // offsets are signed 32-bit
    if (!(handle->options & DOF_TEMPORARY) || handle->reserved < 0) return false;
    const std::int64_t size = handle->page_size;
    const std::int64_t need = (static_cast<std::int64_t>(page) + 1) * size;
    if (need <= handle->reserved) return true;
    if (need > kLimit) return false;
    const std::int64_t ahead =
        std::clamp<std::int64_t>(handle->page_count / 4, kMinAhead, kMaxAhead);
    const std::int64_t stretch = std::min(need + ahead * size, kLimit / size * size);
    // Near a full disk or a size limit the stretch may fail where the pages needed still fit.
    for (const std::int64_t to : {stretch, need}) {
        if (::fallocate(handle->fd, 0, static_cast<off_t>(handle->reserved),
                        static_cast<off_t>(to - handle->reserved)) == 0) {
            handle->reserved = to;
            return true;
        }
        if (errno == EOPNOTSUPP || errno == ENOSYS) {
            handle->reserved = -1;
            return false;
        }
    }
    return false;
}
}  // namespace

KXX_CODE dof_GetPage(DOF_HANDLE* handle, std::int32_t page, DOF_PAGE** out) {
    ++handle->stats.page_requests;
    ++handle->clock;
    if (handle->clock % kDofAgingPeriod == 0) {
        for (DOF_PAGE& b : handle->pages) b.age >>= 1;
    }
    if (page < handle->page_count) {
        for (DOF_PAGE& b : handle->pages) {
            if (b.page == page) {
                b.age += kDofHitAge;
                b.last_use = handle->clock;
                ++handle->stats.page_hits;
                *out = &b;
                return 0;
            }
        }
    }
    // The victim is the least aged buffer that has been idle the longest.
    DOF_PAGE* victim = &handle->pages[0];
    std::int32_t limit = 32767;
    std::int32_t best_idle = 0;
    for (DOF_PAGE& b : handle->pages) {
        const std::int32_t idle = handle->clock - b.last_use;
        if (b.age <= limit && idle > best_idle) {
            victim = &b;
            limit = b.age;
            best_idle = idle;
        }
    }
    if (victim->dirty) {
        if (KXX_CODE rc = dof_FlushPage(handle, victim); rc != 0) return rc;
    }
    // From here on the buffer no longer holds its former page, whatever happens.
    victim->page = -1;
    victim->dirty = false;
    if (page < handle->page_count) {
        if (KXX_CODE rc = dof__ReadPage(handle, victim, page); rc != 0) return rc;
    } else {
        std::memset(victim->memory, 0, static_cast<std::size_t>(handle->page_size));
        if (dof__Reserve(handle, page)) {
            handle->stats.pages_written += page + 1 - handle->page_count;
            handle->page_count = page + 1;
        }
        while (handle->page_count <= page) {
            victim->page = handle->page_count;
            if (KXX_CODE rc = dof_FlushPage(handle, victim); rc != 0) {
                victim->page = -1;
                return rc;
            }
            ++handle->page_count;
        }
    }
    victim->age = kDofHitAge;
    victim->last_use = handle->clock;
    victim->page = page;
    *out = victim;
    return 0;
}
