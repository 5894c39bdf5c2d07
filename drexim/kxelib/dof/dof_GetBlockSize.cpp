#include "kxelib/dof/dof_int.h"

KXX_CODE dof_GetBlockSize(DOF_HANDLE* handle, std::int64_t offset, std::int32_t* size) {
    if (handle->lists.empty() || offset < kDofBlockHdr || offset >= handle->end)
        return mpm__SetError(0, DOF_BAD_OFFSET, kDofSeverity, handle->name.c_str());
    DOF_BLOCKHDR header{};
    if (KXX_CODE rc = dof_ReadWrite(0, handle, kDofBlockHdr, offset - kDofBlockHdr, &header);
        rc != 0)
        return rc;
    // Callers read the block by this size: a header whose sizes leave the heap is refused.
    if (header.capacity <= 0 || header.capacity > handle->end - offset || header.requested < 0 ||
        header.requested > header.capacity)
        return mpm__SetError(0, DOF_BAD_OFFSET, kDofSeverity, handle->name.c_str());
    *size = header.requested;
    return 0;
}
