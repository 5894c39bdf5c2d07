#include <unistd.h>

#include "kxelib/dof/dof_int.h"

KXX_CODE dof_FlushPage(DOF_HANDLE* handle, DOF_PAGE* buffer) {
    const std::int64_t at = static_cast<std::int64_t>(buffer->page) * handle->page_size;
    const auto size = static_cast<std::size_t>(handle->page_size);
    // Written ahead with the page before it, and not changed since: nothing to transfer.
    std::size_t done = buffer->on_disk ? size : 0;
    while (done < size) {
        // Positioned: no seek call of its own for each page.
        const ssize_t n = ::pwrite(handle->fd, buffer->memory + done, size - done,
                                   static_cast<off_t>(at + static_cast<std::int64_t>(done)));
        if (n <= 0) {
            // What the file holds of the page is not known now.
            if (buffer->page >= handle->ahead_first &&
                buffer->page < handle->ahead_first + handle->ahead_count)
                handle->ahead_count = 0;
            handle->position = -1;
            return mpm__SetError(0, DOF_WRITE_ERR, kDofSeverity, handle->name.c_str());
        }
        done += static_cast<std::size_t>(n);
    }
    if (!buffer->on_disk) dof__AheadFollows(handle, buffer);
    handle->position = at + handle->page_size;
    ++handle->stats.pages_written;
    buffer->dirty = false;
    buffer->on_disk = true;
    return 0;
}
