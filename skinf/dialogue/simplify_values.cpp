// SIMPLIFY: the checks of a changed value field.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/strings/numbers.h"
#include "skinf/dialogue/simplify.h"

namespace {

inline constexpr int kOutOfRange = 20001;
inline constexpr double kRangeLow = 0.0, kRangeHigh = 90.0;

bool range_checked(std::string_view key16) {
    for (const char* k : {"OFSET", "TOLI", "TOLB", "BEND", "STRET", "DEV_M"}) {
        char padded[16];
        std::fill(std::begin(padded), std::end(padded), ' ');
        std::memcpy(padded, k, std::strlen(k));
        if (key16 == std::string_view(padded, 16)) return true;
    }
    return false;
}

int check_field(const char* key) {
    const int len = int(std::strlen(key));
    int ier = 0;
    return sknmca(key, &len, &ier, std::strlen(key));
}

}  // namespace

extern "C" {

int sknmca(const char* key, const int* len, int* ier, std::size_t key_len) {
    char key16[16];
    std::fill(std::begin(key16), std::end(key16), ' ');
    std::memcpy(key16, key, std::min<std::size_t>(key_len, 16));
    // This host hands a field's text out only when its value is a name or a text: a text length
    // above 0 is the value type 3 that the check reads.
    int id = 0, kind = host::dialogue::kReal, integer = 0, text_len = 0;
    double value = 0.0;
    char text[8];
    const int pos = 1;
    if (gmiqid(len, key16, &id, ier, sizeof key16) ||
        gmikey(&id, &pos, &kind, &integer, &value, &text_len, text, ier, sizeof text))
        return 1;
    const int name_len = std::clamp(*len, 0, 16);
    if (range_checked(std::string_view(key16, 16)) && (value < kRangeLow || value > kRangeHigh)) {
        if (gmokey(&id, &pos, &kind, &integer, &value, &text_len, text, ier, sizeof text) ||
            hmkhlt(key16, ier, std::size_t(name_len)) || gmomdr(&id, ier))
            return 1;
        int code = kOutOfRange;
        if (gueror(&code)) {
            *ier = code;
            return 1;
        }
    }
    if (text_len > 0) {
        const int n = std::clamp(text_len, 0, int(sizeof text)), five = 5, fixed = 102, decimals = 3;
        double real = 0.0;
        if (crcflt(&n, text, &real, ier, sizeof text)) return 1;
        text_len = five;
        if (crccal(&real, &fixed, &decimals, &text_len, text, ier, sizeof text) ||
            gmokch(&id, &pos, &text_len, text, ier, sizeof text) || hmkhlt(key16, ier, std::size_t(name_len)) ||
            gmomdr(&id, ier))
            return 1;
    }
    *ier = 0;
    return 0;
}

int sknmva() { return check_field("OFSET"); }
int sknmvx() { return check_field("VALX"); }
int sknmvy() { return check_field("VALY"); }
int sknmvz() { return check_field("VALZ"); }
int skntli() { return check_field("TOLI"); }
int skntlb() { return check_field("TOLB"); }
int skntng() { return check_field("STRET"); }
int sknbdg() {
    // The bending field passes its key blank-padded to 8 characters.
    const int len = 8;
    int ier = 0;
    return sknmca("BEND    ", &len, &ier, 8);
}

}  // extern "C"
