/*
 * Gives an output stream's byte position, or -1 on failure.
 */
#include "dxf/odio.h"

long odiow_ftell(std::FILE* stream) {
    return std::ftell(stream);
}
