/*
 * Prints a 32-bit word whole in hexadecimal, so 255 gives 0xff.
 */
#include "kxelib/fmt/fmt_int.h"

int fmt__GetPTR2(int /*options*/, MPM_CONVERSION* conv, va_list* args) {
    const auto word = va_arg(*args, std::uint32_t);
    mpm_GetMessage(0, FMT_PTR2, &conv->result, static_cast<unsigned long>(word));
    return 0;
}
