/*
 * Prints a packed type and form as numbers, without a dictionary.
 */
#include "kxelib/fmt/fmt_int.h"

int fmt__GetTF(int /*options*/, MPM_CONVERSION* conv, va_list* args) {
    fmt__AppendTF(conv, va_arg(*args, std::uint32_t), nullptr);
    return 0;
}
