/*
 * Empties the stack from its newest end, printing the records that the options select and freeing
 * the text of the others.
 */
#include "kxelib/mpm/mpm_int.h"

// Newest first: option 4 prints every record, 1 the oldest, 2 the newest; counts stay.
KXX_CODE mpm_DumpStack(int options) {
    options |= mpm__Option;
    for (int taken = 1; mpm__ErrorStack && mpm__ErrorStack->count > 0; ++taken) {
        auto* record = static_cast<MPM_ERROR_RECORD*>(olm_GetObject(0, mpm__ErrorStack, OLM_FIRST));
        if (!record) break;
        // Read before the removal, so a count of 1 marks the oldest record. With three records,
        // the newest matches at taken 1 and the oldest at taken 3.
        const bool print = (options & MPM_DUMP_ALL) ||
                           ((options & MPM_DUMP_OLDEST) && mpm__ErrorStack->count == 1) ||
                           ((options & MPM_DUMP_NEWEST) && taken == 1);
        char* text = record->text;
        record->text = nullptr;
        olm_RemoveObject(0, mpm__ErrorStack, OLM_FIRST);
        if (print) {
            mpm__NoteCause(record->severity, text);
            mpm__IssueMessage(options, stderr, text);
        } else {
            std::free(text);
        }
    }
    mpm__SetGlobal(options, 0, 0);
    return 0;
}
