// SIMPLIFY: the checks of a changed value field.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/kernel/vector_lengths.h"
#include "host/model/routines.h"
#include "host/strings/numbers.h"
#include "skinf/dialogue/simplify.h"

namespace {

inline constexpr int kOutOfRange = 20001, kNullDirection = 20002;
constexpr int kSimplifyModel = 1;
const char* const kDirectionKeys[3] = {"VALX", "VALY", "VALZ"};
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

// The direction of a vector element: the third to fifth reals of its data.
int vector_direction(int vector, double* dir, int* ier) {
    host::model::Word data[5];
    const int len = 5;
    if (girmat(&kSimplifyModel, &vector, &len, data, ier)) return 1;
    for (int k = 0; k < 3; ++k) dir[k] = host::model::get_real(data[2 + k]);
    return 0;
}

// The vector DIROLD shows (0 when none).
int shown_vector(int& vector, int* ier) {
    int id = 0, second = 0;
    return skinf::simplify::field_id("DIROLD", 6, id, ier) || gmisel(&id, &vector, &second, ier);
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

extern "C" {

int sknrmp(const int* vector, int* ier) {
    double dir[3];
    if (vector_direction(*vector, dir, ier)) return 1;
    for (int k = 0; k < 3; ++k) {
        int id = 0;
        if (skinf::simplify::field_id(kDirectionKeys[k], 4, id, ier) || skinf::simplify::write_real(id, dir[k], ier) ||
            skinf::simplify::mark_field(kDirectionKeys[k], 4, id, ier))
            return 1;
    }
    return 0;
}

int sknmve() {
    using namespace skinf::simplify;
    Sknmac& s = sknmac();
    int ier = 0, ids[3] = {};
    double dir[3] = {};
    for (int k = 0; k < 3; ++k)
        if (field_id(kDirectionKeys[k], 4, ids[k], &ier) || read_real(ids[k], dir[k], &ier)) return 1;
    double curve = 0, point = 0, infinity = 0, sag = 0, distance = 0;
    if (girtol(&kSimplifyModel, &curve, &point, &infinity, &sag, &distance, &ier)) return 1;
    const int three = 3;
    if (vor(dir, &three) < point * point) {
        // Refused: the fields take back the components of the vector shown.
        int shown = 0;
        double old[3];
        if (shown_vector(shown, &ier) || vector_direction(shown, old, &ier)) return 1;
        for (int k = 0; k < 3; ++k) {
            if (write_real(ids[k], old[k], &ier)) return 1;
            std::printf("VECTEUR=%g\n", old[k]);
        }
        std::fflush(stdout);
        for (int k = 0; k < 3; ++k)
            if (mark_field(kDirectionKeys[k], 4, ids[k], &ier)) return 1;
        int code = kNullDirection;
        return gueror(&code) ? 1 : 0;
    }
    // P0 follows a direction along an axis: it moves onto that axis at its largest coordinate.
    const double largest = std::max({s.pt0[0], s.pt0[1], s.pt0[2]});
    int axis = -1;
    if (dir[0] == 0.0 && dir[1] == 0.0) axis = 2;
    else if (dir[0] == 0.0 && dir[2] == 0.0) axis = 1;
    else if (dir[2] == 0.0 && dir[1] == 0.0) axis = 0;
    if (axis >= 0)
        for (int k = 0; k < 3; ++k) s.pt0[k] = k == axis ? largest : 0.0;
    int vector = 0, shown = 0, dirold = 0;
    const int on = 1;
    if (sknvec(s.pt0, dir, &vector, &ier) || giihlt(&kSimplifyModel, &vector, &on, &ier) || shown_vector(shown, &ier))
        return 1;
    if (shown && gieras(&kSimplifyModel, &shown, &ier)) return 1;
    if (field_id("DIROLD", 6, dirold, &ier) || gmosel(&dirold, &vector, &ier)) return 1;
    return 0;
}

int skndev() {
    // The vector picked in D_VECT is kept when it is one (type 65); a failing call is not reported.
    constexpr int kVectorType = 65;
    int ier = 0, id = 0, elem = 0, second = 0, type = 0, form = 0;
    if (skinf::simplify::field_id("D_VECT", 6, id, &ier) || gmisel(&id, &elem, &second, &ier) ||
        girtps(&kSimplifyModel, &elem, &type, &form, &ier))
        return 0;
    if (type == kVectorType) skinf::simplify::sknmac().vectorElem = elem;
    return 0;
}

}  // extern "C"
