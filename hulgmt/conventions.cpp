// The conventions every routine of the library follows.
#include "hulgmt/conventions.h"

#include <cstdio>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/kernel/curve_forms.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/ship/ship_services.h"

namespace hulgmt {

// Puts host calls behind one failure convention: the readers and makers return true when they fail
// and leave the code in ier. Elements and stacks made on the way sit in owners whose clean-up
// writes to a scratch code, so a release on a failing path cannot overwrite the error being
// reported. WorkCurve builds on this by holding its converted curve in a Temporary.
void trace_failure(const char* literal, int ier) {
    if (f2tdbg()) std::printf("%s%d\n", literal, ier);
}

bool gone_when_read(int ier) noexcept {
    return ier == 2 || ier == 3 || ier == 1997 || ier == host::model::err::kNoSuchElement;
}

bool gone_when_erased(int ier) noexcept {
    return ier == 3 || ier == 27 || (ier >= 415 && ier <= 417) || ier == 1997 ||
           ier == host::model::err::kNoSuchElement;
}

void OwnedStack::free() noexcept {
    if (handle_ != 0) {
        int scratch = 0;
        gusend(&handle_, &scratch);
        // Zeroing the handle makes a second free, such as the destructor's after an explicit call,
        // do nothing.
        handle_ = 0;
    }
}

bool OwnedStack::entries(std::vector<int>& out, int* ier) const { return stack_entries(handle_, out, ier); }

bool handle_stack_count(int handle, int* count, int* ier) {
    *count = 0;
    if (handle == 0) return false;
    int size = 0;
    if (gusinf(&handle, &size, count, ier)) return true;
    // The host has already filled count here, so a refused stack needs it put back to 0 before the
    // error is posted.
    if (size == kHandleBytes) return false;
    *count = 0;
    return *ier = host::post_error(host::err::kBadLength, {}, {size}), true;
}

bool stack_entries(int handle, std::vector<int>& out, int* ier) {
    out.clear();
    int count = 0;
    if (handle_stack_count(handle, &count, ier)) return true;
    return count > 0 && host::read_handles(handle, out, ier) != host::kOk;
}

void Temporary::erase() noexcept {
    erase_quietly(model_, elem_);
    elem_ = 0;
}

void erase_quietly(int model, int elem) noexcept {
    if (elem == 0) return;
    int scratch = 0;
    gieras(&model, &elem, &scratch);
}

bool WorkCurve::make(int curve, Policy policy, int* ier) {
    int sub = 0;
    if (girtps(&model_, &curve, &type_, &sub, ier)) return true;
    // type_ keeps the type of the given curve, even when curve_ becomes the temporary one.
    const bool replace = policy == kComposite ? type_ == type::kComposite : type_ != type::kCurve;
    if (!replace) {
        curve_ = curve;
        return false;
    }
    if (gsctmp(&model_, &curve, temporary_.out(), ier)) return true;
    curve_ = temporary_.get();
    return false;
}

bool read_point(int model, int point, double* xyz, int* ier) {
    unsigned char words[24];
    const int three = 3;
    if (girmat(&model, &point, &three, words, ier)) return true;
    for (int i = 0; i < 3; ++i) xyz[i] = host::load_be_f64(words + 8 * i);
    return false;
}

bool read_tolerances(int model, Tolerances& t, int* ier) {
    return girtol(&model, &t.curve, &t.point, &t.infinite, &t.sag, &t.distance, ier) != 0;
}

void middle_position(const int spans[2], const double parameters[2], int& span, double& parameter) {
    if (spans[0] != spans[1]) {
        // Spans 1 and 4 with parameters 0.5 and 0.25 give g = 2.875, hence span 2 and parameter
        // 0.875.
        const double g = (spans[0] + parameters[0] + spans[1] + parameters[1]) * 0.5;
        span = static_cast<int>(g);
        parameter = g - span;
    } else {
        span = spans[0];
        parameter = (parameters[0] + parameters[1]) * 0.5;
    }
}

}  // namespace hulgmt
