/*
 * Gives an input stream's byte position, or -1 on failure.
 */
#include "dxf/odio.h"

long odior_ftell(std::FILE* stream) {
    return std::ftell(stream);
}
