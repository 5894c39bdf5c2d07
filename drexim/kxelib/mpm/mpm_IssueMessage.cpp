/*
 * Builds one message from its code and arguments and prints it at once, on stdout unless a token
 * names another stream.
 */
#include "kxelib/mpm/mpm_int.h"

// No banner, no counting, no stack and no exceptions.
KXX_CODE mpm_IssueMessage(int options, KXX_CODE code, ...) {
    options |= mpm__Option;
    char* text = nullptr;
    std::FILE* stream = nullptr;
    va_list args;
    va_start(args, code);
    // Tokens precede the message's own arguments, so they must be read first.
    if (options & MPM_TOKENS)
        mpm_ParseToken(options, &args, &text, &mpm__File, &mpm__Line, &stream);
    mpm__GetMessage(options, code, &text, &args);
    va_end(args);
    return mpm__IssueMessage(options, stream ? stream : stdout, text);
}
