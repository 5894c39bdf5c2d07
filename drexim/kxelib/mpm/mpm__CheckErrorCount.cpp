/*
 * Counts a posting under its code and its severity level, and returns 1 if both stay within their
 * limits, otherwise 0.
 */
#include "kxelib/mpm/mpm_int.h"

// A refused message has still been counted.
int mpm__CheckErrorCount(KXX_CODE code, KXX_CODE severity) {
    MPM_ERROR_COUNT* counter = nullptr;
    if (mpm__ErrorTree) {
        MPM_ERROR_COUNT fresh{code, mpm__MaxError, 0, 0};
        counter = static_cast<MPM_ERROR_COUNT*>(otm_AddObject(0, mpm__ErrorTree, &fresh));
    }
    bool allowed = true;
    if (counter) {
        ++counter->count;
        ++counter->total;
        // A limit of -1 means none. With a limit of 3, the third posting passes and the fourth is
        // refused.
        if (counter->limit != -1 && counter->count > counter->limit) allowed = false;
    }
    const int level = severity - MPM_INFO;
    if (level >= 0 && level < kMpmLevels) {
        ++mpm__ErrorLevelCount[level];
        const int limit = mpm__MaxErrorLevel[level];
        if (limit != -1 && mpm__ErrorLevelCount[level] > limit) allowed = false;
    }
    return allowed ? 1 : 0;
}
