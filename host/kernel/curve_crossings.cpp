// Spheres and the crossings of curves with spheres and planes.
#include "host/kernel/curve_crossings.h"

#include <algorithm>
#include <cmath>

#include "host/journal/journal.h"
#include "host/kernel/curve_measures.h"
#include "host/lists/lists.h"
#include "host/model/element_erasers.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

namespace host::kernel {

namespace {

Vec at_parameter(const Segment& s, double t) {
    return {s.a[0] + t * (s.b[0] - s.a[0]), s.a[1] + t * (s.b[1] - s.a[1]), s.a[2] + t * (s.b[2] - s.a[2])};
}

// The parameters in [0, 1] where a piece crosses a sphere, in order.
std::vector<double> sphere_parameters(const Segment& s, const Vec& c, double r) {
    const Vec d = sub(s.b, s.a), f = sub(s.a, c);
    const double a = dot(d, d), b = 2 * dot(f, d), k = dot(f, f) - r * r;
    std::vector<double> out;
    if (a <= 0) return out;
    const double disc = b * b - 4 * a * k;
    if (disc < 0) return out;
    const double root = std::sqrt(disc);
    for (double t : {(-b - root) / (2 * a), (-b + root) / (2 * a)})
        if (t >= 0 && t <= 1 && (out.empty() || t != out.back())) out.push_back(t);
    return out;
}

// The parameter in [0, 1] where a piece crosses a plane through o of normal n; none when it runs
// in it or beside it.
std::vector<double> plane_parameters(const Segment& s, const Vec& o, const Vec& n) {
    const double da = dot(sub(s.a, o), n), db = dot(sub(s.b, o), n);
    if (da == db || (da > 0 && db > 0) || (da < 0 && db < 0)) return {};
    return {da / (da - db)};
}

}  // namespace

bool crossing_points(const model::Model& m, const std::vector<Segment>& pieces, int elem, double tolerance,
                     std::vector<Vec>& out) {
    const model::Word* r = model::record(m, elem);
    if (!r) return false;
    const model::Header h = model::header(r);
    const auto b = model::block(r);
    auto real = [&](std::size_t k) { return model::get_real(b[k]); };
    Vec c{}, n{};
    double radius = 0;
    const bool sphere = h.type == model::kind::kSolid && h.form == model::kind::kSphereForm && b.size() >= 4;
    if (sphere) {
        c = {real(0), real(1), real(2)};
        radius = real(3);
    } else if ((h.type == model::kind::kPlane || h.type == model::kind::kSurface) && h.form == model::kind::kPlanarForm &&
               b.size() >= 9) {
        c = {real(0), real(1), real(2)};
        const Vec u{real(3), real(4), real(5)}, v{real(6), real(7), real(8)};
        n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    } else {
        return false;
    }
    out.clear();
    for (const Segment& s : pieces)
        for (double t : sphere ? sphere_parameters(s, c, radius) : plane_parameters(s, c, n)) {
            const Vec p = at_parameter(s, t);
            if (out.empty() || std::sqrt(dot(sub(p, out.back()), sub(p, out.back()))) > tolerance) out.push_back(p);
        }
    return true;
}

}  // namespace host::kernel

extern "C" {

int gcwssp(const int* n, const int* centre, const double* radius, int* sphere, int* ier) {
    *sphere = 0;
    if (int e = host::journal::enter("GCWSSP")) return host::fail(ier, e);
    auto ce = host::model::element_of_kind(n, *centre, host::model::kind::kPoint, 0, ier);
    if (!ce) return host::kFailed;
    if (!std::isfinite(*radius) || *radius <= 0)
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {});
    const auto p = host::model::block(ce.rec);
    const host::model::Word words[4] = {p[0], p[1], p[2], host::model::real_word(*radius)};
    if (int e = host::model::add_element(*ce.model, host::model::kind::kSolid, host::model::kind::kSphereForm, words,
                                         sphere))
        return host::model::refuse(ier, e);
    return host::succeed(ier);
}

int gsoxmb2(const int* n, const int* curve, const int* element, int* count, int* points, int* x, int* ier) {
    (void)x;
    *count = 0;
    *points = 0;
    if (int e = host::journal::enter("GSOXMB2")) return host::fail(ier, e);
    host::model::Model* m = host::model::model_arg(n, ier);
    if (!m || !host::model::element_arg(*m, *curve, ier) || !host::model::element_arg(*m, *element, ier))
        return host::kFailed;
    auto pieces = host::kernel::path_segments(*m, *curve);
    double t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0;
    if (girtol(n, &t1, &t2, &t3, &t4, &t5, ier)) return host::kFailed;
    std::vector<host::kernel::Vec> found;
    if (!pieces || !host::kernel::crossing_points(*m, *pieces, *element, t2, found)) {
        const int bad = pieces ? *element : *curve;
        return host::model::refuse(ier, host::model::err::kWrongKind, {},
                                   {bad, host::model::header(host::model::record(*m, bad)).type});
    }
    if (found.empty()) return host::succeed(ier);
    // The points are the caller's only once all of them stand.
    std::vector<int> made;
    int stack = 0;
    auto undo = [&](int code) {
        int e = 0;
        for (int p : made) host::model::erase_element(*m, p);
        if (stack) gusend(&stack, &e);
        *ier = code;
        return host::kFailed;
    };
    const int four = 4;
    if (gusini(&four, &stack, ier)) return undo(*ier);
    for (const auto& p : found) {
        int elem = 0, pos = 0;
        if (int e = host::model::make_point(*m, p.data(), &elem)) {
            host::model::refuse(ier, e);
            return undo(*ier);
        }
        made.push_back(elem);
        if (guspus(&stack, &elem, &pos, ier)) return undo(*ier);
    }
    *count = static_cast<int>(found.size());
    *points = stack;
    return host::succeed(ier);
}

}  // extern "C"
