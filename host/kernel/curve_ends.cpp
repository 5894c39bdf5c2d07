// End points of curves as point elements, where a line meets a curve, and the straight line a
// curve stands for.
#include "host/kernel/curve_ends.h"

#include <cmath>
#include <string>
#include <vector>

#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"

#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_measures.h"
#include "host/kernel/declared.h"
#include "host/kernel/planar_intersections.h"
#include "host/model/internal.h"
#include "host/ship/part_positioning.h"

namespace hk = host::kernel;
namespace hm = host::model;

namespace {

// The point elements at the ends of a curve form; neither is left when the second fails.
int curve_end_points(hm::Model& m, const hk::CurveForm& c, int* start, int* end) {
    // Segments count from 1 and each runs from parameter 0 to 1, so the curve ends at parameter 1
    // of its last segment.
    const hk::Vec a = c.point(1, 0.0), b = c.point(c.segments(), 1.0);
    if (int e = hm::make_point(m, a.data(), start)) return e;
    if (int e = hm::make_point(m, b.data(), end)) {
        hm::erase_element(m, *start);
        *start = 0;
        return e;
    }
    return 0;
}

// The element must already have passed a check as a point; neither the record nor the size of its
// block is tested here.
hk::Vec point_element_at(const hm::Model& m, int elem) {
    const hm::Word* r = hm::record(m, elem);
    const auto b = hm::block(r);
    return {hm::get_real(b[0]), hm::get_real(b[1]), hm::get_real(b[2])};
}

}  // namespace

extern "C" {

int gsoill(const int* model, const int* curve, const int*, int* start, const int*, int* end, int* ier) {
    *start = *end = 0;
    // The curve number is the journal key, so a test can make the call fail for one curve: a fault
    // with key 12 leaves calls for curve 13 alone.
    if (int e = host::journal::enter("GSOILL", std::to_string(*curve))) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(model, ier);
    auto c = hk::curve_of(m, *curve, ier);
    if (!c) return host::kFailed;
    if (int e = curve_end_points(*m, *c, start, end)) return hm::refuse(ier, e);
    return host::succeed(ier);
}

int gsoicl(const int* model, const int* curve, int* start, int* end, int* ier) {
    *start = *end = 0;
    if (int e = host::journal::enter("GSOICL", std::to_string(*curve))) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    const hm::Word* r = hm::element_arg(*m, *curve, ier);
    if (!r) return host::kFailed;
    const int type = hm::header(r).type;
    // The type is checked before the form is built, so a line, which has ends too, is refused here
    // with its number and type.
    if (type != hm::kind::kCurve && type != hm::kind::kCircle && type != hm::kind::kCompositeCurve)
        return hm::refuse(ier, hm::err::kWrongKind, {}, {*curve, type});
    auto c = hk::curve_of(m, *curve, ier);
    if (!c) return host::kFailed;
    if (int e = curve_end_points(*m, *c, start, end)) return hm::refuse(ier, e);
    return host::succeed(ier);
}

// Collects all positions first and only then makes the elements, so the order of the list is the
// order on the stack. A line gives two items; a circle gives four.
int gsoiet(const int* model, const int* curve, const int*, int* count, int* stack, int* ier) {
    *count = *stack = 0;
    if (int e = host::journal::enter("GSOIET", std::to_string(*curve))) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    const hm::Word* r = hm::element_arg(*m, *curve, ier);
    if (!r) return host::kFailed;
    const int type = hm::header(r).type;
    auto c = hk::curve_of(m, *curve, ier);
    if (!c) return host::kFailed;
    std::vector<hk::Vec> at;
    if (type >= 20 && type <= 23) {
        const hk::Span& s = c->spans.front();
        // A conic whose first span is not an arc offers no centre here, so the middle point is put
        // in twice. That keeps the start and the end at items 3 and 4.
        at.push_back(s.kind == hk::Span::kArc ? s.centre : c->point(1, 0.5));
        at.push_back(c->point(1, 0.5));
    }
    at.push_back(c->point(1, 0.0));
    at.push_back(c->point(c->segments(), 1.0));
    std::vector<int> made;
    int scratch = 0;
    // Erases the points made so far, ends the stack and sets its handle to 0. count is still 0
    // then, as it is written only after the last push.
    auto undo = [&](int code) {
        for (int p : made) hm::erase_element(*m, p);
        if (*stack) gusend(stack, &scratch);
        *stack = 0;
        return hm::refuse(ier, code);
    };
    const int four = 4;
    if (gusini(&four, stack, ier)) return undo(*ier);
    for (const hk::Vec& p : at) {
        int point = 0, pos = 0;
        if (int e = hm::make_point(*m, p.data(), &point)) return undo(e);
        // Listed before the push, so a push that fails does not leave this point behind in the
        // model.
        made.push_back(point);
        if (host::push_handle(*stack, point, ier, &pos)) return undo(*ier);
    }
    *count = static_cast<int>(made.size());
    return host::succeed(ier);
}

int gslcoo(const int* model, const int* start, const int* end, int* line, int* ier) {
    *line = 0;
    if (int e = host::journal::enter("GSLCOO")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(model, ier);
    // The tests run from left to right and stop at the first refusal, so ier describes the first
    // bad argument and both points are known to be points below.
    if (!m || !hm::kind_arg(*m, *start, hm::kind::kPoint, 0, ier) || !hm::kind_arg(*m, *end, hm::kind::kPoint, 0, ier))
        return host::kFailed;
    const hk::Vec a = point_element_at(*m, *start), b = point_element_at(*m, *end);
    if (int e = hm::make_line(*m, a.data(), 1, b.data(), 1, line)) return hm::refuse(ier, e);
    return host::succeed(ier);
}

int gsoxlc(const int* model, const int* line, const int* curve, int* count, int* point, int* ier) {
    *count = *point = 0;
    const std::string key = std::to_string(*curve);
    // A meeting declared for the curve stands for what the kernel cannot compute (a hull curve).
    if (hk::is_declared("GSOXLC", key)) {
        hm::Model* m = hm::model_arg(model, ier);
        if (!m) return host::kFailed;
        hk::Played p;
        if (int e = hk::play("GSOXLC", key, *m, p)) return host::fail(ier, e);
        hk::give_lists(p, {});
        // A declared code returns before the outputs are filled, so count and point stay 0 with
        // it. gsoxmb2 differs: it hands out its results along with the code.
        if (p.code) return host::fail(ier, p.code);
        *count = static_cast<int>(p.made.size());
        *point = p.made.empty() ? 0 : p.made.front();
        hk::hold_results(p.made);
        return host::succeed(ier);
    }
    if (int e = host::journal::enter("GSOXLC", key)) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(model, ier);
    if (!m || !hm::kind_arg(*m, *line, hm::kind::kLine, 0, ier)) return host::kFailed;
    auto l = hk::curve_of(m, *line, ier);
    auto c = hk::curve_of(m, *curve, ier);
    if (!l || !c) return host::kFailed;
    const auto meet = hk::nearest_between(*l, *c);
    // A gap wider than the tolerance is no error: the call succeeds with count and point at 0. A
    // gap equal to it still counts as a meeting.
    if (meet[0].distance > m->gr(hm::ges::kTolerances + 1)) return host::succeed(ier);
    // count becomes 1 only after the point exists, so a refusal here leaves it at 0.
    if (int e = hm::make_point(*m, meet[1].at.data(), point)) return hm::refuse(ier, e);
    *count = 1;
    return host::succeed(ier);
}

int j70xctl(const int* model, const int* curve, int* line, int* ier) {
    *line = 0;
    if (int e = host::journal::enter("J70XCTL", std::to_string(*curve))) return host::fail(ier, e);
    // A declared line is taken before the model or the curve is looked at, so no geometry is
    // tested for it.
    if (host::ship::declared_straight_line(*model, *curve, line)) return host::succeed(ier);
    hm::Model* m = hm::model_arg(model, ier);
    auto c = hk::curve_of(m, *curve, ier);
    if (!c) return host::kFailed;
    const double tolerance = m->gr(hm::ges::kTolerances + 1);
    const hk::Vec a = c->point(1, 0.0), b = c->point(c->segments(), 1.0);
    // A closed curve, or one shorter than the tolerance, has no usable chord. A curve without a
    // given start or end has no chord either. Each of them answers 0 with success.
    if (hk::norm(hk::sub(b, a)) <= tolerance || !c->start_given || !c->end_given) return host::succeed(ier);
    // The chord is wrapped as a curve form of one span, because nearest_on_curve() measures
    // against a form.
    hk::CurveForm chord;
    hk::Span straight;
    straight.a = a;
    straight.b = b;
    chord.spans.push_back(straight);
    // Each segment is tested at 33 places, both ends included, so a curve of two segments takes up
    // to 66 tests. The first place too far from the chord settles the answer as 0.
    constexpr int samples = 32;
    for (int i = 1; i <= c->segments(); ++i)
        for (int k = 0; k <= samples; ++k)
            if (hk::nearest_on_curve(chord, c->point(i, double(k) / samples)).distance > tolerance)
                return host::succeed(ier);
    if (int e = hm::make_line(*m, a.data(), 1, b.data(), 1, line)) return hm::refuse(ier, e);
    return host::succeed(ier);
}

int j70xctc(const int* model, const int* curve, int* single, int* ier) {
    *single = 0;
    if (int e = host::journal::enter("J70XCTC", std::to_string(*curve))) return host::fail(ier, e);
    // Only the journal name and key are added here; the work, the refusals and the return value
    // are those of gsctmp.
    return gsctmp(model, curve, single, ier);
}

}  // extern "C"
