#include "kxelib/mpm/mpm_int.h"

// Unwrapped, not logged and not counted.
int mpm_Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = mpm__ExtendedPrint(0, format, &args);
    va_end(args);
    if (text) std::fputs(text, stdout);
    std::free(text);
    return 0;
}
