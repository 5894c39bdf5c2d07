// Projections of curves onto planar supports, and the situation of elements.
#include "host/kernel/projections.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/kernel/planar_intersections.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

namespace hm = host::model;
using namespace host::kernel;

namespace {

// Projects lines and curves onto planar supports by removing the part along the plane's normal,
// and stores each result as a new element of the model. The line and curve entry points share one
// routine per kind; the skin entry first reduces its support to a single carrier plane and makes
// nothing for a curve already in it. The remaining queries answer from declared values, from an
// element's record, or from the situation table, which is keyed by model serial and element number
// so that models do not mix.
std::map<std::pair<std::uint64_t, int>, std::pair<int, int>>& situations() {
    static std::map<std::pair<std::uint64_t, int>, std::pair<int, int>> s;
    return s;
}

// The carrier plane of a plane, planar surface, face or skin of coplanar faces.
std::optional<PlaneForm> carrier(const hm::Model& m, int support) {
    if (auto p = plane_form(m, support)) return p;
    const hm::Word* r = hm::record(m, support);
    if (!r) return std::nullopt;
    std::vector<int> faces;
    if (hm::header(r).type == hm::kind::kFace) {
        faces.push_back(support);
    } else if (hm::header(r).type == hm::kind::kSkin) {
        std::vector<hm::SkinFace> fs;
        if (!hm::skin_faces(m, support, fs)) return std::nullopt;
        for (const auto& f : fs) faces.push_back(f.face);
    }
    // Stays empty for an element of another kind, which the caller then refuses as a support.
    std::optional<PlaneForm> plane;
    for (int f : faces) {
        int basis = 0;
        std::vector<int> boundary;
        if (!hm::face_parts(m, f, basis, boundary)) return std::nullopt;
        const auto p = plane_form(m, basis);
        if (!p) return std::nullopt;
        if (!plane) {
            plane = p;
            continue;
        }
        const Vec n = plane->normal();
        // Later faces are compared with the first one only. The cross product ignores the sign of
        // the normals, so faces with opposite normals still count as coplanar; the second test
        // rejects parallel planes, such as z = 0 and z = 5, whose offset is 5. Both limits are
        // fixed, not the model's tolerance.
        if (norm(cross(n, p->normal())) > 1e-12 || std::fabs(dot(n, sub(p->o, plane->o))) > 1e-9) return std::nullopt;
    }
    return plane;
}

// Needs a unit normal, since the distance is not divided by its length. On the plane z = 3 the
// point (1, 2, 5) has distance 2 and lands on (1, 2, 3).
Vec onto_point(const PlaneForm& p, const Vec& x) {
    const Vec n = p.normal();
    return sub(x, scale(n, dot(n, sub(x, p.o))));
}
// A direction has no position, so the plane's origin must stay out: on z = 3 the vector (1, 0, 1)
// becomes (1, 0, 0), where the point formula would give (1, 0, 3).
Vec onto_vector(const PlaneForm& p, const Vec& v) {
    const Vec n = p.normal();
    return sub(v, scale(n, dot(n, v)));
}

// The projection of a curve form onto a plane as polynomial pieces.
CurveForm projected(const CurveForm& c, const PlaneForm& p) {
    // Projection onto a plane is affine, so it can be applied coefficient by coefficient: the
    // constant one is a point, the higher ones are directions. On z = 0 the span (0, 0, 5) + (1,
    // 0, 2)t becomes (1, 0, 0)t.
    CurveForm out = polynomial_form(c);
    for (Span& s : out.spans)
        for (std::size_t k = 0; k < s.coef.size(); ++k) s.coef[k] = k == 0 ? onto_point(p, s.coef[0]) : onto_vector(p, s.coef[k]);
    return out;
}

int project_line(const char* routine, const int* n, int line, int support, int* projection, int* ier) {
    *projection = 0;
    if (int e = host::journal::enter(routine)) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    const auto seg = segment_of(*m, line);
    if (!seg || !hm::is_kind(*m, line, hm::kind::kLine)) return hm::refuse(ier, hm::err::kWrongKind, {}, {line});
    const auto p = plane_form(*m, support);
    if (!p) return hm::refuse(ier, hm::err::kWrongKind, {}, {support});
    // The two ends are enough, because a straight line projects to a straight line. For a line
    // along the normal they coincide, and whatever code make_line gives for that is passed on.
    const Vec a = onto_point(*p, seg->a), b = onto_point(*p, seg->b);
    if (int e = hm::make_line(*m, a.data(), 1, b.data(), 1, projection)) return hm::refuse(ier, e);
    // The projection lies on the support: an edge that it carries.
    hm::set_parent(*m, *projection, support);
    return host::succeed(ier);
}

// Result and status are zeroed before the first check, and status becomes 1 only once the new
// curve is stored.
int project_curve(const char* routine, const int* n, int curve, int support, int* result, int* status, int* error) {
    *result = *status = 0;
    if (int e = host::journal::enter(routine)) return host::fail(error, e);
    hm::Model* m = hm::model_arg(n, error);
    if (!m) return host::kFailed;
    const auto c = curve_form(*m, curve);
    if (!c) return hm::refuse(error, hm::err::kWrongKind, {}, {curve});
    const auto p = plane_form(*m, support);
    if (!p) return hm::refuse(error, hm::err::kWrongKind, {}, {support});
    if (int e = hm::add_element(*m, hm::kind::kCurve, 1, polynomial_curve_block(projected(*c, *p)), result))
        return hm::refuse(error, e);
    *status = 1;
    return host::succeed(error);
}

}  // namespace

namespace host::model {
// A second call for the same element replaces its pair.
void set_element_situation(const Model& m, int elem, int overlay, int in_set) {
    situations()[{m.serial, elem}] = {overlay, in_set};
}
void reset_element_situations() noexcept { situations().clear(); }
}  // namespace host::model

extern "C" {

int gslplp(const int* n, const int* line, const int* plane, int* projection, void*, int* ier) {
    return project_line("GSLPLP", n, *line, *plane, projection, ier);
}
int gscpls(const int* n, const int* line, const int* surface, int* projection, void*, int* ier) {
    return project_line("GSCPLS", n, *line, *surface, projection, ier);
}

// The unnamed arguments are not read, so they have no influence on the projection.
int gscpmb(const int* n, const int* curve, const int* support, const void*, const int*, const double*, const int*,
           const int*, void*, int* result, int* status, int* error) {
    return project_curve("GSCPMB", n, *curve, *support, result, status, error);
}
int gscpcs(const int* n, const int* curve, const int* surface, int* result, int* status, int* error) {
    return project_curve("GSCPCS", n, *curve, *surface, result, status, error);
}

int gsmpmb1(const int* n, const int* curve, const int* skin, const int*, const int*, int* count, int* results,
            int* status, int* ier) {
    *count = *results = *status = 0;
    if (int e = host::journal::enter("GSMPMB1")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    const auto c = curve_form(*m, *curve);
    if (!c) return hm::refuse(ier, hm::err::kWrongKind, {}, {*curve});
    const auto p = carrier(*m, *skin);
    if (!p) return hm::refuse(ier, hm::err::kWrongKind, {}, {*skin});
    // A curve whose pieces all lie in the plane is on the skin already.
    bool on = true;
    // Testing coefficients covers the whole curve, not just sample points: a span stays in the
    // plane when its constant term lies there and the others are perpendicular to the normal. On z
    // = 3, (0, 0, 3) + (1, 0, 0)t passes and (0, 0, 3) + (1, 0, 0.5)t does not.
    for (const Span& s : polynomial_form(*c).spans)
        for (std::size_t k = 0; k < s.coef.size(); ++k)
            on = on && std::fabs(dot(p->normal(), k == 0 ? sub(s.coef[0], p->o) : s.coef[k])) <= 1e-12;
    // Status 2 comes with count 0 and no list, so the caller has to go on using its own curve.
    if (on) {
        *status = 2;
        return host::succeed(ier);
    }
    int made = 0;
    if (int e = hm::add_element(*m, hm::kind::kCurve, 1, polynomial_curve_block(projected(*c, *p)), &made))
        return hm::refuse(ier, e);
    // The curve is handed back inside a list. If the list cannot be made, the curve is erased
    // again, as the caller would have no number to reach it by.
    if (hm::element_list({made}, results, ier)) {
        hm::erase_element(*m, made);
        return host::kFailed;
    }
    *count = 1;
    *status = 1;
    return host::succeed(ier);
}

// start1 is written only from a declared answer; otherwise it keeps the caller's value while the
// counts are 0.
int fr1vco(const int* ref, int* start1, int*, int*, int* count1, int* count2, int* count3, int* pieces, int* ier) {
    *count1 = *count2 = *count3 = *pieces = 0;
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    const std::string key = host::kernel::key_of({*ref});
    if (host::kernel::is_declared("FR1VCO", key)) {
        // A rebuild declared for the curve: start value, three counts and the number of pieces.
        host::kernel::Played p;
        if (int e = host::kernel::play("FR1VCO", key, *m, p, 5)) return host::fail(ier, e);
        if (p.code) return host::fail(ier, p.code);
        // Checked before the outputs are written, so a refused answer leaves the counts at 0.
        if (p.ints[0] < 0 || p.ints[1] < 0 || p.ints[2] < 0 || p.ints[3] < 0)
            return hm::refuse(ier, hm::err::kBadValue, {}, {p.ints[0], p.ints[1]});
        *start1 = p.ints[0];
        *count1 = p.ints[1];
        *count2 = p.ints[2];
        *count3 = p.ints[3];
        *pieces = p.ints[4];
        return host::succeed(ier);
    }
    if (int e = host::journal::enter("FR1VCO")) return host::fail(ier, e);
    // Reference 0 (no curve) has nothing to rebuild either.
    return *ref == 0 || hm::element_arg(*m, *ref, ier) ? host::succeed(ier) : host::kFailed;
}

int fr1rco(const int* ref, const int*, const int* size, int* pieces, int*, int* count, int* ier) {
    *count = 0;
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    host::kernel::Played p;
    if (int e = host::kernel::play("FR1RCO", host::kernel::key_of({*ref}), *m, p, 1)) return host::fail(ier, e);
    if (p.code) return host::fail(ier, p.code);
    const int k = p.ints[0];
    // Guards both arrays: k may exceed neither the caller's room nor the values that follow it.
    // The answer 3, 10, 11, 12 fills three pieces when size is at least 3; 4, 10, 11 is refused,
    // as only two values follow the 4.
    if (k > *size || k > static_cast<int>(p.ints.size()) - 1) return hm::refuse(ier, hm::err::kBadValue, {}, {k, *size});
    for (int i = 0; i < k; ++i) pieces[i] = p.ints[static_cast<std::size_t>(i) + 1];
    *count = k;
    return host::succeed(ier);
}

int prxmjo(const int* ref, const int*, int* size, int* ier) {
    *size = 0;
    if (int e = host::journal::enter("PRXMJO")) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    // Reference 0 stands for no element and succeeds with size 0 instead of being looked up.
    if (*ref == 0) return host::succeed(ier);
    const hm::Word* r = hm::element_arg(*m, *ref, ier);
    if (!r) return host::kFailed;
    *size = static_cast<int>(hm::block_length(r));
    return host::succeed(ier);
}

}  // extern "C"

int girele(const int* n, const int* elem, int* a, int* overlay, int* c, int* in_set, int* e, int* ier) {
    *a = *overlay = *c = *e = 0;
    *in_set = 1;
    if (int code = host::journal::enter("GIRELE")) return host::fail(ier, code);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    // The element must exist in the model before the table is asked, so a pair kept for a number
    // the model does not hold is not reported.
    if (!hm::element_arg(*m, *elem, ier)) return host::kFailed;
    // Without an entry the defaults set above stand: overlay 0 and in_set 1.
    if (auto it = situations().find({m->serial, *elem}); it != situations().end()) {
        *overlay = it->second.first;
        *in_set = it->second.second;
    }
    return host::succeed(ier);
}
