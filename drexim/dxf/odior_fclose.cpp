/*
 * Closes an input stream and returns fclose's result, EOF on failure.
 */
#include "dxf/odio.h"

int odior_fclose(std::FILE* stream) {
    return std::fclose(stream);
}
