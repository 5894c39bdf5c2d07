/*
 * Copies n characters and cuts at the first blank, so "AB CD" gives "AB"; out needs n + 1 bytes.
 */
#include <cstring>

#include "axtx/axtx_utils.h"

int axtx_FortranStringToC(const char* field, int n, char* out) {
    if (n < 0) n = 0;
    std::memmove(out, field, static_cast<std::size_t>(n));
    out[n] = '\0';
    if (char* blank = std::strchr(out, ' ')) *blank = '\0';
    return 0;
}
