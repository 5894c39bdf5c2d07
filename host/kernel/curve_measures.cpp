// Measures of curves in their parametric form.
#include "host/kernel/curve_measures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "host/journal/journal.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

namespace host::kernel {

// Straight pieces and arcs have constant speed in their parameter, so their length is exact: an
// arc of radius 2 sweeping -pi/2, taken from 0 to 0.5, gives 0.5 * 2 * pi/2 = 1.571. The absolute
// sweep leaves the sign to the order of from and to alone. Polynomial pieces have no such shortcut
// and are integrated numerically.
double span_length(const Span& s, double from, double to) {
    if (s.kind == Span::kStraight) return (to - from) * norm(sub(s.b, s.a));
    if (s.kind == Span::kArc) return (to - from) * s.radius * std::fabs(s.end - s.start);
    // Gauss-Legendre with five nodes on each of 16 parts of the range.
    static constexpr double x[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                    0.9061798459386640};
    static constexpr double w[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                    0.2369268850561891, 0.2369268850561891};
    constexpr int parts = 16;
    const double h = (to - from) / parts;
    double sum = 0;
    for (int k = 0; k < parts; ++k) {
        const double mid = from + (k + 0.5) * h;
        // The nodes are laid out on -1 to 1, so half a part scales them around its middle. For 0
        // to 1, h is 0.0625 and the first part's nodes run from about 0.003 to 0.060.
        for (int i = 0; i < 5; ++i) sum += w[i] * norm(s.derivative(mid + 0.5 * h * x[i]));
    }
    // The weights sum to 2, the width of the node range, hence the factor 0.5. A negative h
    // carries the sign of a reversed range.
    return sum * 0.5 * h;
}

// Index 3 with parameter 0.5 adds segments 1 and 2 whole and the first half, by parameter, of
// segment 3. The index is not checked here: callers must pass one from 1 to the segment count.
double length_to(const CurveForm& c, int index, double parameter) {
    double length = 0;
    for (int k = 1; k < index; ++k) length += span_length(c.spans[static_cast<std::size_t>(k - 1)], 0, 1);
    return length + span_length(c.spans[static_cast<std::size_t>(index - 1)], 0, parameter);
}

namespace {

// Whether the points of a curve, sampled densely on each segment, lie within tolerance of the
// other curve.
bool curve_within(const CurveForm& a, const CurveForm& b, double tolerance) {
    // This makes 33 points a segment, both ends included. The first point too far away ends the
    // search.
    constexpr int samples = 32;
    for (int i = 1; i <= a.segments(); ++i)
        for (int k = 0; k <= samples; ++k)
            if (nearest_on_curve(b, a.point(i, double(k) / samples)).distance > tolerance) return false;
    return true;
}

}  // namespace

bool curves_coincide(const CurveForm& a, const CurveForm& b, double tolerance) {
    // Both directions are needed: an arc lies wholly on its full circle, but the circle does not
    // lie on the arc. An empty curve would pass the sampling with nothing to test, so it is ruled
    // out first.
    return a.segments() > 0 && b.segments() > 0 && curve_within(a, b, tolerance) && curve_within(b, a, tolerance);
}

std::optional<CurveForm> curve_of(model::Model* m, int curve, int* ier) {
    if (!m || !model::element_arg(*m, curve, ier)) return std::nullopt;
    auto c = curve_form(*m, curve);
    // Callers rely on a returned form having at least one segment, since they use segments() as an
    // index straight away.
    if (!c || c->segments() == 0) {
        model::refuse(ier, model::err::kWrongKind, {}, {curve, model::header(model::record(*m, curve)).type});
        return std::nullopt;
    }
    return c;
}

std::optional<CurveForm> current_curve(const char* routine, int curve, int* ier) {
    if (int e = journal::enter(routine)) return host::fail(ier, e), std::nullopt;
    return curve_of(model::current_model(ier), curve, ier);
}

}  // namespace host::kernel

namespace {

using host::kernel::CurveForm;
constexpr auto measured_curve = host::kernel::current_curve;

bool position_inside(const CurveForm& c, std::int64_t index, double parameter) {
    // The parameter need only be finite; it is not held to 0 to 1, and a value beyond runs on past
    // the segment's end.
    return index >= 1 && index <= c.segments() && std::isfinite(parameter);
}

// A curve position as the callers lay it out: the index in an 8-byte slot, then the parameter.
struct SlotPosition {
    std::int32_t index;
    // Fills the upper half of the index slot so that the parameter sits at byte 8; its content is
    // not read.
    std::int32_t spare;
    double parameter;
};

}  // namespace

extern "C" {

int ysismp(const int* curve, double* length, int* ier) {
    *length = 0;
    auto c = measured_curve("YSISMP", *curve, ier);
    if (!c) return host::kFailed;
    *length = host::kernel::length_to(*c, c->segments(), 1.0);
    return host::succeed(ier);
}

int yprlel(const int* curve, int* span1, double* parameter1, int* span2, double* parameter2, int* ier) {
    *span1 = *span2 = 0;
    *parameter1 = *parameter2 = 0;
    auto c = measured_curve("YPRLEL", *curve, ier);
    if (!c) return host::kFailed;
    *span1 = 1;
    *span2 = c->segments();
    *parameter2 = 1.0;
    return host::succeed(ier);
}

int ysism2(const int* curve, const void* position1, const void* position2, const int*, double*, const int*,
           double* length, double*, int* ier) {
    *length = 0;
    auto c = measured_curve("YSISM2", *curve, ier);
    if (!c) return host::kFailed;
    SlotPosition from{}, to{};
    // Copying the bytes puts no alignment demand on the caller's buffers.
    std::memcpy(&from, position1, sizeof from);
    std::memcpy(&to, position2, sizeof to);
    // Both indices must pass before length_to uses them to reach into the segments.
    for (const SlotPosition& p : {from, to})
        if (!position_inside(*c, p.index, p.parameter))
            return host::model::refuse(ier, host::model::err::kBadValue, {}, {p.index});
    *length = host::kernel::length_to(*c, to.index, to.parameter) - host::kernel::length_to(*c, from.index, from.parameter);
    return host::succeed(ier);
}

int ysiimm(const int* a, const int* b, const int*, const double* tolerance, int* equal, int* ier) {
    *equal = 0;
    auto ca = measured_curve("YSIIMM", *a, ier);
    if (!ca) return host::kFailed;
    auto cb = measured_curve("YSIIMM", *b, ier);
    if (!cb) return host::kFailed;
    // A NaN tolerance would make every distance comparison false and so report any two curves as
    // equal; it is refused here.
    if (!std::isfinite(*tolerance) || *tolerance < 0)
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {});
    *equal = host::kernel::curves_coincide(*ca, *cb, *tolerance) ? 1 : 0;
    return host::succeed(ier);
}

}  // extern "C"
