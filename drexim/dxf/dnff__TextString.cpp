// A text of an entity as the kit's record takes it: cut to `limit` characters, empty for none.
#include <cstring>

#include "dxf/dnff.h"

std::string_view dnff__TextString(const char* text, std::size_t limit) {
    if (text == nullptr) return {};
    return {text, strnlen(text, limit)};
}
