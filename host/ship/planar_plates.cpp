// A plate on planes: its support and limits read from the object layer, the corners of its
// contour where limits in turn meet on the support, its face and contour lines.
#include "host/ship/planar_plates.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "host/errors/errors.h"
#include "host/kernel/distances.h"
#include "host/model/internal.h"
#include "host/model/skins.h"
#include "host/objects/objects.h"

namespace hm = host::model;
namespace hk = host::kernel;

namespace host::ship {
namespace {

constexpr int kSolidType = 17;

// The plane an object stands on.
std::optional<hk::PlaneForm> plane_of(const hm::Model& m, int model, int object) {
    const objects::Object* o = objects::find({model, object});
    if (!o || o->element == 0) return std::nullopt;
    return hk::plane_form(m, o->element);
}

// The point on three planes, none when they do not meet in one point.
std::optional<hk::Vec> meet(const hk::PlaneForm& a, const hk::PlaneForm& b, const hk::PlaneForm& c) {
    const hk::Vec na = a.normal(), nb = b.normal(), nc = c.normal();
    const double det = hk::dot(na, hk::cross(nb, nc));
    if (!(std::fabs(det) > 1e-12)) return std::nullopt;
    // x = (da (nb x nc) + db (nc x na) + dc (na x nb)) / det, d the planes' distances from 0.
    const double da = hk::dot(na, a.o), db = hk::dot(nb, b.o), dc = hk::dot(nc, c.o);
    hk::Vec x = hk::add(hk::scale(hk::cross(nb, nc), da),
                        hk::add(hk::scale(hk::cross(nc, na), db), hk::scale(hk::cross(na, nb), dc)));
    return hk::scale(x, 1 / det);
}

// Limit k's piece of the contour: from corner k - 1 to corner k.
hk::Segment piece(const std::vector<hk::Vec>& corners, std::size_t k) {
    const std::size_t n = corners.size();
    return {corners[(k + n - 1) % n], corners[k]};
}

// The first two limits (by number) whose pieces, not in turn, come within tol of each other; none
// when the contour does not cross or touch itself. The pieces are swept in the order of where
// they start along an axis of the support, so that only those that overlap along it are compared.
std::optional<std::pair<std::size_t, std::size_t>> crossing(const std::vector<hk::Vec>& corners, const hk::Vec& axis,
                                                            double tol) {
    const std::size_t n = corners.size();
    struct Extent {
        double from, to;
        std::size_t k;
    };
    std::vector<Extent> along;
    along.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        const hk::Segment s = piece(corners, k);
        const double a = hk::dot(s.a, axis), b = hk::dot(s.b, axis);
        along.push_back({std::min(a, b) - tol, std::max(a, b) + tol, k});
    }
    std::sort(along.begin(), along.end(), [](const Extent& x, const Extent& y) { return x.from < y.from; });
    std::optional<std::pair<std::size_t, std::size_t>> first;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n && along[j].from <= along[i].to; ++j) {
            const auto [a, b] = std::minmax(along[i].k, along[j].k);
            if (b == a + 1 || (a == 0 && b == n - 1)) continue;  // in turn: they share a corner
            if (hk::distance(piece(corners, a), piece(corners, b)) > tol) continue;
            if (!first || std::pair(a, b) < *first) first = std::pair(a, b);
        }
    return first;
}

}  // namespace

void declare_thickness_group() {
    if (!objects::attribute_def("F2THICKN", "F2OREXTR"))
        objects::define_group("F2THICKN", {{"F2THICKN", objects::Type::kDouble, 0}, {"F2OREXTR", objects::Type::kInt, 0}});
}

std::optional<PlanarPlate> planar_plate(int model, int part, std::string* why) {
    std::string reason;
    if (!why) why = &reason;
    why->clear();
    const auto refuse = [why](std::string text) {
        *why = std::move(text);
        return std::nullopt;
    };
    const hm::Model* m = hm::slot(model);
    if (!m || !objects::find({model, part})) return std::nullopt;
    declare_thickness_group();
    const auto supports = objects::related({model, part}, "SUPPORT");
    const auto linked = objects::related({model, part}, "LIMIT");
    // A part that links neither is no plate on planes at all.
    if (supports.empty()) return linked.empty() ? std::nullopt : refuse("it has no support");
    if (supports.size() > 1) return refuse("it has " + std::to_string(supports.size()) + " supports, not one");
    PlanarPlate p;
    const auto support = plane_of(*m, model, supports.front().object);
    if (!support) return refuse("its support is not on a plane");
    p.support = objects::find({model, supports.front().object})->element;
    p.plane = *support;
    std::vector<hk::PlaneForm> limits;
    for (const objects::Ref& r : linked) {
        const auto l = plane_of(*m, model, r.object);
        if (!l) return refuse("limit " + std::to_string(limits.size() + 1) + " is not on a plane");
        limits.push_back(*l);
    }
    const std::size_t n = limits.size();
    if (n < 3) return refuse("it has " + std::to_string(n) + " limits, fewer than 3");
    for (std::size_t k = 0; k < n; ++k) {
        const auto c = meet(p.plane, limits[k], limits[(k + 1) % n]);
        if (!c)
            return refuse("limits " + std::to_string(k + 1) + " and " + std::to_string((k + 1) % n + 1) +
                          " do not meet on its support in one point");
        p.corners.push_back(*c);
    }
    const double tol = m->gr(hm::ges::kTolerances + 1);
    for (std::size_t k = 0; k < n; ++k) {
        const hk::Segment s = piece(p.corners, k);
        if (!(hk::norm(hk::sub(s.b, s.a)) > tol))
            return refuse("the piece of limit " + std::to_string(k + 1) + " is shorter than the point tolerance");
    }
    if (const auto c = crossing(p.corners, hk::unit(p.plane.u), tol))
        return refuse("its contour crosses itself, on limits " + std::to_string(c->first + 1) + " and " +
                      std::to_string(c->second + 1));
    return p;
}

int no_planar_contour(int part, const std::string& why) { return post_error(kNoPlanarContour, {why}, {part}); }

std::optional<hk::PlaneForm> planar_face(const hm::Model& m, int face) {
    const hm::Word* r = hm::record(m, face);
    if (!r || hm::header(r).type != kShipFaceType) return std::nullopt;
    const auto b = hm::block(r);
    if (b.size() != 9) return std::nullopt;
    hk::PlaneForm f;
    for (std::size_t k = 0; k < 3; ++k) {
        f.o[k] = hm::get_real(b[k]);
        f.u[k] = hm::get_real(b[3 + k]);
        f.v[k] = hm::get_real(b[6 + k]);
    }
    for (double x : {f.o[0], f.o[1], f.o[2], f.u[0], f.u[1], f.u[2], f.v[0], f.v[1], f.v[2]})
        if (!std::isfinite(x)) return std::nullopt;
    if (!(hk::norm(hk::cross(f.u, f.v)) > 0)) return std::nullopt;
    return f;
}

int make_planar_face(hm::Model& m, const hk::PlaneForm& plane, int* face) {
    hm::Word w[9];
    for (std::size_t k = 0; k < 3; ++k) {
        w[k] = hm::real_word(plane.o[k]);
        w[3 + k] = hm::real_word(plane.u[k]);
        w[6 + k] = hm::real_word(plane.v[k]);
    }
    return hm::add_element(m, kShipFaceType, 1, w, face);
}

int plate_face(int model, int part, int* face) {
    *face = 0;
    std::string why;
    const auto plate = planar_plate(model, part, &why);
    if (!plate) return why.empty() ? 0 : no_planar_contour(part, why);
    hm::Model* m = hm::slot(model);
    const objects::Object* o = objects::find({model, part});
    if (o->element && planar_face(*m, o->element)) {
        *face = o->element;
        return 0;
    }
    int made = 0;
    if (int e = make_planar_face(*m, plate->plane, &made)) return post_error(e);
    if (int e = objects::attach({model, part}, made); e || (e = objects::own_elements({model, part}, {made}))) {
        hm::erase_element(*m, made);
        return e;
    }
    // A roll-back of the step that made it undoes the attachment: the face goes with it.
    objects::record_change([model, made] {
        if (hm::Model* in = hm::slot(model); in && hm::record(*in, made)) hm::erase_element(*in, made);
    });
    *face = made;
    return 0;
}

int part_representation(int model, int part, int* element) {
    *element = 0;
    const hm::Model* m = hm::slot(model);
    const objects::Object* o = m ? objects::find({model, part}) : nullptr;
    if (o && o->element && hm::is_kind(*m, o->element, kSolidType)) {
        *element = o->element;
        return 0;
    }
    return plate_face(model, part, element);
}

int make_contour_lines(hm::Model& m, const PlanarPlate& plate, std::vector<int>& lines) {
    lines.clear();
    const std::size_t n = plate.corners.size();
    for (std::size_t k = 0; k < n; ++k) {
        const hk::Vec& a = plate.corners[(k + n - 1) % n];
        const hk::Vec& b = plate.corners[k];
        int line = 0;
        if (int e = hm::make_line(m, a.data(), 1, b.data(), 1, &line)) {
            for (int made : lines) hm::erase_element(m, made);
            lines.clear();
            return e;
        }
        lines.push_back(line);
    }
    return 0;
}

}  // namespace host::ship
