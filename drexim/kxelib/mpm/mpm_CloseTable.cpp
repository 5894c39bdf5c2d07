/*
 * Closes the message table, first writing the index back when MPM_WRITEINDEX asks for it. A failed
 * write returns early with the table still open and installed; without a table the call does
 * nothing.
 */
#include "kxelib/dof/dof.h"
#include "kxelib/mpm/mpm_int.h"

KXX_CODE mpm_CloseTable(int options) {
    if (mpm__Table == nullptr) return 0;
    if (options & MPM_WRITEINDEX) {
        unsigned char bytes[kMpmIndexBytes];
        for (int i = 0; i < kMpmIndexEntries; ++i) {
            // Each entry takes four bytes, highest first, whatever the machine's byte order: 258
            // becomes 0, 0, 1, 2.
            const auto v = static_cast<std::uint32_t>(mpm__Index[i]);
            bytes[4 * i] = static_cast<unsigned char>(v >> 24);
            bytes[4 * i + 1] = static_cast<unsigned char>(v >> 16);
            bytes[4 * i + 2] = static_cast<unsigned char>(v >> 8);
            bytes[4 * i + 3] = static_cast<unsigned char>(v);
        }
        if (KXX_CODE rc = dof_ReadWrite(1, mpm__Table, kMpmIndexBytes, 0, bytes); rc != 0) {
            return mpm__IssueError(0, MPM_DOFERROR, MPM_ERROR, rc);
        }
    }
    // A table that will not close stays installed.
    if (KXX_CODE rc = dof_Close(0, mpm__Table); rc != 0) {
        return mpm__IssueError(0, MPM_DOFERROR, MPM_ERROR, rc);
    }
    mpm__Table = nullptr;
    return 0;
}
