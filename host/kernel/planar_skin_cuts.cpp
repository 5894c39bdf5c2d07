// Crossing and relimit of skins of convex planar faces by a plane, and the small answers around
// them (line ends, chains, symbols, side vectors), computed where no answer is declared.
#include "host/kernel/planar_skin_cuts.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "host/kernel/curve_forms.h"
#include "host/kernel/planar_fillet.h"
#include "host/kernel/planar_intersections.h"
#include "host/kernel/relimit_marks.h"
#include "host/kernel/skin_kernels.h"
#include "host/model/internal.h"
#include "host/model/layout.h"
#include "host/model/skins.h"

namespace host::kernel {
namespace {

namespace hm = host::model;

double point_tolerance(const hm::Model& m) { return m.gr(hm::ges::kTolerances + 1); }

// Whether the pieces a-b and p-q have the same ends within tol, either way round.
bool same_ends(const Vec& a, const Vec& b, const Vec& p, const Vec& q, double tol) {
    return (norm(sub(a, p)) <= tol && norm(sub(b, q)) <= tol) || (norm(sub(a, q)) <= tol && norm(sub(b, p)) <= tol);
}

bool convex(const PlanarFace& f, double tol) {
    const Vec n = f.plane.normal();
    double sign = 0;
    const std::size_t k = f.corners.size();
    for (std::size_t i = 0; i < k; ++i) {
        const Vec& a = f.corners[i];
        const Vec& b = f.corners[(i + 1) % k];
        const Vec& c = f.corners[(i + 2) % k];
        const double turn = dot(cross(sub(b, a), sub(c, b)), n);
        if (std::fabs(turn) <= tol * tol) continue;
        if (sign != 0 && (turn > 0) != (sign > 0)) return false;
        sign = turn;
    }
    return true;
}

}  // namespace

std::optional<std::vector<PlanarFace>> planar_faces(const hm::Model& m, int skin) {
    std::vector<hm::SkinFace> faces;
    if (!hm::skin_faces(m, skin, faces) || faces.empty()) return std::nullopt;
    const double tol = point_tolerance(m);
    std::vector<PlanarFace> out;
    for (const hm::SkinFace& sf : faces) {
        PlanarFace f;
        f.face = sf.face;
        f.sense = sf.sense;
        if (!hm::face_parts(m, sf.face, f.basis, f.lines)) return std::nullopt;
        const auto plane = plane_form(m, f.basis);
        if (!plane || !face_polygon(m, sf.face, f.corners) || f.corners.size() != f.lines.size()) return std::nullopt;
        f.plane = *plane;
        for (int l : f.lines)
            if (!hm::is_kind(m, l, hm::kind::kLine)) return std::nullopt;
        for (const Vec& c : f.corners)
            if (std::fabs(dot(sub(c, plane->o), plane->normal())) > tol) return std::nullopt;
        // Each line must run from its corner to the next: lines out of their order round the
        // face, or a second loop, give no polygon the cuts could keep.
        for (std::size_t k = 0; k < f.lines.size(); ++k) {
            const auto seg = segment_of(m, f.lines[k]);
            const Vec &a = f.corners[k], &b = f.corners[(k + 1) % f.corners.size()];
            if (!seg || !same_ends(seg->a, seg->b, a, b, tol)) return std::nullopt;
        }
        if (!convex(f, tol)) return std::nullopt;
        out.push_back(std::move(f));
    }
    return out;
}

Vec corner_centre(const PlanarFace& f) {
    Vec centre{0, 0, 0};
    for (const Vec& c : f.corners) centre = add(centre, scale(c, 1.0 / static_cast<double>(f.corners.size())));
    return centre;
}

namespace {

// Heights of points above a plane along its unit normal.
struct Cut {
    Vec o, n;
    double height(const Vec& p) const { return dot(sub(p, o), n); }
    Vec crossing(const Vec& a, const Vec& b) const {
        const double ha = height(a), hb = height(b);
        return add(a, scale(sub(b, a), ha / (ha - hb)));
    }
};

std::optional<Cut> cut_of(const hm::Model& m, int element) {
    const hm::Word* r = hm::record(m, element);
    if (!r) return std::nullopt;
    const hm::Header h = hm::header(r);
    if (h.type != hm::kind::kPlane && !(h.type == hm::kind::kSurface && h.form == hm::kind::kPlanarForm))
        return std::nullopt;
    const auto p = plane_form(m, element);
    if (!p || !(norm(cross(p->u, p->v)) > 0)) return std::nullopt;
    return Cut{p->o, p->normal()};
}

// Where the plane crosses a convex face: the two points, or none when it only touches it.
std::optional<std::array<Vec, 2>> face_crossing(const PlanarFace& f, const Cut& c, double tol) {
    std::vector<Vec> pts;
    const std::size_t k = f.corners.size();
    // A face on the plane is not crossed by it.
    if (std::all_of(f.corners.begin(), f.corners.end(), [&](const Vec& p) { return std::fabs(c.height(p)) <= tol; }))
        return std::nullopt;
    for (std::size_t i = 0; i < k; ++i) {
        const Vec& a = f.corners[i];
        const Vec& b = f.corners[(i + 1) % k];
        const double ha = c.height(a), hb = c.height(b);
        if (std::fabs(ha) <= tol) {
            pts.push_back(a);
        } else if ((ha > tol && hb < -tol) || (ha < -tol && hb > tol)) {
            pts.push_back(c.crossing(a, b));
        }
    }
    if (pts.size() < 2) return std::nullopt;
    // The two points farthest apart (a vertex on the plane may come twice).
    std::array<Vec, 2> best{pts[0], pts[1]};
    double far = -1;
    for (std::size_t i = 0; i < pts.size(); ++i)
        for (std::size_t j = i + 1; j < pts.size(); ++j)
            if (const double d = norm(sub(pts[i], pts[j])); d > far) far = d, best = {pts[i], pts[j]};
    if (far <= tol) return std::nullopt;
    return best;
}

std::vector<std::int32_t> line_record_ints(const std::vector<int>& lines, int skin, int plane) {
    std::vector<MeshRecord> recs;
    for (int l : lines) recs.push_back({l, 1, {{skin, 1}, {0, l}, {plane, 1}, {0, l}}});
    return mesh_ints(recs, {});
}

// The plane of a crossing mesh: the key element of its first record that is a plane.
std::optional<Cut> mesh_cut(const hm::Model& m, int mesh, std::vector<int>& lines) {
    std::vector<MeshRecord> recs;
    if (!hm::is_kind(m, mesh, kFilletMesh) || !mesh_records(m, mesh, recs) || recs.empty()) return std::nullopt;
    std::optional<Cut> cut;
    for (const auto& item : recs.front().items)
        if (item.first != 0 && (cut = cut_of(m, item.first))) break;
    if (!cut) {
        // A fillet's contact cuts along its line, away from the fillet.
        const auto c = contact_cut(m, mesh);
        if (!c) return std::nullopt;
        lines = {c->line};
        return Cut{c->o, c->n};
    }
    lines.clear();
    for (const MeshRecord& r : recs) {
        if (!hm::is_kind(m, r.element, hm::kind::kLine)) return std::nullopt;
        lines.push_back(r.element);
    }
    return cut;
}

}  // namespace

int make_mesh(hm::Model& m, int form, const std::vector<std::int32_t>& ints, int* elem) {
    std::vector<hm::Word> block((ints.size() + 1) / 2);
    for (std::size_t i = 0; i < ints.size(); ++i) hm::set32(block[i / 2], (i % 2) * 4, ints[i]);
    return hm::add_element(m, kFilletMesh, form, block, elem);
}

std::optional<int> planar_crossing(hm::Model& m, int skin, int plane, int& mesh) {
    mesh = 0;
    const auto faces = planar_faces(m, skin);
    const auto cut = cut_of(m, plane);
    if (!faces || !cut) return std::nullopt;
    const double tol = point_tolerance(m);
    // The pieces face by face, each turned to go on from the end of the one before.
    std::vector<std::array<Vec, 2>> pieces;
    const auto same = [&](const std::array<Vec, 2>& p, const std::array<Vec, 2>& q) {
        return same_ends(p[0], p[1], q[0], q[1], tol);
    };
    for (const PlanarFace& f : *faces)
        if (auto x = face_crossing(f, *cut, tol)) {
            // Along an edge two faces share, the plane crosses the skin once.
            if (std::any_of(pieces.begin(), pieces.end(), [&](const auto& p) { return same(p, *x); })) continue;
            if (!pieces.empty()) {
                const Vec& last = pieces.back()[1];
                if (norm(sub((*x)[1], last)) < norm(sub((*x)[0], last))) std::swap((*x)[0], (*x)[1]);
                // The first piece turned when the second starts at its start.
                if (pieces.size() == 1 && norm(sub((*x)[0], pieces[0][0])) < norm(sub((*x)[0], pieces[0][1])))
                    std::swap(pieces[0][0], pieces[0][1]);
            }
            pieces.push_back(*x);
        }
    if (pieces.empty()) return 0;
    const hm::Snapshot before(m);
    std::vector<int> lines;
    for (const auto& p : pieces) {
        int e = 0;
        if (int code = hm::make_line(m, p[0].data(), 1, p[1].data(), 1, &e)) return before.restore(m), code;
        lines.push_back(e);
    }
    if (int code = make_mesh(m, kRelimitMarkForm, line_record_ints(lines, skin, plane), &mesh)) return before.restore(m), mesh = 0, code;
    return 0;
}

namespace {

// The faces and cuts of a relimit that planar_relimit computes; false for one it does not.
bool relimit_cuts(const hm::Model& m, int skin, const std::vector<int>& cutting, const std::vector<int>& sides,
                  std::vector<PlanarFace>& faces, std::vector<Cut>& cuts, std::vector<int>& used_lines) {
    auto f = planar_faces(m, skin);
    if (!f || cutting.empty() || sides.size() != cutting.size()) return false;
    faces = std::move(*f);
    for (std::size_t k = 0; k < cutting.size(); ++k) {
        std::vector<int> lines;
        auto c = mesh_cut(m, cutting[k], lines);
        if (!c || (sides[k] != 1 && sides[k] != -1)) return false;
        if (sides[k] < 0) c->n = scale(c->n, -1.0);
        cuts.push_back(*c);
        used_lines.insert(used_lines.end(), lines.begin(), lines.end());
    }
    return true;
}

}  // namespace

bool relimit_computed(const hm::Model& m, int skin, const std::vector<int>& cutting, const std::vector<int>& sides) {
    std::vector<PlanarFace> faces;
    std::vector<Cut> cuts;
    std::vector<int> used_lines;
    return relimit_cuts(m, skin, cutting, sides, faces, cuts, used_lines);
}

std::optional<int> planar_relimit(hm::Model& m, int skin, const std::vector<int>& cutting,
                                  const std::vector<int>& sides, int& piece) {
    piece = 0;
    std::vector<PlanarFace> faces;
    std::vector<Cut> cuts;
    std::vector<int> used_lines;
    if (!relimit_cuts(m, skin, cutting, sides, faces, cuts, used_lines)) return std::nullopt;
    const double tol = point_tolerance(m);
    const hm::Snapshot before(m);
    auto undo = [&](int code) {
        before.restore(m);
        return code;
    };
    // Each cut in turn clips the faces; a line cut once is cut alike in every face it bounds.
    std::vector<int> replaced;
    for (const Cut& c : cuts) {
        std::map<int, int> cut_lines;
        std::vector<PlanarFace> next;
        for (PlanarFace& f : faces) {
            const std::size_t k = f.corners.size();
            std::vector<double> h(k);
            bool any_in = false, any_out = false;
            for (std::size_t i = 0; i < k; ++i) {
                h[i] = c.height(f.corners[i]);
                any_in = any_in || h[i] > tol;
                any_out = any_out || h[i] < -tol;
            }
            if (!any_out) {
                next.push_back(std::move(f));
                continue;
            }
            replaced.push_back(f.face);
            if (!any_in) continue;
            // The kept polygon, a line per side: kept sides keep their line, cut ones get a new
            // line, the cut itself closes the polygon with one.
            PlanarFace g{0, f.sense, f.basis, {}, {}, f.plane};
            Vec entry{}, exit{};
            for (std::size_t i = 0; i < k; ++i) {
                const Vec& a = f.corners[i];
                const Vec& b = f.corners[(i + 1) % k];
                const bool a_in = h[i] >= -tol, b_in = h[(i + 1) % k] >= -tol;
                if (!a_in && !b_in) continue;
                const Vec from = a_in ? a : c.crossing(a, b);
                const Vec to = b_in ? b : c.crossing(a, b);
                if (!a_in) entry = from;
                if (!b_in) exit = to;
                if (norm(sub(to, from)) <= tol) {
                    // A corner on the plane: the cut starts there.
                    if (!b_in) g.corners.push_back(to), g.lines.push_back(0);
                    continue;
                }
                int line = f.lines[i];
                if (!a_in || !b_in) {
                    auto at = cut_lines.find(line);
                    if (at == cut_lines.end()) {
                        int e = 0;
                        if (int code = hm::make_line(m, from.data(), 1, to.data(), 1, &e)) return undo(code);
                        at = cut_lines.emplace(line, e).first;
                    }
                    line = at->second;
                }
                g.corners.push_back(from);
                g.lines.push_back(line);
                if (!b_in) {
                    // Along the cut to where the polygon comes back in.
                    g.corners.push_back(to);
                    g.lines.push_back(0);
                }
            }
            for (std::size_t i = 0; i < g.lines.size(); ++i)
                if (g.lines[i] == 0) {
                    // The crossing's own line where it runs along the cut, else a new one.
                    for (int l : used_lines)
                        if (const auto seg = segment_of(m, l); seg && same_ends(seg->a, seg->b, exit, entry, tol))
                            g.lines[i] = l;
                    if (g.lines[i] == 0)
                        if (int code = hm::make_line(m, exit.data(), 1, entry.data(), 1, &g.lines[i]))
                            return undo(code);
                }
            if (g.lines.size() < 3) continue;
            if (int code = hm::make_face(m, g.basis, g.lines, &g.face)) return undo(code);
            next.push_back(std::move(g));
        }
        faces = std::move(next);
    }
    // The one piece, unless no face is left: a mark naming the skin, whose key elements are what
    // it was cut along (the cutting marks' own keys but the skin). Made before anything that
    // stood is changed, so that a failure takes back only what the cut made.
    if (!faces.empty()) {
        std::vector<std::pair<int, int>> touching;
        for (int mark : cutting) {
            std::vector<MeshRecord> recs;
            if (!mesh_records(m, mark, recs) || recs.empty()) continue;
            const auto& items = recs.front().items;
            for (std::size_t i = 0; i < items.size(); i += static_cast<std::size_t>(std::max(items[i].second, 0)) + 1)
                if (const int e = items[i].first; e != 0 && e != skin &&
                    std::none_of(touching.begin(), touching.end(), [&](const auto& t) { return t.first == e; }))
                    touching.emplace_back(e, 0);
        }
        if (int code = make_mesh(m, kRelimitMarkForm, mesh_ints({{skin, 1, touching}}, {}), &piece))
            return piece = 0, undo(code);
    }
    // The skin keeps its block: its faces move down, the count drops and the words past it are
    // cleared; a cut skin is no longer closed.
    hm::Word* r = hm::record(m, skin);
    const auto b = hm::block(r);
    hm::set32(b[0], 0, static_cast<std::int32_t>(faces.size()));
    if (!replaced.empty()) hm::set32(b[0], 4, 0);
    for (std::size_t i = 0; i + 1 < b.size(); ++i) {
        hm::set32(b[1 + i], 0, i < faces.size() ? faces[i].face : 0);
        hm::set32(b[1 + i], 4, i < faces.size() ? faces[i].sense : 0);
    }
    // What the cut left unused goes: the replaced faces (the new ones among them too when a later
    // cut replaced them), their lines and bases that no face uses. The crossings stay for the
    // caller, which made them.
    for (int f : replaced) {
        int basis = 0;
        std::vector<int> bounds;
        if (!hm::face_parts(m, f, basis, bounds)) continue;
        hm::erase_element(m, f);
        bounds.push_back(basis);
        for (int e : bounds)
            if (hm::record(m, e) && !hm::used_by_other_face(m, e, 0) &&
                std::find(used_lines.begin(), used_lines.end(), e) == used_lines.end())
                hm::erase_element(m, e);
    }
    // A skin the cuts left no face is gone.
    return faces.empty() ? hm::erase_element(m, skin) : 0;
}

std::optional<int> line_ends(hm::Model& m, int line, int& start, int& end) {
    start = end = 0;
    if (!hm::is_kind(m, line, hm::kind::kLine)) return std::nullopt;
    // Only the curves of the kernel's own objects: other curves answer as declared.
    bool held = false;
    for (int e = hm::next_element(m, 0, kFilletMesh); e && !held; e = hm::next_element(m, e, kFilletMesh)) {
        std::vector<MeshRecord> recs;
        held = mesh_records(m, e, recs) &&
               std::any_of(recs.begin(), recs.end(), [&](const MeshRecord& r) { return r.element == line; });
    }
    if (!held) return std::nullopt;
    const auto form = curve_form(m, line);
    const auto s = segment_of(m, line);
    if (!form || !s || !form->start_given || !form->end_given) return std::nullopt;
    const hm::Snapshot before(m);
    if (int code = hm::make_point(m, s->a.data(), &start)) return start = 0, code;
    if (int code = hm::make_point(m, s->b.data(), &end)) return before.restore(m), start = end = 0, code;
    return 0;
}

std::optional<std::vector<int>> line_chain(const hm::Model& m, int element) {
    std::vector<MeshRecord> recs;
    if (!hm::is_kind(m, element, kFilletMesh) || !mesh_records(m, element, recs) || recs.empty())
        return std::nullopt;
    std::vector<int> out;
    for (const MeshRecord& r : recs) {
        if (!hm::is_kind(m, r.element, hm::kind::kLine)) return std::nullopt;
        out.push_back(r.element);
    }
    return out;
}

std::optional<int> chain_symbol(hm::Model& m, const std::vector<int>& chain, int& symbol) {
    symbol = 0;
    std::vector<Segment> segs;
    double length = 0;
    for (int e : chain) {
        const auto s = segment_of(m, e);
        if (!s || !hm::is_kind(m, e, hm::kind::kLine)) return std::nullopt;
        segs.push_back(*s);
        length += norm(sub(s->b, s->a));
    }
    if (segs.empty()) return std::nullopt;
    double left = length / 2;
    Vec at = segs.front().a;
    for (const Segment& s : segs) {
        const double l = norm(sub(s.b, s.a));
        if (left <= l) {
            at = l > 0 ? add(s.a, scale(sub(s.b, s.a), left / l)) : s.a;
            break;
        }
        left -= l;
        at = s.b;
    }
    return hm::make_point(m, at.data(), &symbol);
}

std::optional<int> side_vector(hm::Model& m, int element, int point, int& vector) {
    vector = 0;
    Vec from{}, normal{};
    if (const auto cut = cut_of(m, element)) {
        from = cut->o;
        normal = cut->n;
    } else if (const auto faces = planar_faces(m, element)) {
        const PlanarFace& f = faces->front();
        from = corner_centre(f);
        normal = scale(f.plane.normal(), f.sense);
    } else {
        return std::nullopt;
    }
    if (point != 0) {
        const auto p = point_at(m, point);
        if (!p) return std::nullopt;
        // The foot of the pick on the element's plane (on the first face's for a skin).
        from = sub(*p, scale(normal, dot(sub(*p, from), normal)));
    }
    const Vec to = add(from, scale(normal, m.gr(hm::ges::kDimension) / 100.0));
    return hm::make_line(m, from.data(), 1, to.data(), 1, &vector);
}

}  // namespace host::kernel
