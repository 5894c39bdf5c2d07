/*
 * Flushes and closes an output stream; EOF reports a failed flush.
 */
#include "dxf/odio.h"

int odiow_fclose(std::FILE* stream) {
    return std::fclose(stream);
}
