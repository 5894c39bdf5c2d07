/*
 * Moves within an output file; 0 means success, nonzero failure.
 */
#include "dxf/odio.h"

int odiow_fseek(std::FILE* stream, long offset, int origin) {
    return std::fseek(stream, offset, origin);
}
