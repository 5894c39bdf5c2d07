/*
 * Resets the error state, creating the stack on first use and emptying it while the counter tree
 * that this updates still exists.
 */
#include "kxelib/mpm/mpm_int.h"

KXX_CODE mpm_ClearError() {
    if (!mpm__ErrorStack) {
        mpm__ErrorStack = olm_CreateList(0, sizeof(MPM_ERROR_RECORD), 10, nullptr);
    }
    mpm_ClearStack(0);
    otm_DeleteTree(0, mpm__ErrorTree);
    mpm__ErrorTree = otm_CreateTree(0, sizeof(MPM_ERROR_COUNT), mpm__ArgnumCompare, nullptr);
    mpm__ErrorCountPtr = nullptr;
    for (int& count : mpm__ErrorLevelCount) count = 0;
    return 0;
}
