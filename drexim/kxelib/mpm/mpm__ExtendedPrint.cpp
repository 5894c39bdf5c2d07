#include <cstring>

#include "kxelib/mpm/mpm_int.h"

char* mpm__ExtendedPrint(int options, const char* format, va_list* args) {
    char* text = nullptr;
    if (!mpm__Append(&text, "+") || !mpm__Append(&text, format)) {
        std::free(text);
        return nullptr;
    }
    mpm__FormatMessage(options, &text, args);
    return text;
}
