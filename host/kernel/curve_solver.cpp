// The host's iterative curve evaluation, through declared results, and span records.
#include "host/kernel/curve_solver.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <cstdio>

#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/model/internal.h"
#include "host/model/model.h"

namespace hm = host::model;

extern "C" {

int adrarc(const void* spans, const int* span, int* index, int* ier) {
    *index = 0;
    if (int e = host::journal::enter("ADRARC")) return host::fail(ier, e);
    const auto* w = static_cast<const hm::Word*>(spans);
    const int count = hm::get16(w[0], 0);
    if (*span < 1 || *span > count) return hm::refuse(ier, hm::err::kBadValue, {}, {*span});
    // A definition in the model's data area is walked no further than the area's end: a damaged
    // record would otherwise lead past it.
    const auto area = hm::data_area();
    const std::less<const hm::Word*> before;
    const bool in_area = !area.empty() && !before(w, area.data()) && before(w, area.data() + area.size());
    const std::size_t room = in_area ? static_cast<std::size_t>(area.data() + area.size() - w) : SIZE_MAX;
    // A span's record follows the one before it by that one's length; a length below one word
    // would never move on.
    std::size_t at = 1;
    for (int s = 1; s < *span; ++s) {
        if (at >= room) return hm::refuse(ier, hm::err::kBadValue, {}, {s});
        const int length = hm::get16(w[at], 0);
        if (length < 1) return hm::refuse(ier, hm::err::kBadValue, {}, {s});
        at += static_cast<std::size_t>(length);
    }
    if (at >= room) return hm::refuse(ier, hm::err::kBadValue, {}, {*span});
    *index = static_cast<int>(at) + 1;
    return host::succeed(ier);
}

int wcoumo(const void* spans, const int*, const int*, int* span, double* parameter, const int*, const int*,
           const int*, double* values, const int*, int* ier) {
    (void)spans;
    char key[48];
    std::snprintf(key, sizeof key, "%d %g", *span, *parameter);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    host::kernel::Played p;  // the journal and any fault injected come with the play
    if (int e = host::kernel::play("WCOUMO", key, *m, p)) return host::fail(ier, e);
    if (p.code) return host::fail(ier, p.code);
    if (p.reals.size() >= 5) {
        *span = static_cast<int>(p.reals[0]);
        *parameter = p.reals[1];
        for (int k = 0; k < 3; ++k) values[k] = p.reals[static_cast<std::size_t>(k) + 2];
    }
    return host::succeed(ier);
}

}  // extern "C"
