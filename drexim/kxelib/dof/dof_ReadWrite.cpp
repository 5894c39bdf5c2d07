#include <algorithm>
#include <cstring>
#include <limits>

#include "kxelib/dof/dof_int.h"

namespace {
// Block headers (16 bytes, an entity block's 32) are half the requests: copied in line, with no
// library call for a few words.
inline void dof__Copy(unsigned char* to, const unsigned char* from, std::int32_t n) {
    if (n == 16) {
        std::memcpy(to, from, 16);
    } else if (n == 32) {
        std::memcpy(to, from, 32);
    } else {
        std::memcpy(to, from, static_cast<std::size_t>(n));
    }
}

// Any request: across pages, for a page not in the buffer given last, or refused.
[[gnu::noinline]] KXX_CODE dof__Transfer(int write, DOF_HANDLE* handle, std::int32_t count,
                                         std::int64_t offset, void* buffer) {
    if (write) {
        ++handle->stats.write_requests;
    } else {
        ++handle->stats.read_requests;
    }
    if (offset < 0 || count < 0) {
        return mpm__SetError(0, DOF_BAD_OFFSET, kDofSeverity, handle->name.c_str());
    }
    if (write && (handle->options & DOF_READONLY)) {
        return mpm__SetError(0, DOF_WRITE_ERR, kDofSeverity, handle->name.c_str());
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    // Page numbers are signed 32-bit: every page the request touches, its last one too, needs one
    // below the largest, which the page count could not pass.
    constexpr std::int64_t kPages = std::numeric_limits<std::int32_t>::max();
    if (offset / handle->page_size >= kPages ||
        (count > 0 && (offset + count - 1) / handle->page_size >= kPages))
        return mpm__SetError(0, DOF_BAD_OFFSET, kDofSeverity, handle->name.c_str());
    auto page = static_cast<std::int32_t>(offset / handle->page_size);
    auto in_page = static_cast<std::int32_t>(offset % handle->page_size);
    std::int32_t remaining = count;
    while (remaining > 0) {
        // Requests come in runs for one page: the buffer given last is tried here.
        DOF_PAGE* p = dof__LastHit(handle, page);
        if (p == nullptr) {
            if (KXX_CODE rc = dof__GetPage(handle, page, &p); rc != 0) return rc;
        }
        const std::int32_t n = std::min(remaining, handle->page_size - in_page);
        if (write) {
            dof__Copy(p->memory + in_page, bytes, n);
            p->dirty = true;
            p->on_disk = false;
        } else {
            dof__Copy(bytes, p->memory + in_page, n);
        }
        bytes += n;
        remaining -= n;
        ++page;
        in_page = 0;
    }
    return 0;
}
}  // namespace

KXX_CODE dof_ReadWrite(int write, DOF_HANDLE* handle, std::int32_t count, std::int64_t offset,
                       void* buffer) {
    // Most requests are a block or its header within the page of the buffer given last: served
    // here, counted as the general path counts them, without its frame.
    if (count > 0 && offset >= 0 && !(write && (handle->options & DOF_READONLY))) {
        // One division gives both the page and the place in it.
        const std::int64_t page = offset / handle->page_size;
        const auto in_page = static_cast<std::int32_t>(offset - page * handle->page_size);
        if (count <= handle->page_size - in_page && page <= std::numeric_limits<std::int32_t>::max()) {
            if (DOF_PAGE* p = dof__LastHit(handle, static_cast<std::int32_t>(page)); p != nullptr) {
                auto* bytes = static_cast<unsigned char*>(buffer);
                if (write) {
                    ++handle->stats.write_requests;
                    dof__Copy(p->memory + in_page, bytes, count);
                    p->dirty = true;
                    p->on_disk = false;
                } else {
                    ++handle->stats.read_requests;
                    dof__Copy(bytes, p->memory + in_page, count);
                }
                return 0;
            }
        }
    }
    return dof__Transfer(write, handle, count, offset, buffer);
}
