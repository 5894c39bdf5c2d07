// Start-point search for the host's iterative curve evaluation: from the point of the curve
// nearest to a given point, else from a scan of starting positions span by span.
#include <algorithm>
#include <array>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_solver.h"
#include "host/kernel/skin_kernels.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

namespace hm = host::model;

constexpr const char* kSolverStartTrace = ">>>   sh2rcnn sort en erreur :";
constexpr int kNoStartConverges = 142;
// The limits block is the first three words of a curve's definition; its spans follow.
constexpr int kLimitsWords = 3;

// One run of the solver with fixed options. Span and parameter are both the starting position and
// the place where the converged one is returned; outputs not needed here go to x.
int solver_run(const void* spans, int* span, double* parameter, double* values, int* ier) {
    const int one = 1, two = 2, zero = 0;
    int x = 0;
    return wcoumo(spans, &one, &x, span, parameter, &two, &zero, &x, values, &x, ier);
}

}  // namespace

extern "C" {

int wnocou(const void* spans, const void* limits, int* span, double* parameter, double* values, int* ier) {
    *ier = 0;
    const auto* lim = static_cast<const hm::Word*>(limits);
    const auto* sp = static_cast<const hm::Word*>(spans);
    // The first word packs the first and last span numbers in its leading half-words; the next two
    // hold the curve's start and end parameters.
    const int first = hm::get16(lim[0], 0), last = hm::get16(lim[0], 2);
    const double start = hm::get_real(lim[1]), end = hm::get_real(lim[2]);
    for (int s = first; s <= last; ++s) {
        // Inner spans run from 0 to 1. The curve may begin or end part way through its first or
        // last span.
        const double a = s == first ? start : 0.0, b = s == last ? end : 1.0;
        int index = 0;
        if (adrarc(spans, &s, &index, ier)) return host::kFailed;
        int n = hm::get16(sp[index - 1], 4);
        // An end span gets positions in proportion to its used part: 11 positions with a = 0.25
        // and b = 1 become int(10 * 0.75 + 1) = 8.
        if (s == first || s == last) n = static_cast<int>((n - 1) * (b - a) + 1.0);
        // Fewer than two positions would divide by zero in the step.
        n = std::max(n, 2);
        const double step = 1.0 / (n - 1);
        double t = a;
        for (int k = 1; k <= n; ++k, t += step) {
            // Each trial works on copies because the solver writes to them. The caller's span and
            // parameter change only when a start converges.
            int at_span = s;
            double at = t;
            // A start that does not converge is no error while others remain.
            int e = 0;
            if (solver_run(spans, &at_span, &at, values, &e) == host::kOk) {
                *span = at_span;
                *parameter = at;
                return host::kOk;
            }
        }
    }
    return host::fail(ier, kNoStartConverges);
}

int sh2rcnn(const int* model, const int* curve, const int* point, double* values, int* status, int* point_element,
            int* ier) {
    *ier = 0;
    *status = 0;
    *point_element = 0;
    // The trace comes first, while ier holds the cause; erasing the point element reports into its
    // own code.
    auto fail = [&] {
        hulgmt::trace_failure(kSolverStartTrace, *ier);
        int e = 0;
        if (*point_element != 0) gieras(model, point_element, &e);
        *point_element = 0;
        return host::kFailed;
    };
    unsigned char words[24];
    const int three = 3;
    double t[5] = {};
    int type = 0, form = 0, ref = 0;
    if (girmat(model, point, &three, words, ier) || girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier) ||
        girtps(model, curve, &type, &form, ier) || giucnz(curve, &ref, ier))
        return fail();
    const std::array<double, 3> p{host::load_be_f64(words), host::load_be_f64(words + 8), host::load_be_f64(words + 16)};
    int index = 0, size = 0;
    const int code = kDataBlock;
    const auto area = hm::data_area();
    // The definition must be longer than its three limit words, and its place, counted from 1,
    // must lie wholly within the data area.
    if (!adres1(&ref, &code, &index, &size) || size <= kLimitsWords || index < 1 ||
        static_cast<std::size_t>(index - 1 + size) > area.size()) {
        *ier = hm::err::kWrongKind;  // no curve definition to run over
        return fail();
    }
    const hm::Word* limits = area.data() + (index - 1);
    const hm::Word* spans = limits + kLimitsWords;

    double distance = 0, parameter = 0;
    int span = 0;
    if (wsddow(p.data(), curve, &distance, &span, &parameter, ier)) return fail();
    // Status 0: the run from the nearest point converged and no point element is made.
    if (solver_run(spans, &span, &parameter, values, ier) == host::kOk) return host::kOk;
    *ier = 0;
    *status = 1;
    // Status 1 means a scanned start converged, and a point element is made there. Status 2 means
    // none did, which is still returned as success, so callers must read the status.
    if (wnocou(spans, limits, &span, &parameter, values, ier)) {
        *ier = 0;
        *status = 2;
        return host::kOk;
    }
    const int mode = 0;
    double work[3] = {};
    if (gseimp(model, curve, &span, &parameter, &mode, point_element, work, ier)) return fail();
    return host::kOk;
}

}  // extern "C"
