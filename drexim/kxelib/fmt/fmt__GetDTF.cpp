/*
 * Prints a TF with its dictionary's name.
 */
#include "kxelib/fmt/fmt_int.h"

int fmt__GetDTF(int /*options*/, MPM_CONVERSION* conv, va_list* args) {
    const auto* record = va_arg(*args, const FMT_DTF_RECORD*);
    // Its address is not null, so fmt__AppendTF still picks the DTF text and writes "NULL" as the
    // name.
    static const char* const none = nullptr;
    if (!record) {
        fmt__AppendTF(conv, 0, &none);
        return 0;
    }
    fmt__AppendTF(conv, static_cast<std::uint32_t>(record->tf), &record->dictionary);
    return 0;
}
