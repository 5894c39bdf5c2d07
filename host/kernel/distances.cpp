// Distances between points and segments.
#include "host/kernel/distances.h"

#include <algorithm>
#include <cmath>

#include "host/journal/journal.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

namespace host::kernel {

// Gives nothing for a missing record, for a type other than point or line, and for a block too
// short for its type; callers treat all three alike.
std::optional<Segment> segment_of(const model::Model& m, int elem) {
    const model::Word* r = model::record(m, elem);
    if (!r) return std::nullopt;
    const model::Header h = model::header(r);
    const auto b = model::block(r);
    if (h.type == model::kind::kPoint && b.size() >= 3) {
        const Vec p{model::get_real(b[0]), model::get_real(b[1]), model::get_real(b[2])};
        // A point becomes a segment of zero length, so one distance routine serves point to point,
        // point to line and line to line.
        return Segment{p, p};
    }
    if (h.type == model::kind::kLine && b.size() >= 8) {
        // Words 0 and 1 are the parameters of the two ends along the direction from the origin.
        // With origin (1, 0, 0), direction (0, 1, 0) and parameters 2 and 5, the ends are (1, 2,
        // 0) and (1, 5, 0).
        const double u0 = model::get_real(b[0]), u1 = model::get_real(b[1]);
        const Vec d{model::get_real(b[2]), model::get_real(b[3]), model::get_real(b[4])};
        const Vec o{model::get_real(b[5]), model::get_real(b[6]), model::get_real(b[7])};
        return Segment{{o[0] + u0 * d[0], o[1] + u0 * d[1], o[2] + u0 * d[2]},
                       {o[0] + u1 * d[0], o[1] + u1 * d[1], o[2] + u1 * d[2]}};
    }
    return std::nullopt;
}

// Finds u on s and v on t, both in 0 to 1, that bring s.a + u * d1 and t.a + v * d2 closest. The
// zero-length cases are split off first because a and e, the squared lengths, are used as
// divisors.
std::array<Vec, 2> closest_points(const Segment& s, const Segment& t) {
    // Each point clamped to its own segment's ends.
    const Vec d1 = sub(s.b, s.a), d2 = sub(t.b, t.a), r = sub(s.a, t.a);
    const double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    double u = 0.0, v = 0.0;
    if (a <= 0.0 && e <= 0.0) {
        u = v = 0.0;
    } else if (a <= 0.0) {
        // Here s is a point, so v is its projection onto t, held within t's ends.
        v = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = dot(d1, r);
        if (e <= 0.0) {
            u = std::clamp(-c / a, 0.0, 1.0);
        } else {
            // For s from (0, 0, 0) to (10, 0, 0) and t from (4, 3, 0) to (4, 8, 0): a = 100, e =
            // 25, b = 0, c = -40, f = -15. That gives u = 1000 / 2500 = 0.4 and v = -0.6, so v is
            // set to 0, u is worked out again as 40 / 100 = 0.4, and the points are (4, 0, 0) and
            // (4, 3, 0).
            const double b = dot(d1, d2), den = a * e - b * b;
            // The denominator is 0 for parallel segments, where no single u is best; u then starts
            // at 0 and the steps below settle v and, if needed, u.
            u = den > 0.0 ? std::clamp((b * f - c * e) / den, 0.0, 1.0) : 0.0;
            // This is the best v for the chosen u, not yet limited to t. When it falls outside, v
            // is fixed at the nearer end and u must be solved again for that end, or it would
            // still belong to a point beyond t.
            v = (b * u + f) / e;
            if (v < 0.0) {
                v = 0.0;
                u = std::clamp(-c / a, 0.0, 1.0);
            } else if (v > 1.0) {
                v = 1.0;
                u = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return {Vec{s.a[0] + u * d1[0], s.a[1] + u * d1[1], s.a[2] + u * d1[2]},
            Vec{t.a[0] + v * d2[0], t.a[1] + v * d2[1], t.a[2] + v * d2[2]}};
}

double distance(const Segment& s, const Segment& t) {
    const auto [p, q] = closest_points(s, t);
    const Vec w = sub(p, q);
    return std::sqrt(dot(w, w));
}

}  // namespace host::kernel

extern "C" {

namespace {

// The distance of two elements for the routine `name`, with the model they lie in.
host::model::Model* measure_elements(const char* name, const int* n, const int* first, const int* second, double& d,
                             int* ier) {
    // A null return means the refusal has already been made through ier, so the callers just
    // return kFailed; the distance is then 0, which must not be read as contact.
    d = 0.0;
    if (int e = host::journal::enter(name)) return host::fail(ier, e), nullptr;
    host::model::Model* m = host::model::model_arg(n, ier);
    if (!m) return nullptr;
    for (const int* e : {first, second})
        if (!host::model::element_arg(*m, *e, ier)) return nullptr;
    const auto s = host::kernel::segment_of(*m, *first), t = host::kernel::segment_of(*m, *second);
    if (!s || !t) {
        // When both elements are of the wrong kind, the first is the one reported, with its type
        // as the second integer.
        const int bad = s ? *second : *first;
        host::model::refuse(ier, host::model::err::kWrongKind, {},
                            {bad, host::model::header(host::model::record(*m, bad)).type});
        return nullptr;
    }
    d = host::kernel::distance(*s, *t);
    return m;
}

}  // namespace

int gsoioo(const int* n, const int* first, const int* second, double* distance, int* ier) {
    if (!measure_elements("GSOIOO", n, first, second, *distance, ier)) return host::kFailed;
    return host::succeed(ier);
}

int gsoiee(const int* n, const int* first, const int* second, int* relation, int* ier) {
    *relation = 0;
    double d = 0.0;
    if (!measure_elements("GSOIEE", n, first, second, d, ier)) return host::kFailed;
    double curve = 0, point = 0, infinity = 0, sag = 0, distance = 0;
    // Of the five tolerances fetched, only the point tolerance decides; a distance exactly equal
    // to it counts as touching.
    if (girtol(n, &curve, &point, &infinity, &sag, &distance, ier)) return host::kFailed;
    *relation = d <= point ? 1 : 0;
    return host::succeed(ier);
}

int sfgpts(const int* n, const double* p, const double* q, int* same, int* ier) {
    *same = 0;
    if (int e = host::journal::enter("SFGPTS")) return host::fail(ier, e);
    double curve = 0, point = 0, infinity = 0, sag = 0, distance = 0;
    // The tolerance is that of model n, so the same two points can coincide in one model and
    // differ in another.
    if (girtol(n, &curve, &point, &infinity, &sag, &distance, ier)) return host::kFailed;
    const double d = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
    *same = d <= point ? 1 : 0;
    return host::succeed(ier);
}

}  // extern "C"
