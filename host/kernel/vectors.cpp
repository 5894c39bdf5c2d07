// Scalar products and the normals of planar skins; the ends of curve chains.
#include "host/kernel/vectors.h"

#include <cmath>
#include <limits>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/kernel/distances.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/callconv.h"
#include <string>
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

namespace host::kernel {
namespace {

// The plane of a face's basis: origin and unit normal; false for a basis of another kind.
bool face_plane(const model::Model& m, int face, Vec& origin, Vec& normal) {
    int basis = 0;
    std::vector<int> boundary;
    if (!model::face_parts(m, face, basis, boundary)) return false;
    model::PlaneAxes a;
    if (!model::planar_axes(m, basis, a)) return false;
    // The normal is first axis x second axis, so its sense follows the order of the axes.
    const Vec n{a.u[1] * a.v[2] - a.u[2] * a.v[1], a.u[2] * a.v[0] - a.u[0] * a.v[2],
                a.u[0] * a.v[1] - a.u[1] * a.v[0]};
    const double len = std::sqrt(dot(n, n));
    // Parallel or zero axes span no plane; refusing them here also avoids dividing by zero.
    if (!(len > 0.0)) return false;
    origin = a.origin;
    normal = {n[0] / len, n[1] / len, n[2] / len};
    return true;
}

}  // namespace

// Nearness is measured to each face's unbounded plane, not to the face within its boundary. When
// the result is false, normal is left untouched.
bool planar_normal(const model::Model& m, int element, const Vec& point, Vec& normal) {
    std::vector<int> faces;
    std::vector<model::SkinFace> skin;
    // An element that is not a skin is tried as a single face.
    if (model::skin_faces(m, element, skin)) {
        for (const auto& f : skin) faces.push_back(f.face);
    } else {
        faces.push_back(element);
    }
    double best = std::numeric_limits<double>::infinity();
    for (int f : faces) {
        Vec o, n;
        // A face that is not planar is passed over, so a mixed skin still gets the normal of its
        // nearest planar face.
        if (!face_plane(m, f, o, n)) continue;
        const double d = std::fabs(dot(sub(point, o), n));
        // The strict comparison keeps the first face when two planes are equally near.
        if (d < best) {
            best = d;
            normal = n;
        }
    }
    // Still infinite means that no face supplied a plane.
    return best < std::numeric_limits<double>::infinity();
}

int chain_end(const model::Model& m, const std::vector<int>& chain, int end, double tolerance, Vec& at, Vec& tangent,
              int* element) {
    *element = 0;
    // The refused end number goes out through element, so that the caller can name it in its
    // error.
    if (end != 1 && end != 2) return *element = end, model::err::kBadValue;
    if (chain.empty()) return model::err::kBadValue;
    std::vector<CurveForm> forms;
    // Every curve of the chain is converted, not just the end one, so one bad element in the
    // middle refuses the whole chain. forms keeps the order of chain, and both are indexed alike
    // below.
    for (int c : chain) {
        auto f = curve_form(m, c);
        if (!f || f->spans.empty()) return *element = c, model::err::kWrongKind;
        forms.push_back(std::move(*f));
    }
    // Segments count from 1 and their parameter runs from 0 to 1, so a curve starts at (1, 0) and
    // ends at (segments(), 1).
    const auto first = [](const CurveForm& c) { return c.point(1, 0); };
    const auto last = [](const CurveForm& c) { return c.point(c.segments(), 1); };
    const auto meets = [&](const Vec& p, const CurveForm& c) {
        return norm(sub(p, first(c))) <= tolerance || norm(sub(p, last(c))) <= tolerance;
    };
    // The chain runs from its first curve to its last: the end curve runs its own way when its far
    // end (from the chain's end) meets the neighbouring curve, the other way when its near end does.
    const std::size_t n = forms.size();
    const CurveForm& c = end == 1 ? forms.front() : forms.back();
    bool own_way = true;
    if (n > 1) {
        const CurveForm& next = end == 1 ? forms[1] : forms[n - 2];
        const Vec far = end == 1 ? last(c) : first(c), near = end == 1 ? first(c) : last(c);
        // The far end is tried first, so where both ends meet the neighbour, as in a closed chain
        // of two curves, the curve runs its own way.
        if (meets(far, next))
            own_way = true;
        else if (meets(near, next))
            own_way = false;
        else
            return *element = end == 1 ? chain[1] : chain[n - 2], model::err::kBadValue;
    }
    // The wanted end is the curve's own start for end 1 run its own way or end 2 run reversed. Say
    // A goes from 0 to 5 and B from 10 to 5: at end 2, B's last point meets A, so own_way is false
    // and the chain ends at B's start, 10.
    const bool at_start = (end == 1) == own_way;
    at = at_start ? first(c) : last(c);
    const Vec d = at_start ? c.derivative(1, 0) : c.derivative(c.segments(), 1);
    // A reversed curve is travelled against its derivative, so the sign flips to give the
    // direction of the chain.
    tangent = unit(own_way ? d : scale(d, -1));
    // A curve with no direction at that end is refused, since there is no unit tangent to give.
    if (norm(tangent) == 0) return *element = end == 1 ? chain.front() : chain.back(), model::err::kWrongKind;
    return 0;
}

}  // namespace host::kernel

extern "C" {

int gumsca(const double* a, const double* b, const int* n, double* result) {
    double s = 0.0;
    for (int i = 0; i < *n; ++i) s += a[i] * b[i];
    *result = s;
    return 0;
}

int gumvec(const double* a, const double* b, double* result) {
    // All three components are computed before any is stored, since result may share memory with a
    // or b.
    const double r[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    for (int i = 0; i < 3; ++i) result[i] = r[i];
    return 0;
}

int gumve2(const double* a, const double* b, double* result) { return gumvec(a, b, result); }

int gumat6(const double* placement, const double* point, double* result) {
    double r[3];
    // The values 0 to 2 are the image of the first axis, 3 to 5 and 6 to 8 those of the others,
    // and 9 to 11 the translation. An identity linear part with translation (1, 2, 3) takes (5, 0,
    // 0) to (6, 2, 3).
    for (int i = 0; i < 3; ++i)
        r[i] = placement[i] * point[0] + placement[3 + i] * point[1] + placement[6 + i] * point[2] + placement[9 + i];
    for (int i = 0; i < 3; ++i) result[i] = r[i];
    return 0;
}

// The points come from what is declared for the face; the two unnamed arguments, sag and length,
// do not influence them.
int gcwtri(const int* n, const int* face, const double*, const double*, int* count, int* handle, int* index,
           int* ier) {
    *count = *handle = *index = 0;
    host::model::Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    host::kernel::Played p;
    if (int e = host::kernel::play("GCWTRI", std::to_string(*face), *m, p)) return host::fail(ier, e);
    // The reals must form whole points of three; a remainder is refused before anything is
    // allocated.
    if (p.reals.size() % 3 != 0) return host::fail(ier, host::post_error(host::kernel::kNotDeclared, {"GCWTRI"}));
    const int points = static_cast<int>(p.reals.size() / 3), values = 3 * points;
    // No points is a success without an array: handle and index stay 0, so there is nothing to
    // release.
    if (values == 0) return host::succeed(ier);
    const void* base = host::table_anchor();
    if (gialr8(base, &values, handle, index, ier)) return host::kFailed;
    // The index from gialr8 counts from 0 relative to the anchor, while table_at takes a 1-based
    // item, hence the + 1.
    double* out = host::table_at<double>(base, *index + 1, sizeof(double));
    for (int k = 0; k < values; ++k) out[k] = p.reals[static_cast<std::size_t>(k)];
    *count = points;
    return host::succeed(ier);
}

int sksbnm(const int* element, const int* point, double* normal, int* ier) {
    normal[0] = normal[1] = normal[2] = 0.0;
    if (int e = host::journal::enter("SKSBNM")) return host::fail(ier, e);
    host::model::Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    const auto at = host::kernel::segment_of(*m, *point);
    // A point comes back from segment_of as a segment whose two ends are equal; a real line is
    // refused.
    if (!at || at->a != at->b) return host::model::refuse(ier, host::model::err::kWrongKind, {}, {*point});
    host::kernel::Vec n{};
    if (!host::kernel::planar_normal(*m, *element, at->a, n))
        return host::model::refuse(ier, host::model::err::kWrongKind, {}, {*element});
    for (int k = 0; k < 3; ++k) normal[k] = n[std::size_t(k)];
    return host::succeed(ier);
}

int sksmpl(const int* chain, const int* end, int* point, double* tangent, int* ier) {
    *point = 0;
    tangent[0] = tangent[1] = tangent[2] = 0.0;
    int size = 0, count = 0, first = 0;
    const int one = 1;
    if (gusinf(chain, &size, &count, ier)) return host::kFailed;
    // The first curve is read ahead because it is part of the key. For an empty chain first stays
    // 0.
    if (count > 0 && host::read_handle(*chain, one, &first, ier)) return host::kFailed;
    host::model::Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    const std::string key = host::kernel::key_of({first, *end});
    // Without a declaration the result is computed from the chain and this branch returns; a
    // declared one is played below.
    if (!host::kernel::is_declared("SKSMPL", key)) {
        if (int e = host::journal::enter("SKSMPL", key)) return host::fail(ier, e);
        std::vector<int> curves;
        for (int i = 1; i <= count; ++i) {
            int c = 0;
            if (host::read_handle(*chain, i, &c, ier)) return host::kFailed;
            curves.push_back(c);
        }
        const int slot = host::model::current();
        double curve_tol = 0, point_tol = 0, infinity = 0, sag = 0, distance = 0;
        // Of these five values only the point tolerance is used, as the distance within which
        // neighbouring curves meet.
        if (girtol(&slot, &curve_tol, &point_tol, &infinity, &sag, &distance, ier)) return host::kFailed;
        host::kernel::Vec at{}, t{};
        int bad = 0;
        if (int e = host::kernel::chain_end(*m, curves, *end, point_tol, at, t, &bad))
            return host::model::refuse(ier, e, {}, {bad});
        // The point is made only after chain_end has succeeded, so a refused chain adds no element
        // to the model.
        if (int e = host::model::make_point(*m, at.data(), point)) return host::fail(ier, e);
        for (std::size_t k = 0; k < 3; ++k) tangent[k] = t[k];
        return host::succeed(ier);
    }
    host::kernel::Played p;
    if (int e = host::kernel::play("SKSMPL", key, *m, p)) return host::fail(ier, e);
    *point = !p.made.empty() ? p.made.front() : 0;
    // Bounded by what the declaration holds; components it does not give stay 0.
    for (std::size_t k = 0; k < 3 && k < p.reals.size(); ++k) tangent[k] = p.reals[k];
    // The caller receives only a point and a tangent, so the lists that came with the declaration
    // are passed to gusend here. Its status goes to ignored, which leaves ier alone.
    for (int h : p.lists) {
        int ignored = 0;
        gusend(&h, &ignored);
    }
    // A declared error is reported last, after the outputs are filled and the lists dealt with, so
    // the caller can get a point and a tangent together with a failure.
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

}  // extern "C"
