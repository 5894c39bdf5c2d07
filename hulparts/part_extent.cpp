// The extent of a part, an axis-aligned box around its 3D graphics, kept in its record; and the
// inverse of a plane transformation.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/model/routines.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::failed;

constexpr int kPoint = 1;
constexpr int kDetail = 28;
constexpr int kExtentRecord = 28;

// The box of one element: a point is its own corners, anything else the host's box.
int box_of(const int* model, int elem, int type, double* low, double* high, int* ier) {
    if (type == kPoint) {
        unsigned char words[24];
        const int three = 3;
        if (girmat(model, &elem, &three, words, ier)) return host::kFailed;
        for (int i = 0; i < 3; ++i) low[i] = high[i] = host::load_be_f64(words + 8 * i);
        return host::kOk;
    }
    const int option = 0;
    return gcwbox(model, &elem, &option, low, high, ier);
}

}  // namespace

extern "C" {

int j70ien2(const int* model, const int* part, double* minimum, double* maximum, int* ier) {
    *ier = 0;
    hulparts::OwnedStack graphics;
    if (j70x3dg(model, part, &graphics.handle, &graphics.count, ier)) return failed(ier, "J70IEN2 ");
    if (graphics.count == 0) {
        std::fill(minimum, minimum + 3, 0.0);
        std::fill(maximum, maximum + 3, 0.0);
        return host::kOk;
    }
    for (int i = 1; i <= graphics.count; ++i) {
        int elem = 0, type = 0, subtype = 0;
        if (hulparts::read_word(graphics.handle, i, &elem, ier) || girtps(model, &elem, &type, &subtype, ier))
            return failed(ier, "J70IEN2 ");
        // A detail first leaves the box as the caller gave it.
        if (i == 1 && type == kDetail) return host::kOk;
        double low[3], high[3];
        if (box_of(model, elem, type, low, high, ier)) return failed(ier, "J70IEN2 ");
        for (int k = 0; k < 3; ++k) {
            minimum[k] = i == 1 ? low[k] : std::min(minimum[k], low[k]);
            maximum[k] = i == 1 ? high[k] : std::max(maximum[k], high[k]);
        }
    }
    return host::kOk;
}

int j70ienc(const int* model, const int* part, double* minimum, double* maximum, int* ier) {
    *ier = 0;
    if (j70ien2(model, part, minimum, maximum, ier)) return failed(ier, "J70IENC ");
    hulparts::OwnedStack pile;
    if (hulparts::new_stack(hulparts::kEntryLen, &pile.handle, ier)) return failed(ier, "J70IENC ");
    hulparts::Entry e;
    e.set_field(103);
    e.set_integer(0);
    if (hulparts::push_entry(pile.handle, e, ier)) return failed(ier, "J70IENC ");
    // 104 to 109: lowest and highest x, then y, then z.
    for (int k = 0; k < 3; ++k)
        for (int high = 0; high < 2; ++high) {
            hulparts::Entry v;
            v.set_field(104 + 2 * k + high);
            v.set_real(high ? maximum[k] : minimum[k]);
            if (hulparts::push_entry(pile.handle, v, ier)) return failed(ier, "J70IENC ");
        }
    const int kind = kExtentRecord;
    if (j70xwu(model, part, &kind, &pile.handle, ier)) return failed(ier, "J70IENC ");
    return host::kOk;
}

int j70mat2(const double* t, double* inverse, int* ier) {
    const double d = t[0] * t[3] - t[2] * t[1];
    if (!(std::fabs(d) >= 1e-06)) {
        *ier = 1;
        return host::kOk;
    }
    *ier = 0;
    const double s = 1.0 / d;
    const double out[6] = {t[3] * s, -t[1] * s, -t[2] * s, t[0] * s, (t[2] * t[5] - t[3] * t[4]) * s,
                           (t[1] * t[4] - t[0] * t[5]) * s};
    std::memcpy(inverse, out, sizeof out);
    return host::kOk;
}

}  // extern "C"
