/*
 * Copies a name into a fixed field, cut and terminated: with size 4, "LAYER" becomes "LAY". Null
 * text gives an empty name.
 */
#include <cstring>

#include "dxf/dxfi.h"

void dxfi__CopyName(char* field, std::size_t size, const char* text) {
    if (size == 0) return;
    const std::size_t n = text != nullptr ? strnlen(text, size - 1) : 0;
    std::memcpy(field, text != nullptr ? text : "", n);
    field[n] = '\0';
}
