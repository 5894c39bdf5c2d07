// The update of a plate drawn on a sketch: when the update changes the plate's extent by more
// than a tenth, or fails, the outcome goes into its design words and it is updated once more.
#include <algorithm>
#include <array>
#include <cmath>

#include "host/callconv.h"
#include "host/extract/clipping_solids.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/free_parts.h"
#include "hulparts/value_pile.h"

namespace sketch_plate_update {

using Corner = std::array<double, 3>;

constexpr double kThresholdPercent = 10.0;

int extent(const int* model, int part, Corner& lower, Corner& upper, int* ier) {
    hulparts::OwnedStack parts;
    if (hulparts::new_stack(4, &parts.handle, ier) || hulparts::push_word(parts.handle, part, ier))
        return host::kFailed;
    Corner word{};
    return idsimon(model, &parts.handle, lower.data(), upper.data(), word.data(), ier);
}

double volume(const Corner& lower, const Corner& upper) {
    double v = 1.0;
    for (std::size_t k = 0; k < 3; ++k) v *= std::fabs(upper[k] - lower[k]);
    return v;
}

// Whether the extent changed by more than the threshold. From an extent of no volume, any
// volume after is a large change.
bool large_change(double before, double after) {
    if (before == 0.0) return after != 0.0;
    return 100.0 * std::fabs((after - before) / before) > kThresholdPercent;
}

int write_words(const int* model, const int* part, std::array<int, 9> w, const char* text, int side, int* ier) {
    const int mode = 2, write = 1;
    w[0] = 1;
    w[1] = side;
    w[2] = 0;
    w[4] = 0;
    char t[8];
    std::copy(text, text + 8, t);
    return sh2wrds(model, part, &mode, &write, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8], t,
                   ier, sizeof t);
}

// The update of the plate itself: the driver may hand back another part (a compound's web), which
// this update does not go on with.
int update(const int* model, const int* part, const host::Name8& cls, int* ier) {
    int p = *part;
    host::Name8 c = cls;
    return sh2updt(model, &p, c.data(), ier, c.size());
}

}  // namespace sketch_plate_update

extern "C" {

int sh2plsk(const int* model, const int* part, const int* unused, int* ier) {
    namespace s = sketch_plate_update;
    (void)unused;
    *ier = 0;
    host::Name8 cls, type;
    if (gj0erx(model, part, cls.data(), type.data(), ier, 8, 8)) return host::kFailed;
    std::array<int, 9> w{};
    char text[8];
    const int mode = 2, read = 0;
    if (sh2wrds(model, part, &mode, &read, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8], text, ier,
                sizeof text))
        return host::kFailed;
    if (w[6] != 0 || hulparts::free_parts::sh2tskt2(part) == 0)
        return s::update(model, part, cls, ier);

    s::Corner lower{}, upper{};
    if (s::extent(model, *part, lower, upper, ier)) return host::kFailed;
    const double before = s::volume(lower, upper);
    bool failed = false;
    s::update(model, part, cls, ier);
    if (*ier == 7) return host::kFailed;
    double after = before;
    if (*ier != 0) {
        // Whatever the failed update changed goes; the plate is updated afresh below.
        *ier = 0;
        gj0rjo();
        failed = true;
    } else {
        s::Corner new_lower{}, new_upper{};
        if (s::extent(model, *part, new_lower, new_upper, ier)) return host::kFailed;
        for (std::size_t k = 0; k < 3; ++k) {
            new_upper[k] = std::max(new_upper[k], upper[k]);
            new_lower[k] = std::min(new_lower[k], lower[k]);
        }
        after = s::volume(new_lower, new_upper);
    }
    if (failed || s::large_change(before, after)) {
        if (s::write_words(model, part, w, text, 1, ier)) return host::kFailed;
        return s::update(model, part, cls, ier);
    }
    return s::write_words(model, part, w, text, 0, ier);
}

}  // extern "C"
