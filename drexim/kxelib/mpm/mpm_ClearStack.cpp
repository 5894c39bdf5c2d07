/*
 * Pops records until the stack is empty, lowering the per-code and per-level counters, so that a
 * cleared posting no longer uses up part of a limit.
 */
#include "kxelib/mpm/mpm_int.h"

// Takes back the counts of every stacked posting.
KXX_CODE mpm_ClearStack(int /*options*/) {
    while (mpm__ErrorStack && mpm__ErrorStack->count > 0) {
        auto* record = static_cast<MPM_ERROR_RECORD*>(olm_GetObject(0, mpm__ErrorStack, OLM_FIRST));
        if (!record) break;
        if (mpm__ErrorTree) {
            MPM_ERROR_COUNT key{record->code, 0, 0, 0};
            if (auto* counter =
                    static_cast<MPM_ERROR_COUNT*>(otm_GetObject(OTM_QUIET, mpm__ErrorTree, &key))) {
                --counter->count;
                --counter->total;
            }
        }
        // The distance from MPM_INFO indexes the level array; a severity outside that range has no
        // level count.
        const int level = record->severity - MPM_INFO;
        if (level >= 0 && level < kMpmLevels) --mpm__ErrorLevelCount[level];
        std::free(record->text);
        record->text = nullptr;
        olm_RemoveObject(0, mpm__ErrorStack, OLM_FIRST);
    }
    mpm__SetGlobal(0, 0, 0);
    return 0;
}
