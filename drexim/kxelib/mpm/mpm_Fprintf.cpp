/*
 * Formats through mpm__ExtendedPrint, writes to the given stream and returns 0 even if nothing was
 * written.
 */
#include "kxelib/mpm/mpm_int.h"

int mpm_Fprintf(std::FILE* stream, const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = mpm__ExtendedPrint(0, format, &args);
    va_end(args);
    if (text && stream) std::fputs(text, stream);
    std::free(text);
    return 0;
}
