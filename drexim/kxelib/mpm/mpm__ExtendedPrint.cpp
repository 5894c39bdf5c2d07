#include <cstdlib>
#include <cstring>

#include "kxelib/mpm/mpm_int.h"

char* mpm__ExtendedPrint(int options, const char* format, va_list* args) {
    char* text = nullptr;
    if (!mpm__Append(&text, "+") || !mpm__Append(&text, format)) {
        std::free(text);
        return nullptr;
    }
    // The text is replaced only once formatted, by none when memory ran out: a handler that
    // leaves by throwing leaves it ours.
    try {
        mpm__FormatMessage(options, &text, args);
    } catch (...) {
        std::free(text);
        throw;
    }
    return text;
}
