// Services on the supports of structure parts: points and normals, surface evaluation, parallel
// planes, inversions and surface descriptions.
#include "host/kernel/support_services.h"

#include <vector>

#include "host/journal/journal.h"
#include "host/model/attached_records.h"
#include "host/kernel/curve_forms.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

namespace hm = host::model;
using host::kernel::Vec;

namespace {

// The centre of the points of a face's boundary curves.
bool planar_face_centre(const hm::Model& m, int face, Vec& centre) {
    // The mean is taken over polyline points, not over the face's area, so a curve that is divided
    // finely pulls the centre towards itself. A corner shared by two boundary curves counts once
    // for each curve that returns it: for a square of four lines giving two ends each, eight
    // points are summed and divided by 8, which still gives the middle.
    int basis = 0;
    std::vector<int> boundary;
    if (!hm::face_parts(m, face, basis, boundary)) return false;
    Vec sum{0, 0, 0};
    int n = 0;
    for (int e : boundary)
        for (const auto& p : hm::element_polyline(m, e)) {
            sum = host::kernel::add(sum, p);
            ++n;
        }
    // Without points there is nothing to divide by; centre then keeps the caller's value.
    if (n == 0) return false;
    centre = host::kernel::scale(sum, 1.0 / n);
    return true;
}

// Tries the element as a plane first, then as a skin or a face resting on a planar basis. Both
// outputs are written only on the paths that return true, since planar_face_centre sets the point
// last and nothing after it can fail.
bool support_point(const hm::Model& m, int elem, Vec& point, Vec& normal) {
    if (const auto plane = host::kernel::plane_form(m, elem)) {
        point = plane->o;
        normal = plane->normal();
        return true;
    }
    const hm::Word* r = hm::record(m, elem);
    if (!r) return false;
    const int type = hm::header(r).type;
    int face = elem, sense = 1;
    if (type == hm::kind::kSkin) {
        // The first face alone stands for the whole skin; the other faces may be oriented
        // otherwise and are not looked at.
        std::vector<hm::SkinFace> faces;
        if (!hm::skin_faces(m, elem, faces) || faces.empty()) return false;
        face = faces[0].face;
        sense = faces[0].sense;
    } else if (type != hm::kind::kFace) {
        return false;
    }
    int basis = 0;
    std::vector<int> boundary;
    if (!hm::face_parts(m, face, basis, boundary)) return false;
    const auto plane = host::kernel::plane_form(m, basis);
    if (!plane || !planar_face_centre(m, face, point)) return false;
    // The normal belongs to the basis plane, and the sense turns it for a skin's face: a basis
    // normal (0,0,1) with sense -1 gives (0,0,-1). A face given directly keeps sense 1, hence the
    // basis normal as it is.
    normal = host::kernel::scale(plane->normal(), sense);
    return true;
}

}  // namespace

extern "C" {

int cnpsin(const int* elem, double* point, double* normal, int* ier) {
    if (int e = host::journal::enter("CNPSIN")) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    // Results go to locals first, so the caller's arrays stay untouched when the support is
    // refused.
    Vec p{}, nv{};
    if (!support_point(*m, *elem, p, nv)) return hm::refuse(ier, hm::err::kWrongKind, {}, {*elem});
    std::copy(p.begin(), p.end(), point);
    std::copy(nv.begin(), nv.end(), normal);
    return host::succeed(ier);
}

int gsoibp(const int* n, const int* surface, const int* index_u, const double* u, const int* index_v,
           const double* v, const int* order, double* values, double* second, int* ier) {
    (void)index_u;
    (void)index_v;
    (void)second;
    if (int e = host::journal::enter("GSOIBP")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    const auto plane = host::kernel::plane_form(*m, *surface);
    if (!plane) return hm::refuse(ier, hm::err::kWrongKind, {}, {*surface});
    // The order is only checked for range. All 21 values are written whatever it is, so the
    // caller's array needs that room even for order 1.
    if (*order < 1 || *order > 3) return hm::refuse(ier, hm::err::kBadValue, {}, {*order});
    // The zeros at values 9 to 17 are left standing as the answer: on a plane the three second
    // derivatives vanish.
    std::fill(values, values + 21, 0.0);
    const Vec p = plane->point(*u, *v), nv = plane->normal();
    std::copy(p.begin(), p.end(), values);
    std::copy(plane->u.begin(), plane->u.end(), values + 3);
    std::copy(plane->v.begin(), plane->v.end(), values + 6);
    std::copy(nv.begin(), nv.end(), values + 18);
    return host::succeed(ier);
}

// The new plane takes its origin from the point and both axes from the given plane, so it is
// parallel and keeps the direction of the normal.
int gspopo(const int* n, const int* point, const int* plane, int* result, int* ier) {
    *result = 0;
    if (int e = host::journal::enter("GSPOPO")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    const auto f = host::kernel::plane_form(*m, *plane);
    const auto at = host::kernel::segment_of(*m, *point);
    if (!f) return hm::refuse(ier, hm::err::kWrongKind, {}, {*plane});
    if (!at) return hm::refuse(ier, hm::err::kWrongKind, {}, {*point});
    const std::array<double, 9> def{at->a[0], at->a[1], at->a[2], f->u[0], f->u[1], f->u[2], f->v[0], f->v[1], f->v[2]};
    if (int e = hm::make_plane(*m, def, result)) return hm::refuse(ier, e);
    return host::succeed(ier);
}

int skwins(const int* skin, void* work, int* ier) {
    (void)work;
    if (int e = host::journal::enter("SKWINS")) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    hm::Word* r = hm::kind_arg(*m, *skin, hm::kind::kSkin, 0, ier);
    if (!r) return host::kFailed;
    std::vector<hm::SkinFace> faces;
    if (!hm::skin_faces(*m, *skin, faces)) return hm::refuse(ier, hm::err::kWrongKind, {}, {*skin});
    // The word at index 0 is not a face entry, so face k sits at index k + 1, in the order in
    // which skin_faces lists them. Only part of each word is rewritten, and the rest of the entry
    // stays.
    auto b = hm::block(r);
    for (std::size_t k = 0; k < faces.size(); ++k) hm::set32(b[1 + k], 4, -faces[k].sense);
    return host::succeed(ier);
}

int moddes(const int* ref, const int* kind, const int* count, const double* values, const int* flag, void* work,
           int* ier) {
    (void)flag;
    (void)work;
    if (int e = host::journal::enter("MODDES", std::to_string(*kind))) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    hm::Word* r = hm::element_arg(*m, *ref, ier);
    if (!r) return host::kFailed;
    // Tested before any word is built, so a negative count is refused rather than passing as an
    // empty description.
    if (*count < 0) return hm::refuse(ier, hm::err::kBadValue, {}, {*count});
    std::vector<hm::Word> words;
    for (int k = 0; k < *count; ++k) words.push_back(hm::real_word(values[k]));
    if (*kind == kDataBlock) {
        auto b = hm::block(r);
        // A shorter list is accepted: only the first count words change and the rest of the block
        // keeps its values. The block itself is never resized here.
        if (words.size() > b.size()) return hm::refuse(ier, hm::err::kBadValue, {}, {*count});
        std::copy(words.begin(), words.end(), b.begin());
        return host::succeed(ier);
    }
    if (*kind == kIsoparametricBlock) {
        // The block is replaced where the element has one and created otherwise, so this kind
        // succeeds on an element that had none.
        if (!hm::replace_element_block(*m, *ref, *kind, words)) hm::set_element_block(*m, *ref, *kind, words);
        return host::succeed(ier);
    }
    // Another description is rewritten only where the element has one.
    if (*kind > 0 && hm::replace_element_block(*m, *ref, *kind, words)) return host::succeed(ier);
    return hm::refuse(ier, hm::err::kBadValue, {}, {*kind});
}

int reosrf(const int* ref, double* values, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("REOSRF")) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    const auto f = host::kernel::plane_form(*m, *ref);
    if (!f) return hm::refuse(ier, hm::err::kWrongKind, {}, {*ref});
    // The reversed surface covers the same region with u running backwards: o + u + s(-u) equals o
    // + (1 - s)u. With o = (0,0,0) and u = (2,0,0) the new origin is (2,0,0) and the axis
    // (-2,0,0), so s = 0.25 reaches x = 1.5, formerly at 0.75. Negating one axis also turns the
    // normal over.
    const Vec o = host::kernel::add(f->o, f->u), u = host::kernel::scale(f->u, -1.0);
    const auto out = hm::plane_record({o, u, f->v});
    std::copy(out.begin(), out.end(), values);
    *count = 9;
    return host::succeed(ier);
}

int surdes(const int* ref, const int* mode, int* ier) {
    (void)mode;
    if (int e = host::journal::enter("SURDES")) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    // Only the reference is checked; element_arg is handed ier for the failure, so the return
    // value is all that is left to choose here.
    return hm::element_arg(*m, *ref, ier) ? host::succeed(ier) : host::kFailed;
}

int lecnfi(const int* ref, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("LECNFI")) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    if (!hm::element_arg(*m, *ref, ier)) return host::kFailed;
    *count = hm::attached_count(*m, *ref);
    return host::succeed(ier);
}

int famile(const int* ref, int* ier) {
    if (int e = host::journal::enter("FAMILE")) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    return hm::element_arg(*m, *ref, ier) ? host::succeed(ier) : host::kFailed;
}

int gspatc(const int* ref, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("GSPATC")) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    const hm::Word* r = hm::kind_arg(*m, *ref, hm::kind::kSurface, 0, ier);
    if (!r) return host::kFailed;
    const auto b = hm::block(r);
    // The planar form is decided from the header, without reading the block. For another form an
    // empty block leaves the count at 0 and the call still succeeds.
    if (hm::header(r).form == hm::kind::kPlanarForm) *count = 1;
    else if (!b.empty()) *count = hm::get16(b[0], 0);
    return host::succeed(ier);
}

}  // extern "C"
