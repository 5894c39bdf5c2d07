/*
 * Finishes a posting that mpm__Compose has prepared: prints it or puts it on the stack, raises its
 * exceptions, then clears or dumps the older postings. A refused posting is not printed, but still
 * goes through the later steps.
 */
#include "kxelib/mpm/mpm_int.h"

KXX_CODE mpm__Deliver(MPM__POST& post) {
    const int options = post.options;
    if (!post.allowed) {
        mpm__RaiseException(options, KXX_EXC_MAXERROR, post.code);
    } else if (post.issue) {
        char* text = post.text;
        // mpm__IssueMessage frees the text, so post must let go of it.
        post.text = nullptr;
        mpm__NoteCause(post.severity, text);
        mpm__IssueMessage(options, post.stream ? post.stream : stderr, text);
    } else if (mpm__ErrorStack) {
        MPM_ERROR_RECORD record{post.severity, post.code, post.text};
        // Once added, the record holds the text; otherwise it stays with post.
        if (olm_AddObject(0, mpm__ErrorStack, OLM_FIRST, &record)) post.text = nullptr;
    }
    std::int16_t module = 0;
    std::int16_t number = 0;
    if (mpm__ValidateMessage(options, post.code, &module, &number) == 0) {
        mpm__RaiseException(options, kxx__Table[module].records[number - 1].exception, post.code);
    }
    mpm__RaiseException(options, post.severity, post.code);
    if (post.issue && !(options & MPM_KEEPSTACK)) {
        if (options & MPM_CLEARSTACK) {
            mpm_ClearStack(options);
        } else {
            mpm_DumpStack(options);
        }
    }
    return post.code;
}
