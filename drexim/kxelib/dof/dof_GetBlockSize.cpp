#include "kxelib/dof/dof_int.h"

KXX_CODE dof_GetBlockSize(DOF_HANDLE* handle, std::int64_t offset, std::int32_t* size) {
    if (handle->lists.empty() || offset < kDofBlockHdr || offset >= handle->end)
        return mpm__SetError(0, DOF_BAD_OFFSET, kDofSeverity, handle->name.c_str());
    DOF_BLOCKHDR header{};
    if (KXX_CODE rc = dof_ReadWrite(0, handle, kDofBlockHdr, offset - kDofBlockHdr, &header);
        rc != 0)
        return rc;
    *size = header.requested;
    return 0;
}
