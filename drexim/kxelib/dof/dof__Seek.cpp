/*
 * Seeks only when the cached position differs from the wanted offset.
 */
#include <unistd.h>

#include "kxelib/dof/dof_int.h"

KXX_CODE dof__Seek(DOF_HANDLE* handle, std::int64_t offset) {
    if (handle->position == offset) return 0;
    if (::lseek(handle->fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(-1)) {
        // No valid offset equals -1, so the next call seeks again.
        handle->position = -1;
        return mpm__SetError(0, DOF_SEEK_ERR, kDofSeverity, handle->name.c_str());
    }
    handle->position = offset;
    return 0;
}
