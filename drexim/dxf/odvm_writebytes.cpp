/*
 * Copies the low 16 bits of count: 65537 writes one byte.
 */
#include <cstring>

#include "dxf/odio.h"

int odvm_writebytes(void* addr, const void* buf, unsigned long count) {
    std::memcpy(addr, buf, count & 0xffffUL);
    return 1;
}
