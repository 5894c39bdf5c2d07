#include "kxelib/ddf/ddf_int.h"

namespace {
MDA_COUNT ddf__LetOperand(std::int16_t operand) {
    return operand < 0 ? ddf__Counters[-operand] : operand;
}
}  // namespace

KXX_CODE ddf__ComputeLet(const DDF_OPCODE* program, MDA_COUNT* field) {
    int last = 0;
    for (const DDF_OPCODE* op = program; op->op != DDF_OP_END; ++op) {
        const MDA_COUNT a = ddf__LetOperand(op->a);
        const MDA_COUNT b = ddf__LetOperand(op->b);
        MDA_COUNT value = 0;
        switch (op->op) {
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
                // A zero divisor would trap; it yields 0 like an empty dimension.
                value = b == 0 ? 0 : a / b;
                break;
            default:
                return KXX_STATUS_BAD_LET;
        }
        last = -op->target;
        ddf__Counters[last] = value;
    }
    *field = ddf__Counters[last];
    return 0;
}
