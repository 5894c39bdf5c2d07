/*
 * Stores the same 32-bit value count times through memcpy, so address needs no alignment.
 */
#include <cstring>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda__FillPtr(int count, std::uint32_t value, void* address) {
    auto* bytes = static_cast<unsigned char*>(address);
    for (int i = 0; i < count; ++i) std::memcpy(bytes + i * sizeof value, &value, sizeof value);
    return 0;
}
