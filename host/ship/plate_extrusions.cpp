// The ship services that build the solid of a free plate: its axes, its face's contour, its
// contour curves, its face planes, its profile and the extrusion of a profile.
#include "host/ship/plate_extrusions.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/parametric_solids.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/internal.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/ship/planar_plates.h"
#include "host/ship/ship_services.h"
#include "host/ship/structure_links.h"

namespace {

using host::ship::PlaneData;
using Key = std::pair<int, int>;

// The shape of a curve, as its element held it.
struct Shape {
    int type = 0, form = 0;
    // A copy of the element's words, so a shape can still be built after the element it was taken
    // from is gone.
    std::vector<host::model::Word> block;
};

// What has been declared, kept by pairs of model and element. Axes, curves, derived shapes and
// profiles go by part; planes and contours go by face. The setters fill it, the services read it,
// and reset_plate_extrusions empties it.
struct PlateExtrusions {
    std::map<Key, PlaneData> axes, planes;
    std::map<Key, host::ship::FaceContour> contours;
    std::map<Key, std::vector<int>> curves;
    // An entry here makes gj7rc4 build new elements on each call; without one it hands out the
    // handles in curves as they are.
    std::map<Key, std::vector<Shape>> derived;
    std::map<Key, std::pair<int, int>> profiles;
    std::vector<int> sections;
};

PlateExtrusions& state() {
    static PlateExtrusions s;
    return s;
}

// The part or face goes into the posted error, so the message can name what had no declaration.
int not_declared(int* ier, int what) {
    return host::fail(ier, host::post_error(host::model::err::kWrongKind, {}, {what, 0}));
}

// A new plane element of plane data, which are its plane record.
int new_plane(const int* model, const PlaneData& p, int* plane, int* ier) { return giwpln(model, p.data(), plane, ier); }

// Plane data of a plane's form.
PlaneData data_of(const host::kernel::PlaneForm& f) {
    // The values are interleaved by coordinate, not stored vector after vector. Origin (10,20,30)
    // with axes x and y becomes 10,1,0, 20,0,1, 30,0,0.
    PlaneData p{};
    for (std::size_t k = 0; k < 3; ++k) {
        p[3 * k] = f.o[k];
        p[3 * k + 1] = f.u[k];
        p[3 * k + 2] = f.v[k];
    }
    return p;
}

// The plane of a face made for a plate on planes, when nothing is declared for the face.
std::optional<PlaneData> computed_face_plane(int model, int face) {
    const host::model::Model* m = host::model::slot(model);
    // A model number without a slot gives no plane, just like a face that is not planar, so
    // callers have one empty case to handle.
    const auto f = m ? host::ship::planar_face(*m, face) : std::nullopt;
    if (!f) return std::nullopt;
    return data_of(*f);
}

// For use on a failure path: the error of the clean-up is dropped so that the first one stands in
// ier. A zero handle is left alone, and the handle is zeroed afterwards so it cannot be ended
// twice.
void free_quietly(int* list) {
    int e = 0;
    if (*list) gusend(list, &e);
    *list = 0;
}

// The contour of a plate on planes, derived anew on each read: new lines for the reader to erase.
// Nothing declared, and no plate on planes: why says what keeps a support and limits the part
// links from making one (empty when it links none).
int not_computed(int* ier, int part, const std::string& why) {
    // An empty reason gives the plain kWrongKind for an undeclared part; otherwise the error
    // posted carries the reason the contour could not be made.
    return why.empty() ? not_declared(ier, part) : host::fail(ier, host::ship::no_planar_contour(part, why));
}

// Fallback of gj7rc4 for a part without declared curves. The part's planar plate is worked out,
// its outline made as new lines, and their handles put in the contour list. The list handles must
// be zero on entry, as undo ends those that are not.
int computed_contour(const int* model, const int* part, int* count, int* contour, int* second, int* ier) {
    std::string why;
    const auto plate = host::ship::planar_plate(*model, *part, &why);
    if (!plate) return not_computed(ier, *part, why);
    host::model::Model* m = host::model::model_arg(model, ier);
    if (!m) return host::kFailed;
    std::vector<int> lines;
    if (int code = host::ship::make_contour_lines(*m, *plate, lines))
        return host::fail(ier, host::post_error(code, {}, {}));
    const int four = 4;
    // Erases all the lines, on the list or not, then ends both lists. The error in ier is left as
    // the failing call set it.
    const auto undo = [&] {
        for (int line : lines) host::model::erase_element(*m, line);
        free_quietly(contour);
        free_quietly(second);
        return host::kFailed;
    };
    // The second list is made but stays empty; the caller still receives a real list to end.
    if (gusini(&four, second, ier)) return undo();
    for (int line : lines)
        if (host::ship::push_handle(contour, line, ier)) return undo();
    *count = static_cast<int>(lines.size());
    return host::succeed(ier);
}

}  // namespace

namespace host::ship {

void set_plate_axes(int model, int part, const PlaneData& axes) { state().axes[{model, part}] = axes; }
void set_face_contour(int model, int face, const FaceContour& contour) { state().contours[{model, face}] = contour; }
void set_face_plane(int model, int face, const PlaneData& plane) { state().planes[{model, face}] = plane; }
void set_plate_contour(int model, int part, std::vector<int> curves) {
    // Without this, shapes left from an earlier set_functional_contour would win in gj7rc4, and
    // the curves given here would not be handed out.
    state().derived.erase({model, part});
    state().curves[{model, part}] = std::move(curves);
}
// Takes the shapes of the curves now, so later changes to those elements do not show in what
// gj7rc4 builds.
void set_functional_contour(int model, int part, const std::vector<int>& curves) {
    namespace hm = host::model;
    std::vector<Shape> shapes;
    const hm::Model* m = hm::slot(model);
    for (int curve : curves) {
        const hm::Word* r = m ? hm::record(*m, curve) : nullptr;
        // Thrown before anything is stored, so a bad handle leaves the part's earlier declaration
        // as it was. A model without a slot ends here too, unless the list of curves is empty.
        if (!r) throw std::invalid_argument("a functional contour of curves that do not exist");
        const hm::Header h = hm::header(r);
        const auto b = hm::block(r);
        shapes.push_back({h.type, h.form, {b.begin(), b.end()}});
    }
    // The handles are stored as well because gj7rc4 looks for the part in curves first; without an
    // entry there it would compute a contour and not reach the shapes.
    state().curves[{model, part}] = curves;
    state().derived[{model, part}] = std::move(shapes);
}
void set_plate_profile(int model, int part, int profile, int other) {
    state().profiles[{model, part}] = {profile, other};
}
const std::vector<int>& sections_built() { return state().sections; }
void reset_plate_extrusions() { state() = PlateExtrusions{}; }

}  // namespace host::ship

extern "C" {

// Each successful call makes a new plane element, so two calls for one part give two. The
// thickness argument is not written, and word stays 0.
int gj7rat(const int* model, const int* part, int* axes, double*, int* word, int* ier) {
    *axes = *word = 0;
    if (int e = host::journal::enter("GJ7RAT")) return host::fail(ier, e);
    // Declared axes win over those computed from the support plane.
    const auto it = state().axes.find({*model, *part});
    if (it != state().axes.end()) return new_plane(model, it->second, axes, ier);
    // A plate on planes has the axes of its support plane.
    std::string why;
    const auto plate = host::ship::planar_plate(*model, *part, &why);
    if (!plate) return not_computed(ier, *part, why);
    return new_plane(model, data_of(plate->plane), axes, ier);
}

// To be called before gw3an3: the count tells the caller how many values each of its two work
// arrays must hold.
int gw3a13(const int* model, const int* face, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("GW3A13")) return host::fail(ier, e);
    const auto it = state().contours.find({*model, *face});
    if (it != state().contours.end()) {
        *count = it->second.count;
        return host::succeed(ier);
    }
    // A face with no declared contour must at least have a computable plane, the same condition
    // gw3an3 sets, so the two agree on which faces they accept.
    if (!computed_face_plane(*model, *face)) return not_declared(ier, *face);
    // The work arrays are not read back: one value each will do.
    *count = 1;
    return host::succeed(ier);
}

int gw3an3(const int* model, const int* face, int* contour, double* offset, double* first, double* second,
           double* side, int* ier) {
    *contour = 0;
    *offset = *side = 0;
    if (int e = host::journal::enter("GW3AN3")) return host::fail(ier, e);
    const auto it = state().contours.find({*model, *face});
    if (it == state().contours.end()) {
        // A face made for a plate on planes: its plane, the plate on it (offset 0) on its normal's
        // side.
        const auto plane = computed_face_plane(*model, *face);
        if (!plane) return not_declared(ier, *face);
        // One value in each array, matching the count of 1 that gw3a13 gives for such a face.
        first[0] = second[0] = 0;
        *side = 1;
        return new_plane(model, *plane, contour, ier);
    }
    // Writes as many zeros as the declared count, without a check of the arrays' size; they must
    // be at least as long as gw3a13 said.
    for (int k = 0; k < it->second.count; ++k) first[k] = second[k] = 0;
    *offset = it->second.offset;
    *side = it->second.side;
    return new_plane(model, it->second.plane, contour, ier);
}

// Gives a part's contour as a list of curve handles, from one of three sources: new elements built
// from stored shapes, the declared handles themselves, or lines computed from the plate's planes.
int gj7rc4(const int* model, const int* part, const char*, int* count, int* contour, int* second, int* ier,
           std::size_t) {
    *count = *contour = *second = 0;
    if (int e = host::journal::enter("GJ7RC4")) return host::fail(ier, e);
    const auto it = state().curves.find({*model, *part});
    if (it == state().curves.end()) return computed_contour(model, part, count, contour, second, ier);
    const auto d = state().derived.find({*model, *part});
    // Stays null unless shapes are stored for the part, and so also serves below as the sign that
    // new elements must be built.
    host::model::Model* m = nullptr;
    if (d != state().derived.end() && !(m = host::model::model_arg(model, ier))) return host::kFailed;
    const int four = 4;
    if (gusini(&four, second, ier)) return host::kFailed;
    std::vector<int> made;
    const auto undo = [&] {
        // Only curves built in this call are in made, so declared ones survive a failure. When m
        // is null the list is empty and the pointer is not followed.
        for (int curve : made) host::model::erase_element(*m, curve);
        free_quietly(contour);
        free_quietly(second);
        return host::kFailed;
    };
    std::vector<int> curves = it->second;
    if (m) {
        curves.clear();
        for (const Shape& s : d->second) {
            int curve = 0;
            if (int code = host::model::add_element(*m, s.type, s.form, s.block, &curve)) {
                // Cleans up first and reports afterwards; undo does not touch ier, so the posted
                // code is what the caller sees.
                undo();
                return host::fail(ier, host::post_error(code, {}, {}));
            }
            made.push_back(curve);
            curves.push_back(curve);
        }
    }
    // The order of the handles is the order in which the curves were declared.
    for (int curve : curves)
        if (host::ship::push_handle(contour, curve, ier)) return undo();
    *count = static_cast<int>(curves.size());
    return host::succeed(ier);
}

int f4cepln(const int* model, const int* face, const double* normal, int* a, int* b, const double* thickness,
            int* ier) {
    *a = *b = 0;
    if (int e = host::journal::enter("F4CEPLN")) return host::fail(ier, e);
    const auto it = state().planes.find({*model, *face});
    // A face made for a plate on planes: its own plane.
    const std::optional<PlaneData> plane =
        it != state().planes.end() ? std::optional<PlaneData>(it->second) : computed_face_plane(*model, *face);
    if (!plane) return not_declared(ier, *face);
    PlaneData moved = *plane;
    // Only entries 0, 3 and 6, the origin, move; the axes stay, so the planes are parallel. With
    // thickness 12, normal (0,0,1) and an origin at z = 100, entry 6 becomes 112. The normal is
    // not normalised here, so its length scales the distance.
    for (std::size_t k = 0; k < 3; ++k) moved[3 * k] += *thickness * normal[k];
    if (new_plane(model, *plane, a, ier)) return host::kFailed;
    // The two planes come as a pair or not at all: when the second fails, the first is erased and
    // its handle zeroed.
    if (new_plane(model, moved, b, ier)) {
        int e = 0;
        gieras(model, a, &e);
        *a = 0;
        return host::kFailed;
    }
    return host::succeed(ier);
}

// Hands out the stored handles, not copies, so erasing them would also spoil the next answer.
// There is no computed fallback: an undeclared part is an error.
int gj7pski(const int* model, const int* part, const int*, const double*, int* profile, int* other, int* ier) {
    *profile = *other = 0;
    if (int e = host::journal::enter("GJ7PSKI")) return host::fail(ier, e);
    const auto it = state().profiles.find({*model, *part});
    if (it == state().profiles.end()) return not_declared(ier, *part);
    *profile = it->second.first;
    *other = it->second.second;
    return host::succeed(ier);
}

int gcwsof(const int* model, const int* profile, const double* length1, const double* length2, const int* limit1,
           const int* limit2, int* solid, int* ier) {
    *solid = 0;
    if (int e = host::journal::enter("GCWSOF")) return host::fail(ier, e);
    // The direction used when the profile is not a plane or its record cannot be read.
    std::array<double, 3> direction{0, 0, 1};
    int type = 0, form = 0, e = 0;
    // Errors from these two reads go to the local e and not to the caller: a profile that cannot
    // be read this way is still extruded, along z.
    if (girtps(model, profile, &type, &form, &e) == 0 && type == 4) {
        // Room for nine values of eight bytes, stored big-endian and converted one by one below.
        unsigned char words[8 * 9];
        const int nine = 9;
        if (girmat(model, profile, &nine, words, &e) == 0) {
            double p[9];
            for (std::size_t k = 0; k < 9; ++k) p[k] = host::load_be_f64(words + 8 * k);
            // Picks the two axes out of the interleaved record. Their cross product is the
            // direction: axes (1,0,0) and (0,1,0) give (0,0,1). It is not normalised, so axes of
            // another length pass that length on.
            const double u[3] = {p[1], p[4], p[7]}, w[3] = {p[2], p[5], p[8]};
            direction = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        }
    }
    namespace solids = host::kernel::solids;
    int made = 0;
    if (int code = solids::make_solid(*model, &made)) return host::fail(ier, code);
    // The solid is held in a local until the extrusion is in it; if that fails the solid is erased
    // and the caller keeps 0.
    if (int code = solids::add_extrusion(*model, made, *profile, direction, *length1, *length2, *limit1, *limit2,
                                         nullptr)) {
        gieras(model, &made, &e);
        return host::fail(ier, code);
    }
    *solid = made;
    return host::succeed(ier);
}

int sh2cops(const int* model, const int* part, const int*, int* solid, int* ier) {
    *solid = 0;
    if (int e = host::journal::enter("SH2COPS")) return host::fail(ier, e);
    if (int code = host::kernel::solids::make_solid(*model, solid)) return host::fail(ier, code);
    // Recorded only after the solid was made, so failed calls do not appear in sections_built; a
    // part asked for twice appears twice.
    state().sections.push_back(*part);
    return host::succeed(ier);
}

}  // extern "C"
