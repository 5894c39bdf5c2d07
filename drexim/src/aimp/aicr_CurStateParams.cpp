// Current-state parameters of the host model, read and set by name, with the host's failure
// issued under the parameter's name.
#include <cstdio>

#include "aimp/aimp.h"
#include "host/callconv.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

namespace {

// Size codes of the host: integers, doubles and texts of n characters (10 + n, 18 for lengths
// the host has no code of its own for).
constexpr int kIntBytes = 4, kDoubleBytes = 8;
int TextCode(int length) {
    switch (length) {
        case 4: return 14;
        case 16: return 26;
        default: return 18;
    }
}

KXX_CODE Failed(int ier, const char* format, const char* name, const char* function) {
    char label[32];
    std::snprintf(label, sizeof label, format, name);
    return mpm__SetError(MPM_ISSUENOW, AICR_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, label, function);
}

KXX_CODE Read(const char* name, int size, void* values, int count, int* nread, int model,
              const char* function) {
    const host::Fixed<8> field(name);
    int ier = 0;
    *nread = 0;
    if (gyrcpn(&model, field.data(), &size, &count, values, nread, &ier, field.size()) != 0 ||
        ier != 0) {
        return Failed(ier, "GYRCPN(%s)", name, function);
    }
    return 0;
}

KXX_CODE Set(const char* name, int size, const void* values, int count, int model,
             const char* function) {
    const host::Fixed<8> field(name);
    int ier = 0;
    if (gymcpn(&model, field.data(), &size, &count, values, &ier, field.size()) != 0 || ier != 0) {
        return Failed(ier, "GYMCPN(%s)", name, function);
    }
    return 0;
}

}  // namespace

KXX_CODE aicr_ReadIntCurStateParam(const char* name, std::int32_t* values, int count, int* nread,
                                   int model) {
    return Read(name, kIntBytes, values, count, nread, model, "aicr_ReadIntCurStateParam");
}
KXX_CODE aicr_ReadDoubleCurStateParam(const char* name, double* values, int count, int* nread,
                                      int model) {
    return Read(name, kDoubleBytes, values, count, nread, model, "aicr_ReadDoubleCurStateParam");
}
KXX_CODE aicr_SetIntCurStateParam(const char* name, const std::int32_t* values, int count,
                                  int model) {
    return Set(name, kIntBytes, values, count, model, "aicr_SetIntCurStateParam");
}
KXX_CODE aicr_SetDoubleCurStateParam(const char* name, const double* values, int count, int model) {
    return Set(name, kDoubleBytes, values, count, model, "aicr_SetDoubleCurStateParam");
}
KXX_CODE aicr_SetCharCurStateParam(const char* name, const char* values, int count, int length,
                                   int model) {
    return Set(name, TextCode(length), values, count, model, "aicr_SetCharCurStateParam");
}

KXX_CODE aicr_SetCurStateParams(int umirul, int sptact, int ugrprg, double iafhau, int sechvu,
                                int secrit, int model) {
    KXX_CODE last = 0;
    const auto integer = [&](const char* name, int value) {
        if (value == -1) return;
        const std::int32_t v = value;
        if (KXX_CODE code = Set(name, kIntBytes, &v, 1, model, "aicr_SetCurStateParams"))
            last = code;
    };
    integer("UMIRUL", umirul);
    integer("SPTACT", sptact);
    integer("UGRPRG", ugrprg);
    if (iafhau > 0.0) {
        if (KXX_CODE code =
                Set("IAFHAU", kDoubleBytes, &iafhau, 1, model, "aicr_SetCurStateParams")) {
            last = code;
        }
    }
    integer("SECHVU", sechvu);
    integer("SECRIT", secrit);
    return last;
}
