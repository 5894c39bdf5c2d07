// The screens of host models as the session swaps them: window set-ups and visualisation modes,
// kept per model slot and forgotten when another model takes the slot.
#include "host/mmsession/screens.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/mmsession/internal.h"
#include "host/mmsession/mmsession.h"
#include "host/mmsession/objects.h"
#include "host/model/model.h"

namespace host::mmsession {
namespace {

namespace hm = host::model;

// Told apart by the model's serial: a new model may lie where the old one did.
struct Screen {
    // Stays 0 in an entry the map has just created, until fresh() stamps it with the serial of the
    // model in the slot.
    std::uint64_t serial = 0;
    std::vector<double> windows;
    int mode = 0;
};

// One window looking down z at the origin until the model's screen is set.
Screen fresh(const hm::Model* m) {
    Screen s;
    s.serial = m->serial;
    // By offset: scale 1, origin (0,0,0) from 1, normal (0,0,1) from 4, up (0,1,0) from 7, eye
    // (0,0,1000) from 10.
    s.windows = {1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1000};
    return s;
}

std::map<int, Screen>& screens() {
    static std::map<int, Screen> s;
    return s;
}

// On failure ier is already filled in, so callers return kFailed without setting it again. The
// slot range is tested before hm::slot is called.
Screen* screen_of(const char* routine, const int* n, int* ier) {
    if (int e = host::journal::enter(routine)) {
        host::fail(ier, e);
        return nullptr;
    }
    const hm::Model* m = *n >= 1 && *n <= hm::kSlots ? hm::slot(*n) : nullptr;
    if (!m) {
        refuse(ier, err::kNoHostModel, {*n});
        return nullptr;
    }
    Screen& s = screens()[*n];
    // A serial mismatch replaces the whole entry, so windows and mode are dropped together and
    // neither passes to the slot's next model.
    if (s.serial != m->serial) s = fresh(m);
    return &s;
}

}  // namespace

void reset_screens() { screens().clear(); }

}  // namespace host::mmsession

using namespace host::mmsession;

extern "C" {

int imrxs1(const int* n, int* count, double* windows, int* ier) {
    Screen* s = screen_of("IMRXS1", n, ier);
    if (!s) return host::kFailed;
    // The caller's array needs room for kMaxWindows set-ups, 4 * 13 = 52 doubles, since the count
    // is only known afterwards.
    std::copy(s->windows.begin(), s->windows.end(), windows);
    *count = static_cast<int>(s->windows.size()) / kWindowDoubles;
    return host::succeed(ier);
}

int imwxsc(const int* n, const int* count, const double* windows, int* ier) {
    Screen* s = screen_of("IMWXSC", n, ier);
    if (!s) return host::kFailed;
    // Must come before the end pointer is formed from count. Zero is accepted and leaves the model
    // with no windows, which imrxs1 then reports as count 0.
    if (*count < 0 || *count > kMaxWindows)
        return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {*count}));
    const double* end = windows + static_cast<std::ptrdiff_t>(*count) * kWindowDoubles;
    // Infinities are refused as well as NaN. Nothing is stored until all values pass, so a refused
    // call keeps the earlier set-up.
    if (!std::all_of(windows, end, [](double v) { return std::isfinite(v); }))
        return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {*count}));
    s->windows.assign(windows, end);
    return host::succeed(ier);
}

int lsqmod(const int* n, int* mode, int* ier) {
    Screen* s = screen_of("LSQMOD", n, ier);
    if (!s) return host::kFailed;
    *mode = s->mode;
    return host::succeed(ier);
}

int lssmod(const int* n, const int* mode, int* ier) {
    Screen* s = screen_of("LSSMOD", n, ier);
    if (!s) return host::kFailed;
    // Unlike the refusals in imwxsc, this one posts no error here; the caller gets only the code
    // in ier.
    if (*mode < 0 || *mode > 3) return host::fail(ier, kModeRefused);
    s->mode = *mode;
    return host::succeed(ier);
}

int uapini(int* ier) {
    if (int e = host::journal::enter("UAPINI")) return host::fail(ier, e);
    return host::succeed(ier);
}

int g7mmat(const int* model_object, double* placement, int* ier) {
    if (int e = host::journal::enter("G7MMAT")) return host::fail(ier, e);
    if (!object_live(*model_object)) return refuse(ier, err::kNoSuchObject, {*model_object});
    const std::vector<double> p = record_doubles(*model_object, 2);
    // A record of any other length, not just a missing one, yields the identity.
    if (p.size() == 12)
        std::copy(p.begin(), p.end(), placement);
    else
        std::copy(std::begin(kIdentityPlacement), std::end(kIdentityPlacement), placement);
    return host::succeed(ier);
}

}  // extern "C"
