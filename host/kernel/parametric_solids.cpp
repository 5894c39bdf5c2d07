// The parametric solid modeller's store: component trees, their inputs, limit moves and the
// re-evaluation mark.
#include "host/kernel/parametric_solids.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_evaluation.h"
#include "host/kernel/declared.h"
#include "host/kernel/distances.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/element_erasers.h"
#include "host/model/internal.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace hm = host::model;

namespace host::kernel::solids {
namespace {

// Solids and their components share kSolidType; make_solid gives a solid form 1. A type check
// alone therefore does not tell them apart, only the presence of a key in the store does.
constexpr int kComponentForm = 3;

// Keyed by the model's serial: a model put in the slot anew holds none of the old solids.
std::map<std::pair<std::uint64_t, int>, Solid>& store() {
    // Built on first use. A map keeps its entries in place, so a pointer to a Solid survives the
    // adding or erasing of other solids, but not the erasing of its own entry.
    static std::map<std::pair<std::uint64_t, int>, Solid> s;
    return s;
}

// Finds a solid's entry and drops it when the model no longer has an element of that type under
// the number. This is where solids erased from the model leave the store, so a Solid pointer held
// from before may end here.
Solid* lookup(const hm::Model& m, int solid) {
    const auto it = store().find({m.serial, solid});
    if (it == store().end()) return nullptr;
    if (!hm::is_kind(m, solid, kSolidType)) {
        store().erase(it);
        return nullptr;
    }
    return &it->second;
}

// Faces are numbered within the model: the ship services name a face without its solid.
int next_face(std::uint64_t serial) {
    // Worked out afresh from the store, with no counter kept: with faces 1 to 6 in use the next is
    // 7, and once the component holding 5 and 6 is gone it is 5 again. A model without components
    // starts at 1.
    int last = 0;
    for (const auto& [key, s] : store())
        if (key.first == serial)
            for (const Component& c : s.components) last = std::max({last, c.faces[0], c.faces[1]});
    return last + 1;
}

// Adds a component with its element to the solid; its faces come back.
int add(int model, int solid, Component c, std::array<int, 2>* faces) {
    hm::Model* m = hm::slot(model);
    if (!m) return post_error(hm::err::kBadSlot, {}, {model});
    Solid* s = lookup(*m, solid);
    if (!s) return post_error(hm::err::kWrongKind, {}, {solid, 0});
    const hm::Word w{};
    // The element is made before the tree is touched, so a failure leaves the solid as it was. It
    // carries a single empty word; the component's real data live in the store alone.
    if (int e = hm::add_element(*m, kSolidType, kComponentForm, {&w, 1}, &c.element)) return e;
    // The two faces take consecutive numbers, for instance 7 and 8, unique over all the solids of
    // the model, which lets holder find a component from the face alone.
    const int f = next_face(m->serial);
    c.faces = {f, f + 1};
    if (faces) *faces = c.faces;
    s->components.push_back(std::move(c));
    // Any change of the tree or of a component's shape takes the mark off; gbuexe sets it again.
    s->evaluated = false;
    return 0;
}

// A vector of no length comes back unchanged instead of being divided by zero, so a caller that
// needs a real direction has to test the result, as plane_data does.
Vec unit(const Vec& v) {
    const double l = std::sqrt(dot(v, v));
    return l > 0 ? Vec{v[0] / l, v[1] / l, v[2] / l} : v;
}
Vec cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The nine values of a plane run coordinate by coordinate: the origin sits at 0, 3, 6, the first
// direction at 1, 4, 7 and the second at 2, 5, 8.
Vec origin_of(const std::array<double, 9>& p) { return {p[0], p[3], p[6]}; }
// First × second direction: swapping the two turns the normal round.
Vec normal_of(const std::array<double, 9>& p) {
    return unit(cross({p[1], p[4], p[7]}, {p[2], p[5], p[8]}));
}

// The first point sets both bounds whatever they held. Without the any flag, the zeros box starts
// from would pull the origin into the box: a lone point (5, 5, 5) must give 5 to 5, not 0 to 5.
void widen(const Vec& p, std::array<double, 3>* lower, std::array<double, 3>* upper, bool* any) {
    for (int k = 0; k < 3; ++k) {
        if (!*any || p[k] < (*lower)[k]) (*lower)[k] = p[k];
        if (!*any || p[k] > (*upper)[k]) (*upper)[k] = p[k];
    }
    *any = true;
}

// The ends of the straight pieces of a curve, none for another element.
std::vector<Vec> ends(const hm::Model& m, int curve) {
    std::vector<Vec> out;
    // Both ends of each segment go in, so inner corners of a chain appear twice, which does not
    // change a box.
    if (auto segs = curve_segments(m, curve))
        for (const Segment& s : *segs) out.insert(out.end(), {s.a, s.b});
    return out;
}

}  // namespace

// A solid has two halves, an element in the model and an entry in the store, and lookup needs
// both. The tree starts empty.
int make_solid(int model, int* solid) {
    *solid = 0;
    hm::Model* m = hm::slot(model);
    if (!m) return post_error(hm::err::kBadSlot, {}, {model});
    const hm::Word w{};
    if (int e = hm::add_element(*m, kSolidType, 1, {&w, 1}, solid)) return e;
    // Assigning, not inserting, matters when an element number is used again: an entry left from
    // an erased solid is replaced by an empty one.
    store()[{m->serial, *solid}] = Solid{};
    return 0;
}

int add_extrusion(int model, int solid, int profile, const std::array<double, 3>& direction, double length1,
                  double length2, int limit1, int limit2, std::array<int, 2>* faces) {
    Component c;
    c.kind = kExtrusion;
    c.profile = profile;
    // With a unit direction the two lengths are true distances: (0, 0, 2) and length 10 reach 10
    // along z, not 20.
    c.direction = unit(direction);
    c.lengths = {length1, length2};
    c.limit_kinds = {limit1, limit2};
    return add(model, solid, std::move(c), faces);
}

int add_prism(int model, int solid, std::span<const int> curves, const std::array<double, 3>& direction,
              const std::array<double, 9>& limit1, const std::array<double, 9>& limit2,
              const std::array<double, 9>& contour_plane, double tolerance, std::array<int, 2>* faces) {
    Component c;
    c.kind = kPrism;
    // All the curves form one group here, so counts has a single entry: four curves give counts
    // {4}, which girsct reports as a first size of 1 and a second of 4.
    c.counts = {static_cast<int>(curves.size())};
    c.curves.assign(curves.begin(), curves.end());
    c.direction = unit(direction);
    c.limits = {limit1, limit2};
    c.contour_plane = contour_plane;
    c.tolerance = tolerance;
    return add(model, solid, std::move(c), faces);
}

// Stores the profile only; the spines and the axis come afterwards through set_sweep, which needs
// one of the face numbers given back here.
int add_swept(int model, int solid, int profile, std::array<int, 2>* faces) {
    Component c;
    c.kind = kSwept;
    c.profile = profile;
    return add(model, solid, std::move(c), faces);
}

int add_sphere(int model, int solid, const std::array<double, 3>& centre, const std::array<double, 2>& sizes,
               std::array<int, 2>* faces) {
    Component c;
    c.kind = kSphere;
    c.centre = centre;
    c.sizes = sizes;
    return add(model, solid, std::move(c), faces);
}

// Either face of a swept component selects it. The codes are returned without being posted, unlike
// those of the functions that add components.
int set_sweep(int model, int solid, int face, std::vector<int> spines, int axis) {
    const hm::Model* m = hm::slot(model);
    Solid* s = m ? lookup(*m, solid) : nullptr;
    if (!s) return hm::err::kWrongKind;
    for (Component& c : s->components)
        if (c.kind == kSwept && (c.faces[0] == face || c.faces[1] == face)) {
            c.spines = std::move(spines);
            c.axis = axis;
            return 0;
        }
    return kNoComponent;
}

// Searches the solids of the model by component element. The node given back counts from 1 in tree
// order, and both outputs stay 0 when nothing matches.
bool owner_of_component(int model, int element, int* solid, int* node) {
    *solid = *node = 0;
    const hm::Model* m = hm::slot(model);
    if (!m || element <= 0) return false;
    for (const auto& [key, s] : store()) {
        // Skips entries whose solid is gone from the model but does not erase them as lookup
        // would: erasing the current entry inside this loop would break its iterator.
        if (key.first != m->serial || !hm::is_kind(*m, key.second, kSolidType)) continue;
        for (std::size_t i = 0; i < s.components.size(); ++i)
            if (s.components[i].element == element) {
                *solid = key.second;
                *node = static_cast<int>(i) + 1;
                return true;
            }
    }
    return false;
}

// Gives the address of the store's own entry, not a copy. It is good until that solid leaves the
// store, and the routines below edit the solid through it.
const Solid* find(int model, int solid) {
    const hm::Model* m = hm::slot(model);
    return m ? lookup(*m, solid) : nullptr;
}

// The counterpart of owner_of_component for face numbers. No solid is needed because faces are
// unique within the model; stale entries are skipped in the same way.
bool holder(int model, int face, int* solid, int* node) {
    *solid = *node = 0;
    const hm::Model* m = hm::slot(model);
    if (!m || face <= 0) return false;
    for (const auto& [key, s] : store()) {
        if (key.first != m->serial || !hm::is_kind(*m, key.second, kSolidType)) continue;
        for (std::size_t i = 0; i < s.components.size(); ++i)
            if (s.components[i].faces[0] == face || s.components[i].faces[1] == face) {
                *solid = key.second;
                *node = static_cast<int>(i) + 1;
                return true;
            }
    }
    return false;
}

// The pointer leads into the solid's component vector, so adding, inserting or removing a
// component of that solid may invalidate it.
const Component* component_of(int model, int solid, int face) {
    const Solid* s = find(model, solid);
    if (!s || face <= 0) return nullptr;
    for (const Component& c : s->components)
        if (c.faces[0] == face || c.faces[1] == face) return &c;
    return nullptr;
}

// Turns a plane equation a x + b y + c z + d = 0 into the nine-value form. The equation fixes
// neither an origin nor directions, so near and axis choose them: the origin is the foot of near
// on the plane, the first direction is axis laid into it.
std::array<double, 9> plane_data(const double* plane, const std::array<double, 3>& near,
                                 const std::array<double, 3>& axis) {
    const Vec n = unit({plane[0], plane[1], plane[2]});
    const double len = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
    // d is scaled along with the normal, which need not have unit length: {0, 0, 2, -10} becomes n
    // = (0, 0, 1), d = -5.
    const double d = len > 0 ? plane[3] / len : 0;
    // The signed distance of near from the plane. For the plane z = 5 and near = (1, 2, 3) it is
    // -2, and the origin becomes (1, 2, 5).
    const double off = dot(n, near) + d;
    const Vec o{near[0] - off * n[0], near[1] - off * n[1], near[2] - off * n[2]};
    const double along = dot(axis, n);
    Vec u = unit({axis[0] - along * n[0], axis[1] - along * n[1], axis[2] - along * n[2]});
    // After unit the squared length is about 1, or 0 when nothing was left to normalise; 0.5
    // merely separates the two. The x axis is used unless n lies close to it, then the y axis, so
    // that the cross product cannot vanish.
    if (dot(u, u) < 0.5) {
        // The axis stands on the plane: any axis of it does.
        u = std::fabs(n[0]) < 0.9 ? unit(cross(n, {1, 0, 0})) : unit(cross(n, {0, 1, 0}));
    }
    // With v = n × u, u × v is n again, so normal_of gives back the side the equation had.
    const Vec v = cross(n, u);
    return {o[0], u[0], v[0], o[1], u[1], v[1], o[2], u[2], v[2]};
}

// Encloses the end points of the straight pieces, moved to where each component ends. False, with
// both corners zero, when the solid is unknown or no point was found.
bool box(int model, int solid, std::array<double, 3>* lower, std::array<double, 3>* upper) {
    const hm::Model* m = hm::slot(model);
    const Solid* s = m ? lookup(*m, solid) : nullptr;
    *lower = *upper = {0, 0, 0};
    if (!s) return false;
    bool any = false;
    // Only prisms and extrusions widen the box: a solid made of spheres or swept components alone
    // answers false.
    for (const Component& c : s->components) {
        if (c.kind == kPrism) {
            // Each end point is carried onto both limit planes, so the box reaches from one limit
            // to the other, and the curves' own position does not count.
            for (int curve : c.curves)
                for (const Vec& p : ends(*m, curve))
                    for (const auto& limit : c.limits) {
                        // Along the direction onto the limit plane.
                        const Vec n = normal_of(limit);
                        const double across = dot(c.direction, n);
                        // A direction lying in the limit plane never meets it; going on would
                        // divide by almost zero.
                        if (std::fabs(across) < 1e-12) continue;
                        // The step t puts p + t × direction on the limit plane. From p = (0, 0, 0)
                        // along (0, 0, 1) to a limit through (0, 0, 5) with normal z, t = 5.
                        const double t = dot(sub(origin_of(limit), p), n) / across;
                        widen({p[0] + t * c.direction[0], p[1] + t * c.direction[1], p[2] + t * c.direction[2]},
                              lower, upper, &any);
                    }
        } else if (c.kind == kExtrusion) {
            // Both lengths are measured from the profile along the same direction, with their
            // signs: 10 and -2 for a profile at z = 0 along z give z from -2 to 10. The limit
            // kinds are not looked at.
            for (const Vec& p : ends(*m, c.profile))
                for (double l : c.lengths)
                    widen({p[0] + l * c.direction[0], p[1] + l * c.direction[1], p[2] + l * c.direction[2]}, lower,
                          upper, &any);
        }
    }
    return any;
}

// Empties the store for all models and leaves their elements alone; Solid and Component pointers
// held from before are dead afterwards.
void reset() noexcept { store().clear(); }

}  // namespace host::kernel::solids

namespace {

namespace solids = host::kernel::solids;

// The solid of the store a routine works on, the error posted when it is none.
solids::Solid* solid_arg(const int* n, const int* solid, int* ier) {
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return nullptr;
    // The cast only undoes the const that find adds; the store's entries themselves can be
    // changed.
    solids::Solid* s = const_cast<solids::Solid*>(solids::find(*n, *solid));
    if (!s) hm::refuse(ier, hm::err::kWrongKind, {}, {*solid, 0});
    return s;
}

// The component on a face, of the kind wanted (0: any), the error posted when it is none.
solids::Component* component_arg(const int* n, const int* solid, const int* face, int kind, int* ier) {
    solids::Solid* s = solid_arg(n, solid, ier);
    if (!s) return nullptr;
    for (solids::Component& c : s->components) {
        // The test for a positive face keeps 0 from matching a component whose faces were never
        // numbered.
        if (*face <= 0 || (c.faces[0] != *face && c.faces[1] != *face)) continue;
        // A face belongs to one component, so a wrong kind ends the search at once. The error
        // carries the face and the kind found, which tells it from a face that is not there.
        if (kind && c.kind != kind) {
            hm::refuse(ier, solids::kOtherKind, {}, {*face, c.kind});
            return nullptr;
        }
        return &c;
    }
    hm::refuse(ier, solids::kNoComponent, {}, {*solid, *face});
    return nullptr;
}

// The position of a node of a solid's tree, -1 (the error posted) when it lies outside.
int node_index(const solids::Solid& s, const int* node, int* ier) {
    // Nodes count from 1 and positions from 0: with three components 1 to 3 give 0 to 2. An empty
    // tree has no valid node.
    if (*node < 1 || *node > static_cast<int>(s.components.size()))
        return hm::refuse(ier, hm::err::kBadValue, {}, {*node}), -1;
    return *node - 1;
}

// The other solid of an edit, refused when it is the solid edited.
solids::Solid* other_arg(const int* n, const int* solid, const int* other, int* ier) {
    // The edits empty the other solid's tree into this one; with the same solid on both sides they
    // would empty the tree they insert into.
    if (*other == *solid) return hm::refuse(ier, hm::err::kBadValue, {}, {*other}), nullptr;
    return solid_arg(n, other, ier);
}

int side_index(const int* side, int* ier) {
    // Sides 1 and 2 become the positions 0 and 1 of lengths and limits.
    if (*side != 1 && *side != 2) return hm::refuse(ier, solids::kBadSide, {}, {*side}), -1;
    return *side - 1;
}

// The component an element names: its own element, or one of its faces; with the solid holding it.
solids::Component* named_component(const int* n, int element, solids::Solid** holder_out, int* ier) {
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return nullptr;
    int solid = 0, node = 0;
    // Faces are tried before elements. The two numberings are independent, so a number that is
    // both is taken as the face.
    if (solids::holder(*n, element, &solid, &node)) {
        auto* s = const_cast<solids::Solid*>(solids::find(*n, solid));
        *holder_out = s;
        return &s->components[static_cast<std::size_t>(node - 1)];
    }
    if (solids::owner_of_component(*n, element, &solid, &node)) {
        auto* s = const_cast<solids::Solid*>(solids::find(*n, solid));
        *holder_out = s;
        return &s->components[static_cast<std::size_t>(node - 1)];
    }
    hm::refuse(ier, solids::kNoComponent, {}, {element, 0});
    return nullptr;
}

// The places of a component's inputs that may be replaced.
std::vector<int*> inputs_of(solids::Component& c) {
    // These are pointers into the component itself, so writing through them edits it; they hold
    // until curves or spines changes size. Profile and axis are listed even when they are 0.
    std::vector<int*> v{&c.profile, &c.axis};
    for (int& e : c.curves) v.push_back(&e);
    for (int& e : c.spines) v.push_back(&e);
    return v;
}

int items_of(int list, std::vector<int>& out, int* ier) {
    out.clear();
    // List 0 stands for no items and is not an error.
    if (list == 0) return host::kOk;
    int size = 0, count = 0;
    if (gusinf(&list, &size, &count, ier)) return host::kFailed;
    for (int i = 1; i <= count; ++i) {
        int v = 0;
        // Items are read from position 1. On a failure out may hold the items read so far, so
        // callers must not use it then.
        if (host::read_handle(list, i, &v, ier)) return host::kFailed;
        out.push_back(v);
    }
    return host::kOk;
}

}  // namespace

extern "C" {

// Gives the number of triples that gircsg can fill; it is 0 on a refusal.
int gircsl(const int* n, const int* solid, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("GIRCSL")) return host::fail(ier, e);
    const solids::Solid* s = solid_arg(n, solid, ier);
    if (!s) return host::kFailed;
    *count = static_cast<int>(s->components.size());
    return host::succeed(ier);
}

int gircsg(const int* n, const int* solid, const int* count, int* triples, int* ier) {
    if (int e = host::journal::enter("GIRCSG")) return host::fail(ier, e);
    const solids::Solid* s = solid_arg(n, solid, ier);
    if (!s) return host::kFailed;
    // No more than the caller has room for.
    const std::size_t room = *count > 0 ? static_cast<std::size_t>(*count) : 0;
    // Three integers for each component in tree order: its element and its two faces. With a count
    // of 1 and two components, only the first three integers are written.
    for (std::size_t i = 0; i < s->components.size() && i < room; ++i) {
        triples[3 * i] = s->components[i].element;
        triples[3 * i + 1] = s->components[i].faces[0];
        triples[3 * i + 2] = s->components[i].faces[1];
    }
    return host::succeed(ier);
}

int girsof(const int* n, const int* solid, const int* face, int* profile, double* length1, double* length2,
           int* limit1, int* limit2, int* ier) {
    *profile = *limit1 = *limit2 = 0;
    *length1 = *length2 = 0;
    if (int e = host::journal::enter("GIRSOF")) return host::fail(ier, e);
    // Components of another kind are refused, since their lengths and limit kinds mean nothing;
    // the outputs, already zero, stay so.
    const solids::Component* c = component_arg(n, solid, face, solids::kExtrusion, ier);
    if (!c) return host::kFailed;
    *profile = c->profile;
    *length1 = c->lengths[0];
    *length2 = c->lengths[1];
    *limit1 = c->limit_kinds[0];
    *limit2 = c->limit_kinds[1];
    return host::succeed(ier);
}

int girsct(const int* n, const int* solid, const int* face, int* size2, double* contour_plane, int* word,
           int* size1, int* ier) {
    *size1 = *size2 = *word = 0;
    if (int e = host::journal::enter("GIRSCT")) return host::fail(ier, e);
    const solids::Component* c = component_arg(n, solid, face, solids::kPrism, ier);
    if (!c) return host::kFailed;
    *size1 = static_cast<int>(c->counts.size());
    *size2 = static_cast<int>(c->curves.size());
    // Written only on success: unlike the sizes, the plane is not cleared first, so after a
    // refusal it holds what the caller had there.
    for (int k = 0; k < 9; ++k) contour_plane[k] = c->contour_plane[k];
    return host::succeed(ier);
}

int girspm(const int* n, const int* solid, const int* face, const int* size1, int* counts, int* curves,
           double* direction, double* limit1, double* limit2, double* tolerance, int* word, int* ier) {
    *word = 0;
    if (int e = host::journal::enter("GIRSPM")) return host::fail(ier, e);
    const solids::Component* c = component_arg(n, solid, face, solids::kPrism, ier);
    if (!c) return host::kFailed;
    // The caller's arrays are as long as girsct said; a first size that is not is refused.
    if (*size1 != static_cast<int>(c->counts.size())) return hm::refuse(ier, hm::err::kBadValue, {}, {*size1});
    for (std::size_t k = 0; k < c->counts.size(); ++k) counts[k] = c->counts[k];
    // The second size is not passed in, so the caller's array must have room for as many curves as
    // girsct gave for this face.
    for (std::size_t k = 0; k < c->curves.size(); ++k) curves[k] = c->curves[k];
    for (int k = 0; k < 3; ++k) direction[k] = c->direction[k];
    for (int k = 0; k < 9; ++k) {
        limit1[k] = c->limits[0][k];
        limit2[k] = c->limits[1][k];
    }
    *tolerance = c->tolerance;
    return host::succeed(ier);
}

int gbmplg(const int* n, const int* solid, const int* face, const int* side, const double* distance, int* ier) {
    if (int e = host::journal::enter("GBMPLG", host::kernel::key_of({*face, *side}))) return host::fail(ier, e);
    solids::Component* c = component_arg(n, solid, face, solids::kExtrusion, ier);
    if (!c) return host::kFailed;
    const int k = side_index(side, ier);
    if (k < 0) return host::kFailed;
    // Replaces the distance of one side; the other side and both limit kinds stay.
    c->lengths[static_cast<std::size_t>(k)] = *distance;
    const_cast<solids::Solid*>(solids::find(*n, *solid))->evaluated = false;
    return host::succeed(ier);
}

int gbmppl(const int* n, const int* solid, const int* face, const int* side, const double* plane, int* ier) {
    if (int e = host::journal::enter("GBMPPL", host::kernel::key_of({*face, *side}))) return host::fail(ier, e);
    solids::Component* c = component_arg(n, solid, face, solids::kPrism, ier);
    if (!c) return host::kFailed;
    const int k = side_index(side, ier);
    if (k < 0) return host::kFailed;
    // A plane without a normal is refused here because plane_data would quietly take its zero
    // vector as the normal.
    if (plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2] == 0)
        return hm::refuse(ier, hm::err::kBadValue, {}, {*side});
    auto& limit = c->limits[static_cast<std::size_t>(k)];
    // The old limit supplies what the equation leaves open: its origin is dropped onto the new
    // plane and its first direction laid into it. A limit at (1, 2, 0) moved to z = 5 gets the
    // origin (1, 2, 5).
    limit = solids::plane_data(plane, {limit[0], limit[3], limit[6]}, {limit[1], limit[4], limit[7]});
    const_cast<solids::Solid*>(solids::find(*n, *solid))->evaluated = false;
    return host::succeed(ier);
}

int girswe(const int* n, const int* solid, int* profiles, int* spines, int* third, int* o4, int* o5, int* o6,
           int* o7, int* o8, int* axis, int* o10, int* o11, int* ier) {
    for (int* o : {profiles, spines, third, o4, o5, o6, o7, o8, axis, o10, o11}) *o = 0;
    if (int e = host::journal::enter("GIRSWE")) return host::fail(ier, e);
    solids::Solid* s = nullptr;
    // The argument may be a component's element or one of its faces; the number of the solid
    // itself is not looked for.
    const solids::Component* c = named_component(n, *solid, &s, ier);
    if (!c) return host::kFailed;
    if (c->kind != solids::kSwept) return hm::refuse(ier, solids::kOtherKind, {}, {*solid, c->kind});
    std::vector<int> curves = c->curves;
    // add_swept fills only the profile, so for its components the profile list holds that one
    // curve. With no curve at all, the output stays 0 and no list is made.
    if (curves.empty() && c->profile) curves.push_back(c->profile);
    if (!curves.empty() && hm::element_list(curves, profiles, ier)) return host::kFailed;
    if (!c->spines.empty() && hm::element_list(c->spines, spines, ier)) {
        int e = 0;
        // When the second list fails, the first is given up, so the caller is not left with half
        // an answer. The code goes to a local, which keeps the error of the spines in ier.
        if (*profiles) gusend(profiles, &e);
        *profiles = 0;
        return host::kFailed;
    }
    *axis = c->axis;
    return host::succeed(ier);
}

int gbmide(const int* n, const int* representation, const int* solid, const int* length, const char* name,
           int* ier, std::size_t name_len) {
    (void)representation;
    if (int e = host::journal::enter("GBMIDE")) return host::fail(ier, e);
    solids::Solid* s = nullptr;
    // Any component's element or face will do to reach the solid, but the name belongs to the
    // whole solid and replaces its former one.
    if (!named_component(n, *solid, &s, ier)) return host::kFailed;
    // Must come before the text is read: it keeps the view within the caller's buffer and the name
    // within 72 characters.
    if (*length < 1 || *length > 72 || static_cast<std::size_t>(*length) > name_len)
        return hm::refuse(ier, hm::err::kBadValue, {}, {*length});
    s->name = std::string(host::rtrim(std::string_view(name, static_cast<std::size_t>(*length))));
    return host::succeed(ier);
}

int gbmppr(const int* n, const int* solid, const int* removal, const int* insertion, int* ier) {
    if (int e = host::journal::enter("GBMPPR")) return host::fail(ier, e);
    solids::Solid* s = nullptr;
    solids::Component* c = named_component(n, *solid, &s, ier);
    if (!c) return host::kFailed;
    std::vector<int> out, in;
    if (items_of(*removal, out, ier) || items_of(*insertion, in, ier)) return host::kFailed;
    std::vector<std::pair<int, int>> swaps;
    // Two nine-item lists with the removal headed by the element itself describe a single swap,
    // the fourth item of the removal for the ninth of the insertion. Otherwise the items pair off
    // by position: {11, 12} and {21, 22} swap 11 for 21 and 12 for 22.
    if (out.size() == 9 && in.size() == 9 && out[0] == *solid)
        swaps.emplace_back(out[3], in[8]);
    else if (out.size() == in.size())
        for (std::size_t i = 0; i < out.size(); ++i) swaps.emplace_back(out[i], in[i]);
    else
        return hm::refuse(ier, hm::err::kBadValue, {}, {static_cast<int>(out.size()), static_cast<int>(in.size())});
    // Kept so that the edit is all or nothing: when a later swap finds no place, the earlier ones
    // are undone too.
    const solids::Component before = *c;
    for (auto [old_one, new_one] : swaps) {
        bool found = false;
        // Every place holding the old input is changed, not just the first. An old value of 0
        // never matches, since 0 in profile or axis means that the place is empty.
        for (int* place : inputs_of(*c))
            if (*place == old_one && old_one != 0) *place = new_one, found = true;
        if (!found) {
            *c = before;
            return hm::refuse(ier, hm::err::kBadValue, {}, {old_one});
        }
    }
    s->evaluated = false;
    return host::succeed(ier);
}

int gbmpve(const int* n, const int* solid, const int* face, const int* option, const double* vector, int* ier) {
    if (int e = host::journal::enter("GBMPVE")) return host::fail(ier, e);
    if (*option != 1) return hm::refuse(ier, hm::err::kBadValue, {}, {*option});
    solids::Component* c = component_arg(n, solid, face, solids::kPrism, ier);
    if (!c) return host::kFailed;
    c->direction = {vector[0], vector[1], vector[2]};
    solid_arg(n, solid, ier)->evaluated = false;
    return host::succeed(ier);
}

// Only marks the solid as evaluated and counts the evaluation; no geometry is worked out. The
// count rises on each call, also when the mark was already set.
int gbuexe(const int* n, const int* solid, int* ier) {
    if (int e = host::journal::enter("GBUEXE")) return host::fail(ier, e);
    solids::Solid* s = solid_arg(n, solid, ier);
    if (!s) return host::kFailed;
    s->evaluated = true;
    ++s->evaluations;
    return host::succeed(ier);
}

int gbmbia(const int* n, const int* solid, const int* node, const int* mode, const int* inserted, int* ier) {
    if (int e = host::journal::enter("GBMBIA", host::kernel::key_of({*node, *mode}))) return host::fail(ier, e);
    solids::Solid* s = solid_arg(n, solid, ier);
    if (!s) return host::kFailed;
    // Both solids and the node are checked before anything moves, so a refusal leaves both trees
    // whole.
    solids::Solid* from = other_arg(n, solid, inserted, ier);
    if (!from) return host::kFailed;
    const int k = node_index(*s, node, ier);
    if (k < 0) return host::kFailed;
    // The components move with their elements and faces. Face numbers are unique within the model,
    // so none has to change in the new tree.
    std::vector<solids::Component> moved = std::move(from->components);
    from->components.clear();
    // Mode 1 inserts after the node, another mode before it. With the tree A B C, node 2 and X Y
    // inserted, mode 1 gives A B X Y C and mode 0 gives A X Y B C.
    const auto at = s->components.begin() + k + (*mode == 1 ? 1 : 0);
    s->components.insert(at, std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
    s->evaluated = false;
    // The solid inserted is a node of the tree now: its own element goes.
    hm::erase_element(*hm::slot(*n), *inserted);
    return host::succeed(ier);
}

int gbmbre(const int* n, const int* solid, const int* node, const int* mode, const int* replacement, int* ier) {
    if (int e = host::journal::enter("GBMBRE", host::kernel::key_of({*node, *mode}))) return host::fail(ier, e);
    solids::Solid* s = solid_arg(n, solid, ier);
    if (!s) return host::kFailed;
    solids::Solid* from = other_arg(n, solid, replacement, ier);
    if (!from) return host::kFailed;
    const int k = node_index(*s, node, ier);
    if (k < 0) return host::kFailed;
    // An empty replacement would simply delete the node, so it is refused before either tree
    // changes.
    if (from->components.empty()) return hm::refuse(ier, solids::kNoComponent, {}, {*replacement, 0});
    // Noted now because the component is gone from the tree by the time its element is erased.
    const int old = s->components[static_cast<std::size_t>(k)].element;
    std::vector<solids::Component> moved = std::move(from->components);
    from->components.clear();
    // The replacement solid stays in the model and in the store with an empty tree, unlike the
    // inserted solid of gbmbia, whose element is erased.
    from->evaluated = false;
    s->components.erase(s->components.begin() + k);
    // The whole tree of the replacement takes the one place, in its own order: A B C with node 2
    // replaced by X Y becomes A X Y C. The mode is only part of the journal key.
    s->components.insert(s->components.begin() + k, std::make_move_iterator(moved.begin()),
                         std::make_move_iterator(moved.end()));
    s->evaluated = false;
    hm::erase_element(*hm::slot(*n), old);
    return host::succeed(ier);
}

int gbmbde(const int* n, const int* solid, const int* item, int* ier) {
    const int* face = item;
    if (int e = host::journal::enter("GBMBDE", host::kernel::key_of({*face}))) return host::fail(ier, e);
    solids::Solid* s = solid_arg(n, solid, ier);
    if (!s) return host::kFailed;
    for (auto it = s->components.begin(); it != s->components.end(); ++it) {
        // The item may be a component's element or either face. If it is the element of one
        // component and a face of another, the first in tree order goes.
        if (*face <= 0 || (it->element != *face && it->faces[0] != *face && it->faces[1] != *face)) continue;
        const int old = it->element;
        // Erasing invalidates the iterator, so the element number is taken before and the loop is
        // left right after.
        s->components.erase(it);
        s->evaluated = false;
        hm::erase_element(*hm::slot(*n), old);
        return host::succeed(ier);
    }
    return hm::refuse(ier, solids::kNoComponent, {}, {*solid, *face});
}

int gcwsph(const int* n, const double* centre, const double* size1, const double* size2, const int*, const int*,
           int* sphere, int* ier) {
    *sphere = 0;
    if (int e = host::journal::enter("GCWSPH")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    int made = 0;
    if (int e = solids::make_solid(*n, &made)) return host::fail(ier, e);
    std::array<int, 2> faces{};
    // A failed component takes the new solid with it, so no empty solid stays behind, and sphere
    // is still 0.
    if (int e = solids::add_sphere(*n, made, {centre[0], centre[1], centre[2]}, {*size1, *size2}, &faces)) {
        hm::erase_element(*m, made);
        return host::fail(ier, e);
    }
    // Safe to take front only after add_sphere has succeeded, as the tree is empty until then.
    hm::hang_result(*m, made, solids::find(*n, made)->components.front().element);
    *sphere = made;
    return host::succeed(ier);
}

int gcwspm(const int* n, const int* count, const int* curves, const double* direction, const double* a,
           const double* b, const double* tolerance, int* solid, int* ier) {
    *solid = 0;
    if (int e = host::journal::enter("GCWSPM")) return host::fail(ier, e);
    if (!hm::model_arg(n, ier)) return host::kFailed;
    // Has to precede the span: a negative count turned into an unsigned size would become
    // enormous.
    if (*count < 1) return hm::refuse(ier, hm::err::kBadValue, {}, {*count});
    std::array<double, 9> pa{}, pb{};
    for (int k = 0; k < 9; ++k) {
        pa[k] = a[k];
        pb[k] = b[k];
    }
    int made = 0;
    if (int e = solids::make_solid(*n, &made)) return host::fail(ier, e);
    const std::span<const int> cs(curves, static_cast<std::size_t>(*count));
    // The first limit plane serves as the contour plane as well. The face numbers are not asked
    // for; gircsg gives them later.
    if (int e = solids::add_prism(*n, made, cs, {direction[0], direction[1], direction[2]}, pa, pb, pa, *tolerance,
                                  nullptr)) {
        int scratch = 0;
        // The unfinished solid is erased with its own error word, so that ier reports why the
        // prism failed and not how the erasing went.
        gieras(n, &made, &scratch);
        return host::fail(ier, e);
    }
    *solid = made;
    return host::succeed(ier);
}

}  // extern "C"
