/*
 * Looks up a code's text, formats it in one of three ways and appends the result to *text. An
 * invalid code appends a fixed notice instead; a text that cannot be fetched or formatted appends
 * nothing.
 */
#include <memory>

#include "kxelib/mpm/mpm_int.h"

KXX_CODE mpm__GetMessage(int options, KXX_CODE code, char** text, va_list* args) {
    options |= mpm__Option;
    std::int16_t module = 0;
    std::int16_t number = 0;
    if (mpm__ValidateMessage(options, code, &module, &number) != 0) {
        mpm__Append(text, mpm__OwnText(MPM__INVALIDMESSAGE));
        return 0;
    }
    char* raw = mpm__GetText(options, module, number);
    if (!raw) return 0;
    std::unique_ptr<char, MPM__FREE> owned(raw);
    if (options & MPM_RAWTEXT) {
        mpm__Append(text, raw + 1);
    } else if (raw[0] == '+' || (options & MPM_EXTENDED)) {
        // mpm__FormatMessage replaces the text by its expansion, or by null when memory ran out.
        char* expanded = owned.release();
        mpm__FormatMessage(options, &expanded, args);
        owned.reset(expanded);
        if (expanded) mpm__Append(text, expanded);
    } else {
        std::unique_ptr<char, MPM__FREE> plain(mpm__VSprintf(raw + 1, args));
        if (plain) mpm__Append(text, plain.get());
    }
    return 0;
}
