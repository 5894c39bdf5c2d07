// The fillet radius: keyed through the radius sub-dialogue, or shown after its prompt.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/decl/user_values.h"
#include "host/dialogue/fields.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "host/strings/strings.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

constexpr int kOutOfRange = 20003;
constexpr int kLine = 35;

// The radius with the format (F12.4): 12 characters, asterisks when it does not fit.
void f12_4(double r, char (&d)[13]) {
    if (std::snprintf(d, sizeof d, "%12.4f", r) != 12) std::fill(d, d + 12, '*');
}

}  // namespace

extern "C" {

int sktcr2() {
    using namespace skinf::area;
    int ier = 0, id = 0;
    const int len = 5, pos = 1;
    int kind = 0, integer = 0, text_len = 0;
    double v = 0;
    char text[80];
    if (gmiqid(&len, "VALST", &id, &ier, 5) || gmikey(&id, &pos, &kind, &integer, &v, &text_len, text, &ier, 80)) {
        gueror(&ier);
        return 0;
    }
    double factor = 1, t[5] = {};
    const int model = 1;
    if (lecetd(&factor)) return 0;
    v *= factor;
    if (girtol(&model, &t[0], &t[1], &t[2], &t[3], &t[4], &ier)) return 0;
    // Written as "not inside" so that a radius that is not a number is refused too.
    if (!(std::abs(v) > t[0] && std::abs(v) < t[2])) {
        ier = kOutOfRange;
        const double reals[3] = {v, t[0], t[2]};
        const int none = 0, three = 3;
        guepar(&ier, &none, nullptr, &three, reals, &none, nullptr, " ", 1);
        gueror(&ier);
        return 0;
    }
    if (v < 0) {
        v = -v;
        // The EDGE fillet keeps result skins in the side words: they stay element handles.
        std::int32_t code = 0;
        if (read(kSettings, settings::kCommandCode, code, &ier)) return 0;
        if (code != 41 && code != 42)
            for (int word : {selection::kSide1, selection::kSide2}) {
                std::int32_t side = 0;
                if (read(kSelection, word, side, &ier) || write(kSelection, word, -side, &ier)) return 0;
            }
    }
    const int eight = 8;
    if (vexput("GEOMETRY", "RADIUS  ", &eight, &v, &ier, 8, 8)) return 0;
    write_real(kSettings, settings::kRadius, v, &ier);
    return 0;
}

int sktcrw() {
    using namespace skinf::area;
    int ier = 0;
    double radius = 0, factor = 1;
    if (read_real(kSettings, settings::kRadius, radius, &ier) || lecetd(&factor)) return 0;
    char d[13];
    f12_4(radius / factor, d);
    const int twelve = 12;
    int a = 0, last = 0;
    if (gumchn(d, &twelve, &a, &last, &ier, 12)) return 0;
    char prompt[23];
    const int key_len = 7, room = 23;
    int n = 0;
    if (gmiprp(&key_len, "STD_RAD     ", &room, prompt, &n, &ier, 12, sizeof prompt)) return 0;
    char s[kLine];
    std::fill(std::begin(s), std::end(s), ' ');
    const int m = std::clamp(n, 0, 23);
    std::memcpy(s, prompt, std::size_t(m));
    const int k = std::min(kLine - n, 13 - a);
    if (k > 0 && a > 0) std::memcpy(s + n, d + a - 1, std::size_t(k));
    const int one = 1, zero = 0;
    int out = 0;
    giistp(s, &one, &zero, &zero, &out, &ier, kLine);
    return 0;
}

}  // extern "C"
