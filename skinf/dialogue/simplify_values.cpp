// SIMPLIFY: the checks of a changed value field.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/kernel/direction_vectors.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/vector_lengths.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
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
    // Written so that a value that is no number falls outside the range as well.
    if (range_checked(std::string_view(key16, 16)) && !(value >= kRangeLow && value <= kRangeHigh)) {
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

int skvect() {
    using namespace skinf::simplify;
    Sknmac& s = sknmac();
    int ier = 0, ref = 0;
    if (s.dirLineElem) {
        if (giucnz(&s.dirLineElem, &ref, &ier) || mbushp(&ref, &ier) ||
            gieras(&kSimplifyModel, &s.dirLineElem, &ier))
            return 1;
        s.dirLineElem = 0;
    }
    constexpr int kLineType = 2, kPlaneType = 4, kPointPicked = 2;
    int dirdem = 0, elem = 0, pick = 0, type = 0, form = 0, vector = 0;
    if (field_id("DIRDEM", 6, dirdem, &ier) || gmisel(&dirdem, &elem, &pick, &ier) ||
        girtps(&kSimplifyModel, &elem, &type, &form, &ier))
        return 1;
    bool point_picked = false;
    if (type == kLineType) {
        int words[2] = {};
        if (pick != 0 && gmisew(&dirdem, words, &ier)) return 1;
        // This host's second answer is the pick's count of indicated places: one of them gives
        // the vector's origin.
        if (pick > 0 && (words[1] == 1 || words[1] == kPointPicked)) {
            const int one = 1;
            // Kept at once, so that a failure further on leaves it to the next pick or the clean-up.
            if (gmiseg(&dirdem, &one, &one, &s.dirLineElem, &ier) ||
                skslvc(&elem, &s.dirLineElem, &vector, &ier))
                return 1;
            point_picked = pick == kPointPicked;
        } else if (const int none = 0; skslvc(&elem, &none, &vector, &ier)) {
            return 1;
        }
    } else if (type == kPlaneType) {
        const int none = 0;
        if (sksbvc(&elem, &none, &vector, &ier)) return 1;
    }
    // A pick that gives no vector leaves the one shown: the panel keeps a direction to show.
    if (!vector) return 1;
    int shown = 0;
    if (shown_vector(shown, &ier) || (shown && gieras(&kSimplifyModel, &shown, &ier))) return 1;
    if (point_picked) {
        host::model::Word at[3];
        for (int k = 0; k < 3; ++k) host::model::set_real(at[k], 0.0);
        // The picked place holds two values on a drawing, three in space: a missing z stays 0.
        int held = 0;
        if (girsiz(&kSimplifyModel, &s.dirLineElem, &held, &ier)) return 1;
        const int n = std::clamp(held, 0, 3);
        if (n > 0 && girmat(&kSimplifyModel, &s.dirLineElem, &n, at, &ier)) return 1;
        for (int k = 0; k < 3; ++k) s.pt0[k] = host::model::get_real(at[k]);
        if (giucnz(&s.dirLineElem, &ref, &ier) || mbushp(&ref, &ier)) return 1;
    }
    const int on = 1;
    int dirold = 0;
    for (int k = 0; k < 3; ++k) {
        const char key[6] = {'P', 'T', '0', '_', char('1' + k), 0};
        int id = 0;
        if (field_id(key, 5, id, &ier) || write_real(id, s.pt0[k], &ier)) return 1;
    }
    if (field_id("DIROLD", 6, dirold, &ier) || gmosel(&dirold, &vector, &ier) ||
        giihlt(&kSimplifyModel, &vector, &on, &ier))
        return 1;
    return sknrmp(&vector, &ier);
}

int skninv() {
    using namespace skinf::simplify;
    int ier = 0, id = 0, picked = 0, second = 0, shown = 0;
    if (field_id("D_VECT", 6, id, &ier) || gmisel(&id, &picked, &second, &ier) || shown_vector(shown, &ier)) return 1;
    if (picked && picked == shown) {
        int dirold = 0;
        const int on = 1;
        if (sksivc(&picked, &ier) || field_id("DIROLD", 6, dirold, &ier) || gmosel(&dirold, &picked, &ier) ||
            giihlt(&kSimplifyModel, &picked, &on, &ier))
            return 1;
        return sknrmp(&picked, &ier);
    }
    // Another element: it ends the computation when it is one of the stacked picks.
    int pile = 0, position = 0, count = 0;
    if (field_id("PILE", 4, pile, &ier) || gmiptr(&pile, &position, &count, &ier)) return 1;
    for (int k = 1; k <= count; ++k) {
        const int first = 1;
        int kind = 0, integer = 0, text_len = 0;
        double real = 0.0;
        char text[8];
        if (gmoptr(&pile, &k, &ier) || gmikey(&pile, &first, &kind, &integer, &real, &text_len, text, &ier, sizeof text))
            return 1;
        if (integer != picked) continue;
        int single = 0, calcul = 0;
        const int none = 0;
        if (field_id("ELEMUNIQ", 8, single, &ier) || gmosel(&single, &none, &ier) ||
            field_id("CALCUL", 6, calcul, &ier) || gmoevt(&calcul, &ier) || gmoraz(&pile, &ier) ||
            gieras(&kSimplifyModel, &picked, &ier))
            return 1;
        return 0;
    }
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
