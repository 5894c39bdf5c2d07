// Pillar geometry of the ship application: end axes, doublers updated and created, sections and
// placements of pillars, planes, limits, lines and support faces, as declared or recorded.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/ship/cutout_services.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/frame_transforms.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/objects.h"
#include "host/ship/part_links.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_state.h"
#include "host/ship/ship_services.h"

namespace {

namespace hm = host::model;
using host::ship::Point3;

// The type picks the maker in pillar_plane_through: 4, the default, gives a plane, 5 a planar
// surface, and another value a plain element holding a plane record.
struct PillarFace {
    Point3 origin{}, normal{};
    int type = 4;
};
// Holds both what the set_ and refuse_ calls declare and what the services record. The vectors
// keep call order and grow until reset_pillar_geometry. Axes are kept per model, not per pillar,
// so a model has one declared pair.
struct PillarGeometryState {
    std::map<int, std::array<int, 2>> axes;  // model -> the two axis elements
    std::map<std::tuple<int, int, int>, PillarFace> faces;
    std::map<int, int> limit_refusals;
    std::vector<host::ship::DoublerMade> doublers;
    std::vector<host::ship::Limit> limits;
    // Keyed by model and object. gj7reps fills in the texts and gj7upr the numbers, in either
    // order; placed is set by gj7upr alone.
    std::map<std::pair<int, int>, host::ship::PillarPlacement> placements;
    std::vector<host::ship::TraceUpdate> traces;
};

// Reset assigns a fresh state into this one object, so references handed out by doublers_made,
// limits_made and trace_updates stay bound and see empty vectors afterwards.
PillarGeometryState& pillar_geometry() {
    static PillarGeometryState g;
    return g;
}

int pillar_model_of(const int* model, hm::Model** m, int* ier) {
    *m = hm::slot(*model);
    if (!*m) return host::fail(ier, hm::err::kBadSlot);
    return host::kOk;
}

// The reals of an element's data block.
int pillar_reals_of(const int* model, int element, int count, double* out, int* ier) {
    // girmat fills raw words that are decoded one by one. When it fails, out is left untouched and
    // ier stays as girmat left it, so callers return kFailed without calling fail again.
    std::vector<hm::Word> w(static_cast<std::size_t>(count));
    if (girmat(model, &element, &count, w.data(), ier)) return host::kFailed;
    for (int i = 0; i < count; ++i) out[i] = hm::get_real(w[static_cast<std::size_t>(i)]);
    return host::kOk;
}

int pillar_element_of_reals(hm::Model& m, int type, const double* values, std::size_t count, int* element) {
    std::vector<hm::Word> b(count);
    for (std::size_t i = 0; i < count; ++i) hm::set_real(b[i], values[i]);
    return hm::add_element(m, type, 1, b, element);
}

// Two unit axes across a normal.
void pillar_axes_across(const Point3& n, double* u, double* v) {
    // The helper axis must not be nearly parallel to the normal, or the cross product shrinks
    // towards zero and loses precision. For a unit normal whose x is 0.9 or more in size, y is at
    // most about 0.44, so the y axis serves there.
    const Point3 a = std::fabs(n[0]) < 0.9 ? Point3{1, 0, 0} : Point3{0, 1, 0};
    u[0] = a[1] * n[2] - a[2] * n[1];
    u[1] = a[2] * n[0] - a[0] * n[2];
    u[2] = a[0] * n[1] - a[1] * n[0];
    // The cross product is shorter than 1 unless a and n are at right angles, hence the division.
    // v is not scaled: it takes the length of n, so the normal must be a unit vector for both axes
    // to be unit.
    const double l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (int i = 0; i < 3; ++i) u[i] /= l;
    // In this order u x v gives the normal back. For n = (0, 0, 1), a is (1, 0, 0), u becomes (0,
    // -1, 0), v becomes (1, 0, 0), and u x v is (0, 0, 1).
    v[0] = n[1] * u[2] - n[2] * u[1];
    v[1] = n[2] * u[0] - n[0] * u[2];
    v[2] = n[0] * u[1] - n[1] * u[0];
}

// A plane element (or planar surface) through a point, across a normal.
int pillar_plane_through(hm::Model& m, int type, const Point3& origin, const Point3& normal, int* element) {
    double def[9] = {origin[0], origin[1], origin[2]};
    pillar_axes_across(normal, def + 3, def + 6);
    if (type == 4) return hm::make_plane(m, std::span<const double, 9>(def, 9), element);
    if (type == 5) return hm::make_planar_surface(m, std::span<const double, 9>(def, 9), element);
    // Another kind of face keeps its plane as a plane record too.
    const auto record = hm::plane_record(hm::origin_then_axes(std::span<const double, 9>(def, 9)));
    return pillar_element_of_reals(m, type, record.data(), 9, element);
}

std::string pillar_text_of(const char* p, std::size_t n) { return std::string(host::CharArg(p, n).text()); }

}  // namespace

namespace host::ship {

// A model without a slot is passed over with no report; if no pair was declared for it earlier,
// j70xdoub then refuses it with kNoEndAxes.
void set_end_axes(int model, const Axes12& end1, const Axes12& end2) {
    hm::Model* m = hm::slot(model);
    if (!m) return;
    std::array<int, 2> made{};
    pillar_element_of_reals(*m, host::kernel::kTransformationType, end1.data(), 12, &made[0]);
    pillar_element_of_reals(*m, host::kernel::kTransformationType, end2.data(), 12, &made[1]);
    pillar_geometry().axes[model] = made;
}
void set_support_face(int model, int support, int side, const Point3& origin, const Point3& normal, int type) {
    pillar_geometry().faces[{model, support, side}] = PillarFace{origin, normal, type};
}
void refuse_limit(int index, int code) { pillar_geometry().limit_refusals[index] = code; }
const std::vector<DoublerMade>& doublers_made() { return pillar_geometry().doublers; }
const std::vector<Limit>& limits_made() { return pillar_geometry().limits; }
PillarPlacement placement(int model, int pillar) {
    const auto it = pillar_geometry().placements.find({model, pillar});
    return it == pillar_geometry().placements.end() ? PillarPlacement{} : it->second;
}
void reset_pillar_geometry() { pillar_geometry() = PillarGeometryState{}; }
const std::vector<TraceUpdate>& trace_updates() { return pillar_geometry().traces; }

}  // namespace host::ship

extern "C" {

int j70xdoub(const int* model, const int* word, const int* pile, const int* stack, int* axes, int* ier) {
    (void)word, (void)pile, (void)stack;
    *axes = 0;
    if (int e = host::journal::enter("J70XDOUB")) return host::fail(ier, e);
    const auto it = pillar_geometry().axes.find(*model);
    if (it == pillar_geometry().axes.end()) return host::fail(ier, host::post_error(host::ship::kNoEndAxes, {}, {*model}));
    const int four = 4;
    int made[2] = {};
    // Ends the inner stacks made so far, then the outer one, and hands back 0 so that the caller
    // holds no dead handle. The local e takes the codes of this cleanup, which keeps in ier the
    // code of the call that failed.
    auto undo = [&] {
        int e = 0;
        for (int& h : made)
            if (h) gusend(&h, &e);
        if (*axes) gusend(axes, &e);
        *axes = 0;
        return host::kFailed;
    };
    if (gusini(&four, axes, ier)) return undo();
    for (int k = 0; k < 2; ++k) {
        // Handles travel as four big-endian bytes, the entry length of these stacks. The axis
        // element goes on the inner stack first, then the inner stack's handle on the outer one,
        // so end 1 is pushed before end 2.
        unsigned char w[4];
        int at = 0;
        if (gusini(&four, &made[k], ier)) return undo();
        host::store_be32(w, static_cast<std::uint32_t>(it->second[static_cast<std::size_t>(k)]));
        if (guspus(&made[k], w, &at, ier)) return undo();
        host::store_be32(w, static_cast<std::uint32_t>(made[k]));
        if (guspus(axes, w, &at, ier)) return undo();
    }
    return host::succeed(ier);
}

int gj7upd(const int* model, const int* doubler, char* work, const char* catalog, const char* index, const char* name,
           const int* axis, const double* thickness, const double* sign, int* ier, std::size_t work_len,
           std::size_t catalog_len, std::size_t index_len, std::size_t name_len) {
    (void)work, (void)work_len;
    if (int e = host::journal::enter("GJ7UPD")) return host::fail(ier, e);
    // The doubler is checked and the axis read before anything is recorded, so a refused update
    // leaves neither a record nor a changed thickness.
    if (!host::objects::find({*model, *doubler}))
        return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*doubler, *model}));
    double values[12];
    if (pillar_reals_of(model, *axis, 12, values, ier)) return host::kFailed;
    pillar_geometry().doublers.push_back({*doubler, false, pillar_text_of(catalog, catalog_len), pillar_text_of(index, index_len),
                                   pillar_text_of(name, name_len), *thickness, *sign, {values[9], values[10], values[11]}});
    host::ship::set_thickness(*model, *doubler, *thickness);
    return host::succeed(ier);
}

int gj7rdes(const int* model, const int* pillar, int* design, int* ier) {
    *design = 0;
    if (int e = host::journal::enter("GJ7RDES")) return host::fail(ier, e);
    // Takes the first design found, going through the sections in the order related gives them; a
    // section without a design is passed over. With none at all, design stays 0 and the call still
    // succeeds.
    for (const auto& s : host::objects::related({*model, *pillar}, "SECTION"))
        for (const auto& d : host::objects::related(s, "DESIGN")) {
            *design = d.object;
            return host::succeed(ier);
        }
    return host::succeed(ier);
}

int gj7cdoub(const int* model, const char* type, const char* design_name, const char* library, const char* catalog,
             const char* index, const char* name, const double* thickness, const double* sign, const int* axis,
             int* doubler, char* work, int* ier, std::size_t type_len, std::size_t design_name_len,
             std::size_t library_len, std::size_t catalog_len, std::size_t index_len, std::size_t name_len,
             std::size_t work_len) {
    (void)design_name, (void)library, (void)work, (void)design_name_len, (void)library_len, (void)work_len;
    *doubler = 0;
    if (int e = host::journal::enter("GJ7CDOUB")) return host::fail(ier, e);
    double values[12];
    // The axis is read before the object is created, so an unreadable axis leaves no doubler
    // behind.
    if (pillar_reals_of(model, *axis, 12, values, ier)) return host::kFailed;
    const std::string t = pillar_text_of(type, type_len);
    const int made = host::objects::create(*model, "F2BPLATE", ier, t);
    if (made == 0) return host::kFailed;
    // The doubler made is accepted as a step of its own: a later tolerated failure of the same
    // update rolls back what it did, not the doubler the part now holds.
    host::objects::checkpoint();
    host::ship::set_part_type(*model, made, t);
    host::ship::set_thickness(*model, made, *thickness);
    pillar_geometry().doublers.push_back({made, true, pillar_text_of(catalog, catalog_len), pillar_text_of(index, index_len),
                                   pillar_text_of(name, name_len), *thickness, *sign, {values[9], values[10], values[11]}});
    *doubler = made;
    return host::succeed(ier);
}

int gj7reps(const int* model, const int* pillar, const char* catalog, const char* index, const char* name, int* ier,
            std::size_t catalog_len, std::size_t index_len, std::size_t name_len) {
    if (int e = host::journal::enter("GJ7REPS")) return host::fail(ier, e);
    // The subscript adds an entry when the pillar has none, with placed still false, so the texts
    // alone do not count as a placement in gj0irm. An existing entry keeps its numbers.
    auto& p = pillar_geometry().placements[{*model, *pillar}];
    p.catalog = pillar_text_of(catalog, catalog_len);
    p.index = pillar_text_of(index, index_len);
    p.name = pillar_text_of(name, name_len);
    return host::succeed(ier);
}

int gj7upr(const int* model, const int* part, const char* cls, const double* r, const double* q, const int* curve,
           const int* second, const int* third, const int* start, const int* end, int* ier, std::size_t cls_len) {
    if (int e = host::journal::enter("GJ7UPR")) return host::fail(ier, e);
    host::ship::TraceUpdate t;
    t.part = *part;
    t.cls = std::string(host::CharArg(cls, cls_len).text());
    t.curve = *curve;
    t.second = *second;
    t.third = *third;
    for (std::size_t i = 0; i < 3; ++i) t.r[i] = r[i], t.q[i] = q[i];
    if (*start == 0 || *end == 0) {
        // A trace along a curve: the part keeps the curve, the placement stays.
        pillar_geometry().traces.push_back(t);
        return host::succeed(ier);
    }
    double a[3], b[3];
    // Both points are read before the placement is touched, so a failure adds neither an entry nor
    // a trace.
    if (pillar_reals_of(model, *start, 3, a, ier) || pillar_reals_of(model, *end, 3, b, ier)) return host::kFailed;
    auto& p = pillar_geometry().placements[{*model, *part}];
    double axis[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double l = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    // Coinciding points give a zero axis instead of a division by zero. For a = (0, 0, 2) and b =
    // (0, 0, 6), l is 4 and the axis becomes (0, 0, 1).
    for (double& x : axis) x = l > 0 ? x / l : 0;
    // gj0irm hands out this layout and j70xplag relies on it: 0 to 2 hold r, 3 to 5 q, 6 to 8 the
    // unit axis and 9 to 11 the start point. Moving a group would break its readers.
    for (int i = 0; i < 3; ++i) {
        p.numbers[static_cast<std::size_t>(i)] = r[i];
        p.numbers[static_cast<std::size_t>(3 + i)] = q[i];
        p.numbers[static_cast<std::size_t>(6 + i)] = axis[i];
        p.numbers[static_cast<std::size_t>(9 + i)] = a[i];
    }
    p.placed = true;
    host::ship::set_end_points(*model, *part, {a[0], a[1], a[2]}, {b[0], b[1], b[2]});
    t.points = true;
    t.start = {a[0], a[1], a[2]};
    t.end = {b[0], b[1], b[2]};
    pillar_geometry().traces.push_back(t);
    return host::succeed(ier);
}

int gj0irm(const int* model, const int* object, const char* cls, const int* item, const int* count, double* values,
           int* ier, std::size_t cls_len) {
    (void)cls, (void)cls_len;
    // Zeroed before the journal call, so a refused read also leaves defined values, and a count
    // beyond the 3 or 12 numbers available ends in zeros.
    for (int i = 0; i < *count; ++i) values[i] = 0;
    if (int e = host::journal::enter("GJ0IRM")) return host::fail(ier, e);
    constexpr int kDirectionItem = 12;
    // Item 12 is answered before any placement is looked at, so an object that was not placed can
    // still be asked for its direction. Every other item value reads the placement.
    if (*item == kDirectionItem) {
        if (const host::ship::Vector3* d = host::ship::declared_direction(*model, *object))
            for (int i = 0; i < *count && i < 3; ++i) values[i] = (*d)[static_cast<std::size_t>(i)];
        return host::succeed(ier);
    }
    // Values written through gj0imm stand over those the object was placed with.
    if (const std::vector<double> written = host::ship::placement_values(*model, *object); !written.empty()) {
        for (int i = 0; i < *count && i < 12; ++i) values[i] = written[static_cast<std::size_t>(i)];
        return host::succeed(ier);
    }
    const auto it = pillar_geometry().placements.find({*model, *object});
    if (it == pillar_geometry().placements.end() || !it->second.placed)
        return host::fail(ier, host::post_error(host::ship::kNoPlacement, {}, {*object}));
    for (int i = 0; i < *count && i < 12; ++i) values[i] = it->second.numbers[static_cast<std::size_t>(i)];
    return host::succeed(ier);
}

int j70xplag(const double* placement, const double* normal, double* origin, double* plane_normal, int* ier) {
    if (int e = host::journal::enter("J70XPLAG")) return host::fail(ier, e);
    // The origin is the start point, at 9 to 11 of the numbers gj7upr lays out, so placement must
    // hold twelve values. The normal is copied as given, without scaling.
    for (int i = 0; i < 3; ++i) {
        origin[i] = placement[9 + i];
        plane_normal[i] = normal[i];
    }
    return host::succeed(ier);
}

int j70xagpl(const int* model, const double* origin, const double* normal, int* plane, int* ier) {
    *plane = 0;
    if (int e = host::journal::enter("J70XAGPL")) return host::fail(ier, e);
    hm::Model* m = nullptr;
    if (pillar_model_of(model, &m, ier)) return host::kFailed;
    if (int e = pillar_plane_through(*m, 4, {origin[0], origin[1], origin[2]}, {normal[0], normal[1], normal[2]}, plane))
        return host::fail(ier, e);
    return host::succeed(ier);
}

int gwmlim(const int* model, const int* geometry_word, const int* plane, const int* index, int* ier) {
    if (int e = host::journal::enter("GWMLIM")) return host::fail(ier, e);
    if (auto it = pillar_geometry().limit_refusals.find(*index); it != pillar_geometry().limit_refusals.end()) {
        // The code is copied out first because erase ends the life of the entry. Erasing makes the
        // refusal good for one call: the next gwmlim with that index goes on to read its plane.
        const int code = it->second;
        pillar_geometry().limit_refusals.erase(it);
        return host::fail(ier, host::post_error(code, {}, {*index}));
    }
    double def[9];
    if (pillar_reals_of(model, *plane, 9, def, ier)) return host::kFailed;
    // The stored normal is u x v, so its sign follows the order of the axes; swapping them would
    // turn it round.
    const auto a = hm::plane_axes(std::span<const double, 9>(def, 9));
    const Point3 u = a.u, v = a.v;
    pillar_geometry().limits.push_back({*geometry_word, *index, a.origin,
                                 {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]}});
    return host::succeed(ier);
}

int sh2rpfc(const int* model, const int* support, char* name, const int* side, int* face, int* ier,
            std::size_t name_len) {
    *face = 0;
    host::CharOut(name, name_len).clear();
    if (int e = host::journal::enter("SH2RPFC", std::to_string(*support))) return host::fail(ier, e);
    const auto it = pillar_geometry().faces.find({*model, *support, *side});
    if (it == pillar_geometry().faces.end()) {
        // A result of 0 goes on to the support's own surface, 1 ends in success, and another value
        // ends in failure with ier as holder_side left it.
        if (const int set = host::ship::holder_side(model, *support, *side, face, ier))
            return set == 1 ? host::succeed(ier) : host::kFailed;
        return host::ship::plates::support_surface(model, *support, name, name_len, face, ier);
    }
    hm::Model* m = nullptr;
    if (pillar_model_of(model, &m, ier)) return host::kFailed;
    // Each call for a declared face makes a new element in the model, and name stays blank.
    if (int e = pillar_plane_through(*m, it->second.type, it->second.origin, it->second.normal, face)) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
