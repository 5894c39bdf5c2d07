#include <cctype>
#include <cstdio>

#include "kxelib/mda/mda_dbg_int.h"

namespace {
constexpr int kMdaDbgMaxSaved = 32;
}  // namespace

KXX_CODE mda_DbgSaveEntities(int /*options*/, const char* file, const char* text) {
    if (text == nullptr) return 0;
    MDA_PTR held[kMdaDbgMaxSaved];
    std::int32_t count = 0;
    for (const char* at = text;;) {
        while (*at == ',' || std::isspace(static_cast<unsigned char>(*at))) ++at;
        if (*at == '\0') break;
        if (count == kMdaDbgMaxSaved) {
            std::fprintf(stderr, "Warning:  Only first %d pointers will be saved", kMdaDbgMaxSaved);
            break;
        }
        unsigned long value = 0;
        int used = 0;
        const bool hex = at[0] == '0' && at[1] == 'x';
        if (std::sscanf(at, hex ? "0x%lx%n" : "%lu%n", &value, &used) != 1 || used == 0) {
            std::fprintf(stderr, "Error decoding pointer: %s\n", at);
            break;
        }
        at += used;
        const auto ptr = static_cast<MDA_PTR>(value);
        if (value > UINT32_MAX || !mda_IsValidDbptr(ptr)) {
            mpm_Fprintf(stderr, "Invalid pointer %<PTR> (%<PTR2>)\n", ptr, ptr);
            continue;
        }
        held[count++] = ptr;
    }
    if (count == 0) return 0;
    return mda_SaveEntities(MDA_SM_OVERWRITE, file, count, held);
}
