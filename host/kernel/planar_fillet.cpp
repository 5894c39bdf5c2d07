// The constant-radius fillet of two planar skins: a cylinder tangent to both planes.
#include "host/kernel/planar_fillet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include "host/kernel/planar_skin_cuts.h"
#include "host/kernel/relimit_marks.h"
#include "host/kernel/skin_kernels.h"
#include "host/model/internal.h"
#include "host/model/layout.h"
#include "host/model/skins.h"

namespace host::kernel {
namespace {

namespace hm = host::model;

double fillet_tolerance(const hm::Model& m) { return m.gr(hm::ges::kTolerances + 1); }

// The plane every face of a skin lies on, its normal turned by the faces' senses.
struct SkinPlane {
    Vec o, n;
    std::vector<PlanarFace> faces;
};

// The plane is taken from the first face, and each face is then checked against it by direction
// and by corner distance. The direction test alone would accept parallel faces at different
// heights, such as the steps of a stair.
std::optional<SkinPlane> skin_plane(const hm::Model& m, int skin) {
    auto faces = planar_faces(m, skin);
    if (!faces) return std::nullopt;
    const double tol = fillet_tolerance(m);
    SkinPlane p{faces->front().plane.o, scale(faces->front().plane.normal(), faces->front().sense), {}};
    for (const PlanarFace& f : *faces) {
        const Vec n = scale(f.plane.normal(), f.sense);
        // With unit normals the limit allows about 1.4e-6 radian. Because the sense is already
        // applied, two coplanar faces whose turned normals oppose each other are refused as well,
        // so side +1 means the same side for the whole skin.
        if (dot(n, p.n) < 1.0 - 1e-12) return std::nullopt;
        for (const Vec& c : f.corners)
            if (std::fabs(dot(sub(c, p.o), p.n)) > tol) return std::nullopt;
    }
    p.faces = std::move(*faces);
    return p;
}

// The span [lo, hi] of the line at + t d inside a convex face, or none.
std::optional<std::array<double, 2>> span_in_face(const PlanarFace& f, const Vec& at, const Vec& d, double tol) {
    // The line is clipped by one half-plane per side, so the result holds for convex faces and for
    // a line lying in the face's plane.
    const Vec n = f.plane.normal();
    const Vec centre = corner_centre(f);
    double lo = -HUGE_VAL, hi = HUGE_VAL;
    const std::size_t k = f.corners.size();
    for (std::size_t i = 0; i < k; ++i) {
        const Vec& a = f.corners[i];
        Vec inward = unit(cross(n, sub(f.corners[(i + 1) % k], a)));
        // The corners may run round either way, so the inward direction is settled by the corner
        // centre and not by their order.
        if (dot(sub(centre, a), inward) < 0) inward = scale(inward, -1.0);
        const double alpha = dot(sub(at, a), inward), beta = dot(d, inward);
        // alpha is the line's start distance inside this side and beta its rate of change. A line
        // parallel to the side has no crossing to divide by: it is outside for its whole length or
        // not limited by this side. Up to tol outside still counts, so a line along an edge is
        // kept.
        if (std::fabs(beta) < 1e-12) {
            if (alpha < -tol) return std::nullopt;
        } else if (beta > 0) {
            // Inside means alpha + t beta >= 0. With alpha = -2 and beta = 0.5 the line enters at
            // t = 4; with a negative beta the same quotient is where it leaves.
            lo = std::max(lo, -alpha / beta);
        } else {
            hi = std::min(hi, -alpha / beta);
        }
    }
    // A line that misses the face ends with hi below lo, and one that only touches a corner with a
    // length near zero; neither gives a span.
    if (!(hi - lo > tol)) return std::nullopt;
    return std::array<double, 2>{lo, hi};
}

// The one span of the line inside the skin's faces (faces joined end to end); none when it runs
// through no face, nullopt when it leaves the skin and comes back.
std::optional<std::optional<std::array<double, 2>>> span_in_skin(const SkinPlane& s, const Vec& at, const Vec& d,
                                                                 double tol) {
    std::vector<std::array<double, 2>> spans;
    for (const PlanarFace& f : s.faces)
        if (auto x = span_in_face(f, at, d, tol)) spans.push_back(*x);
    // The outer optional is engaged and the inner one empty: the caller turns this into code 0
    // with nothing made, whereas a plain nullopt means the case is not handled.
    if (spans.empty()) return std::optional<std::array<double, 2>>{};
    std::sort(spans.begin(), spans.end());
    std::array<double, 2> joined = spans.front();
    for (const auto& x : spans) {
        // Sorted by start, [0, 4] and [4, 9] join to [0, 9], while [0, 4] and [6, 9] leave a gap
        // that one contact line could not represent.
        if (x[0] > joined[1] + tol) return std::nullopt;
        // A span can end before an earlier one does, so the end may only grow.
        joined[1] = std::max(joined[1], x[1]);
    }
    return std::optional<std::array<double, 2>>{joined};
}

struct Cylinder {
    Vec centre, axis, ref;
    double radius = 0, height = 0;
};

std::optional<Cylinder> cylinder_of(const hm::Model& m, int surface) {
    const hm::Word* r = hm::record(m, surface);
    if (!r || !hm::is_kind(m, surface, hm::kind::kSurface, hm::kind::kCylinderForm)) return std::nullopt;
    const auto b = hm::block(r);
    if (b.size() != hm::kind::kCylinderWords) return std::nullopt;
    Cylinder c;
    // The block holds centre, axis and reference as three reals each, then radius and height.
    // planar_fillet fills its definition in this same order, so the two must change together.
    for (std::size_t k = 0; k < 3; ++k) {
        c.centre[k] = hm::get_real(b[k]);
        c.axis[k] = hm::get_real(b[3 + k]);
        c.ref[k] = hm::get_real(b[6 + k]);
    }
    c.radius = hm::get_real(b[9]);
    c.height = hm::get_real(b[10]);
    return c;
}

}  // namespace

std::optional<int> planar_fillet(hm::Model& m, int skin1, int side1, int skin2, int side2, double r,
                                 SkinFillet& out) {
    // Cleared before the first check, so each early return hands back zeros and no stale element
    // numbers.
    out = {};
    // Written as !(r > 0) so that a NaN radius is refused too; the finite test then catches
    // infinity.
    if ((side1 != 1 && side1 != -1) || (side2 != 1 && side2 != -1) || !(r > 0) || !std::isfinite(r))
        return std::nullopt;
    const auto p1 = skin_plane(m, skin1), p2 = skin_plane(m, skin2);
    if (!p1 || !p2) return std::nullopt;
    // The normals towards the fillet; the axis is where the planes moved r along them meet.
    const Vec n1 = scale(p1->n, side1), n2 = scale(p2->n, side2);
    const Vec d = cross(n1, n2);
    const double dd = dot(d, d);
    // For unit normals dd is the squared sine of the angle between the planes, so this refuses
    // sines below 1e-9, before the division by dd.
    if (dd < 1e-18) return std::nullopt;
    const double h1 = dot(p1->o, n1) + r, h2 = dot(p2->o, n2) + r;
    // x0 solves x.n1 = h1 and x.n2 = h2 on the axis. For the planes z = 0 and x = 0 with normals
    // +z and +x and r = 2, d is +y, both h are 2 and x0 is (2, 0, 2).
    const Vec x0 = scale(add(scale(cross(n2, d), h1), scale(cross(d, n1), h2)), 1.0 / dd);
    const Vec du = unit(d);
    // Stepping back by r along each normal gives the feet on the planes, (2, 0, 0) and (0, 0, 2)
    // in that example. Both steps are square to du, so one parameter t marks the same station on
    // both contact lines and on the axis.
    const Vec c1 = sub(x0, scale(n1, r)), c2 = sub(x0, scale(n2, r));
    const double tol = fillet_tolerance(m);
    const auto s1 = span_in_skin(*p1, c1, du, tol), s2 = span_in_skin(*p2, c2, du, tol);
    if (!s1 || !s2) return std::nullopt;
    if (!*s1 || !*s2) return 0;
    // The common part of both spans: [0, 10] and [4, 15] give t from 4 to 10, and so a cylinder of
    // height 6.
    const double t0 = std::max((**s1)[0], (**s2)[0]), t1 = std::min((**s1)[1], (**s2)[1]);
    if (!(t1 - t0 > tol)) return 0;
    // Each skin must keep something beyond its contact, away from the fillet: a contact on (or
    // within the tolerance of) a skin's far edge would cut the whole skin away.
    const auto keeps = [&](const SkinPlane& p, const Vec& at, const Vec& away) {
        for (const PlanarFace& f : p.faces)
            for (const Vec& c : f.corners)
                if (dot(sub(c, at), away) > tol) return true;
        return false;
    };
    // n2 - n1 is the direction from contact 2 to contact 1, the same normal contact_cut later
    // derives from the two lines. A skin that passes here therefore has a corner on the side that
    // cut points to.
    if (!keeps(*p1, c1, unit(sub(n2, n1))) || !keeps(*p2, c2, unit(sub(n1, n2)))) return 0;

    // Taken after the geometric checks and before the first element is made, so any later failure
    // can return the model to this state through undo, which also clears the numbers already
    // written to out.
    const hm::Snapshot before(m);
    auto undo = [&](int code) {
        before.restore(m);
        out = {};
        return code;
    };
    const auto along = [&](const Vec& p, double t) { return add(p, scale(du, t)); };
    Vec a = along(c1, t0), b = along(c1, t1);
    if (int code = hm::make_line(m, a.data(), 1, b.data(), 1, &out.line1)) return undo(code);
    a = along(c2, t0), b = along(c2, t1);
    if (int code = hm::make_line(m, a.data(), 1, b.data(), 1, &out.line2)) return undo(code);
    // The angle round the axis runs from the contact on skin 1 (0) to that on skin 2.
    const Vec u = scale(n1, -1.0);
    const Vec to2 = scale(n2, -1.0);
    // w is the part of the second contact direction square to u. It equals du x u, so angles grow
    // from contact 1 to contact 2 and agree with those point_on_fillet measures.
    const Vec w = unit(sub(to2, scale(u, dot(to2, u))));
    // The angle lies strictly between 0 and 180 degrees, since parallel planes are already
    // refused; perpendicular planes give 90.
    const double turn = std::atan2(dot(to2, w), dot(to2, u)) * 180.0 / M_PI;
    std::array<int, 2> arcs{};
    for (std::size_t k = 0; k < 2; ++k) {
        const Vec centre = along(x0, k == 0 ? t0 : t1);
        std::array<double, 9> plane{};
        // The circle's plane is laid out by coordinate, with origin, u and w interleaved, not as
        // three vectors one after another.
        for (std::size_t i = 0; i < 3; ++i) plane[3 * i] = centre[i], plane[3 * i + 1] = u[i], plane[3 * i + 2] = w[i];
        if (int code = hm::make_circle(m, plane.data(), centre.data(), r, 0.0, turn, &arcs[k])) return undo(code);
    }
    const Vec base = along(x0, t0);
    const std::array<double, hm::kind::kCylinderWords> def{base[0], base[1], base[2], du[0], du[1], du[2],
                                                             u[0],    u[1],    u[2],    r,     t1 - t0};
    if (int code = hm::make_cylindrical_surface(m, def, &out.surface)) return undo(code);
    const std::array<int, 4> boundary{out.line1, arcs[1], out.line2, arcs[0]};
    if (int code = hm::make_face(m, out.surface, boundary, &out.face)) return undo(code);
    const std::vector<MeshRecord> fillet{{out.line1, 1, {{skin1, 1}, {0, out.line1}}},
                                         {out.line2, 1, {{skin2, 1}, {0, out.line2}}}};
    if (int code = make_mesh(m, 1, mesh_ints(fillet, {out.face}), &out.fillet)) return undo(code);
    // The contacts come last because their records name the fillet mesh, which has no number until
    // the step above succeeds.
    for (auto [skin, line, made] : {std::tuple{skin1, out.line1, &out.contact1}, std::tuple{skin2, out.line2, &out.contact2}}) {
        const std::vector<MeshRecord> contact{{line, 1, {{skin, 1}, {0, line}, {out.fillet, 1}, {0, line}}}};
        if (int code = make_mesh(m, kRelimitMarkForm, mesh_ints(contact, {}), made)) return undo(code);
    }
    return 0;
}

std::optional<ContactCut> contact_cut(const hm::Model& m, int contact) {
    std::vector<MeshRecord> recs;
    if (!hm::is_kind(m, contact, kFilletMesh, kRelimitMarkForm) || !mesh_records(m, contact, recs) || recs.size() != 1)
        return std::nullopt;
    const int line = recs.front().element;
    const auto seg = segment_of(m, line);
    if (!seg || !hm::is_kind(m, line, hm::kind::kLine)) return std::nullopt;
    // The items are searched for the one that is a fillet mesh with two records; the skin and the
    // (0, line) items are passed over.
    for (const auto& [fillet, value] : recs.front().items) {
        std::vector<MeshRecord> fr;
        if (fillet == 0 || fillet == contact || !hm::is_kind(m, fillet, kFilletMesh, 1) ||
            !mesh_records(m, fillet, fr) || fr.size() != 2)
            continue;
        // The fillet's other record gives the opposite contact line. If neither record is this
        // line, other stays 0 and the search goes on.
        const int other = fr[0].element == line ? fr[1].element : fr[1].element == line ? fr[0].element : 0;
        const auto far = other ? segment_of(m, other) : std::nullopt;
        if (!far) continue;
        // Away from the other contact, across the line.
        const Vec du = unit(sub(seg->b, seg->a));
        const Vec away = sub(seg->a, far->a);
        // The part along the line is removed, so the normal stays square to the contact line even
        // where the two lines start at different stations.
        const Vec n = unit(sub(away, scale(du, dot(away, du))));
        if (!(norm(n) > 0)) return std::nullopt;
        return ContactCut{seg->a, n, line};
    }
    return std::nullopt;
}

std::optional<int> fillet_skin(hm::Model& m, const std::vector<int>& results, int& skin) {
    skin = 0;
    std::vector<int> faces;
    for (int r : results) {
        std::vector<int> own;
        if (!hm::is_kind(m, r, kFilletMesh, 1) || !mesh_faces(m, r, own) || own.empty()) return std::nullopt;
        for (int f : own) {
            // The search covers the faces gathered from all earlier results too, so passing the
            // same result twice is refused.
            if (!hm::is_kind(m, f, hm::kind::kFace) || std::find(faces.begin(), faces.end(), f) != faces.end())
                return std::nullopt;
            faces.push_back(f);
        }
    }
    if (faces.empty()) return std::nullopt;
    const std::vector<int> senses(faces.size(), 1);
    return hm::make_skin(m, faces, senses, false, &skin);
}

std::optional<std::vector<int>> fillet_curves(const hm::Model& m, int result) {
    std::vector<MeshRecord> recs;
    std::vector<int> faces, curves;
    if (!hm::is_kind(m, result, kFilletMesh, 1) || !mesh_records(m, result, recs) || !mesh_faces(m, result, faces) ||
        faces.empty())
        return std::nullopt;
    // A curve that bounds a face is the face's: the curve standards, which may erase the curves
    // handed out, must not take it.
    for (const MeshRecord& r : recs)
        if (!hm::used_by_other_face(m, r.element, 0) && std::find(curves.begin(), curves.end(), r.element) == curves.end())
            curves.push_back(r.element);
    return curves;
}

std::optional<bool> point_on_fillet(const hm::Model& m, int point, int fillet) {
    std::vector<int> faces;
    const auto p = point_at(m, point);
    if (!p || !hm::is_kind(m, fillet, kFilletMesh, 1) || !mesh_faces(m, fillet, faces) || faces.empty())
        return std::nullopt;
    const double tol = fillet_tolerance(m);
    for (int f : faces) {
        int basis = 0;
        std::vector<int> bounds;
        if (!hm::face_parts(m, f, basis, bounds)) return std::nullopt;
        const auto c = cylinder_of(m, basis);
        if (!c) return std::nullopt;
        const Vec rel = sub(*p, c->centre);
        // The offset from the cylinder's centre is split into a height along the axis and a part
        // across it. The height is a length because the axis stored by planar_fillet is a unit
        // vector.
        const double h = dot(rel, c->axis);
        const Vec across = sub(rel, scale(c->axis, h));
        if (std::fabs(norm(across) - c->radius) > tol || h < -tol || h > c->height + tol) continue;
        // Within the turn that the face's lines along the axis bound.
        const Vec v = cross(c->axis, c->ref);
        const auto angle = [&](const Vec& q) {
            const Vec s = sub(q, c->centre);
            return std::atan2(dot(s, v), dot(s, c->ref));
        };
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        for (int b : bounds)
            if (hm::is_kind(m, b, hm::kind::kLine))
                if (const auto s = segment_of(m, b)) lo = std::min(lo, angle(s->a)), hi = std::max(hi, angle(s->a));
        // The point tolerance is a length, so it is divided by the radius to become an angle: 0.01
        // on a radius of 5 gives 0.002 radian.
        const double a = angle(*p), slack = tol / c->radius;
        // lo stays above hi when no line bounds the face; the turn is then unlimited and the
        // radius and height tests decide alone.
        if (lo > hi || (a >= lo - slack && a <= hi + slack)) return true;
    }
    return false;
}

}  // namespace host::kernel
