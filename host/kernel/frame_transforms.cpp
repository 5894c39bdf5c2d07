// Transformations, transformation elements and the frames of a part.
#include "host/kernel/frame_transforms.h"

#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/kernel/matrix_services.h"
#include "host/kernel/parametric_solids.h"
#include "host/model/internal.h"
#include "host/model/skins.h"

namespace {

namespace hm = host::model;
namespace hk = host::kernel;

// A transformation block is 12 reals followed by the name at 8 characters a word: 12 + 72 / 8 = 21
// words. The reals are nine of rotation, then three of translation.
constexpr std::size_t kValues = 12, kNameChars = 72;

// The current transformation by model serial: the host keeps it per model.
std::map<std::uint64_t, int>& current_transformations() {
    // One map shared by girctr, gicctr and giwtra, and emptied by reset_transformations. An entry
    // can outlive its element, so a number read from it must be checked against the model before
    // use.
    static std::map<std::uint64_t, int> current;
    return current;
}

// The 12 values of a live transformation element, or nullptr (the refusal posted).
const hm::Word* transformation_values(hm::Model& m, int t, int* ier) {
    hm::Word* r = hm::kind_arg(m, t, hk::kTransformationType, 0, ier);
    if (!r) return nullptr;
    // Only the 12 values are required; a block without the name part is still accepted.
    if (hm::block_length(r) < kValues) {
        hm::refuse(ier, hm::err::kModelBroken, {"transformation"}, {t});
        return nullptr;
    }
    // This points into the model's own block, so the values should be read out before the model is
    // changed, as transformed_copy does.
    return hm::block(r).data();
}

void write(std::span<hm::Word> b, std::size_t at, const std::array<double, 3>& v) {
    // There is no bounds test here or in read: the caller must know that at + 2 lies inside the
    // block.
    for (std::size_t k = 0; k < 3; ++k) hm::set_real(b[at + k], v[k]);
}
std::array<double, 3> read(std::span<const hm::Word> b, std::size_t at) {
    return {hm::get_real(b[at]), hm::get_real(b[at + 1]), hm::get_real(b[at + 2])};
}

// Transforms a block in place: 0, or kWrongKind for a kind this kernel cannot move.
int transform_block(int type, int form, std::span<hm::Word> b, const double* t) {
    using host::kernel::apply_direction;
    using host::kernel::apply_point;
    // Each branch tests the block size along with the kind, so a block too short for its layout
    // falls through to kWrongKind at the end instead of being read past its end.
    if (type == hm::kind::kPoint && b.size() >= 3) {
        const auto p = read(b, 0);
        write(b, 0, apply_point(t, p.data()));
        return 0;
    }
    // Layout: two parameters in words 0 and 1, the unit direction in 2 to 4, the origin in 5 to 7.
    if (type == hm::kind::kLine && b.size() >= 8) {
        // Parameters are lengths along the unit direction: a scaled direction scales them.
        const auto d = read(b, 2), o = read(b, 5);
        auto nd = apply_direction(t, d.data());
        const double len = std::sqrt(nd[0] * nd[0] + nd[1] * nd[1] + nd[2] * nd[2]);
        // Written as a negation so that a NaN length is refused as well as a zero one. Nothing has
        // been stored yet at this point.
        if (!(len > 0.0)) return hm::err::kBadValue;
        for (double& x : nd) x /= len;
        // With a scale of 2, the direction (1, 0, 0) becomes (2, 0, 0) and len is 2; the unit
        // direction is stored and the parameters 0 and 5 become 0 and 10, so the ends land on the
        // images of the old ends.
        hm::set_real(b[0], hm::get_real(b[0]) * len);
        hm::set_real(b[1], hm::get_real(b[1]) * len);
        write(b, 2, nd);
        write(b, 5, apply_point(t, o.data()));
        return 0;
    }
    // This form has to be caught before the general plane branch below, which reads its axes
    // through plane_axes_of.
    if (type == hm::kind::kPlane && form == hm::kind::kBplaneForm && b.size() >= 9) {
        // A background plane keeps its origin and axes one after the other.
        const auto o = read(b, 0), u = read(b, 3), v = read(b, 6);
        write(b, 0, apply_point(t, o.data()));
        // The axes are not brought back to unit length: a scaling transformation scales them too.
        write(b, 3, apply_direction(t, u.data()));
        write(b, 6, apply_direction(t, v.data()));
        return 0;
    }
    // plane_axes_of both fills a and decides whether the block can be read; when it cannot,
    // control goes on to the later branches and ends in kWrongKind.
    if (hm::PlaneAxes a; (type == hm::kind::kPlane || (type == hm::kind::kSurface && form == hm::kind::kPlanarForm)) &&
                         hm::plane_axes_of(b, a)) {
        hm::store_plane_axes(b, {apply_point(t, a.origin.data()), apply_direction(t, a.u.data()),
                                 apply_direction(t, a.v.data())});
        return 0;
    }
    if (type == hm::kind::kCurve && form == 1 && b.size() >= 4) {
        // Polynomial pieces sum c[k] s^k: the constant term moves as a point, the others as
        // directions.
        const int pieces = hm::get16(b[3], 0);
        // The piece count is a 16-bit field of word 3 and the pieces follow from word 4, each
        // giving its own length, so they can only be walked in order.
        if (pieces < 1) return hm::err::kBadValue;
        std::size_t at = 4;
        for (int j = 0; j < pieces; ++j) {
            if (at >= b.size()) return hm::err::kBadValue;
            const int length = hm::get16(b[at], 0), order = hm::get16(b[at], 2);
            const auto n = static_cast<std::size_t>(order);
            // A piece is one header word, 3 * order coefficients and three more words. For order 4
            // the length must be 16, with x in words 1 to 4, y in 5 to 8 and z in 9 to 12 of the
            // piece. A bad piece may be met after earlier ones were moved, so callers pass a copy
            // of the block, not the model's own.
            if (order < 1 || length != 3 * order + 4 ||
                at + static_cast<std::size_t>(length) > b.size())
                return hm::err::kBadValue;
            for (std::size_t k = 0; k < n; ++k) {
                const double c[3] = {hm::get_real(b[at + 1 + k]), hm::get_real(b[at + 1 + n + k]),
                                     hm::get_real(b[at + 1 + 2 * n + k])};
                // Were the translation added to every coefficient, it would be counted again with
                // each power of s: at s = 1 an order 4 piece would shift four times.
                const auto moved = k == 0 ? apply_point(t, c) : apply_direction(t, c);
                for (std::size_t i = 0; i < 3; ++i) hm::set_real(b[at + 1 + i * n + k], moved[i]);
            }
            at += static_cast<std::size_t>(length);
        }
        return 0;
    }
    if (type == hm::kind::kCircle && b.size() >= 14) {
        // The plane is three columns (origin, first and second axis) of three rows: the origin
        // moves as a point, the axes turn as directions; then the centre moves.
        for (std::size_t col = 0; col < 3; ++col) {
            // Column col of the row-wise plane is found at words col, 3 + col and 6 + col; the
            // centre follows in words 9 to 11.
            const double c[3] = {hm::get_real(b[col]), hm::get_real(b[3 + col]), hm::get_real(b[6 + col])};
            const auto moved = col == 0 ? apply_point(t, c) : apply_direction(t, c);
            for (std::size_t row = 0; row < 3; ++row) hm::set_real(b[3 * row + col], moved[row]);
        }
        const auto c = read(b, 9);
        write(b, 9, apply_point(t, c.data()));
        return 0;
    }
    return hm::err::kWrongKind;
}

}  // namespace

namespace host::kernel {

// Row j of t is the image of axis j, so the vector multiplies from the left. For a quarter turn
// about z, with rows (0, 1, 0), (-1, 0, 0) and (0, 0, 1), the direction (1, 0, 0) gives (0, 1, 0).
// The length is not normalised.
std::array<double, 3> apply_direction(const double* t, const double* d) noexcept {
    std::array<double, 3> r{};
    for (int j = 0; j < 3; ++j) r[j] = d[0] * t[j] + d[1] * t[3 + j] + d[2] * t[6 + j];
    return r;
}

// The linear part is the same as for a direction; the translation in t[9] to t[11] is added after
// it, so it is not itself rotated.
std::array<double, 3> apply_point(const double* t, const double* p) noexcept {
    auto r = apply_direction(t, p);
    for (int j = 0; j < 3; ++j) r[j] += t[9 + j];
    return r;
}

void reset_transformations() noexcept {
    // Forgets the current transformation of every model at once; the transformation elements
    // themselves stay.
    current_transformations().clear();
}

}  // namespace host::kernel

extern "C" {

int ynactt(const int* dimension, const double* axes_a, const double* origin_a, const double* axes_b,
           const double* origin_b, double* rotation, double* translation, int* ier) {
    if (int e = host::journal::enter("YNACTT")) return host::fail(ier, e);
    // The dimension is accepted only as 3, since the loops below are written for three axes of
    // three components.
    if (*dimension != 3) return hm::refuse(ier, hm::err::kBadValue, {}, {*dimension});
    // The image of e_j: sum over i of (axis A_i)_j axis B_i; the origin of A goes to that of B.
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) {
            // Going from A's frame to coordinates by dot products holds only when A's axes are
            // orthonormal. When A is the absolute frame, the rows of the rotation are simply B's
            // axes. The outputs must not overlap the input axes, which are still being read while
            // rotation is written.
            double s = 0;
            for (int i = 0; i < 3; ++i) s += axes_a[3 * i + j] * axes_b[3 * i + k];
            rotation[3 * j + k] = s;
        }
    for (int k = 0; k < 3; ++k) {
        // The rotation turns about the absolute origin and so carries A's origin along; the
        // translation makes up the rest. Without rotation, origins (1, 0, 0) and (5, 0, 0) give a
        // translation of (4, 0, 0).
        const double moved = origin_a[0] * rotation[k] + origin_a[1] * rotation[3 + k] +
                             origin_a[2] * rotation[6 + k];
        translation[k] = origin_b[k] - moved;
    }
    return host::succeed(ier);
}

int ynawrt(const double* point, const double* direction, const double* angle, double* rotation,
           double* translation, int* ier) {
    if (int e = host::journal::enter("YNAWRT")) return host::fail(ier, e);
    // matrot takes the direction first and the point second, the reverse of this function's own
    // argument order.
    const double axis[6] = {direction[0], direction[1], direction[2], point[0], point[1], point[2]};
    double m[kValues] = {};
    // matrot's own code 1 is turned into the host's kBadValue; other codes pass through. The
    // result goes to a local matrix first, so a refusal leaves the caller's rotation and
    // translation unwritten.
    if (int e = matrot(axis, angle, m)) return hm::refuse(ier, e == 1 ? hm::err::kBadValue : e);
    for (std::size_t k = 0; k < 9; ++k) rotation[k] = m[k];
    for (std::size_t k = 0; k < 3; ++k) translation[k] = m[9 + k];
    return host::succeed(ier);
}

int girctr(const int* n, int* transformation, int* extra, int* ier) {
    *transformation = *extra = 0;
    if (int e = host::journal::enter("GIRCTR")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    // A model without an entry is no error: the call succeeds with 0. The lookup uses find because
    // operator[] would add an entry.
    if (auto it = current_transformations().find(m->serial);
        it != current_transformations().end()) {
        // One erased since it was made current is no longer there.
        if (hm::is_kind(*m, it->second, hk::kTransformationType)) *transformation = it->second;
    }
    return host::succeed(ier);
}

int gicctr(const int* n, const int* transformation, const int*, int* ier) {
    if (int e = host::journal::enter("GICCTR")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    // 0 unsets the current transformation. It is handled before kind_arg because it names no
    // element, and it succeeds even when nothing was set.
    if (*transformation == 0) {
        current_transformations().erase(m->serial);
        return host::succeed(ier);
    }
    // The element is checked before the map is changed, so a refused number leaves the previous
    // transformation current.
    if (!hm::kind_arg(*m, *transformation, hk::kTransformationType, 0, ier)) return host::kFailed;
    current_transformations()[m->serial] = *transformation;
    return host::succeed(ier);
}

int giwtra(const int* n, const char* name, const int*, const double* values, int* transformation,
           int* ier, std::size_t name_len) {
    *transformation = 0;
    if (int e = host::journal::enter("GIWTRA")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    // All values are checked before an element is made. The refusal reports the position counted
    // from 1, so a NaN in values[0] is reported as 1.
    for (std::size_t k = 0; k < kValues; ++k)
        if (!std::isfinite(values[k]))
            return hm::refuse(ier, hm::err::kBadValue, {}, {static_cast<int>(k + 1)});
    std::vector<hm::Word> b(kValues + kNameChars / 8);
    for (std::size_t k = 0; k < kValues; ++k) hm::set_real(b[k], values[k]);
    // The name is taken by its passed length, without looking for a terminating zero, and is cut
    // at 72 characters to fit the nine words behind the values.
    hm::set_text(std::span(b).subspan(kValues),
                 std::string_view(name, std::min(name_len, kNameChars)));
    if (int e = hm::add_element(*m, hk::kTransformationType, 1, b, transformation))
        return hm::refuse(ier, e);
    // The new element becomes current at once, replacing any earlier one. This comes after
    // add_element has succeeded, so a refused element never becomes current.
    current_transformations()[m->serial] = *transformation;
    return host::succeed(ier);
}

}  // extern "C"

namespace {

// The data block of an element moved by a transformation element, with its header; the element
// itself is not touched.
int transformed_copy(hm::Model& m, int transformation, int element, hm::Header* h, std::vector<hm::Word>* b,
                     int* ier) {
    // The transformation is checked first and its values are copied into a local array; when both
    // numbers are wrong, the transformation is the one reported.
    const hm::Word* tw = transformation_values(m, transformation, ier);
    if (!tw) return host::kFailed;
    double t[kValues];
    for (std::size_t k = 0; k < kValues; ++k) t[k] = hm::get_real(tw[k]);
    const hm::Word* r = hm::element_arg(m, element, ier);
    if (!r) return host::kFailed;
    *h = hm::header(r);
    // All the moving is done on this vector, which is what lets transform_block stop halfway
    // without harm to the model.
    b->assign(hm::block(r).begin(), hm::block(r).end());
    if (int e = transform_block(h->type, h->form, *b, t)) return hm::refuse(ier, e, {}, {element, h->type});
    return host::kOk;
}

}  // namespace

extern "C" {

int gsegel(const int* n, const int*, const int*, const int* transformation, const int* element,
           const int*, int* extra, int* result, int* ier) {
    *result = *extra = 0;
    if (int e = host::journal::enter("GSEGEL")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    hm::Header h;
    std::vector<hm::Word> b;
    // Moved on a copy of the block: a refused kind leaves the element as it was.
    if (transformed_copy(*m, *transformation, *element, &h, &b, ier)) return host::kFailed;
    // transform_block changes words in place and never the length, so the copy fits the element's
    // block exactly. The element keeps its number, and whatever refers to it now sees the moved
    // geometry.
    std::copy(b.begin(), b.end(), hm::block(hm::record(*m, *element)).begin());
    *result = *element;
    return host::succeed(ier);
}

int gscgcv(const int* n, const int* curve, const int* transformation, int* copy, int* ier) {
    *copy = 0;
    if (int e = host::journal::enter("GSCGCV", std::to_string(*curve))) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    hm::Header h;
    std::vector<hm::Word> b;
    // Despite the argument's name no kind is tested here: any element that transform_block can
    // move is accepted.
    if (transformed_copy(*m, *transformation, *curve, &h, &b, ier)) return host::kFailed;
    // The copy gets the type and form of the original but a new number; the original is left
    // unchanged.
    if (int e = hm::add_element(*m, h.type, h.form, b, copy)) return hm::refuse(ier, e);
    return host::succeed(ier);
}

int girscf(const int* n, const int* solid, const int* part, int* a, int* b, double* frame_a,
           double* frame_b, int* ier) {
    *a = *b = 0;
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    // A face of a solid of the parametric store: its component's construction kind, the frames
    // as declared for the face (none: zero).
    if (host::kernel::solids::find(*n, *solid) && !hk::is_declared("GIRSCF", hk::key_of({*part}))) {
        if (int e = host::journal::enter("GIRSCF", hk::key_of({*part}))) return host::fail(ier, e);
        const auto* c = host::kernel::solids::component_of(*n, *solid, *part);
        int holder = 0, node = 0;
        // The part may be a face of the solid or the number of a component itself. For a
        // component, its owner must be this very solid, and node counts from 1, so node 1 is
        // components[0].
        if (!c && host::kernel::solids::owner_of_component(*n, *part, &holder, &node) && holder == *solid)
            c = &host::kernel::solids::find(*n, *solid)->components[static_cast<std::size_t>(node - 1)];
        if (!c) return hm::refuse(ier, host::kernel::solids::kNoComponent, {}, {*solid, *part});
        *a = c->kind;
        // Both frames are cleared as a whole, so the caller must not take them for usable
        // transformations on this path. b stays 0 on this path and on the declared one.
        for (std::size_t k = 0; k < kValues; ++k) frame_a[k] = frame_b[k] = 0;
        return host::succeed(ier);
    }
    hk::Played p;
    if (int e = hk::play("GIRSCF", hk::key_of({*part}), *m, p)) return host::fail(ier, e);
    if (p.code) return host::fail(ier, p.code);
    // Two frames of 12 reals are needed: reals 0 to 11 go to frame_a and 12 to 23 to frame_b. The
    // size is tested before anything is copied, so a short answer leaves both frames unwritten.
    if (p.reals.size() < 2 * kValues)
        return hm::refuse(ier, hk::kNotDeclared, {"GIRSCF", "24 reals"},
                          {static_cast<int>(p.reals.size())});
    // A declared type code of the part, when one is given.
    if (!p.ints.empty()) *a = p.ints[0];
    for (std::size_t k = 0; k < kValues; ++k) {
        frame_a[k] = p.reals[k];
        frame_b[k] = p.reals[kValues + k];
    }
    return host::succeed(ier);
}

int dupfel(const int* ref, const double* transformation, const int* mode, int* copy, int* ier) {
    *copy = 0;
    if (int e = host::journal::enter("DUPFEL", std::to_string(*ref))) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    // The transformation comes here as 12 plain values, not as an element, so it gets its own
    // checks: mode 1 is the only one accepted, and every value must be finite.
    if (*mode != 1) return hm::refuse(ier, hm::err::kBadValue, {}, {*mode});
    for (std::size_t k = 0; k < kValues; ++k)
        if (!std::isfinite(transformation[k])) return hm::refuse(ier, hm::err::kBadValue);
    // A composite curve is copied with its members; a failure leaves no part of the copy.
    std::vector<int> made;
    // Erases the copies made so far. Every failure after the first copy has to go through it, or
    // member copies without a composite would stay in the model.
    auto undo = [&] {
        for (int e : made) hm::erase_element(*m, e);
    };
    auto copy_one = [&](int element, int* out) {
        const hm::Word* r = hm::element_arg(*m, element, ier);
        if (!r) return host::kFailed;
        const hm::Header h = hm::header(r);
        // The block is copied before add_element is called, so the new element is built from data
        // that does not depend on the model's storage.
        std::vector<hm::Word> b(hm::block(r).begin(), hm::block(r).end());
        if (int e = transform_block(h.type, h.form, b, transformation)) return hm::refuse(ier, e, {}, {element, h.type});
        if (int e = hm::add_element(*m, h.type, h.form, b, out)) return hm::refuse(ier, e);
        // Noted only once the element exists, so undo never tries to erase a number that was not
        // made.
        made.push_back(*out);
        return host::kOk;
    };
    const hm::Word* r = hm::element_arg(*m, *ref, ier);
    if (!r) return host::kFailed;
    if (hm::header(r).type != hm::kind::kCompositeCurve) {
        // The comma runs undo first and then gives kFailed. For a single element the list is still
        // empty when copy_one fails, so nothing is erased.
        if (copy_one(*ref, copy)) return undo(), host::kFailed;
        return host::succeed(ier);
    }
    std::vector<hm::Word> b(hm::block(r).begin(), hm::block(r).end());
    const int count = b.empty() ? 0 : hm::get32(b[0], 0);
    // Word 0 holds the member count and each following word one member, so 3 members need at least
    // 4 words. The comparison keeps the loop below inside the block.
    if (count < 1 || static_cast<std::size_t>(count) + 1 > b.size()) return hm::refuse(ier, hm::err::kModelBroken, {"composite"}, {*ref});
    for (int i = 1; i <= count; ++i) {
        int moved = 0;
        // Members are copied one level deep: a member that is itself a composite has no branch in
        // transform_block, so it is refused and the whole copy is undone.
        if (copy_one(hm::get32(b[static_cast<std::size_t>(i)], 0), &moved)) return undo(), host::kFailed;
        // Only the copied block is changed, so the original composite keeps its own members and
        // the new one refers to the copies alone.
        hm::set32(b[static_cast<std::size_t>(i)], 0, moved);
    }
    // The header is looked up afresh, because r was taken before the member copies were added to
    // the model. If the composite cannot be added, the finished member copies are erased too.
    if (int e = hm::add_element(*m, hm::kind::kCompositeCurve, hm::header(hm::record(*m, *ref)).form, b, copy))
        return undo(), hm::refuse(ier, e);
    return host::succeed(ier);
}

}  // extern "C"

extern "C" {

int gstcla(const int* n, const int* axis, const double* degrees, const int*, int* unused, int* rotation, const int*,
           int* ier) {
    *unused = *rotation = 0;
    if (int e = host::journal::enter("GSTCLA")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    hm::Word* r = hm::kind_arg(*m, *axis, hm::kind::kLine, 0, ier);
    if (!r) return host::kFailed;
    const std::span<const hm::Word> line = hm::block(r);
    // The direction ends at word 4 and the origin at word 7, as in transform_block's line layout,
    // so eight words must be there before they are read.
    if (line.size() < 8) return hm::refuse(ier, hm::err::kModelBroken, {"line"}, {*axis});
    const auto d = read(line, 2), o = read(line, 5);
    const double axis6[6] = {d[0], d[1], d[2], o[0], o[1], o[2]};
    // The angle comes in degrees while matrot is given radians: 90 becomes about 1.5708. acos(-1)
    // supplies pi.
    const double radians = *degrees * (std::acos(-1.0) / 180.0);
    double t[kValues] = {};
    // The same translation of matrot's code 1 as in ynawrt. The matrix is complete before an
    // element is made, so a refused axis adds nothing to the model.
    if (int e = matrot(axis6, &radians, t)) return hm::refuse(ier, e == 1 ? hm::err::kBadValue : e);
    // The same 21-word layout as giwtra writes, with an empty name, so the other calls can read
    // this element like any transformation.
    std::vector<hm::Word> b(kValues + kNameChars / 8);
    for (std::size_t k = 0; k < kValues; ++k) hm::set_real(b[k], t[k]);
    hm::set_text(std::span(b).subspan(kValues), std::string_view{});
    // Unlike giwtra, this does not make the new transformation current; the caller gets its number
    // and can pass it to gicctr or gsegel.
    if (int e = hm::add_element(*m, hk::kTransformationType, 1, b, rotation)) return hm::refuse(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
