/*
 * Shuts the message manager down, releasing table, stack, trees, log and buffer. The pointers to
 * the freed memory are reset, so that mpm_Initialize can build everything anew.
 */
#include <cstdlib>
#include <initializer_list>

#include "kxelib/mpm/mpm_int.h"

KXX_CODE mpm_Terminate() {
    // Comes first, because a failure to close is posted through the stack and trees.
    mpm_CloseTable(0);
    if (mpm__ErrorStack) {
        mpm_ClearStack(0);
        olm_DeleteList(0, mpm__ErrorStack);
        mpm__ErrorStack = nullptr;
    }
    for (OTM_TREE** tree :
         {&mpm__ErrorTree, &mpm__ExceptionTree, &mpm__SpecTree, &mpm__NameCache}) {
        otm_DeleteTree(0, *tree);
        *tree = nullptr;
    }
    mpm__ErrorCountPtr = nullptr;
    if (mpm__Stream) mpm_CloseLog();
    std::free(mpm__MsgBuffer);
    mpm__MsgBuffer = nullptr;
    return 0;
}
