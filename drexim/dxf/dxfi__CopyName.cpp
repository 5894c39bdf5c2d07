#include <cstring>

#include "dxf/dxfi.h"

void dxfi__CopyName(char* field, std::size_t size, const char* text) {
    if (size == 0) return;
    std::size_t n = 0;
    if (text != nullptr)
        while (n + 1 < size && text[n] != '\0') ++n;
    std::memcpy(field, text != nullptr ? text : "", n);
    field[n] = '\0';
}
