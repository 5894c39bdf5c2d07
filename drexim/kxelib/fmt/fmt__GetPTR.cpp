#include "kxelib/fmt/fmt_int.h"

// Model number in bits 25-31, entity number in bits 0-24.
int fmt__GetPTR(int /*options*/, MPM_CONVERSION* conv, va_list* args) {
    const auto ptr = va_arg(*args, std::uint32_t);
    mpm_GetMessage(0, FMT_PTR, &conv->result, static_cast<long>(ptr >> 25),
                   static_cast<long>(ptr & 0x1FFFFFFu));
    return 0;
}
