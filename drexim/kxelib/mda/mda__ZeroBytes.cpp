#include "kxelib/mda/mda_int.h"

void mda__ZeroBytes(void* data, std::size_t n) {
    std::memset(data, 0, n);
}
