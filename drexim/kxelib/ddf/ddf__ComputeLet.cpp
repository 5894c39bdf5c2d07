/*
 * Runs a let program step by step, storing each result in a counter that later steps can read; the
 * field receives the last one written.
 */
#include "kxelib/ddf/ddf_int.h"

namespace {
// Operand -3 reads counter 3; 3 is the constant itself.
MDA_COUNT ddf__LetOperand(std::int16_t operand) {
    return operand < 0 ? ddf__Counters[-operand] : operand;
}
}  // namespace

KXX_CODE ddf__ComputeLet(const DDF_OPCODE* program, MDA_COUNT* field) {
    int last = 0;
    for (const DDF_OPCODE* op = program; op->op != DDF_OP_END; ++op) {
        MDA_COUNT value = 0;
        if (!ddf__CountStep(op->op, ddf__LetOperand(op->a), ddf__LetOperand(op->b), &value))
            return KXX_STATUS_BAD_LET;
        last = -op->target;
        ddf__Counters[last] = value;
    }
    *field = ddf__Counters[last];
    return 0;
}
