// A plate on planes: its support and limits read from the object layer, the corners of its
// contour where limits in turn meet on the support, its face and contour lines.
#include "host/ship/planar_plates.h"

#include <cmath>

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

// The structure application's thickness group of a plate, which its parts read: declared on first
// use (a model read from a file brings its values, not the session's declarations).
void declare_thickness_group() {
    if (!objects::attribute_def("F2THICKN", "F2OREXTR"))
        objects::define_group("F2THICKN", {{"F2THICKN", objects::Type::kDouble, 0}, {"F2OREXTR", objects::Type::kInt, 0}});
}

}  // namespace

std::optional<PlanarPlate> planar_plate(int model, int part) {
    const hm::Model* m = hm::slot(model);
    if (!m || !objects::find({model, part})) return std::nullopt;
    declare_thickness_group();
    const auto supports = objects::related({model, part}, "SUPPORT");
    if (supports.empty()) return std::nullopt;
    PlanarPlate p;
    const auto support = plane_of(*m, model, supports.front().object);
    if (!support) return std::nullopt;
    p.support = objects::find({model, supports.front().object})->element;
    p.plane = *support;
    std::vector<hk::PlaneForm> limits;
    for (const objects::Ref& r : objects::related({model, part}, "LIMIT")) {
        const auto l = plane_of(*m, model, r.object);
        if (!l) return std::nullopt;
        limits.push_back(*l);
    }
    if (limits.size() < 3) return std::nullopt;
    for (std::size_t k = 0; k < limits.size(); ++k) {
        const auto c = meet(p.plane, limits[k], limits[(k + 1) % limits.size()]);
        if (!c) return std::nullopt;
        p.corners.push_back(*c);
    }
    const double tol = m->gr(hm::ges::kTolerances + 1);
    for (std::size_t k = 0; k < p.corners.size(); ++k)
        if (!(hk::norm(hk::sub(p.corners[k], p.corners[(k + 1) % p.corners.size()])) > tol)) return std::nullopt;
    return p;
}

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
    const auto plate = planar_plate(model, part);
    if (!plate) return 0;
    hm::Model* m = hm::slot(model);
    const objects::Object* o = objects::find({model, part});
    if (o->element && planar_face(*m, o->element)) {
        *face = o->element;
        return 0;
    }
    int made = 0;
    if (int e = make_planar_face(*m, plate->plane, &made)) return e;
    if (int e = objects::attach({model, part}, made); e || (e = objects::own_elements({model, part}, {made}))) {
        hm::erase_element(*m, made);
        return e;
    }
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
