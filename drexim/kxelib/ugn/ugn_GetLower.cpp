/*
 * Lowercases in place; the unsigned cast keeps tolower's argument in range.
 */
#include <cctype>

#include "kxelib/ugn/ugn.h"

void ugn_GetLower(char* text) {
    if (!text) return;
    for (; *text; ++text)
        *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}
