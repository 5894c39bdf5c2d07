#include "kxelib/mda/mda_int.h"

MDA_COUNT mda__DimValue(const DDF_DIM& dim) {
    const MDA_COUNT a = dim.a < 0 ? ddf__Counters[-dim.a] : dim.a;
    const MDA_COUNT b = dim.b < 0 ? ddf__Counters[-dim.b] : dim.b;
    switch (dim.op) {
        case DDF_OP_ADD:
            return a + b;
        case DDF_OP_SUB:
            return a - b;
        case DDF_OP_MUL:
            return a * b;
        case DDF_OP_DIV:
            return b == 0 ? 0 : a / b;
        default:
            return a;
    }
}
