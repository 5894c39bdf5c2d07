// Planes, surfaces, faces and skins of the 3D element store, with their topology walks.
#include "host/model/skins.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "host/journal/journal.h"
#include "host/kernel/distances.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"

namespace host::model {
namespace {

// Planes and planar surfaces share this path and the same nine-word block; only the element type
// differs. Nothing is added when a component is not finite or the axes do not span a plane.
int make_nine(Model& m, int type, const PlaneAxes& a, int* elem) {
    for (const auto* v : {&a.origin, &a.u, &a.v})
        for (double x : *v)
            if (!std::isfinite(x)) return err::kBadValue;
    if (!spans_plane(a.u, a.v)) return err::kBadValue;
    std::vector<Word> b;
    for (double v : plane_record(a)) b.push_back(real_word(v));
    return add_element(m, type, kind::kPlanarForm, b, elem);
}



using StandardKey = std::tuple<std::uint64_t, int, std::string>;
// This table and the three below lie beside the model's records, keyed by the model's serial, so
// that an entry of one model does not answer for another. They keep their entries until
// reset_skin_store clears them.
std::map<StandardKey, std::pair<int, int>>& standards() {
    static std::map<StandardKey, std::pair<int, int>> s;
    return s;
}
std::set<std::pair<std::uint64_t, int>>& highlights() {
    static std::set<std::pair<std::uint64_t, int>> h;
    return h;
}
// Maps an element to its parent; a missing entry and a stored 0 both mean that it has none.
std::map<std::pair<std::uint64_t, int>, int>& parents() {
    static std::map<std::pair<std::uint64_t, int>, int> p;
    return p;
}
std::map<std::pair<std::uint64_t, int>, int>& display_types() {
    static std::map<std::pair<std::uint64_t, int>, int> t;
    return t;
}
// Cuts a name to 16 characters and drops trailing blanks. set_model_standard and giustv both build
// their keys here, so a blank-padded "ABC   " finds what was stored as "ABC".
std::string standard_name(std::string_view name) {
    std::string s(name.substr(0, std::min<std::size_t>(name.size(), 16)));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

// The nine reals go by coordinate, not by vector: x of origin, u and v, then the three y, then the
// three z. Origin (1,2,3) with u (1,0,0) and v (0,1,0) gives 1 1 0 2 0 1 3 0 0.
std::array<double, 9> plane_record(const PlaneAxes& a) noexcept {
    std::array<double, 9> r{};
    for (std::size_t k = 0; k < 3; ++k) {
        r[3 * k] = a.origin[k];
        r[3 * k + 1] = a.u[k];
        r[3 * k + 2] = a.v[k];
    }
    return r;
}

// Here the nine reals come vector by vector, the order in which callers pass a definition. Mixing
// this up with the stored order of plane_record gives a different plane without any error.
PlaneAxes origin_then_axes(std::span<const double, 9> d) noexcept {
    return {{d[0], d[1], d[2]}, {d[3], d[4], d[5]}, {d[6], d[7], d[8]}};
}

// The inverse of plane_record; a change to the order in one must be made in both.
PlaneAxes plane_axes(std::span<const double, 9> r) noexcept {
    PlaneAxes a;
    for (std::size_t k = 0; k < 3; ++k) {
        a.origin[k] = r[3 * k];
        a.u[k] = r[3 * k + 1];
        a.v[k] = r[3 * k + 2];
    }
    return a;
}

// Needs at least nine words and leaves out untouched when there are fewer.
bool plane_axes_of(std::span<const Word> b, PlaneAxes& out) noexcept {
    if (b.size() < 9) return false;
    std::array<double, 9> r{};
    for (std::size_t k = 0; k < 9; ++k) r[k] = get_real(b[k]);
    out = plane_axes(r);
    return true;
}

// A block shorter than nine words is filled as far as it goes and never written past its end.
void store_plane_axes(std::span<Word> b, const PlaneAxes& a) noexcept {
    const auto r = plane_record(a);
    for (std::size_t k = 0; k < 9 && k < b.size(); ++k) set_real(b[k], r[k]);
}

// Reads the axes of a plane or a planar surface, whichever of the two block layouts it uses, and
// gives false for other elements.
bool planar_axes(const Model& m, int elem, PlaneAxes& out) noexcept {
    const Word* r = record(m, elem);
    if (!r) return false;
    const Header h = header(r);
    const auto b = block(r);
    // This form stores origin, u and v one after the other, so it cannot go through plane_axes_of,
    // which expects the coordinates interleaved.
    if (h.type == kind::kPlane && h.form == kind::kBplaneForm) {
        if (b.size() < 9) return false;
        for (std::size_t k = 0; k < 3; ++k) {
            out.origin[k] = get_real(b[k]);
            out.u[k] = get_real(b[3 + k]);
            out.v[k] = get_real(b[6 + k]);
        }
        return true;
    }
    // The form matters for surfaces: a cylinder's block has eleven words, so it would pass the
    // length check and be read as plane axes.
    if (h.type != kind::kPlane && !(h.type == kind::kSurface && h.form == kind::kPlanarForm)) return false;
    return plane_axes_of(b, out);
}

// True when both vectors have a direction and the two directions differ. Their lengths play no
// part, as each is brought to length 1 first.
bool spans_plane(const std::array<double, 3>& u, const std::array<double, 3>& v) noexcept {
    // Scaled by the largest component first, so that no square overflows or vanishes.
    const auto unit = [](std::array<double, 3> w, std::array<double, 3>& out) {
        // With (1e200, 0, 0) the square would overflow to infinity; divided by its largest
        // component, the vector becomes (1, 0, 0).
        const double big = std::max({std::fabs(w[0]), std::fabs(w[1]), std::fabs(w[2])});
        if (!(big > 0.0) || !std::isfinite(big)) return false;
        for (double& c : w) c /= big;
        const double len = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        out = {w[0] / len, w[1] / len, w[2] / len};
        return true;
    };
    std::array<double, 3> a{}, b{};
    if (!unit(u, a) || !unit(v, b)) return false;
    // The cross product of two unit vectors is as long as the sine of the angle between them. Axes
    // (1,0,0) and (1,1e-13,0) give about 1e-13 and are refused. A NaN fails the comparison too.
    const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    // Axes within rounding of one direction give a normal that is only noise.
    return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) > 1e-12;
}

int make_plane(Model& m, const PlaneAxes& axes, int* elem) { return make_nine(m, kind::kPlane, axes, elem); }
int make_planar_surface(Model& m, const PlaneAxes& axes, int* elem) {
    return make_nine(m, kind::kSurface, axes, elem);
}
// The span overloads take origin, u and v in sequence and reorder them before storing.
int make_plane(Model& m, std::span<const double, 9> d, int* elem) {
    return make_nine(m, kind::kPlane, origin_then_axes(d), elem);
}
int make_planar_surface(Model& m, std::span<const double, 9> d, int* elem) {
    return make_nine(m, kind::kSurface, origin_then_axes(d), elem);
}

// def holds the base centre (0 to 2), the axis (3 to 5), a reference direction (6 to 8), the
// radius (9) and the height (10). Every check comes before add_element, so a refused definition
// makes nothing.
int make_cylindrical_surface(Model& m, std::span<const double, kind::kCylinderWords> def, int* elem) {
    for (double v : def)
        if (!std::isfinite(v)) return err::kBadValue;
    // Scaled by its largest component first, so that no square overflows or vanishes.
    const auto unit = [](std::array<double, 3> v, std::array<double, 3>& out) {
        const double big = std::max({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])});
        if (!(big > 0.0)) return false;
        for (double& c : v) c /= big;
        const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        out = {v[0] / len, v[1] / len, v[2] / len};
        return true;
    };
    std::array<double, 3> axis{}, dir{}, ref{};
    if (!unit({def[3], def[4], def[5]}, axis) || !unit({def[6], def[7], def[8]}, dir)) return err::kBadValue;
    // The reference keeps only its part across the axis; one (nearly) along the axis leaves only
    // rounding noise, which is no direction.
    const double along = dir[0] * axis[0] + dir[1] * axis[1] + dir[2] * axis[2];
    // For axis (0,0,1) and reference (1,0,1), dir is about (0.707, 0, 0.707) and along 0.707,
    // which leaves (0.707, 0, 0) and, after unit, the reference (1,0,0).
    const std::array<double, 3> across{dir[0] - along * axis[0], dir[1] - along * axis[1], dir[2] - along * axis[2]};
    // The length must be tested before unit, which would stretch even a leftover of 1e-15 to a
    // full unit vector.
    if (std::sqrt(across[0] * across[0] + across[1] * across[1] + across[2] * across[2]) < 1e-9 ||
        !unit(across, ref))
        return err::kBadValue;
    if (!(def[9] > 0.0) || !(def[10] > 0.0)) return err::kBadValue;
    // Its base and top centres lie in the model, and its radius is a length of the model.
    const double dim = m.gr(ges::kDimension);
    if (def[9] > dim) return err::kOutsideDimension;
    // The top centre uses the unit axis, so the height is a true length however long the given
    // axis was. A base at z = 900 with height 200 along z tops out at 1100 and is refused for a
    // dimension of 1000.
    for (std::size_t k = 0; k < 3; ++k)
        if (std::fabs(def[k]) > dim || std::fabs(def[k] + def[10] * axis[k]) > dim) return err::kOutsideDimension;
    // The block keeps the unit axis and the squared-up reference rather than the vectors given, so
    // readers can use them without normalising again.
    std::vector<Word> b;
    for (std::size_t k = 0; k < 3; ++k) b.push_back(real_word(def[k]));
    for (double v : axis) b.push_back(real_word(v));
    for (double v : ref) b.push_back(real_word(v));
    b.push_back(real_word(def[9]));
    b.push_back(real_word(def[10]));
    return add_element(m, kind::kSurface, kind::kCylinderForm, b, elem);
}

// The first word holds the basis and the boundary count, and each further word one boundary
// element in its first half. The element numbers are not checked here; that is up to the caller.
int make_face(Model& m, int basis, std::span<const int> boundary, int* elem) {
    std::vector<Word> b(1 + boundary.size());
    set32(b[0], 0, basis);
    set32(b[0], 4, static_cast<std::int32_t>(boundary.size()));
    for (std::size_t i = 0; i < boundary.size(); ++i) set32(b[1 + i], 0, boundary[i]);
    return add_element(m, kind::kFace, kind::kPlanarForm, b, elem);
}

// Word 0 holds the face count and the closed flag, and each further word a face with its sense.
// Two faces in a closed skin thus take three words, the first holding 2 and 1.
int make_skin(Model& m, std::span<const int> faces, std::span<const int> senses, bool closed, int* elem) {
    if (faces.size() != senses.size()) return err::kBadValue;
    std::vector<Word> b(1 + faces.size());
    set32(b[0], 0, static_cast<std::int32_t>(faces.size()));
    set32(b[0], 4, closed ? 1 : 0);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        set32(b[1 + i], 0, faces[i]);
        set32(b[1 + i], 4, senses[i]);
    }
    return add_element(m, kind::kSkin, kind::kPlanarForm, b, elem);
}

// Gives the faces in block order. out is emptied first, so after false it holds nothing from an
// earlier call.
bool skin_faces(const Model& m, int skin, std::vector<SkinFace>& out) {
    out.clear();
    const Word* r = record(m, skin);
    if (!r || header(r).type != kind::kSkin) return false;
    const auto b = block(r);
    // The count must not promise more faces than the block holds.
    if (!member_list_fits(b, 0)) return false;
    const auto count = static_cast<std::size_t>(get32(b[0], 0));
    for (std::size_t i = 0; i < count; ++i) out.push_back({get32(b[1 + i], 0), get32(b[1 + i], 4)});
    return true;
}

// On false the boundary is empty and basis keeps the caller's value, so callers set basis
// beforehand. An empty boundary with true is a face without limits of its own.
bool face_parts(const Model& m, int face, int& basis, std::vector<int>& boundary) {
    boundary.clear();
    const Word* r = record(m, face);
    if (!r || header(r).type != kind::kFace) return false;
    const auto b = block(r);
    if (b.empty()) return false;
    const std::int32_t count = get32(b[0], 4);
    // The sign is tested before the cast, and b is known not to be empty, so neither the cast nor
    // the subtraction can wrap around.
    if (count < 0 || static_cast<std::size_t>(count) > b.size() - 1) return false;
    basis = get32(b[0], 0);
    for (std::int32_t i = 0; i < count; ++i) boundary.push_back(get32(b[1 + std::size_t(i)], 0));
    return true;
}

// A second call for the same model, type and name replaces the pair.
void set_model_standard(const Model& m, int type, std::string_view name, int first, int second) {
    standards()[{m.serial, type, standard_name(name)}] = {first, second};
}
void reset_skin_store() noexcept {
    standards().clear();
    highlights().clear();
    parents().clear();
    display_types().clear();
}

void set_parent(const Model& m, int elem, int parent) { parents()[{m.serial, elem}] = parent; }
// Looks up with find rather than the index operator, so asking about an element does not create an
// entry for it.
int parent_of(const Model& m, int elem) noexcept {
    const auto it = parents().find({m.serial, elem});
    return it == parents().end() ? 0 : it->second;
}

bool highlighted(const Model& m, int elem) noexcept { return highlights().count({m.serial, elem}) != 0; }

// Gives 0 for an element that modtys has not set.
int display_type(const Model& m, int elem) noexcept {
    const auto it = display_types().find({m.serial, elem});
    return it == display_types().end() ? 0 : it->second;
}

}  // namespace host::model

using namespace host::model;

namespace {

// The gap of each face to the skin's other faces: 0 when it shares a boundary element with one
// of them (or has no other face), else the least distance between their boundary lines.
std::vector<double> gaps(const Model& m, const std::vector<SkinFace>& fs) {
    // A face whose parts cannot be read keeps an empty boundary here, so nothing is measured for
    // it and its gap comes out as 0.
    std::vector<std::vector<int>> bounds(fs.size());
    for (std::size_t i = 0; i < fs.size(); ++i) {
        int basis = 0;
        face_parts(m, fs[i].face, basis, bounds[i]);
    }
    std::vector<double> out(fs.size(), 0.0);
    for (std::size_t i = 0; i < fs.size() && fs.size() > 1; ++i) {
        // -1 marks that nothing has been measured yet, since 0 is a real result.
        double least = -1;
        // Once a shared element has brought the gap to 0 no other face can lower it, so the search
        // over the remaining faces stops.
        for (std::size_t j = 0; j < fs.size() && least != 0; ++j) {
            if (j == i) continue;
            for (int a : bounds[i])
                for (int b : bounds[j]) {
                    // d stays -1 when either boundary element yields no segment, and such a pair
                    // is skipped below instead of counting as touching.
                    double d = -1;
                    if (a == b) {
                        d = 0;
                    } else if (const auto s = host::kernel::segment_of(m, a), t = host::kernel::segment_of(m, b);
                               s && t) {
                        d = host::kernel::distance(*s, *t);
                    }
                    if (d >= 0 && (least < 0 || d < least)) least = d;
                }
        }
        // Measured distances of 5 and 2.5 give 2.5; if no pair could be measured the gap is 0.
        out[i] = least < 0 ? 0 : least;
    }
    return out;
}

}  // namespace

extern "C" {

// Hands back three lists that run in step: entry i of each is the face, its sense and its gap to
// the other faces. The caller gets all three or none.
int gsfisk(const int* n, const int* skin, int* faces, int* senses, int* third, int* ier) {
    *faces = *senses = *third = 0;
    if (int e = host::journal::enter("GSFISK")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    std::vector<SkinFace> fs;
    // The record must be known to exist before the refusal further down reads its header.
    if (!record(*m, *skin)) return refuse(ier, err::kNoSuchElement, {}, {*skin});
    // A fillet result is walked as the skin of its faces.
    std::vector<int> result_faces;
    // Faces found this way carry no stored sense, so each gets +1.
    if (host::kernel::mesh_faces(*m, *skin, result_faces))
        for (int f : result_faces) fs.push_back({f, 1});
    else if (!skin_faces(*m, *skin, fs))
        return refuse(ier, err::kWrongKind, {}, {*skin, header(record(*m, *skin)).type});
    std::vector<int> a, b;
    for (const SkinFace& f : fs) {
        a.push_back(f.face);
        b.push_back(f.sense);
    }
    const std::vector<double> c = gaps(*m, fs);
    int ignored = 0;
    if (element_list(a, faces, ier)) return host::kFailed;
    if (element_list(b, senses, ier)) {
        // The result of the clean-up goes into ignored, so that ier still reports the failure that
        // caused it.
        gusend(faces, &ignored);
        *faces = 0;
        return host::kFailed;
    }
    if (item_list(c, third, ier)) {
        gusend(faces, &ignored);
        gusend(senses, &ignored);
        *faces = *senses = 0;
        return host::kFailed;
    }
    return host::succeed(ier);
}

// Gives the element that carries a face or an edge, with its type: for a face the basis in its
// block, for other elements the parent set by set_parent.
int girbas(const int* n, const int* face, int* basis, int* type, int* ier) {
    *basis = *type = 0;
    if (int e = host::journal::enter("GIRBAS")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    Word* r = element_arg(*m, *face, ier);
    if (!r) return host::kFailed;
    int b = 0;
    std::vector<int> boundary;
    // An edge is carried by its parent element.
    if (header(r).type != kind::kFace) {
        const auto it = parents().find({m->serial, *face});
        if (it == parents().end() || it->second == 0)
            return refuse(ier, err::kWrongKind, {}, {*face, header(r).type});
        b = it->second;
    } else if (!face_parts(*m, *face, b, boundary)) {
        return refuse(ier, err::kWrongKind, {}, {*face, header(r).type});
    }
    // The number read from the block or the parent table is looked up again, as nothing there
    // shows that the element still exists. The outputs are set only after this.
    const Word* br = record(*m, b);
    if (!br) return refuse(ier, err::kNoSuchElement, {}, {b});
    *basis = b;
    *type = header(br).type;
    return host::succeed(ier);
}

// The list is new and holds the boundary elements in block order. A face made without a boundary
// gives no elements.
int gislim(const int* n, const int* face, int* list, int* ier) {
    *list = 0;
    if (int e = host::journal::enter("GISLIM")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    Word* r = element_arg(*m, *face, ier);
    if (!r) return host::kFailed;
    int b = 0;
    std::vector<int> boundary;
    if (!face_parts(*m, *face, b, boundary)) return refuse(ier, err::kWrongKind, {}, {*face, header(r).type});
    return element_list(boundary, list, ier);
}

// A standard that was not declared is no error: the call succeeds and both values are 0.
int giustv(const int* n, const int* type, const char* name, int* first, int* second, int* ier,
           std::size_t name_len) {
    *first = *second = 0;
    const std::string key = standard_name({name, name_len});
    if (int e = host::journal::enter("GIUSTV", key)) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (auto it = standards().find({m->serial, *type, key}); it != standards().end()) {
        *first = it->second.first;
        *second = it->second.second;
    }
    return host::succeed(ier);
}

int modhea(const int* ref, const void*, int* ier) {
    if (int e = host::journal::enter("MODHEA")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    // References of this store are element numbers.
    if (!element_arg(*m, *ref, ier)) return host::kFailed;
    return host::succeed(ier);
}

int gicdte(const int* n, const int* elem, int* ier) {
    if (int e = host::journal::enter("GICDTE")) return host::fail(ier, e);
    return on_element(n, elem, ier, [&](Model& m, Word*) { return erase_element(m, *elem); });
}

// An element without a parent succeeds with 0, so the caller has to test parent as well as the
// return value.
int girmnp(const int* n, const int* elem, const int* mode, int* parent, int* ier) {
    *parent = 0;
    if (int e = host::journal::enter("GIRMNP")) return host::fail(ier, e);
    return on_element(n, elem, ier, [&](Model& m, Word*) {
        if (*mode != 1) return err::kBadValue;
        if (auto it = parents().find({m.serial, *elem}); it != parents().end()) *parent = it->second;
        return 0;
    });
}

// The highlights are a set, so switching an element on twice or switching off one that was not on
// changes nothing.
int giihlt(const int* n, const int* elem, const int* flag, int* ier) {
    if (int e = host::journal::enter("GIIHLT")) return host::fail(ier, e);
    return on_element(n, elem, ier, [&](Model& m, Word*) {
        if (*flag != 0 && *flag != 1) return err::kBadValue;
        if (*flag) highlights().insert({m.serial, *elem});
        else highlights().erase({m.serial, *elem});
        return 0;
    });
}

// Only checks the element and that flag is 0 or 1; no state is kept.
int giitns(const int* n, const int* elem, const int* flag, int* ier) {
    if (int e = host::journal::enter("GIITNS", std::to_string(*elem) + " " + std::to_string(*flag)))
        return host::fail(ier, e);
    return on_element(n, elem, ier, [&](Model&, Word*) { return *flag != 0 && *flag != 1 ? err::kBadValue : 0; });
}

// Always works on model 1 and passes through giihlt, so one call leaves two journal entries,
// SKSHLT and then GIIHLT. A failure set up for either name stops it.
int skshlt(const int* skin, const int* flag, int* ier) {
    if (int e = host::journal::enter("SKSHLT", std::to_string(*flag))) return host::fail(ier, e);
    const int model = 1;
    return giihlt(&model, skin, flag, ier);
}

// The element is checked before the type, so a bad reference is reported first when both are
// wrong. A later call replaces the type, and 0 reads the same as never set.
int modtys(const int* ref, const int* type, int* ier) {
    if (int e = host::journal::enter("MODTYS", std::to_string(*type))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    // References of this store are element numbers.
    if (!element_arg(*m, *ref, ier)) return host::kFailed;
    if (*type < 0) return refuse(ier, err::kBadValue, {}, {*type});
    display_types()[{m->serial, *ref}] = *type;
    return host::succeed(ier);
}

int visele(const int* ref, int* ier) {
    if (int e = host::journal::enter("VISELE")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    if (!element_arg(*m, *ref, ier)) return host::kFailed;
    return host::succeed(ier);
}

}  // extern "C"
