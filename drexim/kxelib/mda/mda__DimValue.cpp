#include <algorithm>

#include "kxelib/mda/mda_int.h"

// Worked out wide and held to the count's range: counts come from entity fields, which a file
// being read may fill with any value.
MDA_COUNT mda__DimValue(const DDF_DIM& dim) {
    const std::int64_t a = dim.a < 0 ? ddf__Counters[-dim.a] : dim.a;
    const std::int64_t b = dim.b < 0 ? ddf__Counters[-dim.b] : dim.b;
    std::int64_t value = a;
    switch (dim.op) {
        case DDF_OP_ADD:
            value = a + b;
            break;
        case DDF_OP_SUB:
            value = a - b;
            break;
        case DDF_OP_MUL:
            value = a * b;
            break;
        case DDF_OP_DIV:
            value = b == 0 ? 0 : a / b;
            break;
        default:
            break;
    }
    return static_cast<MDA_COUNT>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}
