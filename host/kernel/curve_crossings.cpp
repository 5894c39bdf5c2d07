// Spheres and the crossings of curves with spheres and planes.
#include "host/kernel/curve_crossings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/element_erasers.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

namespace host::kernel {

namespace {

// The parameters in [0, 1] where a straight piece crosses a sphere, in order.
std::vector<double> sphere_parameters(const Segment& s, const Vec& c, double r) {
    // Putting a + t * d into the sphere's equation gives a * t^2 + b * t + k = 0. From (-2,0,0) to
    // (2,0,0) with the unit sphere at the origin, a = 16, b = -16, k = 3, so the root is 8 and t
    // is 0.25 and 0.75.
    const Vec d = sub(s.b, s.a), f = sub(s.a, c);
    const double a = dot(d, d), b = 2 * dot(f, d), k = dot(f, f) - r * r;
    std::vector<double> out;
    // A piece without length would divide by zero below; it gives no crossing, even when it lies
    // on the sphere.
    if (a <= 0) return out;
    const double disc = b * b - 4 * a * k;
    if (disc < 0) return out;
    const double root = std::sqrt(disc);
    // a is positive here, so the smaller parameter comes first. A tangent piece has two equal
    // roots, and the second is dropped.
    for (double t : {(-b - root) / (2 * a), (-b + root) / (2 * a)})
        if (t >= 0 && t <= 1 && (out.empty() || t != out.back())) out.push_back(t);
    return out;
}

// The parameters in [0, 1] where a curved segment changes the sign of f, each found by bisection
// within a sample interval.
template <class F>
std::vector<double> sign_changes(const Span& s, F f) {
    constexpr int samples = 64;
    std::vector<double> out;
    double t0 = 0, f0 = f(s.point(0));
    if (f0 == 0) out.push_back(0);
    for (int k = 1; k <= samples; ++k) {
        const double t1 = double(k) / samples, f1 = f(s.point(t1));
        // A sample exactly on the element is taken as it is. The f0 != 0 test then keeps the next
        // interval from reporting the same crossing again.
        if (f1 == 0) {
            out.push_back(t1);
        } else if (f0 != 0 && (f0 < 0) != (f1 < 0)) {
            double lo = t0, hi = t1, flo = f0;
            // lo keeps the sign of the interval's start and hi the other side, so the crossing
            // stays between them while each step halves the gap.
            for (int i = 0; i < 60; ++i) {
                const double mid = 0.5 * (lo + hi), fm = f(s.point(mid));
                if ((fm < 0) == (flo < 0)) lo = mid, flo = fm;
                else hi = mid;
            }
            out.push_back(0.5 * (lo + hi));
        }
        t0 = t1;
        f0 = f1;
    }
    return out;
}

}  // namespace

// Both kinds of element are reduced to one signed function, side(), that is zero on the element.
// Straight spans are solved directly and other spans are searched for sign changes of side().
bool crossing_points(const model::Model& m, const CurveForm& curve, int elem, double tolerance, std::vector<Vec>& out) {
    const model::Word* r = model::record(m, elem);
    if (!r) return false;
    const model::Header h = model::header(r);
    const auto b = model::block(r);
    // The size test comes before b[3] is read; a shorter block does not count as a sphere and goes
    // on to the plane test.
    const bool sphere = h.type == model::kind::kSolid && h.form == model::kind::kSphereForm && b.size() >= 4;
    const auto plane = sphere ? std::nullopt : plane_form(m, elem);
    if (!sphere && !plane) return false;
    const Vec c = sphere ? Vec{model::get_real(b[0]), model::get_real(b[1]), model::get_real(b[2])} : plane->o;
    const double radius = sphere ? model::get_real(b[3]) : 0;
    const Vec n = sphere ? Vec{} : plane->normal();
    auto side = [&](const Vec& p) { return sphere ? dot(sub(p, c), sub(p, c)) - radius * radius : dot(sub(p, c), n); };
    // Cleared only once the element is accepted, so a false return leaves the caller's list as it
    // was.
    out.clear();
    for (const Span& s : curve.spans) {
        std::vector<double> ts;
        if (s.kind == Span::kStraight && sphere) {
            ts = sphere_parameters(Segment{s.a, s.b}, c, radius);
        } else if (s.kind == Span::kStraight) {
            const double da = side(s.a), db = side(s.b);
            // A span parallel to the plane, or lying in it, has da == db and gives no point. An
            // end exactly on the plane does count. With da = 2 and db = -6 the crossing is at 2 /
            // 8 = 0.25.
            if (da != db && !(da > 0 && db > 0) && !(da < 0 && db < 0)) ts.push_back(da / (da - db));
        } else {
            ts = sign_changes(s, side);
        }
        for (double t : ts) {
            const Vec p = s.point(t);
            // The comparison reaches across spans, because the end of one span and the start of
            // the next are the same place.
            if (out.empty() || norm(sub(p, out.back())) > tolerance) out.push_back(p);
        }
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
    // The finite test is needed for NaN, which would pass the comparison with 0.
    if (!std::isfinite(*radius) || *radius <= 0)
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {});
    const auto p = host::model::block(ce.rec);
    // The centre's coordinates go into the sphere's own block, so the sphere holds no reference to
    // the point element.
    const host::model::Word words[4] = {p[0], p[1], p[2], host::model::real_word(*radius)};
    if (int e = host::model::add_element(*ce.model, host::model::kind::kSolid, host::model::kind::kSphereForm, words,
                                         sphere))
        return host::model::refuse(ier, e);
    return host::succeed(ier);
}

int gsoxmb2(const int* n, const int* curve, const int* element, int* count, int* points, int* x, int* ier) {
    *count = 0;
    *points = 0;
    *x = 0;
    // A crossing declared for the pair stands for what the kernel cannot compute (a hull surface):
    // the points it makes, on a new stack, and its first integer as the code.
    if (const std::string key = host::kernel::key_of({*curve, *element}); host::kernel::is_declared("GSOXMB2", key)) {
        host::model::Model* m = host::model::model_arg(n, ier);
        if (!m) return host::kFailed;
        host::kernel::Played p;
        if (int e = host::kernel::play("GSOXMB2", key, *m, p)) return host::fail(ier, e);
        host::kernel::give_lists(p, {});
        int made = 0;
        const int four = 4;
        // No stack is opened when the declared crossing made no points; the caller then gets a
        // stack handle of 0.
        bool refused = !p.made.empty() && gusini(&four, &made, ier);
        for (std::size_t i = 0; !refused && made && i < p.made.size(); ++i) {
            int pos = 0;
            refused = host::push_handle(made, p.made[i], ier, &pos);
        }
        if (refused) {
            int scratch = 0;
            // A refusal part way takes back all the played elements and the stack. gusend reports
            // into scratch so that the first error stays in ier.
            for (int e : p.made) host::model::erase_element(*m, e);
            if (made) gusend(&made, &scratch);
            return host::kFailed;
        }
        *points = made;
        *count = static_cast<int>(p.made.size());
        *x = p.ints.empty() ? 0 : p.ints.front();
        // The results are already handed out here, so a declared code reaches the caller together
        // with its points and count.
        if (p.code) return host::fail(ier, p.code);
        return host::succeed(ier);
    }
    if (int e = host::journal::enter("GSOXMB2")) return host::fail(ier, e);
    host::model::Model* m = host::model::model_arg(n, ier);
    if (!m || !host::model::element_arg(*m, *curve, ier) || !host::model::element_arg(*m, *element, ier))
        return host::kFailed;
    auto pieces = host::kernel::curve_form(*m, *curve);
    double t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0;
    if (girtol(n, &t1, &t2, &t3, &t4, &t5, ier)) return host::kFailed;
    std::vector<host::kernel::Vec> found;
    if (!pieces || !host::kernel::crossing_points(*m, *pieces, *element, t2, found)) {
        // Without a form the curve is at fault; otherwise the element is neither a sphere nor
        // planar. The refusal names that one and its type.
        const int bad = pieces ? *element : *curve;
        return host::model::refuse(ier, host::model::err::kWrongKind, {},
                                   {bad, host::model::header(host::model::record(*m, bad)).type});
    }
    // No crossing is a success, with count and stack left at 0.
    if (found.empty()) return host::succeed(ier);
    // The points are the caller's only once all of them stand.
    std::vector<int> made;
    int stack = 0;
    // The code comes in by value and is written to ier last, after the clean-up, whose own result
    // goes to e.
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
            // refuse() has to fill ier first, because undo() gets its code from there.
            host::model::refuse(ier, e);
            return undo(*ier);
        }
        // Noted before the push, so that a failing push still has this point erased by undo().
        made.push_back(elem);
        if (host::push_handle(stack, elem, ier, &pos)) return undo(*ier);
    }
    *count = static_cast<int>(found.size());
    *points = stack;
    return host::succeed(ier);
}

}  // extern "C"
