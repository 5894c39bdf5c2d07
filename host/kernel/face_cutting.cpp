// Faces and skins cut out of supports by closed contours.
#include "host/kernel/face_cutting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/skins.h"

namespace hm = host::model;
using namespace host::kernel;

namespace {

// Where the plane crosses the box: its corners in turn around the plane's normal.
std::vector<Vec> plane_box_polygon(const PlaneForm& p, const double* box) {
    const Vec nrm = p.normal();
    std::array<Vec, 8> c{};
    // The bits of i choose the low or high bound in x, y and z. Corner 5 (binary 101) is (box[1],
    // box[2], box[5]), so box holds the two x bounds, then y, then z.
    for (int i = 0; i < 8; ++i) c[static_cast<std::size_t>(i)] = {box[i & 1], box[2 + ((i >> 1) & 1)], box[4 + ((i >> 2) & 1)]};
    auto side = [&](const Vec& q) { return dot(nrm, sub(q, p.o)); };
    std::vector<Vec> pts;
    const double size = norm(sub(c[7], c[0]));
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Each edge joins two corners that differ in one bit; taking it only from the corner
            // with that bit clear visits the 12 edges once each.
            if (i & bit) continue;
            const Vec& a = c[static_cast<std::size_t>(i)];
            const Vec& b = c[static_cast<std::size_t>(i | bit)];
            const double da = side(a), db = side(b);
            // Edges wholly on one side have no crossing. Equal distances are passed over as well,
            // which keeps the division below from being by zero; an edge lying in the plane gets
            // its ends from the neighbouring edges that leave the plane.
            if ((da > 0 && db > 0) || (da < 0 && db < 0) || da == db) continue;
            // Linear interpolation on the signed distances: da = 2 and db = -6 put the crossing at
            // 2 / 8 = 0.25 of the way from a to b.
            const Vec q = add(a, scale(sub(b, a), da / (da - db)));
            // A plane through a box corner meets several edges at that same point. The tolerance
            // scales with the box diagonal, so large and small boxes behave alike.
            const bool seen = std::any_of(pts.begin(), pts.end(), [&](const Vec& o) { return norm(sub(o, q)) <= 1e-12 * size; });
            if (!seen) pts.push_back(q);
        }
    // Fewer than three points means the plane misses the box or only touches it at a corner or
    // along an edge, which bounds no face.
    if (pts.size() < 3) return {};
    Vec mid{0, 0, 0};
    // The section of a box is convex, so the mean of its corners lies inside and the angles around
    // it put the corners in boundary order.
    for (const Vec& q : pts) mid = add(mid, scale(q, 1.0 / static_cast<double>(pts.size())));
    const Vec e1 = unit(p.u), e2 = cross(nrm, e1);
    auto angle = [&](const Vec& q) { return std::atan2(dot(sub(q, mid), e2), dot(sub(q, mid), e1)); };
    std::sort(pts.begin(), pts.end(), [&](const Vec& a, const Vec& b) { return angle(a) < angle(b); });
    return pts;
}

// The largest distance from points along curve a to curve b.
double farthest_from(const CurveForm& a, const CurveForm& b) {
    // Counting both ends, 33 points are measured on each segment, so the result is a sampled
    // maximum. It also runs one way only: it tells how far a strays from b, not how far b strays
    // from a.
    constexpr int kSamplesPerSegment = 32;
    double far = 0;
    for (int i = 1; i <= a.segments(); ++i)
        for (int k = 0; k <= kSamplesPerSegment; ++k)
            far = std::max(far, nearest_on_curve(b, a.point(i, double(k) / kSamplesPerSegment)).distance);
    return far;
}

// One new single curve (3) through curves one after the other.
int chain_curve(hm::Model& m, std::span<const int> curves, int* curve) {
    // Spans are appended in the order given, with no test that one curve ends where the next
    // begins; the caller must pass them already in sequence. One curve without a form stops the
    // work before an element is added.
    CurveForm all;
    for (int c : curves) {
        const auto f = curve_form(m, c);
        if (!f) return hm::err::kWrongKind;
        all.spans.insert(all.spans.end(), f->spans.begin(), f->spans.end());
    }
    return hm::add_element(m, hm::kind::kCurve, 1, polynomial_curve_block(all), curve);
}

}  // namespace

extern "C" {

int klupln(const int* plane, const double* box, int* face, int* ier) {
    *face = 0;
    if (int e = host::journal::enter("KLUPLN")) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    const auto p = plane_form(*m, *plane);
    // Having a plane form is not enough: the element itself must be a plane. The form is tested
    // first, so the record's header is read only for an element that gave one.
    if (!p || hm::header(hm::record(*m, *plane)).type != hm::kind::kPlane)
        return hm::refuse(ier, hm::err::kWrongKind, {}, {*plane});
    const std::vector<Vec> corners = plane_box_polygon(*p, box);
    if (corners.empty()) return hm::refuse(ier, hm::err::kBadValue, {}, {*plane});
    std::vector<int> sides;
    // Undoes the lines made so far, so a failure in the middle leaves no stray sides in the model.
    auto drop_sides = [&] {
        for (int s : sides) hm::erase_element(*m, s);
    };
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec& a = corners[i];
        // The modulus joins the last corner back to the first, which closes the outline the face
        // needs.
        const Vec& b = corners[(i + 1) % corners.size()];
        int line = 0;
        if (int code = hm::make_line(*m, a.data(), 1, b.data(), 1, &line)) {
            drop_sides();
            return hm::refuse(ier, code);
        }
        hm::set_parent(*m, line, *plane);
        sides.push_back(line);
    }
    if (int code = hm::make_face(*m, *plane, sides, face)) {
        drop_sides();
        return hm::refuse(ier, code);
    }
    return host::succeed(ier);
}

int gsfgbd(const int* n, const int* support, int* list, int* ier) {
    *list = 0;
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    const hm::Word* r = hm::element_arg(*m, *support, ier);
    if (!r) return host::kFailed;
    // Only a face is worked out here; any other support is answered from declared results. The two
    // paths enter the journal separately, play doing it for this one, so an enter placed before
    // the branch would record the call twice.
    if (hm::header(r).type != hm::kind::kFace) {
        Played p;  // the play goes through the journal
        if (int e = play("GSFGBD", key_of({*support}), *m, p)) return host::fail(ier, e);
        // The caller has room for one handle, so the first list is handed over and the rest are
        // freed. This runs before the code is looked at, so the extra lists are released even when
        // the play reports a failure.
        for (std::size_t k = 0; k < p.lists.size(); ++k) {
            int h = p.lists[k], ignored = 0;
            if (k == 0) *list = h;
            else gusend(&h, &ignored);
        }
        if (p.code) return host::fail(ier, p.code);
        return host::succeed(ier);
    }
    if (int e = host::journal::enter("GSFGBD")) return host::fail(ier, e);
    int basis = 0;
    std::vector<int> boundary;
    if (!hm::face_parts(*m, *support, basis, boundary) || boundary.empty())
        return hm::refuse(ier, hm::err::kWrongKind, {}, {*support});
    // A face has one boundary loop here: one curve around it.
    int loop = 0;
    // From here the new curve is in the model and belongs to this call until the list holds it.
    if (int code = chain_curve(*m, boundary, &loop)) return hm::refuse(ier, code);
    const int four = 4;
    int at = 0;
    // The push is tried only if the list was made. If either fails, the list is freed, its handle
    // zeroed and the curve erased, so the caller has nothing to clean up.
    if (gusini(&four, list, ier) || guspus(list, &loop, &at, ier)) {
        int ignored = 0;
        if (*list) gusend(list, &ignored);
        *list = 0;
        hm::erase_element(*m, loop);
        return host::kFailed;
    }
    return host::succeed(ier);
}

int gscccv(const int* n, const int* count, const int* curves, int* curve, int* ier) {
    *curve = 0;
    if (int e = host::journal::enter("GSCCCV")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    // The count comes straight from the caller and sets how far the array is read, so it is
    // bounded first: at least one curve, and no more than the model has elements.
    if (*count < 1 || *count > m->elements()) return hm::refuse(ier, hm::err::kBadValue, {}, {*count});
    if (int e = chain_curve(*m, std::span<const int>(curves, std::size_t(*count)), curve)) return hm::refuse(ier, e);
    return host::succeed(ier);
}

int wsdagw(const int* n, const int* first, const int* second, double* distance, double* x, double* y, int* ier) {
    *distance = *x = *y = 0;
    if (int e = host::journal::enter("WSDAGW")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    const auto a = curve_form(*m, *first);
    if (!a) return hm::refuse(ier, hm::err::kWrongKind, {}, {*first});
    const auto b = curve_form(*m, *second);
    if (!b) return hm::refuse(ier, hm::err::kWrongKind, {}, {*second});
    *distance = std::max(farthest_from(*a, *b), farthest_from(*b, *a));
    return host::succeed(ier);
}

int mbueff(const int* ref, int* ier) {
    if (int e = host::journal::enter("MBUEFF")) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    if (!hm::element_arg(*m, *ref, ier)) return host::kFailed;
    // The element was checked above, so a code here comes from the erasing itself and is passed on
    // as the refusal.
    if (int code = hm::erase_element(*m, *ref)) return hm::refuse(ier, code);
    return host::succeed(ier);
}

int tobtbc3(const int*, const int* skin, const int*, const int*, const int*, const int* curve, int* op, int*,
            int* kept, int* total, int* ier) {
    *op = *kept = *total = 0;
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    Played p;
    if (int e = play("TOBTBC3", key_of({*skin, *curve}), *m, p, 2)) return host::fail(ier, e);
    // As in gsfgbd, the first list goes to the caller and the others are freed before the code is
    // examined.
    for (std::size_t k = 0; k < p.lists.size(); ++k) {
        int h = p.lists[k], ignored = 0;
        if (k == 0) *kept = h;
        else gusend(&h, &ignored);
    }
    // Pads with zeros when fewer than two integers were declared, so both reads below stay in
    // range and a missing value comes out as 0.
    p.ints.resize(2);
    *total = p.ints[0];
    *op = p.ints[1];
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

}  // extern "C"
