/*
 * Reports from two shared records of the message manager: the severity counts decide whether there
 * is anything to say, the message tree gives the entries. Pieces are appended to the result, so
 * call order is text order.
 */
#include "kxelib/fmt/fmt_int.h"

// Every counted message with its totals, then the counts per severity.
int fmt__GetErrorSummary(int /*options*/, MPM_CONVERSION* conv, va_list* /*args*/) {
    bool any = false;
    for (int count : mpm__ErrorLevelCount) any = any || count != 0;
    if (!any) {
        mpm_GetMessage(0, FMT_NOERROR, &conv->result);
        return 0;
    }
    if (mpm__ErrorTree) {
        mpm__ErrorTree->cursor = 0;
        while ((mpm__ErrorCountPtr =
                    static_cast<MPM_ERROR_COUNT*>(otm_CycleTree(0, mpm__ErrorTree)))) {
            const MPM_ERROR_COUNT counter = *mpm__ErrorCountPtr;
            if (counter.total <= 0) continue;
            mpm_GetMessage(0, FMT_ERRORTOTAL, &conv->result, counter.total);
            // With total 5 and count 3 both numbers are printed; with 2 and 2 only the total.
            if (counter.total > counter.count) {
                mpm_GetMessage(0, FMT_ERRORISSUE, &conv->result, counter.count);
            }
            mpm_GetMessage(0, FMT_ERRORTERM, &conv->result);
            // Raw, since no arguments are at hand: a %d in the text stays as it is.
            mpm_GetMessage(MPM_RAWTEXT, counter.code, &conv->result);
            mpm_GetMessage(0, FMT_ERRORTERM, &conv->result);
        }
    }
    const int* n = mpm__ErrorLevelCount;
    mpm_GetMessage(0, FMT_ERRORSUMMARY, &conv->result, n[0], n[1], n[2], n[3], n[4]);
    return 0;
}
