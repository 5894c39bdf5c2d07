// Sampling of curves span by span, and the spline constructor through declared results.
#include "host/kernel/curve_sampling.h"

#include <cmath>

#include "host/journal/journal.h"
#include "host/kernel/curve_measures.h"
#include "host/kernel/declared.h"
#include "host/model/internal.h"

namespace {

namespace hk = host::kernel;
namespace hm = host::model;

}  // namespace

extern "C" {

int gsdicv(const int* n, const int* curve, double* a, double* b, double* c, double* d, double* total, double* e,
           double* f, double* g, int* ier) {
    // The outputs are cleared before the first step that can fail, so a failed call hands out
    // zeros.
    for (double* v : {a, b, c, d, total, e, f, g}) *v = 0;
    if (int code = host::journal::enter("GSDICV")) return host::fail(ier, code);
    auto form = hk::curve_of(hm::model_arg(n, ier), *curve, ier);
    if (!form) return host::kFailed;
    *total = hk::length_to(*form, form->segments(), 1.0);
    return host::succeed(ier);
}

int yprndi(const int* curve, const int* span, const int*, int* count, int* ier) {
    *count = 0;
    auto form = hk::current_curve("YPRNDI", *curve, ier);
    if (!form) return host::kFailed;
    if (*span < 1 || *span > form->segments()) return hm::refuse(ier, hm::err::kBadValue, {}, {*span});
    const hk::Span& s = form->spans[static_cast<std::size_t>(*span - 1)];
    switch (s.kind) {
    case hk::Span::kStraight: *count = 2; break;
    // A cubic piece has four coefficients and so gets 5 points.
    case hk::Span::kPolynomial: *count = static_cast<int>(s.coef.size()) + 1; break;
    // Rounding up keeps the steps at a sixteenth of a turn or less, and the added one counts the
    // closing point: a quarter turn gives 4 steps and 5 points. The sweep is taken without its
    // sign, so direction does not matter.
    case hk::Span::kArc: *count = static_cast<int>(std::ceil(std::fabs(s.end - s.start) / (M_PI / 8))) + 1; break;
    }
    return host::succeed(ier);
}

int yprevf(const int* curve, const int* span, const int* count, const double* from, const double* to, const int*,
           double* points, int* ier) {
    auto form = hk::current_curve("YPREVF", *curve, ier);
    if (!form) return host::kFailed;
    if (*span < 1 || *span > form->segments()) return hm::refuse(ier, hm::err::kBadValue, {}, {*span});
    // At least two points are needed because the step below divides by count - 1. The parameters
    // need only be finite; they are not held to 0 to 1, and from may be greater than to.
    if (*count < 2 || !std::isfinite(*from) || !std::isfinite(*to))
        return hm::refuse(ier, hm::err::kBadValue, {}, {*count});
    for (int k = 0; k < *count; ++k) {
        // Each parameter is worked out from the ends, not by adding steps, so rounding does not
        // build up: 0 to 1 with 5 points gives 0, 0.25, 0.5, 0.75 and 1.
        const double t = *from + (*to - *from) * k / (*count - 1);
        const hk::Vec p = form->point(*span, t);
        for (int x = 0; x < 3; ++x) points[3 * k + x] = p[static_cast<std::size_t>(x)];
    }
    return host::succeed(ier);
}

int gscsp1(const int* model, const int* n, const double*, const double*, const int*, const int*, const int*,
           const int*, int* result1, int* result2, int* result3, int* ier) {
    *result1 = *result2 = *result3 = 0;
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    hk::Played p;  // the journal and any fault injected come with the play
    if (int e = hk::play("GSCSP1", hk::key_of({*n}), *m, p)) return host::fail(ier, e);
    // k moves only when an integer is used. Integers 7, 8, 9 with no element made give 7, 8, 9;
    // with element 40 made they give 40, 7, 8.
    std::size_t k = 0;
    *result1 = !p.made.empty() ? p.made.front() : k < p.ints.size() ? p.ints[k++] : 0;
    *result2 = k < p.ints.size() ? p.ints[k++] : 0;
    *result3 = k < p.ints.size() ? p.ints[k++] : 0;
    // The results are already set here, so a declared error hands them out too.
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

}  // extern "C"
