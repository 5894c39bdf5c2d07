// Curves and planar supports in parametric form, their evaluation, ends, foot points and
// distances.
#include "host/kernel/curve_forms.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "host/journal/journal.h"
#include "host/kernel/planar_intersections.h"
#include "host/model/blocks.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

namespace hm = host::model;

namespace host::kernel {

double norm(const Vec& a) { return std::sqrt(dot(a, a)); }
// The zero vector comes back as zero instead of causing a division by zero, so a caller that needs
// a true direction has to test the length first, as gspicv does with its tolerance.
Vec unit(const Vec& a) {
    const double n = norm(a);
    return n > 0 ? scale(a, 1.0 / n) : Vec{0, 0, 0};
}

// The parameter is not clamped: a value outside 0 to 1 runs on along the straight line, the circle
// or the polynomial.
Vec Span::point(double s) const {
    switch (kind) {
    case kStraight: return add(a, scale(sub(b, a), s));
    case kArc: {
        const double t = start + s * (end - start);
        return add(centre, add(scale(u, radius * std::cos(t)), scale(w, radius * std::sin(t))));
    }
    case kPolynomial: {
        Vec p{0, 0, 0};
        // Horner's scheme, with coef[k] belonging to the power k of s. Coefficients 1, 2, 3 at s =
        // 2 give 3, then 3 * 2 + 2 = 8, then 8 * 2 + 1 = 17. A piece without coefficients gives
        // the origin.
        for (std::size_t k = coef.size(); k-- > 0;) p = add(scale(p, s), coef[k]);
        return p;
    }
    }
    return a;
}

// The derivative is taken by the segment parameter s, not by angle or length, so its size is the
// speed over the whole segment: a straight piece 10 long gives a vector of length 10.
Vec Span::derivative(double s) const {
    switch (kind) {
    case kStraight: return sub(b, a);
    case kArc: {
        // The factor dt is the chain rule for t = start + s * dt; without it the result would be
        // per radian and the Newton steps and Hermite tangents built on it would be scaled
        // wrongly.
        const double t = start + s * (end - start), dt = end - start;
        return add(scale(u, -radius * dt * std::sin(t)), scale(w, radius * dt * std::cos(t)));
    }
    case kPolynomial: {
        Vec d{0, 0, 0};
        // The loop ends at k = 1 because the constant term has no derivative; a piece of order 1
        // therefore gives the zero vector.
        for (std::size_t k = coef.size(); k-- > 1;) d = add(scale(d, s), scale(coef[k], static_cast<double>(k)));
        return d;
    }
    }
    return a;
}

namespace {

// An index outside the curve is pulled to the nearest segment rather than refused, so entry points
// that must reject one check it beforehand, as ypreva does. The form needs at least one span,
// which curve_form guarantees, because clamp requires its lower bound not to exceed the upper one.
const Span& span_at(const CurveForm& c, int index) {
    const int i = std::clamp(index, 1, c.segments());
    return c.spans[static_cast<std::size_t>(i) - 1];
}

Vec real3(std::span<const hm::Word> b, std::size_t at) {
    return {hm::get_real(b[at]), hm::get_real(b[at + 1]), hm::get_real(b[at + 2])};
}

}  // namespace

// Reads the pieces one after another by their own lengths and appends them to out, so the pieces
// of a composite's members line up in one list. On false, out may already hold some pieces and
// must be thrown away.
bool polynomial_spans(std::span<const hm::Word> b, std::vector<Span>& out) {
    if (b.size() < 4) return false;
    const int pieces = hm::get16(b[3], 0);
    std::size_t at = 4;
    for (int j = 0; j < pieces; ++j) {
        if (at >= b.size()) return false;
        const int length = hm::get16(b[at], 0), order = hm::get16(b[at], 2);
        const auto n = static_cast<std::size_t>(order);
        // The length has to agree with the order before any coefficient is read: order 4 needs 3 *
        // 4 + 4 = 16 words. The last test keeps a damaged length from leading beyond the block.
        if (order < 1 || length != 3 * order + 4 || at + static_cast<std::size_t>(length) > b.size()) return false;
        Span s;
        s.kind = Span::kPolynomial;
        // Coefficients are stored by coordinate, not by power: for order 4 the x values are at
        // words 1 to 4 of the piece, y at 5 to 8 and z at 9 to 12. They are regrouped here into
        // one vector per power.
        for (std::size_t k = 0; k < n; ++k)
            s.coef.push_back({hm::get_real(b[at + 1 + k]), hm::get_real(b[at + 1 + n + k]),
                              hm::get_real(b[at + 1 + 2 * n + k])});
        out.push_back(std::move(s));
        at += static_cast<std::size_t>(length);
    }
    return pieces > 0;
}

namespace {

// Adds the segments of one element to c and calls itself for the members of a composite. A failure
// can leave c half filled; curve_form then drops it whole.
bool append_form(const hm::Model& m, int elem, CurveForm& c, int depth) {
    const hm::Word* r = hm::record(m, elem);
    if (!r || depth > 1) return false;
    const hm::Header h = hm::header(r);
    const auto b = hm::block(r);
    switch (h.type) {
    case hm::kind::kLine: {
        if (b.size() < 8) return false;
        const double t0 = hm::get_real(b[0]), t1 = hm::get_real(b[1]);
        const Vec v = real3(b, 2), o = real3(b, 5);
        const double inf = m.gr(hm::ges::kTolerances + 2);
        // The start belongs to the first segment of the whole form, so it is set only while there
        // are no spans; end_given is overwritten by each later member, so the last one decides.
        // For a composite of a bounded line and then an unbounded one, the start is given and the
        // end is not.
        if (c.spans.empty()) c.start_given = std::fabs(t0) < inf;
        c.end_given = std::fabs(t1) < inf;
        Span s;
        // The direction is used as stored, without normalising, so t0 and t1 count multiples of v:
        // origin 0, v = (2, 0, 0) and t1 = 3 end the segment at x = 6.
        s.a = add(o, scale(v, t0));
        s.b = add(o, scale(v, t1));
        c.spans.push_back(s);
        return true;
    }
    case hm::kind::kCircle: {
        if (b.size() < 15) return false;
        Span s;
        s.kind = Span::kArc;
        // The two axes lie in columns, interleaved by coordinate: u is taken from words 1, 4 and
        // 7, w from words 2, 5 and 8.
        for (std::size_t k = 0; k < 3; ++k) {
            s.u[k] = hm::get_real(b[3 * k + 1]);
            s.w[k] = hm::get_real(b[3 * k + 2]);
        }
        s.u = unit(s.u);
        s.w = unit(s.w);
        s.centre = real3(b, 9);
        s.radius = hm::get_real(b[12]);
        s.start = hm::get_real(b[13]) * M_PI / 180.0;
        s.end = hm::get_real(b[14]) * M_PI / 180.0;
        // The end angle must exceed the start for the division in nearest_on_span and the piece
        // count in polynomial_form. Stored angles 270 and 90 become 270 to 450, an arc of 180
        // degrees; equal angles become a full circle.
        if (s.end <= s.start) s.end += 2 * M_PI;
        if (c.spans.empty()) c.start_given = true;
        c.end_given = true;
        c.spans.push_back(s);
        return true;
    }
    case hm::kind::kCurve:
        if (c.spans.empty()) c.start_given = true;
        c.end_given = true;
        return polynomial_spans(b, c.spans);
    case hm::kind::kCompositeCurve: {
        // Composites are taken at the top level only. A composite within a composite fails here,
        // which also stops one that refers to itself from recursing for ever.
        if (b.empty() || depth > 0) return false;
        const std::int32_t n = hm::get32(b[0], 0);
        // Word 0 is the count and the members follow it, so a count of n needs n + 1 words.
        if (n < 1 || static_cast<std::size_t>(n) >= b.size()) return false;
        for (std::size_t k = 1; k <= static_cast<std::size_t>(n); ++k)
            if (!append_form(m, hm::get32(b[k], 0), c, depth + 1)) return false;
        return true;
    }
    default: return false;
    }
}

// The nearest parameter of one segment to a point: sampled, then refined by golden sections.
double nearest_on_span(const Span& s, const Vec& p) {
    if (s.kind == Span::kStraight) {
        const Vec d = sub(s.b, s.a);
        const double dd = dot(d, d);
        // The projection is cut to the segment: from (0, 0, 0) to (10, 0, 0), the point (12, 5, 0)
        // gives 120 / 100 = 1.2 and so 1. A segment of zero length gives 0 instead of dividing by
        // zero.
        return dd > 0 ? std::clamp(dot(sub(p, s.a), d) / dd, 0.0, 1.0) : 0.0;
    }
    if (s.kind == Span::kArc) {
        const Vec q = sub(p, s.centre);
        const double x = dot(q, s.u), y = dot(q, s.w);
        // A point on the circle's axis is equally far from the whole arc and has no angle, so the
        // start is chosen.
        if (x == 0 && y == 0) return 0.0;
        // atan2 gives an angle between -pi and pi, while the arc may lie beyond that range; whole
        // turns bring it to within one turn after the start. On an arc from 270 to 450 degrees a
        // point at 10 degrees becomes 370, which is parameter 100 / 180, about 0.56.
        double t = std::atan2(y, x);
        while (t < s.start) t += 2 * M_PI;
        while (t > s.start + 2 * M_PI) t -= 2 * M_PI;
        if (t <= s.end) return (t - s.start) / (s.end - s.start);
        // Outside the arc: the nearer end.
        const double d0 = norm(sub(p, s.point(0))), d1 = norm(sub(p, s.point(1)));
        return d0 <= d1 ? 0.0 : 1.0;
    }
    // Only polynomials get this far. The distance may have several minima, so 65 evenly spaced
    // points first pick the region to refine; a narrower dip between two of them can go unseen.
    const int samples = 64;
    double best = 0, best_d = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= samples; ++i) {
        const double t = static_cast<double>(i) / samples;
        const double d = norm(sub(p, s.point(t)));
        if (d < best_d) best_d = d, best = t;
    }
    // The minimum is sought one sample to either side of the best one, cut at the ends of the
    // segment, so a best sample of 0 leaves the range 0 to 1/64.
    double lo = std::max(0.0, best - 1.0 / samples), hi = std::min(1.0, best + 1.0 / samples);
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 80; ++i) {
        const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
        if (norm(sub(p, s.point(a))) < norm(sub(p, s.point(b)))) hi = b;
        else lo = a;
    }
    // Newton's steps on (C(s) - p) . C'(s) = 0 sharpen the foot where the distance is flat.
    double t = (lo + hi) / 2;
    for (int i = 0; i < 8; ++i) {
        Vec d2{0, 0, 0};
        // Second derivative by Horner's scheme; the factor k * (k - 1) vanishes for the two lowest
        // powers, so the loop stops at k = 2.
        for (std::size_t k = s.coef.size(); k-- > 2;)
            d2 = add(scale(d2, t), scale(s.coef[k], static_cast<double>(k * (k - 1))));
        const Vec q = sub(s.point(t), p), d1 = s.derivative(t);
        const double f = dot(q, d1), df = dot(d1, d1) + dot(q, d2);
        // A slope that is not positive means the step would not lead to a minimum, so the golden
        // section result, or the last step, is kept. Written as a negation, the test also stops on
        // NaN.
        if (!(df > 0)) break;
        const double next = std::clamp(t - f / df, 0.0, 1.0);
        if (next == t) break;
        t = next;
    }
    return t;
}

}  // namespace

Vec CurveForm::point(int index, double s) const { return span_at(*this, index).point(s); }
Vec CurveForm::derivative(int index, double s) const { return span_at(*this, index).derivative(s); }

// Gives either a complete form with at least one segment or nullopt. Callers rely on this when
// they take the first or last span without a check.
std::optional<CurveForm> curve_form(const hm::Model& m, int elem) {
    CurveForm c;
    if (!append_form(m, elem, c, 0) || c.spans.empty()) return std::nullopt;
    return c;
}

// The strict comparison keeps the first of equally near segments: a foot exactly on the joint of
// segments 1 and 2 is reported as segment 1 with parameter 1, not as segment 2 with parameter 0.
CurvePosition nearest_on_curve(const CurveForm& c, const Vec& p) {
    CurvePosition best;
    best.distance = std::numeric_limits<double>::infinity();
    for (int i = 1; i <= c.segments(); ++i) {
        const double s = nearest_on_span(c.spans[static_cast<std::size_t>(i) - 1], p);
        const Vec at = c.point(i, s);
        const double d = norm(sub(p, at));
        if (d < best.distance) best = {i, s, d, at};
    }
    return best;
}

// Tries each pair of segments and keeps the nearest. Both entries carry the same distance; the
// first holds the position on a, the second the one on b.
std::array<CurvePosition, 2> nearest_between(const CurveForm& a, const CurveForm& b) {
    std::array<CurvePosition, 2> best{};
    best[0].distance = std::numeric_limits<double>::infinity();
    // Straight pieces meet exactly; otherwise from sampled starts, by alternate foot points.
    for (int i = 1; i <= a.segments(); ++i) {
        const Span& sa = a.spans[static_cast<std::size_t>(i) - 1];
        for (int j = 1; j <= b.segments(); ++j) {
            const Span& sb = b.spans[static_cast<std::size_t>(j) - 1];
            auto consider = [&](double s, double t) {
                const Vec pa = sa.point(s), pb = sb.point(t);
                const double d = norm(sub(pa, pb));
                if (d < best[0].distance) best = {CurvePosition{i, s, d, pa}, CurvePosition{j, t, d, pb}};
            };
            if (sa.kind == Span::kStraight && sb.kind == Span::kStraight) {
                const auto q = closest_points({sa.a, sa.b}, {sb.a, sb.b});
                // closest_points gives points in space, so they are projected back on their own
                // segments to get the parameters.
                consider(nearest_on_span(sa, q[0]), nearest_on_span(sb, q[1]));
                continue;
            }
            // Going back and forth between feet settles in a nearby minimum, not necessarily the
            // least, hence the 33 starts spread over the first segment. The cost is 33 * 121 =
            // 3993 foot searches for one pair, which adds up on curves of many arcs or
            // polynomials.
            for (int k = 0; k <= 32; ++k) {
                double s = k / 32.0, t = nearest_on_span(sb, sa.point(s));
                for (int it = 0; it < 60; ++it) {
                    s = nearest_on_span(sa, sb.point(t));
                    t = nearest_on_span(sb, sa.point(s));
                }
                consider(s, t);
            }
        }
    }
    return best;
}

// Solves the two equations for the foot of p, so the axes need be neither unit nor perpendicular,
// and any height over the plane drops out. With u = (2, 0, 0), v = (1, 1, 0) and q = (3, 1, 0):
// det = 4 * 2 - 2 * 2 = 4, and the result is (12 - 8) / 4 = 1 and (16 - 12) / 4 = 1.
std::array<double, 2> PlaneForm::parameters(const Vec& p) const {
    const Vec q = sub(p, o);
    const double uu = dot(u, u), uv = dot(u, v), vv = dot(v, v), det = uu * vv - uv * uv;
    // Parallel or zero axes have no unique solution. plane_form already turns such planes away, so
    // this guards forms built elsewhere.
    if (det == 0) return {0, 0};
    const double qu = dot(q, u), qv = dot(q, v);
    return {(qu * vv - qv * uv) / det, (qv * uu - qu * uv) / det};
}

CurvePosition nearest_to_plane(const CurveForm& c, const PlaneForm& plane) {
    const Vec n = plane.normal();
    CurvePosition best;
    best.distance = std::numeric_limits<double>::infinity();
    auto consider = [&](int i, const Span& span, double s) {
        const Vec at = span.point(s);
        const double d = std::abs(dot(n, sub(at, plane.o)));
        if (d < best.distance) best = {i, s, d, at};
    };
    // The height over the plane is sampled: a change of side is bisected to the crossing, else
    // the least height is refined between the samples around it.
    constexpr int kSamples = 32;
    for (int i = 1; i <= c.segments(); ++i) {
        const Span& span = c.spans[static_cast<std::size_t>(i) - 1];
        auto height = [&](double s) { return dot(n, sub(span.point(s), plane.o)); };
        int lowest = 0;
        double low = std::abs(height(0));
        for (int k = 1; k <= kSamples; ++k) {
            double a = (k - 1.0) / kSamples, b = static_cast<double>(k) / kSamples;
            if (std::abs(height(b)) < low) low = std::abs(height(b)), lowest = k;
            // A height of exactly zero counts as the upper side, so both bisection and this test
            // treat a sample lying in the plane alike. Without a change of side there is no
            // crossing to look for in this interval.
            if ((height(a) < 0) == (height(b) < 0)) continue;
            for (int it = 0; it < 60; ++it) {
                const double mid = 0.5 * (a + b);
                ((height(a) < 0) == (height(mid) < 0) ? a : b) = mid;
            }
            consider(i, span, 0.5 * (a + b));
        }
        // The range reaches one sample to either side of the lowest and stops at the ends: lowest
        // = 0 gives 0 to 1/32.
        double a = std::max(0, lowest - 1) / static_cast<double>(kSamples);
        double b = std::min(kSamples, lowest + 1) / static_cast<double>(kSamples);
        for (int it = 0; it < 100; ++it) {
            const double m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
            if (std::abs(height(m1)) < std::abs(height(m2)))
                b = m2;
            else
                a = m1;
        }
        consider(i, span, 0.5 * (a + b));
        // The thirds close in on an end of the segment without having to reach it, so the sample
        // itself is tried too; it replaces the refined position only when it is strictly nearer.
        consider(i, span, lowest / static_cast<double>(kSamples));
    }
    return best;
}

// Axes that span no area are refused, so that parameters() has a determinant to divide by and the
// normal a direction.
std::optional<PlaneForm> plane_form(const hm::Model& m, int elem) {
    hm::PlaneAxes a;
    if (!hm::planar_axes(m, elem, a)) return std::nullopt;
    PlaneForm f{a.origin, a.u, a.v};
    if (norm(cross(f.u, f.v)) == 0) return std::nullopt;
    return f;
}

// Rewrites a curve with polynomial pieces only. An arc turns into several pieces, so segment
// numbers of the result need not match those of the source.
CurveForm polynomial_form(const CurveForm& c) {
    CurveForm out;
    out.start_given = c.start_given;
    out.end_given = c.end_given;
    auto piece = [&](std::vector<Vec> coef) {
        Span p;
        p.kind = Span::kPolynomial;
        p.coef = std::move(coef);
        out.spans.push_back(std::move(p));
    };
    for (const Span& s : c.spans) {
        if (s.kind == Span::kStraight) {
            piece({s.a, sub(s.b, s.a)});
        } else if (s.kind == Span::kPolynomial) {
            piece(s.coef);
        } else {
            // Cubic Hermite pieces of at most a 128th of a turn: within 2e-8 of the radius, relatively.
            const int n = std::max(1, static_cast<int>(std::ceil((s.end - s.start) / (M_PI / 64))));
            for (int k = 0; k < n; ++k) {
                const double s0 = static_cast<double>(k) / n, s1 = static_cast<double>(k + 1) / n;
                const Vec p0 = s.point(s0), p1 = s.point(s1);
                // The derivatives are per unit of the arc's parameter, but a piece runs from 0 to
                // 1 over a width of s1 - s0, so they shrink by that width.
                const Vec d0 = scale(s.derivative(s0), s1 - s0), d1 = scale(s.derivative(s1), s1 - s0);
                // These coefficients make the cubic meet both end points and both end tangents: at
                // parameter 1, p0 + d0 + c2 + c3 adds up to p1. Neighbouring pieces share these
                // values, so the joints stay smooth.
                const Vec c2 = sub(sub(scale(sub(p1, p0), 3), scale(d0, 2)), d1);
                const Vec c3 = add(scale(sub(p0, p1), 2), add(d0, d1));
                piece({p0, d0, c2, c3});
            }
        }
    }
    return out;
}

// The block's size depends only on the number of pieces and their orders. extcrv relies on this
// when it writes a prolonged curve over the old block.
std::vector<hm::Word> polynomial_curve_block(const CurveForm& c) {
    hm::Curve out;
    for (const Span& s : polynomial_form(c).spans) {
        hm::CurveArc a;
        // The same length that polynomial_spans checks on reading; change both together or written
        // curves can no longer be read.
        a.ntab = 3 * static_cast<int>(s.coef.size()) + 4;
        for (const Vec& k : s.coef) {
            a.x.push_back(k[0]);
            a.y.push_back(k[1]);
            a.z.push_back(k[2]);
        }
        out.arcs.push_back(std::move(a));
    }
    // The curve covers all its pieces, one unit of parameter for each: three pieces give arcs 1 to
    // 3 and parameters 0 to 3.
    out.iarc1 = 1;
    out.iarc2 = static_cast<int>(out.arcs.size());
    out.w1 = 0;
    out.w2 = static_cast<double>(out.arcs.size());
    return hm::curve_block(out, true);
}

// The return value tells whether the test could be made, and inside holds the answer, so a caller
// must look at both. A point off the plane is judged by its foot, because parameters() drops the
// height.
bool point_in_planar_face(const hm::Model& m, int face, const Vec& p, double tol, bool& inside) {
    inside = false;
    int basis = 0;
    std::vector<int> boundary;
    if (!hm::face_parts(m, face, basis, boundary)) return false;
    const auto plane = plane_form(m, basis);
    std::vector<Vec> corners;
    if (!plane || !face_polygon(m, face, corners)) return false;
    double on_edge = std::numeric_limits<double>::infinity();
    std::vector<std::array<double, 2>> poly;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        poly.push_back(plane->parameters(corners[k]));
        // The point is passed as a segment of zero length, and the modulo joins the last corner to
        // the first to close the polygon.
        on_edge = std::min(on_edge, distance({corners[k], corners[(k + 1) % corners.size()]}, {p, p}));
    }
    // The boundary counts as inside. This is settled first, by distance in space, because the
    // crossing count below may fall either way for a point on an edge.
    if (on_edge <= tol) return inside = true, true;
    const auto q = plane->parameters(p);
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto& a = poly[i];
        const auto& b = poly[j];
        // Counts the edges crossed by a ray towards larger first parameters; an odd count means
        // inside. In a square from 0 to 4, the point (1, 2) crosses only the edge at 4. Comparing
        // with > on one end and not on the other counts a corner once, and it skips level edges,
        // which would divide by zero.
        if ((a[1] > q[1]) != (b[1] > q[1]) && q[0] < (b[0] - a[0]) * (q[1] - a[1]) / (b[1] - a[1]) + a[0]) in = !in;
    }
    inside = in;
    return true;
}

std::optional<Vec> point_at(const hm::Model& m, int elem) {
    const auto s = segment_of(m, elem);
    // The type is checked as well, since a line of zero length also has equal ends. The record is
    // read only after segment_of has found the element.
    if (!s || s->a != s->b || hm::header(hm::record(m, elem)).type != hm::kind::kPoint) return std::nullopt;
    return s->a;
}

}  // namespace host::kernel

using namespace host::kernel;

namespace {

hm::Model* current_or_refuse(int* ier) { return hm::current_model(ier); }

// On failure ier is already set, so callers just return kFailed. An existing element whose block
// cannot be read as a curve is reported as the wrong kind, not as missing.
std::optional<CurveForm> curve_arg(const hm::Model& m, int elem, int* ier) {
    auto c = curve_form(m, elem);
    if (!c) {
        const hm::Word* r = hm::record(m, elem);
        hm::refuse(ier, r ? hm::err::kWrongKind : hm::err::kNoSuchElement, {}, {elem, r ? hm::header(r).type : 0});
    }
    return c;
}

}  // namespace

extern "C" {

int ypreva(const int* elem, const int* indices, const int* count, const double* parameters, const int* order,
           double* values, int* ier) {
    if (int e = host::journal::enter("YPREVA")) return host::fail(ier, e);
    hm::Model* m = current_or_refuse(ier);
    if (!m) return host::kFailed;
    // The number of parameters selects the branch: two for a plane, which gives points only and
    // leaves indices unread, one for a curve, where order 2 asks for the derivative.
    if (*count == 2) {
        const auto plane = plane_form(*m, *elem);
        if (!plane) return hm::refuse(ier, hm::err::kWrongKind, {}, {*elem});
        if (*order != 1) return hm::refuse(ier, hm::err::kBadValue, {}, {*order});
        const Vec p = plane->point(parameters[0], parameters[1]);
        std::copy(p.begin(), p.end(), values);
        return host::succeed(ier);
    }
    if (*count != 1 || (*order != 1 && *order != 2)) return hm::refuse(ier, hm::err::kBadValue, {}, {*count, *order});
    const auto c = curve_arg(*m, *elem, ier);
    if (!c) return host::kFailed;
    // Checked here because CurveForm::point would quietly move a wrong index to the nearest
    // segment and answer for that one.
    if (indices[0] < 1 || indices[0] > c->segments()) return hm::refuse(ier, hm::err::kBadValue, {}, {indices[0]});
    const Vec v = *order == 1 ? c->point(indices[0], parameters[0]) : c->derivative(indices[0], parameters[0]);
    std::copy(v.begin(), v.end(), values);
    return host::succeed(ier);
}

int ysslmo(const int* curve, const int* mode, int* start_status, double* start, double* work1, int* end_status,
           double* end, double* work2, int* ier) {
    (void)work1;
    (void)work2;
    *start_status = *end_status = 1;
    if (int e = host::journal::enter("YSSLMO")) return host::fail(ier, e);
    hm::Model* m = current_or_refuse(ier);
    if (!m) return host::kFailed;
    if (*mode != 1) return hm::refuse(ier, hm::err::kBadValue, {}, {*mode});
    const auto c = curve_arg(*m, *curve, ier);
    if (!c) return host::kFailed;
    // The coordinates are written even when an end is not given; for an unbounded line they are
    // the point at its stored parameter, so the status has to be read first.
    const Vec a = c->point(1, 0.0), b = c->point(c->segments(), 1.0);
    std::copy(a.begin(), a.end(), start);
    std::copy(b.begin(), b.end(), end);
    *start_status = c->start_given ? 0 : 1;
    *end_status = c->end_given ? 0 : 1;
    return host::succeed(ier);
}

// Stores a polynomial copy of the curve as a new element. Straight and polynomial pieces keep
// their shape, while arcs are replaced by close cubics. On a refusal before the element is added,
// single stays 0.
int gsctmp(const int* n, const int* curve, int* single, int* ier) {
    *single = 0;
    if (int e = host::journal::enter("GSCTMP")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    const auto c = curve_arg(*m, *curve, ier);
    if (!c) return host::kFailed;
    if (int e = hm::add_element(*m, hm::kind::kCurve, 1, polynomial_curve_block(*c), single))
        return hm::refuse(ier, e);
    return host::succeed(ier);
}

int gspicv(const int* n, const int* outline, int* plane, int* ier) {
    *plane = 0;
    if (int e = host::journal::enter("GSPICV")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    const auto c = curve_arg(*m, *outline, ier);
    if (!c) return host::kFailed;
    double tol = 0, other = 0;
    // Only the first tolerance is wanted, so the others all land in one variable. On failure
    // girtol has been handed ier, and nothing more is set here.
    if (girtol(n, &tol, &other, &other, &other, &other, ier)) return host::kFailed;
    std::vector<Vec> points;
    for (const Span& s : c->spans)
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) points.push_back(s.point(t));
    // The axis to the farthest point, then the normal from the point farthest off that axis.
    const Vec o = points.front();
    Vec u{}, far{};
    double reach = 0;
    for (const Vec& p : points)
        if (norm(sub(p, o)) > reach) reach = norm(sub(p, o)), far = p;
    // All points lie within the tolerance of the first, so there is no direction to start from.
    // The farthest point is used, not the curve's end, because a closed curve ends where it
    // begins.
    if (reach <= tol) return hm::refuse(ier, kNoCurvePlane, {}, {*outline});
    u = unit(sub(far, o));
    Vec normal{};
    double off = 0;
    for (const Vec& p : points) {
        // As u has unit length, the length of the cross product is the point's distance from the
        // axis: u = (1, 0, 0) and an offset of (3, 4, 0) give (0, 0, 4), so 4. Its direction
        // serves as the normal. A straight outline stays at zero and is refused below.
        const Vec across = cross(u, sub(p, o));
        if (norm(across) > off) off = norm(across), normal = across;
    }
    if (off <= tol) return hm::refuse(ier, kNoCurvePlane, {}, {*outline});
    normal = unit(normal);
    for (const Vec& p : points)
        if (std::fabs(dot(normal, sub(p, o))) > tol) return hm::refuse(ier, kCurveNotPlanar, {}, {*outline});
    // In this order u, v and normal form a right-handed set of unit vectors; swapping the factors
    // would turn the new plane over.
    const Vec v = cross(normal, u);
    const double def[9] = {o[0], o[1], o[2], u[0], u[1], u[2], v[0], v[1], v[2]};
    if (int e = hm::make_plane(*m, def, plane)) return hm::refuse(ier, e);
    return host::succeed(ier);
}

int wsddow(const double* point, const int* elem, double* distance, int* indices, double* parameters, int* ier) {
    if (int e = host::journal::enter("WSDDOW")) return host::fail(ier, e);
    hm::Model* m = current_or_refuse(ier);
    if (!m) return host::kFailed;
    const Vec p{point[0], point[1], point[2]};
    // Planes and points are tried before curves because curve_arg sets an error for them. The
    // caller needs room for two indices and two parameters when the element is a plane, and for
    // one of each otherwise.
    if (const auto plane = plane_form(*m, *elem)) {
        const auto uv = plane->parameters(p);
        *distance = norm(sub(p, plane->point(uv[0], uv[1])));
        indices[0] = indices[1] = 1;
        parameters[0] = uv[0];
        parameters[1] = uv[1];
        return host::succeed(ier);
    }
    if (const auto q = point_at(*m, *elem)) {
        *distance = norm(sub(p, *q));
        indices[0] = 1;
        parameters[0] = 0;
        return host::succeed(ier);
    }
    const auto c = curve_arg(*m, *elem, ier);
    if (!c) return host::kFailed;
    const CurvePosition at = nearest_on_curve(*c, p);
    *distance = at.distance;
    indices[0] = at.index;
    parameters[0] = at.parameter;
    return host::succeed(ier);
}

int ysirpl(const int* plane, double* point, double* normal, int* ier) {
    if (int e = host::journal::enter("YSIRPL")) return host::fail(ier, e);
    hm::Model* m = current_or_refuse(ier);
    if (!m) return host::kFailed;
    const auto f = plane_form(*m, *plane);
    if (!f) return hm::refuse(ier, hm::err::kWrongKind, {}, {*plane});
    const Vec n = f->normal();
    std::copy(f->o.begin(), f->o.end(), point);
    std::copy(n.begin(), n.end(), normal);
    return host::succeed(ier);
}

// A position on a curve is packed as index plus parameter, so segment 2 at 0.25 is 2.25. r2
// belongs to the first element and r3 to the second, while r4 and r5 repeat the second's position
// unpacked: 3.0 alone could be the end of segment 2 or the start of segment 3.
int wsddww(const int* first, const int* second, double* r1, double* r2, double* r3, double* r4, double* r5, int* ier) {
    *r1 = *r2 = *r3 = *r4 = *r5 = 0;
    if (int e = host::journal::enter("WSDDWW")) return host::fail(ier, e);
    hm::Model* m = current_or_refuse(ier);
    if (!m) return host::kFailed;
    const auto pa = point_at(*m, *first), pb = point_at(*m, *second);
    const bool point_a = pa.has_value(), point_b = pb.has_value();
    if (point_a && point_b) {
        *r1 = norm(sub(*pa, *pb));
        return host::succeed(ier);
    }
    // The other element has to be a curve. If it is the second, its position goes to r3, r4 and
    // r5; if it is the first, to r2 alone. The remaining results stay 0.
    if (point_a || point_b) {
        const auto c = curve_arg(*m, point_a ? *second : *first, ier);
        if (!c) return host::kFailed;
        const CurvePosition at = nearest_on_curve(*c, point_a ? *pa : *pb);
        *r1 = at.distance;
        *(point_a ? r3 : r2) = at.index + at.parameter;
        if (point_a) *r4 = at.index, *r5 = at.parameter;
        return host::succeed(ier);
    }
    const auto plane_a = plane_form(*m, *first), plane_b = plane_form(*m, *second);
    if (plane_a || plane_b) {
        if (plane_a && plane_b) {
            // Planes that are not parallel meet: distance 0, at the foot of the first's origin.
            if (norm(cross(plane_a->normal(), plane_b->normal())) > 1e-12) {
                const auto foot = plane_b->parameters(plane_a->o);
                *r4 = foot[0];
                *r5 = foot[1];
                return host::succeed(ier);
            }
            // Parallel planes: the first's origin and its foot on the second.
            const auto foot = plane_b->parameters(plane_a->o);
            *r1 = std::abs(dot(sub(plane_a->o, plane_b->o), plane_b->normal()));
            *r4 = foot[0];
            *r5 = foot[1];
            return host::succeed(ier);
        }
        // The same layout as for a point and a curve, with the plane in the point's place.
        const auto c = curve_arg(*m, plane_a ? *second : *first, ier);
        if (!c) return host::kFailed;
        const CurvePosition at = nearest_to_plane(*c, plane_a ? *plane_a : *plane_b);
        *r1 = at.distance;
        *(plane_a ? r3 : r2) = at.index + at.parameter;
        if (plane_a) *r4 = at.index, *r5 = at.parameter;
        return host::succeed(ier);
    }
    const auto a = curve_arg(*m, *first, ier);
    if (!a) return host::kFailed;
    const auto b = curve_arg(*m, *second, ier);
    if (!b) return host::kFailed;
    const auto near = nearest_between(*a, *b);
    *r1 = near[0].distance;
    *r2 = near[0].index + near[0].parameter;
    *r3 = near[1].index + near[1].parameter;
    *r4 = near[1].index;
    *r5 = near[1].parameter;
    return host::succeed(ier);
}

int wsdagw(const int* first, const int* second, double* distance, double* point1, double* point2, int* ier) {
    *distance = 0;
    if (int e = host::journal::enter("WSDAGW")) return host::fail(ier, e);
    hm::Model* m = current_or_refuse(ier);
    if (!m) return host::kFailed;
    const auto a = curve_arg(*m, *first, ier);
    if (!a) return host::kFailed;
    const auto b = curve_arg(*m, *second, ier);
    if (!b) return host::kFailed;
    // One search serves the distance and both points, so they belong together. On a refusal the
    // distance is 0 and the two points are left untouched.
    const auto near = nearest_between(*a, *b);
    *distance = near[0].distance;
    std::copy(near[0].at.begin(), near[0].at.end(), point1);
    std::copy(near[1].at.begin(), near[1].at.end(), point2);
    return host::succeed(ier);
}

int pptfac(const int* iu, const int* iv, const double* u, const double* v, const int* face, int* answer, int* ier) {
    (void)iu;
    (void)iv;
    *answer = 1;
    if (int e = host::journal::enter("PPTFAC")) return host::fail(ier, e);
    hm::Model* m = current_or_refuse(ier);
    if (!m) return host::kFailed;
    int basis = 0;
    std::vector<int> boundary;
    if (!hm::face_parts(*m, *face, basis, boundary)) return hm::refuse(ier, hm::err::kWrongKind, {}, {*face});
    const auto plane = plane_form(*m, basis);
    if (!plane) return hm::refuse(ier, hm::err::kWrongKind, {}, {basis});
    bool inside = false;
    // The parameters are turned into a point in space because the face test measures its distance
    // to the edges there. The plane must be the face's own basis, the one the test uses to go back
    // to parameters. The answer is 0 for inside or on the boundary, and it stays 1 on failure.
    if (!point_in_planar_face(*m, *face, plane->point(*u, *v), m->gr(hm::ges::kTolerances + 1), inside))
        return hm::refuse(ier, hm::err::kWrongKind, {}, {*face});
    *answer = inside ? 0 : 1;
    return host::succeed(ier);
}

}  // extern "C"

// Gives the first and last positions in segment numbering, so both arrays need two entries: a
// curve of three segments yields 1 at 0.0 and 3 at 1.0. Unlike ysslmo, it does not tell whether an
// end is bounded.
int gslimp(const int* n, const int* curve, const int* mode, int* indices, double* parameters, double* work1,
           double* work2, int* ier) {
    (void)work1;
    (void)work2;
    if (int e = host::journal::enter("GSLIMP")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    if (*mode != 0) return hm::refuse(ier, hm::err::kBadValue, {}, {*mode});
    const auto c = curve_arg(*m, *curve, ier);
    if (!c) return host::kFailed;
    indices[0] = 1;
    parameters[0] = 0.0;
    indices[1] = c->segments();
    parameters[1] = 1.0;
    return host::succeed(ier);
}
