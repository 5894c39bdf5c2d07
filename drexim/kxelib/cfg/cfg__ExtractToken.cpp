#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kxelib/cfg/cfg_int.h"
#include "kxelib/ugn/ugn.h"

namespace {

constexpr double kCfgPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
constexpr int kCfgMaxExponent = 308;

KXX_CODE cfg__RangeError() {
    return cfg__OutputError(CFG_SHOW_LINE, CFG_RANGE_ERROR);
}

// Digits accumulated in double precision, scaled by the table of powers and single steps beyond.
KXX_CODE cfg__ExtractReal(const char* p, const char* end, double* value) {
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    double v = 0.0;
    int digits = 0;
    int fraction = 0;
    bool point = false;
    for (; p < end && *p != 'E' && *p != 'e' && *p != 'D' && *p != 'd'; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        v = v * 10.0 + (*p - '0');
        ++digits;
        if (point) ++fraction;
    }
    long x = 0;
    bool exponent_sign = false;  // a sign written on the exponent
    bool exponent_negative = false;
    if (p < end) {
        ++p;
        if (*p == '+' || *p == '-') {
            exponent_sign = true;
            exponent_negative = *p++ == '-';
        }
        for (; p < end; ++p) x = std::min(x * 10 + (*p - '0'), 100000L);
        if (exponent_negative) x = -x;
    }
    long e = x - fraction;
    if (e > kCfgMaxExponent || e < -kCfgMaxExponent) {
        e = exponent_sign && exponent_negative ? -kCfgMaxExponent : kCfgMaxExponent;
    }
    if (e + digits - 1 > kCfgMaxExponent) return cfg__RangeError();
    // The power is built first and applied once: dividing the value by ten step after step
    // leaves common tolerances an ulp off (1.0e-12 would read as 1.0000000000000002e-12).
    const long steps = e < 0 ? -e : e;
    double scale = kCfgPowers[steps < 10 ? steps : 10];
    for (long k = 10; k < steps; ++k) scale *= 10.0;
    v = e < 0 ? v / scale : v * scale;
    if (!std::isfinite(v)) return cfg__RangeError();
    *value = negative ? -v : v;
    return 0;
}

}  // namespace

KXX_CODE cfg__ExtractToken(int kind, CFG_TOKEN* token) {
    const char* p = cfg__TokenStart;
    const char* end = cfg__Position;
    switch (kind) {
        case CFG_TK_IDENT: {
            // Longer names are shortened to the field's 79 characters.
            const std::size_t n = std::min<std::size_t>(end - p, kCfgNameLen - 1);
            std::memcpy(token->name, p, n);
            token->name[n] = '\0';
            ugn_GetLower(token->name);
            return 0;
        }
        case CFG_TK_INTEGER: {
            bool negative = false;
            if (*p == '+' || *p == '-') negative = *p++ == '-';
            long long magnitude = 0;
            for (; p < end; ++p) {
                magnitude = magnitude * 10 + (*p - '0');
                if (magnitude > 2147483647LL) return cfg__RangeError();
            }
            token->item.type = CFG_ITEM_INTEGER;
            token->item.value.i = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
            return 0;
        }
        case CFG_TK_REAL:
            token->item.type = CFG_ITEM_REAL;
            return cfg__ExtractReal(p, end, &token->item.value.d);
        case CFG_TK_STRING: {
            // Between the quotes, as written: a backslash stays in the value.
            const std::size_t n = static_cast<std::size_t>(end - p) - 2;
            char* text = static_cast<char*>(std::malloc(n + 1));
            if (text == nullptr) return cfg__OutputError(0, CFG_MALLOC_ERROR);
            std::memcpy(text, p + 1, n);
            text[n] = '\0';
            token->item.type = CFG_ITEM_STRING;
            token->item.value.s = text;
            return 0;
        }
        default:
            return cfg__OutputError(0, CFG__UNKNOWN_TYPE);
    }
}
