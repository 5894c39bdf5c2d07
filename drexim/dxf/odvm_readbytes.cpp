#include <cstring>

#include "dxf/odio.h"

// The toolkit passes the count as an unsigned 16-bit number: only its low 16 bits count.
int odvm_readbytes(void* buf, const void* addr, unsigned long count) {
    std::memcpy(buf, addr, count & 0xffffUL);
    return 1;
}
