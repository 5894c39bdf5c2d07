/*
 * Prints statistics while the handle still exists, writes back dirty pages unless the file is
 * temporary or read-only, then closes the descriptor. A failed write does not stop the remaining
 * ones, and the first such error is returned.
 */
#include <unistd.h>

#include "kxelib/dof/dof_int.h"

KXX_CODE dof_Close(int options, DOF_HANDLE* handle) {
    if (handle == nullptr) return 0;
    if ((options | handle->options) & DOF_STATS) dof_DbgDumpStats(handle);
    KXX_CODE result = 0;
    if (!(handle->options & (DOF_TEMPORARY | DOF_READONLY))) {
        for (DOF_PAGE& page : handle->pages) {
            if (page.dirty && page.page >= 0) {
                if (KXX_CODE rc = dof_FlushPage(handle, &page); rc != 0 && result == 0) result = rc;
            }
        }
    }
    if (::close(handle->fd) != 0)
        return mpm__SetError(0, DOF_CLOSE_ERR, kDofSeverity, handle->name.c_str());
    if (handle->options & DOF_TEMPORARY) ::unlink(handle->name.c_str());
    delete handle;
    return result;
}
