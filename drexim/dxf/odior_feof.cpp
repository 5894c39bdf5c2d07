/*
 * Reports end of file, nonzero only after a read hit it.
 */
#include "dxf/odio.h"

int odior_feof(std::FILE* stream) {
    return std::feof(stream);
}
