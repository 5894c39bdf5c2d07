// Intersections of planar supports, and faces across an edge.
#include "host/kernel/planar_intersections.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/parametric_solids.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

namespace hm = host::model;
namespace solids = host::kernel::solids;
using namespace host::kernel;

namespace {

// The results of the last operator call, for gucele.
std::vector<int>& last_results() {
    // One list serves the whole process, whichever model the operator worked on. operator_call and
    // hold_results replace it and gucele reads it; gsmxk2 and gslxpp leave it alone.
    static std::vector<int> r;
    return r;
}

// A support as the intersections see it: its carrier plane and, for a face, its polygon.
struct PlanarSupport {
    // An empty polygon carries meaning: meet treats such a support as the whole plane. Code that
    // fills this for a bounded face must not leave the polygon empty.
    PlaneForm plane;
    std::vector<Vec> polygon;  // empty: unbounded
};

// The caller's flag decides how the element is read. With face false it must have a plane form
// itself and stays unbounded; with face true its basis surface gives the plane and its boundary
// the polygon.
std::optional<PlanarSupport> planar_support(const hm::Model& m, int elem, bool face) {
    if (!face) {
        const auto p = plane_form(m, elem);
        if (!p) return std::nullopt;
        return PlanarSupport{*p, {}};
    }
    int basis = 0;
    std::vector<int> boundary;
    if (!hm::face_parts(m, elem, basis, boundary)) return std::nullopt;
    const auto p = plane_form(m, basis);
    PlanarSupport s{p ? *p : PlaneForm{}, {}};
    // A face whose polygon can't be built is refused here; passed on with an empty polygon it
    // would be cut as an unbounded plane.
    if (!p || !face_polygon(m, elem, s.polygon)) return std::nullopt;
    return s;
}

// The parameter intervals of the line o + t d inside a polygon that lies in a plane with the
// line: crossings of the polygon's sides, paired in order.
std::vector<std::array<double, 2>> inside_intervals(const std::vector<Vec>& poly, const Vec& o, const Vec& d,
                                                    const Vec& normal) {
    std::vector<double> ts;
    // The sign of a corner's product with this vector tells its side of the line, so a polygon
    // side crosses where the sign changes. No convexity is needed: a U-shaped face can give two
    // intervals.
    const Vec across = cross(normal, d);  // in the plane, across the line
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec& a = poly[i];
        const Vec& b = poly[(i + 1) % poly.size()];
        const double sa = dot(sub(a, o), across), sb = dot(sub(b, o), across);
        // Half-open on the side's ends, so that a vertex on the line counts once.
        if ((sa > 0) == (sb > 0)) continue;
        // The crossing divides the side in the ratio of the two distances: sa = 3 and sb = -1 give
        // f = 0.75. The signs differ here, so the divisor is not zero.
        const double f = sa / (sa - sb);
        const Vec x = add(a, scale(sub(b, a), f));
        ts.push_back(dot(sub(x, o), d) / dot(d, d));
    }
    // Going round the polygon yields the crossings in side order, so they are sorted along the
    // line before pairing. Each pair is then an entry and the exit after it.
    std::sort(ts.begin(), ts.end());
    std::vector<std::array<double, 2>> out;
    for (std::size_t i = 0; i + 1 < ts.size(); i += 2)
        if (ts[i + 1] > ts[i]) out.push_back({ts[i], ts[i + 1]});
    return out;
}

// Compares each interval of one face with each of the other. [0, 4] and [6, 9] against [3, 7] give
// [3, 4] and [6, 7]; intervals that only touch give nothing, so no line of zero length is made.
std::vector<std::array<double, 2>> overlap(const std::vector<std::array<double, 2>>& a,
                                           const std::vector<std::array<double, 2>>& b) {
    std::vector<std::array<double, 2>> out;
    for (const auto& x : a)
        for (const auto& y : b) {
            const double lo = std::max(x[0], y[0]), hi = std::min(x[1], y[1]);
            if (hi > lo) out.push_back({lo, hi});
        }
    std::sort(out.begin(), out.end());
    return out;
}

// The line pieces where two supports meet, made in the model; 0 or the store's code.
int meet(hm::Model& m, const PlanarSupport& a, const PlanarSupport& b, std::vector<int>& made) {
    const Vec na = a.plane.normal(), nb = b.plane.normal();
    const Vec d = cross(na, nb);
    const double dd = dot(d, d);
    // Parallel carriers (coplanar ones included) meet in no line.
    if (!(dd > 1e-20)) return 0;
    const double ca = dot(na, a.plane.o), cb = dot(nb, b.plane.o);
    // The point that satisfies both plane equations. For z = 3 and x = 2 with normals +z and +x, d
    // is +y and o is (2, 0, 3).
    const Vec o = scale(add(scale(cross(nb, d), ca), scale(cross(d, na), cb)), 1.0 / dd);
    // Made a unit vector so that interval parameters are lengths from o, shared by both polygons;
    // that is what lets their intervals be compared.
    const Vec dir = unit(d);
    std::vector<std::array<double, 2>> pieces;
    const bool bounded = !a.polygon.empty() || !b.polygon.empty();
    if (bounded) {
        const auto ia = a.polygon.empty() ? std::vector<std::array<double, 2>>{} : inside_intervals(a.polygon, o, dir, na);
        const auto ib = b.polygon.empty() ? std::vector<std::array<double, 2>>{} : inside_intervals(b.polygon, o, dir, nb);
        // An unbounded support sets no limit, so the other one's intervals stand as they are. Its
        // empty interval list must not go into overlap, which would then give nothing.
        pieces = a.polygon.empty() ? ib : b.polygon.empty() ? ia : overlap(ia, ib);
    }
    const hm::Snapshot before(m);
    // Undoes the pieces made before the failing one and empties made, whose numbers would
    // otherwise name elements that are gone.
    auto fail = [&](int code) {
        before.restore(m);
        made.clear();
        return code;
    };
    // Two unbounded supports give a single line, passed with end flags 0 where the bounded pieces
    // pass 1. The second point only sets the direction.
    if (!bounded) {
        const Vec q = add(o, dir);
        int e = 0;
        if (int code = hm::make_line(m, o.data(), 0, q.data(), 0, &e)) return fail(code);
        made.push_back(e);
        return 0;
    }
    for (const auto& piece : pieces) {
        const Vec p0 = add(o, scale(dir, piece[0])), p1 = add(o, scale(dir, piece[1]));
        int e = 0;
        if (int code = hm::make_line(m, p0.data(), 1, p1.data(), 1, &e)) return fail(code);
        made.push_back(e);
    }
    return 0;
}

// One operator: the supports' kinds (face or not) and the results handed out as a count and the
// first, the rest kept for gucele.
int operator_call(const char* routine, const int* n, int first_elem, bool first_face, int second_elem,
                  bool second_face, int* count, int* first, int* ier) {
    *count = *first = 0;
    // Emptied before anything can fail, so after a refused call gucele finds no results of the
    // call before it.
    last_results().clear();
    if (int e = host::journal::enter(routine)) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    const auto a = planar_support(*m, first_elem, first_face);
    if (!a) return hm::refuse(ier, hm::err::kWrongKind, {}, {first_elem});
    const auto b = planar_support(*m, second_elem, second_face);
    if (!b) return hm::refuse(ier, hm::err::kWrongKind, {}, {second_elem});
    std::vector<int> made;
    if (int code = meet(*m, *a, *b, made)) return hm::refuse(ier, code);
    // The whole list is kept, the first element included, so gucele with index 1 returns the same
    // element as first.
    last_results() = made;
    *count = static_cast<int>(made.size());
    *first = made.empty() ? 0 : made[0];
    return host::succeed(ier);
}

// The planar supports of an element: the faces of a skin, the faces of a solid made of prisms,
// or the element itself; false when one of them is not planar.
bool supports_of(const hm::Model& m, int model, int elem, std::vector<PlanarSupport>& out, int* refused) {
    *refused = elem;
    // refused starts as the element itself and is narrowed to a single face when a skin's face is
    // the cause, so the caller's error names the exact element.
    const hm::Word* r = hm::record(m, elem);
    if (!r) return false;
    const int type = hm::header(r).type;
    if (type == hm::kind::kSkin) {
        std::vector<hm::SkinFace> faces;
        if (!hm::skin_faces(m, elem, faces)) return false;
        for (const auto& f : faces) {
            auto s = planar_support(m, f.face, true);
            // The comma expression records the face and then returns false. Supports already
            // appended stay in out, which the caller drops on failure.
            if (!s) return *refused = f.face, false;
            out.push_back(std::move(*s));
        }
        return true;
    }
    if (type == solids::kSolidType && solids::find(model, elem)) {
        const auto faces = solids::prism_faces(model, elem);
        for (const auto& corners : faces) {
            // The carrier through the first corner, spanned by the first side and the one across it.
            Vec n{0, 0, 0};
            // The summed cross products of successive corners give a vector along the normal,
            // twice the polygon's area long. For a unit square at the origin the terms are 0, 1, 1
            // and 0, so the length is 2. Unlike a product of two sides, it does not depend on one
            // corner being convex.
            for (std::size_t i = 0; i < corners.size(); ++i) {
                const Vec& a = corners[i];
                const Vec& b = corners[(i + 1) % corners.size()];
                n = add(n, cross(a, b));
            }
            const Vec u = sub(corners[1], corners[0]);
            // A face without area or with a zero first side has no usable axes, so the whole solid
            // is refused.
            if (!(norm(n) > 0) || !(norm(u) > 0)) return false;
            // The second axis is normal x first side, which makes the plane's axes turn the same
            // way as the corners do.
            out.push_back({PlaneForm{corners[0], unit(u), unit(cross(unit(n), unit(u)))}, corners});
        }
        // A solid that yields no faces is refused; otherwise it would look like one that meets
        // nothing.
        return !faces.empty();
    }
    // Any other element is one support: bounded when it is a face, the whole plane when it is not.
    auto s = planar_support(m, elem, type == hm::kind::kFace);
    if (!s) return false;
    out.push_back(std::move(*s));
    return true;
}

}  // namespace

namespace host::kernel {

// Chains the boundary elements into one ring of points, turning each so that it starts where the
// previous one ended. The elements must come in order round the face, but each may run either way.
// On false poly can hold part of a ring, so the result must be tested before it is used.
bool face_polygon(const hm::Model& m, int face, std::vector<Vec>& poly) {
    poly.clear();
    int basis = 0;
    std::vector<int> boundary;
    if (!hm::face_parts(m, face, basis, boundary) || boundary.empty()) return false;
    Vec last{};
    for (std::size_t i = 0; i < boundary.size(); ++i) {
        auto pts = hm::element_polyline(m, boundary[i]);
        if (pts.size() < 2) return false;
        // The first element has no predecessor, so the second decides: the end nearer to it must
        // come last. A boundary of one element keeps its own direction.
        if (i == 0 && boundary.size() > 1) {
            const auto next = hm::element_polyline(m, boundary[1]);
            if (!next.empty()) {
                const double d_front = std::min(norm(sub(pts.front(), next.front())), norm(sub(pts.front(), next.back())));
                const double d_back = std::min(norm(sub(pts.back(), next.front())), norm(sub(pts.back(), next.back())));
                if (d_front < d_back) std::reverse(pts.begin(), pts.end());
            }
        } else if (i > 0 && norm(sub(pts.back(), last)) < norm(sub(pts.front(), last))) {
            std::reverse(pts.begin(), pts.end());
        }
        // The end point is left out because the next element starts there, and after the last
        // element the ring closes on its first point. Four straight sides of two points each thus
        // give four corners.
        poly.insert(poly.end(), pts.begin(), pts.end() - 1);
        last = pts.back();
    }
    return poly.size() >= 3;
}

// Replaces the list gucele reads, so an operation outside this unit can hand out its results the
// same way; they last until the next operator call or hold.
void hold_results(std::vector<int> results) { last_results() = std::move(results); }

}  // namespace host::kernel

namespace {

// The plane through a line normal to a plane: spanned by the line and the plane's normal.
int plane_through_line(hm::Model& m, int line, int support, int* plane, int* ier) {
    // The line's block is read as its direction in words 2 to 4 and a point in words 5 to 7, hence
    // the minimum of eight words.
    const auto lb = hm::block(hm::record(m, line));
    hm::PlaneAxes s;
    if (lb.size() < 8 || !hm::planar_axes(m, support, s))
        return hm::refuse(ier, hm::err::kModelBroken, {"plane"}, {line, support});
    auto at = [](std::span<const hm::Word> b, std::size_t k) {
        return Vec{hm::get_real(b[k]), hm::get_real(b[k + 1]), hm::get_real(b[k + 2])};
    };
    const Vec d = unit(at(lb, 2)), o = at(lb, 5), normal = unit(cross(s.u, s.v));
    const Vec across = cross(d, normal);
    // The length is the sine of the angle between line and normal. A line along the normal lies in
    // endlessly many planes normal to the support, so no single answer exists and the call is
    // refused.
    if (!(norm(across) > 1e-12)) return hm::refuse(ier, hm::err::kBadValue, {}, {line, support});
    const std::array<double, 9> def{o[0], o[1], o[2], d[0], d[1], d[2], normal[0], normal[1], normal[2]};
    if (int code = hm::make_plane(m, def, plane)) return hm::refuse(ier, code);
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int gscxpf(const int* n, const int* plane, const int* face, const int*, int* count, int* first, int* ier) {
    return operator_call("GSCXPF", n, *plane, false, *face, true, count, first, ier);
}
int gscxps(const int* n, const int* plane, const int* surface, const int*, int* count, int* first, int* ier) {
    return operator_call("GSCXPS", n, *plane, false, *surface, false, count, first, ier);
}
int gscxff(const int* n, const int* face1, const int* face2, const int*, int* count, int* first, int* ier) {
    return operator_call("GSCXFF", n, *face1, true, *face2, true, count, first, ier);
}
int gscxsf(const int* n, const int* surface, const int* face, const int*, int* count, int* first, int* ier) {
    return operator_call("GSCXSF", n, *surface, false, *face, true, count, first, ier);
}
int gscxss(const int* n, const int* surface1, const int* surface2, const int*, int* count, int* first, int* ier) {
    return operator_call("GSCXSS", n, *surface1, false, *surface2, false, count, first, ier);
}

int gucele(const int* i, int* element, int* ier) {
    *element = 0;
    if (int e = host::journal::enter("GUCELE")) return host::fail(ier, e);
    const auto& r = last_results();
    // Indexes count from 1. The lower bound is tested first, so a negative value never reaches the
    // unsigned conversion.
    if (*i < 1 || static_cast<std::size_t>(*i) > r.size()) return hm::refuse(ier, hm::err::kBadValue, {}, {*i});
    *element = r[static_cast<std::size_t>(*i) - 1];
    return host::succeed(ier);
}

int gsmxk2(const int* n, const int* skin, const int* other, const int*, int* curves, int*, int* ier) {
    *curves = 0;
    if (int e = host::journal::enter("GSMXK2")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    std::vector<PlanarSupport> a, b;
    int refused = 0;
    if (!supports_of(*m, *n, *skin, a, &refused) || !supports_of(*m, *n, *other, b, &refused))
        return hm::refuse(ier, hm::err::kWrongKind, {}, {refused});
    // meet undoes only its own pair when it fails. This outer snapshot covers all pairs, so a
    // failure at the fifth also removes the lines made by the first four.
    const hm::Snapshot before(*m);
    std::vector<int> all;
    // Each support of the first element meets each one of the second, so a skin of 2 faces against
    // a solid of 6 takes 12 calls of meet. Pieces from different pairs stay separate lines.
    for (const PlanarSupport& sa : a)
        for (const PlanarSupport& sb : b) {
            std::vector<int> made;
            if (int code = meet(*m, sa, sb, made)) {
                before.restore(*m);
                return hm::refuse(ier, code);
            }
            all.insert(all.end(), made.begin(), made.end());
        }
    // The lines are of no use to the caller without the list that names them, so they are taken
    // back if it can't be made.
    if (hm::element_list(all, curves, ier)) {
        before.restore(*m);
        return host::kFailed;
    }
    return host::succeed(ier);
}

int gscted(const int* n, const int* edge, int* curve, int* existing, int* ier) {
    *curve = *existing = 0;
    if (int e = host::journal::enter("GSCTED")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!hm::element_arg(*m, *edge, ier)) return host::kFailed;
    // No curve is made here: an edge that already has a curve form is handed back as its own curve
    // with existing set, and any other valid element succeeds with both outputs 0.
    if (curve_form(*m, *edge)) {
        *curve = *edge;
        *existing = 1;
    }
    return host::succeed(ier);
}

int gspnel(const int* n, const int* point, const int* curve, int* plane, int* ier) {
    *plane = 0;
    if (int e = host::journal::enter("GSPNEL")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    // A line with a plane or planar surface is a separate case and has to be picked out first; the
    // path below would use just one end of the line and look for a curve in the second element.
    if (hm::is_kind(*m, *point, hm::kind::kLine) &&
        (hm::is_kind(*m, *curve, hm::kind::kPlane) || hm::is_kind(*m, *curve, hm::kind::kSurface, hm::kind::kPlanarForm)))
        return plane_through_line(*m, *point, *curve, plane, ier);
    const auto p = segment_of(*m, *point);
    if (!p) return hm::refuse(ier, hm::err::kWrongKind, {}, {*point});
    const auto c = curve_form(*m, *curve);
    if (!c) return hm::refuse(ier, hm::err::kWrongKind, {}, {*curve});
    // The nearest position supplies only the tangent. The plane itself goes through the given
    // point, which need not lie on the curve.
    const CurvePosition at = nearest_on_curve(*c, p->a);
    const Vec t = unit(c->derivative(at.index, at.parameter));
    // Without a tangent there is no normal direction: the call succeeds and plane stays 0, which
    // the caller has to check.
    if (norm(t) == 0) return host::succeed(ier);
    // Two axes across the tangent.
    const Vec helper = std::fabs(t[0]) < 0.9 ? Vec{1, 0, 0} : Vec{0, 1, 0};
    const Vec u = unit(cross(t, helper)), v = cross(t, u);
    const std::array<double, 9> def{p->a[0], p->a[1], p->a[2], u[0], u[1], u[2], v[0], v[1], v[2]};
    if (int code = hm::make_plane(*m, def, plane)) return hm::refuse(ier, code);
    return host::succeed(ier);
}

int facdi4(const int* face, const int* edge, const int* mode, const void* base, int* result, int* count, int* ier) {
    result[0] = result[1] = 0;
    *count = 0;
    if (int e = host::journal::enter("FACDI4")) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    if (*mode != 1) return hm::refuse(ier, hm::err::kBadValue, {}, {*mode});
    std::vector<int> found;
    // Walks all faces of the current model and keeps those whose boundary names the edge, leaving
    // out the given face. Sharing is judged by element number, so a coinciding but separate edge
    // does not count.
    for (int f = hm::next_element(*m, 0, hm::kind::kFace); f; f = hm::next_element(*m, f, hm::kind::kFace)) {
        int basis = 0;
        std::vector<int> boundary;
        if (f != *face && hm::face_parts(*m, f, basis, boundary) &&
            std::find(boundary.begin(), boundary.end(), *edge) != boundary.end())
            found.push_back(f);
    }
    const int n = static_cast<int>(found.size());
    // With no neighbour nothing is allocated, and result and count stay 0 as set at the start.
    if (n == 0) return host::succeed(ier);
    if (giali4(base, &n, &result[0], &result[1], ier)) return host::kFailed;
    // result[1] acts as an offset into the caller's table and entries count from 1, so the first
    // face goes to result[1] + 1. count is set only after the allocation has succeeded.
    for (int i = 0; i < n; ++i) *host::table_at<int>(base, result[1] + i + 1, 4) = found[static_cast<std::size_t>(i)];
    *count = n;
    return host::succeed(ier);
}

}  // extern "C"

int gslxpp(const int* n, const int* first, const int* second, int* parallel, int* line, int* ier) {
    *parallel = 1;
    *line = 0;
    if (int e = host::journal::enter("GSLXPP")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    // Both elements are read as unbounded planes, so meet makes at most one line and made[0] is
    // the whole answer.
    const auto a = planar_support(*m, *first, false);
    if (!a) return hm::refuse(ier, hm::err::kWrongKind, {}, {*first});
    const auto b = planar_support(*m, *second, false);
    if (!b) return hm::refuse(ier, hm::err::kWrongKind, {}, {*second});
    std::vector<int> made;
    if (int code = meet(*m, *a, *b, made)) return hm::refuse(ier, code);
    // parallel is preset to 1 and cleared only when a line exists. It therefore also reads 1 after
    // a refused call, so ier has to be looked at first.
    if (!made.empty()) {
        *parallel = 0;
        *line = made[0];
    }
    return host::succeed(ier);
}
