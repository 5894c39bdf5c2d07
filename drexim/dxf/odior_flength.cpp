/*
 * Measures the length by seeking to the end, then restores the position.
 */
#include "dxf/odio.h"

long odior_flength(std::FILE* stream) {
    long here = std::ftell(stream);
    std::fseek(stream, 0, SEEK_END);
    long length = std::ftell(stream);
    std::fseek(stream, here, SEEK_SET);
    return length;
}
