#include "kxelib/mda/mda_int.h"

// A dimension is one step of the same arithmetic as a let program; an operation that is none
// leaves the first operand.
MDA_COUNT mda__DimValue(const DDF_DIM& dim) {
    const std::int64_t a = dim.a < 0 ? ddf__Counters[-dim.a] : dim.a;
    const std::int64_t b = dim.b < 0 ? ddf__Counters[-dim.b] : dim.b;
    MDA_COUNT value = 0;
    if (ddf__CountStep(dim.op, a, b, &value)) return value;
    return static_cast<MDA_COUNT>(a);
}
