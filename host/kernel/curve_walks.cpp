// Spans of curves and walks along them by arc length.
#include "host/kernel/curve_walks.h"

#include <algorithm>
#include <cmath>

#include "host/journal/journal.h"
#include "host/kernel/curve_measures.h"
#include "host/model/internal.h"

namespace {

namespace hk = host::kernel;
namespace hm = host::model;

constexpr auto walked_curve = hk::current_curve;

bool span_inside(const hk::CurveForm& c, int span) { return span >= 1 && span <= c.segments(); }

// The parameter of a span at an arc length from a parameter (bisection on the length; the length
// grows with the parameter).
double parameter_at_length(const hk::Span& s, double from, double length) {
    // The bracket runs from the starting parameter to the end of the span that the sign of length
    // points to; from must therefore lie in 0 to 1.
    double lo = length >= 0 ? from : 0.0, hi = length >= 0 ? 1.0 : from;
    auto along = [&](double t) { return hk::span_length(s, from, t); };
    // A length that reaches or passes the span's end gives that end. On a straight span 10 long,
    // starting at 0.2, a length of 3 gives 0.5, while -5 gives 0 because only 2 lies behind the
    // start.
    if (length >= 0 ? along(1.0) <= length : along(0.0) >= length) return length >= 0 ? 1.0 : 0.0;
    // The cap on the count matters: neighbouring doubles just below 1 are more than 1e-16 apart,
    // so the width test alone might never be met there.
    for (int i = 0; i < 200 && hi - lo > 1e-16; ++i) {
        const double mid = 0.5 * (lo + hi);
        (along(mid) < length ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

}  // namespace

extern "C" {

int ysrlim(const int* curve, int* first, int* last, int* ier) {
    *first = *last = 0;
    auto c = walked_curve("YSRLIM", *curve, ier);
    if (!c) return host::kFailed;
    *first = 1;
    *last = c->segments();
    return host::succeed(ier);
}

int yprlim(const int* curve, const int* span, double* low, double* high, int* ier) {
    *low = *high = 0;
    auto c = walked_curve("YPRLIM", *curve, ier);
    if (!c) return host::kFailed;
    if (!span_inside(*c, *span)) return hm::refuse(ier, hm::err::kBadValue, {}, {*span});
    *high = 1.0;
    return host::succeed(ier);
}

int wsisar(const int* curve, const int* span, const double* from, const double* to, double* length, int* ier) {
    *length = 0;
    auto c = walked_curve("WSISAR", *curve, ier);
    if (!c) return host::kFailed;
    // The two parameters are only checked to be finite, not held to 0 to 1.
    if (!span_inside(*c, *span) || !std::isfinite(*from) || !std::isfinite(*to))
        return hm::refuse(ier, hm::err::kBadValue, {}, {*span});
    *length = hk::span_length(c->spans[static_cast<std::size_t>(*span - 1)], *from, *to);
    return host::succeed(ier);
}

int wssdar(const int* curve, const int* span, const double* from, const double* length, double* parameter,
           int* ier) {
    *parameter = 0;
    auto c = walked_curve("WSSDAR", *curve, ier);
    if (!c) return host::kFailed;
    // A start outside 0 to 1 would turn the bracket of the bisection inside out, so it is refused
    // here and not clamped.
    if (!span_inside(*c, *span) || !std::isfinite(*from) || !std::isfinite(*length) || *from < 0 || *from > 1)
        return hm::refuse(ier, hm::err::kBadValue, {}, {*span});
    *parameter = parameter_at_length(c->spans[static_cast<std::size_t>(*span - 1)], *from, *length);
    return host::succeed(ier);
}

int yssdmp(const int* curve, const int* span, const double* parameter, const double* step, const int*, double*,
           double* point, int* new_span, double* new_parameter, int* ier) {
    auto c = walked_curve("YSSDMP", *curve, ier);
    if (!c) return host::kFailed;
    if (!span_inside(*c, *span) || !std::isfinite(*parameter) || !std::isfinite(*step))
        return hm::refuse(ier, hm::err::kBadValue, {}, {*span});
    int s = *span;
    // Unlike wssdar, a start outside the span is moved to its nearer end. The sign of left gives
    // the direction of the walk.
    double t = std::clamp(*parameter, 0.0, 1.0), left = *step;
    bool end = false;
    // Span by span, what is left of the step is used up where the span's own length allows.
    while (true) {
        const hk::Span& sp = c->spans[static_cast<std::size_t>(s - 1)];
        const double room = hk::span_length(sp, t, left >= 0 ? 1.0 : 0.0);
        // Take straight spans of length 10 and 4 and a start in the middle of span 1. A step of 7
        // uses 5 there and ends at span 2, parameter 0.5. A step of 9 ends exactly on the curve's
        // end, which is still a success; a step of 12 runs out and reports the end.
        if (std::fabs(left) <= std::fabs(room)) {
            t = parameter_at_length(sp, t, left);
            break;
        }
        // What is left is longer than room here, so taking room off never changes its sign and the
        // walk cannot turn round.
        left -= room;
        if (left >= 0 ? s == c->segments() : s == 1) {
            t = left >= 0 ? 1.0 : 0.0;
            end = true;
            break;
        }
        s += left >= 0 ? 1 : -1;
        t = left >= 0 ? 0.0 : 1.0;
    }
    *new_span = s;
    *new_parameter = t;
    const hk::Vec p = c->point(s, t);
    for (int k = 0; k < 3; ++k) point[k] = p[static_cast<std::size_t>(k)];
    // The position and point are written before this choice, so the caller gets them with the end
    // error as well.
    return end ? host::fail(ier, hk::kCurveEndReached) : host::succeed(ier);
}

}  // extern "C"
