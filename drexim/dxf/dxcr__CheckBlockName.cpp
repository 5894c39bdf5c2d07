#include <cctype>

#include "dxf/dxcr.h"

KXX_CODE dxcr__CheckBlockName(char* name) {
    if (name == nullptr) return 0;
    constexpr int kMaxName = 255;
    int i = 0;
    for (; i < kMaxName && name[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool ascii_alnum = c < 128 && std::isalnum(c);
        const bool keep = ascii_alnum || c == '$' || c == '_' || c == '-' || (c == '*' && i == 0);
        name[i] = !keep ? '_' : static_cast<char>(c < 128 ? std::toupper(c) : c);
    }
    name[i] = '\0';
    return 0;
}
