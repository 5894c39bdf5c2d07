// Positions along the curve of an element.
#include "host/kernel/curve_evaluation.h"

#include <algorithm>
#include <cmath>

#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

namespace host::kernel {

// Gives straight pieces in order, or nothing when some part is not straight. A list that is
// returned has at least one piece, and the callers rely on that when they take the first piece as
// their starting value.
std::optional<std::vector<Segment>> curve_segments(const model::Model& m, int elem) {
    const model::Word* r = model::record(m, elem);
    if (!r) return std::nullopt;
    if (model::header(r).type != model::kind::kFace) {
        if (auto s = segment_of(m, elem)) return std::vector<Segment>{*s};
        // A curve of straight spans is its segments.
        const auto form = curve_form(m, elem);
        // A form without spans is turned down here, so that no empty list gets out.
        if (!form || form->spans.empty()) return std::nullopt;
        std::vector<Segment> out;
        for (const Span& span : form->spans) {
            const Vec a = span.point(0.0), b = span.point(1.0);
            if (span.kind == Span::kArc) return std::nullopt;
            if (span.kind == Span::kPolynomial) {
                // A polynomial span is straight when its inner points keep to its chord.
                const double len = norm(sub(b, a));
                // The span is compared with the chord at the same parameter, so it must also run
                // evenly, not just be straight. A span along x with x = t * t stands at 0.0625 for
                // t = 0.25 and is rejected. Callers interpolate linearly, which would be wrong for
                // it.
                for (double t : {0.25, 0.5, 0.75}) {
                    const Vec p = span.point(t);
                    const Vec on{a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
                    // The allowance grows with the chord: for a length of 999 it is 1e-9.
                    if (norm(sub(p, on)) > 1e-12 * (1.0 + len)) return std::nullopt;
                }
            }
            out.push_back({a, b});
        }
        return out;
    }
    int basis = 0;
    std::vector<int> boundary;
    if (!model::face_parts(m, elem, basis, boundary) || boundary.empty()) return std::nullopt;
    std::vector<Segment> out;
    // The pieces keep the order of the boundary, which gives the segment numbers. One boundary
    // curve that is no single segment rules out the whole face.
    for (int b : boundary) {
        auto s = segment_of(m, b);
        if (!s) return std::nullopt;
        out.push_back(*s);
    }
    return out;
}

}  // namespace host::kernel

extern "C" {

namespace {

using host::kernel::Segment;
using host::kernel::Vec;

double curve_piece_length(const Segment& s) {
    const Vec d = host::kernel::sub(s.b, s.a);
    return std::sqrt(host::kernel::dot(d, d));
}

// The model of a call and the straight pieces of its element, or nullptr with the refusal.
host::model::Model* curve_of_element(const char* name, const int* n, int elem, std::vector<Segment>& pieces,
                                     int* ier) {
    // The comma runs fail() for its effect on ier and then returns nullptr, since this function
    // cannot return its int.
    if (int e = host::journal::enter(name)) return host::fail(ier, e), nullptr;
    host::model::Model* m = host::model::model_arg(n, ier);
    if (!m || !host::model::element_arg(*m, elem, ier)) return nullptr;
    auto s = host::kernel::curve_segments(*m, elem);
    if (!s) {
        host::model::refuse(ier, host::model::err::kWrongKind, {},
                            {elem, host::model::header(host::model::record(*m, elem)).type});
        return nullptr;
    }
    // Filled only on success; after a refusal the caller's list is still empty.
    pieces = std::move(*s);
    return m;
}

// The length from the curve's start to a position; false for a segment outside the curve or a
// parameter that is not finite.
bool length_to_position(const std::vector<Segment>& pieces, int segment, double parameter, double& length) {
    // The test for less than 1 must come first, because a negative number cast to size_t would be
    // huge. The parameter may lie outside 0 to 1.
    if (segment < 1 || std::size_t(segment) > pieces.size() || !std::isfinite(parameter)) return false;
    length = 0.0;
    // Whole pieces before the segment are added, then its share. With pieces of length 3 and 4,
    // segment 2 at 0.5 gives 3 + 2 = 5.
    for (int k = 1; k < segment; ++k) length += curve_piece_length(pieces[std::size_t(k) - 1]);
    length += parameter * curve_piece_length(pieces[std::size_t(segment) - 1]);
    return true;
}

}  // namespace

int gsoiom(const int* n, const int* point, const int* element, int* hit, int* segment, double* parameter,
           double* distance, int* ier) {
    *hit = *segment = 0;
    *parameter = *distance = 0.0;
    std::vector<Segment> pieces;
    host::model::Model* m = curve_of_element("GSOIOM", n, *element, pieces, ier);
    if (!m) return host::kFailed;
    if (!host::model::element_arg(*m, *point, ier)) return host::kFailed;
    const auto p = host::kernel::segment_of(*m, *point);
    // segment_of() gives a point element as a segment with equal ends; an element with any extent
    // is refused.
    if (!p || p->a != p->b)
        return host::model::refuse(ier, host::model::err::kWrongKind, {},
                                   {*point, host::model::header(host::model::record(*m, *point)).type});
    double best = 0.0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const Vec d = host::kernel::sub(pieces[k].b, pieces[k].a);
        const double len2 = host::kernel::dot(d, d);
        // The point is projected on the piece and held between its ends. For a piece from (0,0,0)
        // to (4,0,0), the point (1,2,0) gives 4 / 16 = 0.25, and (6,0,0) gives 1.5, cut to 1. A
        // piece without length takes 0 instead of dividing by zero.
        const double t = len2 > 0.0 ? std::clamp(host::kernel::dot(host::kernel::sub(p->a, pieces[k].a), d) / len2, 0.0, 1.0)
                                    : 0.0;
        const double dist = host::kernel::distance(*p, pieces[k]);
        // Only a smaller distance replaces the best, so a point nearest to a joint is reported at
        // the end of the earlier segment.
        if (k == 0 || dist < best) {
            best = dist;
            *segment = int(k) + 1;
            *parameter = t;
        }
    }
    double curve = 0, tol = 0, infinity = 0, sag = 0, far = 0;
    // The nearest position is already written to segment and parameter when this fails; hit and
    // distance are still 0.
    if (girtol(n, &curve, &tol, &infinity, &sag, &far, ier)) return host::kFailed;
    *distance = best;
    *hit = best <= tol ? 1 : 0;
    return host::succeed(ier);
}

int gsoimn(const int* n, const int* element, const int* segment1, const double* parameter1, const int* segment2,
           const double* parameter2, double* measure, int* ier) {
    *measure = 0.0;
    std::vector<Segment> pieces;
    if (!curve_of_element("GSOIMN", n, *element, pieces, ier)) return host::kFailed;
    double from = 0.0, to = 0.0;
    if (!length_to_position(pieces, *segment1, *parameter1, from))
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {*segment1});
    // The result is signed: it is negative when the second position comes before the first. On
    // pieces of length 3 and 4, going from segment 2 at 0.5 back to the start gives -5.
    if (!length_to_position(pieces, *segment2, *parameter2, to))
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {*segment2});
    *measure = to - from;
    return host::succeed(ier);
}

int gseipm(const int* n, const int* element, const int* segment, const double* parameter, double* xyz, int* ier) {
    xyz[0] = xyz[1] = xyz[2] = 0.0;
    std::vector<Segment> pieces;
    if (!curve_of_element("GSEIPM", n, *element, pieces, ier)) return host::kFailed;
    if (*segment < 1 || std::size_t(*segment) > pieces.size() || !std::isfinite(*parameter))
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {*segment});
    const Segment& s = pieces[std::size_t(*segment) - 1];
    // The parameter is not held to 0 to 1: on a piece from x = 0 to x = 4, 1.5 gives x = 6, beyond
    // its end.
    for (int k = 0; k < 3; ++k) xyz[k] = s.a[std::size_t(k)] + *parameter * (s.b[std::size_t(k)] - s.a[std::size_t(k)]);
    return host::succeed(ier);
}

// Takes the middle between two point elements and makes a new point at the place on the curve
// nearest to it. value and mode have no effect.
int gsoooc(const int* n, const int* curve, const int* first, const int* second, const double* value, const int* mode,
           int* point, int* ier) {
    (void)value, (void)mode;
    *point = 0;
    std::vector<Segment> pieces;
    host::model::Model* m = curve_of_element("GSOOOC", n, *curve, pieces, ier);
    if (!m) return host::kFailed;
    std::optional<Segment> ends[2];
    // Both points are checked before anything is made, so a refusal leaves the model without a new
    // element.
    for (int k = 0; k < 2; ++k) {
        const int e = k == 0 ? *first : *second;
        if (!host::model::element_arg(*m, e, ier)) return host::kFailed;
        ends[k] = host::kernel::segment_of(*m, e);
        if (!ends[k] || ends[k]->a != ends[k]->b)
            return host::model::refuse(ier, host::model::err::kWrongKind, {},
                                       {e, host::model::header(host::model::record(*m, e)).type});
    }
    const Vec mid{(ends[0]->a[0] + ends[1]->a[0]) / 2, (ends[0]->a[1] + ends[1]->a[1]) / 2,
                  (ends[0]->a[2] + ends[1]->a[2]) / 2};
    // The middle is written as a segment with equal ends, so the routines for two segments serve
    // for a point as well.
    const Segment at{mid, mid};
    Vec best{};
    double nearest = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const auto q = host::kernel::closest_points(pieces[k], at);
        const double d = host::kernel::distance(Segment{q[0], q[0]}, at);
        // On a tie the earlier piece wins. The first piece sets the starting distance, so the
        // initial 0 is never compared.
        if (k == 0 || d < nearest) nearest = d, best = q[0];
    }
    if (int e = host::model::make_point(*m, best.data(), point)) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
