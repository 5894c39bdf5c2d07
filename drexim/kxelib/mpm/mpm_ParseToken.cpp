/*
 * Reads the tagged values that precede a message's own arguments, up to an end token or one that
 * switches to another argument list. On return, args stands at the message's first argument.
 */
#include <memory>

#include "kxelib/mpm/mpm_int.h"

KXX_CODE mpm_ParseToken(int /*options*/, va_list* args, char** extra, const char** file, int* line,
                        std::FILE** stream) {
    for (;;) {
        switch (va_arg(*args, int)) {
            case MPM_TOKEN_END:
                return 0;
            case MPM_TOKEN_ARGS: {
                // Formatting goes on with the other list; va_end has to come before va_copy may
                // set up the same object again.
                va_list* other = va_arg(*args, va_list*);
                va_end(*args);
                va_copy(*args, *other);
                return 0;
            }
            case MPM_TOKEN_TEXT: {
                // The token hands over its text, which is freed here once appended.
                std::unique_ptr<char, MPM__FREE> text(va_arg(*args, char*));
                if (text) mpm__Append(extra, text.get());
                break;
            }
            case MPM_TOKEN_SOURCE:
                *file = va_arg(*args, const char*);
                *line = va_arg(*args, int);
                break;
            case MPM_TOKEN_STREAM:
                *stream = va_arg(*args, std::FILE*);
                break;
            default:
                break;
        }
    }
}
