#include <cctype>

#include "kxelib/ugn/ugn.h"

void ugn_GetUpper(char* text) {
    if (!text) return;
    for (; *text; ++text)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}
