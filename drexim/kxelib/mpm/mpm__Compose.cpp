/*
 * Prepares a posting for mpm__Deliver: reads leading tokens, sets the globals, counts, and, if the
 * limits allow it, builds the text from banner, token text and message, in that order.
 */
#include <memory>

#include "kxelib/mpm/mpm_int.h"

void mpm__Compose(MPM__POST& post, va_list* args) {
    char* extra = nullptr;
    if (post.options & MPM_TOKENS) {
        mpm_ParseToken(post.options, args, &extra, &mpm__File, &mpm__Line, &post.stream);
    }
    // Owned from here on, so the early return for a refused posting frees it too.
    std::unique_ptr<char, MPM__FREE> owned_extra(extra);
    if (!post.issue && (post.options & MPM_ISSUENOW)) {
        // Printed, counted and raised at once; the stack keeps what it holds.
        post.issue = true;
        post.options |= MPM_KEEPSTACK | MPM_TOKENS;
    }
    mpm__SetGlobal(post.options, post.code, post.severity);
    // A posting to be issued is counted even with MPM_NOCOUNT.
    if (post.issue || !(post.options & MPM_NOCOUNT)) {
        post.allowed = mpm__CheckErrorCount(post.code, post.severity) != 0;
    }
    if (!post.allowed) return;
    if (!(post.options & MPM_NOBANNER)) {
        mpm__GetBanner(post.options, post.code, post.severity, &post.text);
    }
    if (extra) mpm__Append(&post.text, extra);
    mpm__GetMessage(post.options, post.code, &post.text, args);
}
