/*
 * Writes the text without its NUL and adds no line end.
 */
#include "dxf/odio.h"

int odiow_fputs(const char* text, std::FILE* stream) {
    return std::fputs(text, stream);
}
