// Offsets of curves on supports and the curve services around them.
#include "host/kernel/curve_offsets.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/skins.h"

namespace hm = host::model;
using namespace host::kernel;

namespace {

constexpr double kFlat = 1e-9;  // relative: how far a point may leave a line or plane and still lie on it

// The normal of the plane the pieces lie in; none when they are straight along one line or
// leave every plane.
std::optional<Vec> plane_of_pieces(const CurveForm& c) {
    // Five points a piece, ends included, stand for the whole curve in the tests below.
    std::vector<Vec> pts;
    for (const Span& s : c.spans)
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) pts.push_back(s.point(t));
    // The largest distance from the first point sets the scale of the tolerances: with a size of
    // 100, a point may leave the plane by 1e-7. A size of zero means that all samples are one
    // point.
    double size = 0;
    for (const Vec& p : pts) size = std::max(size, norm(sub(p, pts[0])));
    if (size == 0) return std::nullopt;
    Vec n{0, 0, 0};
    // Cross products grow with the square of the size, hence the squared threshold. For one i the
    // longest product over the later points is kept, as it gives the steadiest normal; the search
    // moves to the next i only while nothing clears the threshold. The order of the points along
    // the curve decides which way the normal faces.
    for (std::size_t i = 1; i < pts.size() && norm(n) <= kFlat * size * size; ++i)
        for (std::size_t j = i + 1; j < pts.size(); ++j) {
            const Vec c2 = cross(sub(pts[i], pts[0]), sub(pts[j], pts[0]));
            if (norm(c2) > norm(n)) n = c2;
        }
    // Still too short after all pairs: the samples lie along one line, which fits many planes and
    // fixes none.
    if (norm(n) <= kFlat * size * size) return std::nullopt;
    n = unit(n);
    for (const Vec& p : pts)
        if (std::fabs(dot(n, sub(p, pts[0]))) > kFlat * size) return std::nullopt;
    return n;
}

bool straight_pieces(const CurveForm& c, Vec& a, Vec& b) {
    a = c.point(1, 0);
    b = c.point(c.segments(), 1);
    const double size = norm(sub(b, a));
    // When the ends meet there is no chord to measure against, so a closed curve is not straight
    // here.
    if (size == 0) return false;
    const Vec d = unit(sub(b, a));
    for (const Span& s : c.spans)
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0})
            if (norm(cross(sub(s.point(t), a), d)) > kFlat * size) return false;
    return true;
}

// The piece moved by d to the left of its direction about the normal n; false when it cannot be.
bool offset_piece(const Span& s, const Vec& n, double d, Span& out) {
    // The copy keeps an arc's centre, axes and angles, so only its radius changes below.
    out = s;
    if (s.kind == Span::kStraight) {
        // With n along z and a piece running along x, n cross direction points along y, which is
        // the left side.
        const Vec side = unit(cross(n, sub(s.b, s.a)));
        out.a = add(s.a, scale(side, d));
        out.b = add(s.b, scale(side, d));
        return true;
    }
    if (s.kind == Span::kArc) {
        // Left of an arc that turns about n is towards its centre.
        const double turn = dot(cross(s.u, s.w), n) * (s.end >= s.start ? 1 : -1);
        // With a positive turn, radius 5 and distance 2 give 3, and distance -2 gives 7. A
        // distance of 5 leaves no radius, so the piece is refused.
        out.radius = s.radius - (turn > 0 ? d : -d);
        return out.radius > 0;
    }
    return false;
}

}  // namespace

extern "C" {

int gsopom(const int* n, const int* point, const int* curve, int* count, int* candidates, int* ier) {
    *count = *candidates = 0;
    if (int e = host::journal::enter("GSOPOM")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    const auto at = segment_of(*m, *point);
    if (!at) return hm::refuse(ier, hm::err::kWrongKind, {}, {*point});
    const auto c = curve_form(*m, *curve);
    if (!c) return hm::refuse(ier, hm::err::kWrongKind, {}, {*curve});
    const CurvePosition foot = nearest_on_curve(*c, at->a);
    int p = 0;
    // The point element is made before its stack, so a later failure has to erase it again.
    if (int code = hm::make_point(*m, foot.at.data(), &p)) return hm::refuse(ier, code);
    const int four = 4;
    int slot = 0;
    // Either call may fail, so the cleanup ends the stack only if one was opened. It uses its own
    // status word to leave the error in ier as it was posted.
    if (gusini(&four, candidates, ier) || host::push_handle(*candidates, p, ier, &slot)) {
        int ignored = 0;
        if (*candidates) gusend(candidates, &ignored);
        *candidates = 0;
        hm::erase_element(*m, p);
        return host::kFailed;
    }
    *count = 1;
    return host::succeed(ier);
}

int typcrv(const hm::Word* block3, const int* size3, const hm::Word*, const int*, int* kind, double* v1, double* v2,
           double* v3, int* ier) {
    *kind = 0;
    if (int e = host::journal::enter("TYPCRV")) return host::fail(ier, e);
    CurveForm c;
    // The sign is tested before the cast, which would turn a negative size into a huge one.
    if (*size3 < 0 || !polynomial_spans(std::span<const hm::Word>(block3, std::size_t(*size3)), c.spans))
        return hm::refuse(ier, hm::err::kBadValue);
    Vec a{}, b{};
    // Straightness comes first because plane_of_pieces finds no normal for a straight curve, which
    // would then end up as kind 3. Kind 2 fills only v1, and kind 3 leaves all three vectors
    // untouched.
    if (straight_pieces(c, a, b)) {
        *kind = 1;
        const Vec d = unit(sub(b, a));
        std::copy(d.begin(), d.end(), v1);
        std::copy(a.begin(), a.end(), v2);
        std::copy(b.begin(), b.end(), v3);
    } else if (const auto nrm = plane_of_pieces(c)) {
        *kind = 2;
        std::copy(nrm->begin(), nrm->end(), v1);
    } else {
        *kind = 3;
    }
    return host::succeed(ier);
}

int defln2(const int*, const double* v2, const double* v3, const int*, int* line, int* ier) {
    *line = 0;
    if (int e = host::journal::enter("DEFLN2")) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    if (int code = hm::make_line(*m, v2, 1, v3, 1, line)) return hm::refuse(ier, code);
    return host::succeed(ier);
}

int gscocv(const int* n, const int* curve, const double* start_distance, const double* end_distance, int* result,
           int* ier) {
    *result = 0;
    if (int e = host::journal::enter("GSCOCV")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    const auto c = curve_form(*m, *curve);
    if (!c) return hm::refuse(ier, hm::err::kWrongKind, {}, {*curve});
    // The comparison is exact, with no tolerance, and a NaN distance is refused too since it
    // differs from itself.
    if (*start_distance != *end_distance) return hm::refuse(ier, hm::err::kBadValue);
    // The normal follows the curve's own turning, so a positive distance shrinks a full circle
    // whichever way it runs. A straight curve has no normal and is refused.
    const auto nrm = plane_of_pieces(*c);
    if (!nrm) return hm::refuse(ier, hm::err::kWrongKind, {}, {*curve});
    CurveForm out;
    for (const Span& s : c->spans) {
        Span moved;
        if (!offset_piece(s, *nrm, *start_distance, moved)) return hm::refuse(ier, hm::err::kWrongKind, {}, {*curve});
        out.spans.push_back(moved);
    }
    // The element is added only after every piece has been moved, so a refused piece leaves the
    // model without a partial result. The new curve is polynomial even when the source was a
    // circle.
    if (int e = hm::add_element(*m, hm::kind::kCurve, 1, polynomial_curve_block(out), result)) return hm::refuse(ier, e);
    return host::succeed(ier);
}

int gsccos(const int* n, const int* support, const int* curve, const double*, int* x, int* result, int* ier) {
    *result = *x = 0;
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    Played p;
    if (int e = play("GSCCOS", key_of({*support, *curve}), *m, p)) return host::fail(ier, e);
    // This call hands out no list, so the played ones are ended here, before the code is looked
    // at, and a played error does not leave them open.
    for (int h : p.lists) {
        int ignored = 0;
        gusend(&h, &ignored);
    }
    if (!p.made.empty()) *result = p.made.front();
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int gscoff(const int* n, const int* skin, const int* curve, const int* option, const double*, int* results, int* ier) {
    *results = 0;
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    Played p;
    if (int e = play("GSCOFF", key_of({*skin, *curve, *option}), *m, p)) return host::fail(ier, e);
    // The first list passes to the caller, who then has to end it; any further ones are ended
    // here.
    for (std::size_t k = 0; k < p.lists.size(); ++k) {
        int h = p.lists[k], ignored = 0;
        if (k == 0) *results = h;
        else gusend(&h, &ignored);
    }
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int gsfaed(const int* n, const int* face, int* x, int* flag, int* first, int* second, int* third, int* ier) {
    *x = *flag = *first = *second = *third = 0;
    if (int e = host::journal::enter("GSFAED")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    int basis = 0;
    std::vector<int> boundary;
    if (!hm::face_parts(*m, *face, basis, boundary)) return hm::refuse(ier, hm::err::kWrongKind, {}, {*face});
    const int four = 4;
    // The three handles were zeroed on entry, so a nonzero one marks a stack that was opened and
    // must be ended.
    auto undo = [&] {
        int ignored = 0;
        for (int* s : {first, second, third})
            if (*s) gusend(s, &ignored);
        *first = *second = *third = 0;
        return host::kFailed;
    };
    if (gusini(&four, first, ier) || gusini(&four, second, ier) || gusini(&four, third, ier)) return undo();
    for (int e : boundary) {
        // A curve shared with another face must outlive this one, so it stays off the list. If all
        // are shared, the call succeeds with flag 0 and an empty second stack.
        if (hm::used_by_other_face(*m, e, *face)) continue;
        int at = 0;
        if (host::push_handle(*second, e, ier, &at)) return undo();
        *flag = 1;
    }
    return host::succeed(ier);
}

}  // extern "C"
