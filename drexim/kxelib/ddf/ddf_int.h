#pragma once
// Module data of the dictionary module.
#include <algorithm>
#include <cstdint>

#include "kxelib/ddf/ddf.h"

// Severity of every posting of the entity store.
inline constexpr KXX_CODE kDdfSeverityError = 0x10004;

// One arithmetic step of a dimension expression or a let program on two operand values. Counts
// come from entity fields, which a file being read may fill with any value: the step is worked out
// wide and held to the count's range, and a zero divisor gives 0. False for another operation.
inline bool ddf__CountStep(char op, std::int64_t a, std::int64_t b, std::int32_t* value) {
    std::int64_t v = 0;
    switch (op) {
        case DDF_OP_ADD:
            v = a + b;
            break;
        case DDF_OP_SUB:
            v = a - b;
            break;
        case DDF_OP_MUL:
            v = a * b;
            break;
        case DDF_OP_DIV:
            v = b == 0 ? 0 : a / b;
            break;
        default:
            return false;
    }
    *value = static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    return true;
}
